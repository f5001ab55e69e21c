// Mixing 30 voices (15 flat at half rate, 15 positional) into one second of
// 44.1 kHz stereo through the offline mixer, against a plain loop that only
// adds 30 ready-made buffers of the same length. "x_realtime" tells how many
// seconds of sound one second of work mixes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace {

// Compares the full mixer with the bare arithmetic of summing as many buffers. The mixer's voices
// are set up and started once, and then each iteration renders one second into the same output
// buffer. The baseline does the same amount of output from buffers filled beforehand, so neither
// timing includes making the sounds.
constexpr int kVoices = 30;
constexpr int kRate = 44100;

// Makes one second of mono sine. The callers' frequencies are whole numbers of hertz, so the
// buffer holds whole cycles and its end meets its start without a jump.
std::shared_ptr<platform::PcmBuffer> tone(int rate, double frequency)
{
    auto pcm = std::make_shared<platform::PcmBuffer>();
    pcm->sampleRate = rate;
    pcm->channels = 1;
    pcm->samples.resize(static_cast<size_t>(rate));
    for (int i = 0; i < rate; ++i)
        pcm->samples[i] = static_cast<int16_t>(3000 * std::sin(2 * M_PI * frequency * i / rate));
    return pcm;
}

void BM_MixThirtyVoices(benchmark::State& state)
{
    auto device = platform::AudioDevice::openOffline();
    platform::AudioMixer& mixer = device->mixer();
    mixer.openProvider(0);
    for (int i = 0; i < kVoices; ++i) {
        const bool positional = i % 2 == 1;
        const auto v = mixer.allocateVoice(positional ? platform::VoiceKind::positional : platform::VoiceKind::flat);
        mixer.setVoiceSound(v, tone(positional ? kRate : kRate / 2, 200 + 37 * i));
        mixer.setVoiceLoopCount(v, 0);
        if (positional) {
            // Spreads the positional voices from x -140 (voice 1) to x 140 (voice 29), so they
            // differ in side and distance.
            mixer.setVoicePosition(v, {static_cast<float>(10 * (i - 15)), 0, static_cast<float>(5 * i)});
            mixer.setVoiceDistances(v, 15, 500);
        } else {
            // The remainder keeps the pan within 0 to 128: voice 14 gets 126, and voice 16 gets
            // 144 - 129 = 15.
            mixer.setVoicePan(v, (i * 9) % 129);
        }
        mixer.setVoiceVolume(v, 60 + i);
        mixer.startVoice(v);
    }
    // Two samples per frame, while render() is given the count of frames.
    std::vector<int16_t> out(static_cast<size_t>(kRate) * 2);
    for (auto _ : state) {
        device->render(out.data(), kRate);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // The library multiplies the 1.0 by the iterations and divides by the time. An iteration
    // yields one second of sound, so 20 ms each would show as 50.
    state.counters["x_realtime"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MixThirtyVoices)->Unit(benchmark::kMillisecond);

// Baseline: the least any mixer must do, 30 buffers added with a gain and clipped.
void BM_PlainSumOfThirtyBuffers(benchmark::State& state)
{
    std::vector<std::vector<int16_t>> buffers(kVoices, std::vector<int16_t>(static_cast<size_t>(kRate) * 2));
    // The subtraction is unsigned and wraps for small remainders; the cast to 16 bits brings the
    // value back into -3000 to 2999.
    for (int v = 0; v < kVoices; ++v)
        for (size_t i = 0; i < buffers[v].size(); ++i)
            buffers[v][i] = static_cast<int16_t>((i * (v + 3)) % 6000 - 3000);
    std::vector<float> sum(static_cast<size_t>(kRate) * 2);
    std::vector<int16_t> out(sum.size());
    for (auto _ : state) {
        // Without this the sums of the previous iteration would carry over.
        std::fill(sum.begin(), sum.end(), 0.0f);
        for (int v = 0; v < kVoices; ++v) {
            const float gain = 0.6f + 0.01f * v;
            const int16_t* in = buffers[v].data();
            for (size_t i = 0; i < sum.size(); ++i)
                sum[i] += in[i] * gain;
        }
        // Thirty buffers at these gains can reach about 67,000, so the clamp has to come before
        // the narrowing to 16 bits.
        for (size_t i = 0; i < sum.size(); ++i)
            out[i] = static_cast<int16_t>(std::lrint(std::fmax(-32768.0f, std::fmin(32767.0f, sum[i]))));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.counters["x_realtime"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PlainSumOfThirtyBuffers)->Unit(benchmark::kMillisecond);

} // namespace
