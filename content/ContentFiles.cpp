// Writing the generated files: plain bytes, WAV sounds and movies.
#include "content/ContentFiles.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "halcyx/file/FileManager.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/image/ImageZAR.h"

using namespace halcyx;

namespace kyvcontent {

namespace fs = std::filesystem;

// Makes the missing parent folders first, then opens the file for writing. A folder that can't be
// made raises nothing here, so callers test the returned pointer before using it.
RefPtr<File> createFile(const fs::path& path)
{
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    return fileManager.openNative(WideString::fromUtf8(path.c_str()), openWrite);
}

bool writeFile(const fs::path& path, const void* data, size_t size)
{
    RefPtr<File> file = createFile(path);
    // A short write counts as failure, just as a file that did not open does.
    return file && file->write(data, static_cast<int32_t>(size)) == static_cast<int32_t>(size);
}

bool writeFile(const fs::path& path, const std::string& text)
{
    return writeFile(path, text.data(), text.size());
}

bool writeZar(const fs::path& path, Image32& picture)
{
    RefPtr<File> file = createFile(path);
    if (!file)
        return false;
    BOStream out(file.get(), true);
    RefPtr<ImageZAR> zar = ImageZAR::constructFromImage(&picture, 0);
    // The stream's own failure state is checked as well as the result of write, so either one
    // makes the call fail.
    return zar && zar->write(out) && !out.failed();
}

// Turns the sample index into seconds for the wave and leaves fading and clamping to monoClip. The
// length is cut to whole samples: 0.5 s at 22050 gives 11025.
platform::PcmBuffer synthesiseWave(double seconds, int32_t rate, const std::function<double(double t, int32_t i)>& wave)
{
    return monoClip(rate, static_cast<int32_t>(seconds * rate),
                    [&](int32_t i) { return wave(static_cast<double>(i) / rate, i); }, 20, 60);
}

bool writeWav(const fs::path& path, const platform::PcmBuffer& pcm)
{
    const std::vector<uint8_t> bytes = platform::pcmWavBytes(pcm);
    return writeFile(path, bytes.data(), bytes.size());
}

// Returns an empty string on success, otherwise a message naming the path. Sound is mono whatever
// the caller's settings say.
std::string writeMovie(const fs::path& path, platform::MovieWriterSettings settings, int32_t frames,
                       const PaintFrame& paint, const SoundSample& sample)
{
    settings.channels = 1;
    std::unique_ptr<platform::MovieWriter> writer = platform::MovieWriter::create(settings);
    if (!writer)
        return "no movie encoder for " + path.string();
    // One buffer serves all frames, so paint finds its previous picture still there and must
    // overwrite whatever should change.
    std::vector<uint32_t> pixels(static_cast<size_t>(settings.width) * settings.height);
    // Whole samples per frame: 22050 at 15 frames per second gives 1470.
    const int32_t perFrame = settings.sampleRate / settings.framesPerSecond;
    std::vector<int16_t> samples(static_cast<size_t>(perFrame));
    for (int32_t frame = 0; frame < frames; ++frame) {
        paint(frame, pixels);
        if (!writer->addFrame(pixels.data(), settings.width))
            return "cannot encode frame of " + path.string();
        for (int32_t k = 0; k < perFrame; ++k)
            samples[static_cast<size_t>(k)] = sample(frame * perFrame + k);
        if (!writer->addSound(samples.data(), samples.size()))
            return "cannot encode sound of " + path.string();
    }
    // The file is created only now, so an encoding error above leaves nothing on disk.
    const std::vector<uint8_t> bytes = writer->finish();
    if (bytes.empty() || !writeFile(path, bytes.data(), bytes.size()))
        return "cannot write " + path.string();
    return "";
}

// Hashes n with wrapping unsigned arithmetic and keeps no state, so the same n gives the same
// noise. The low 16 bits map 0 to -1 and 65535 to 1.
double soundNoise(uint32_t n)
{
    n = n * 747796405u + 2891336453u;
    n ^= n >> 16;
    n *= 0x7feb352du;
    n ^= n >> 15;
    return static_cast<double>(n & 0xffff) / 32767.5 - 1.0;
}

platform::PcmBuffer monoClip(int32_t rate, int32_t frames, const std::function<double(int32_t i)>& sample,
                             int32_t fadeIn, int32_t fadeOut)
{
    platform::PcmBuffer pcm;
    pcm.sampleRate = rate;
    pcm.channels = 1;
    for (int32_t i = 0; i < frames; ++i) {
        // A short fade at both ends keeps the clicks out.
        const double fade = std::min({1.0, i / static_cast<double>(fadeIn), (frames - i) / static_cast<double>(fadeOut)});
        // Clamping after the fade keeps the scaled value within ±32767, which fits 16 bits.
        const double v = std::clamp(sample(i) * fade, -1.0, 1.0);
        pcm.samples.push_back(static_cast<int16_t>(std::lround(v * 32767)));
    }
    return pcm;
}

} // namespace kyvcontent
