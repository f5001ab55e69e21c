/*
 * Turns a sound file into interleaved 16-bit samples on demand. open builds the demuxer, codec and
 * converter through openInput; read then copies from a queue of converted samples and calls
 * decodeMore whenever the queue runs dry. rewind rebuilds the whole chain, while seekMs moves the
 * demuxer and has the surplus samples dropped, so that output resumes on the wanted frame. Nothing
 * here takes a lock, so calls on one decoder must not overlap.
 */
#include "platform/audio/AudioStreamDecoder.h"

#include "platform/audio/FfmpegInput.h"
#include "platform/audio/PcmConverter.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform {

// Member order matters: on destruction codec and input go before owned, because input keeps a
// reference to the source. owned stays null when the caller keeps the source.
struct AudioStreamDecoder::State {
    std::unique_ptr<MediaSource> owned;
    MediaSource* source = nullptr;
    std::unique_ptr<FfmpegInput> input;
    CodecContextPtr codec;
    int streamIndex = -1;
    PacketPtr packet;
    FramePtr frame;

    int32_t outRate = 0;
    int32_t outChannels = 0;

    std::unique_ptr<PcmConverter> converter;
    std::vector<int16_t> pending; // converted samples not yet handed out
    size_t pendingPos = 0;
    bool inputDone = false;  // the demuxer has no packet left, the decoder is draining
    bool finished = false;   // everything has been handed to `pending`
    int64_t seekTarget = -1; // after a seek: output frame to start at, until the first frame arrives
    int64_t dropFrames = 0;  // output frames still to discard after a seek

    // Opens the container and the decoder from the start of the source.
    bool openInput(int32_t wantRate, int32_t wantChannels)
    {
        // If a step below fails, read finds an empty queue with finished set and returns 0 without
        // touching the missing codec or input.
        finished = true; // until the input is open again
        pending.clear();
        pendingPos = 0;
        codec.reset();
        // The old input goes before the new one opens, since both read the same source and share
        // its position.
        input.reset();
        input = FfmpegInput::open(*source, MediaKind::sound);
        if (!input)
            return false;
        streamIndex = av_find_best_stream(input->context(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        if (streamIndex < 0)
            return false;
        codec = input->openDecoder(streamIndex);
        if (!codec || codec->sample_rate <= 0 || codec->ch_layout.nb_channels <= 0)
            return false;
        // Settled by the first open and then kept, so rewind can pass 0, 0 and still deliver the
        // same rate and channels.
        if (outRate == 0) {
            outRate = wantRate > 0 ? wantRate : codec->sample_rate;
            outChannels = wantChannels > 0 ? std::min(wantChannels, 2) : std::min(codec->ch_layout.nb_channels, 2);
        }
        converter = std::make_unique<PcmConverter>(outRate, outChannels);
        packet.reset(av_packet_alloc());
        frame.reset(av_frame_alloc());
        if (!packet || !frame)
            return false;
        inputDone = finished = false;
        seekTarget = -1;
        dropFrames = 0;
        return true;
    }

    // Drops frames before the seek target from what was just converted.
    void applyDrop(size_t firstNew)
    {
        if (dropFrames <= 0)
            return;
        // The drop can span several batches: with 1500 to drop and 1152 frames converted, all 1152
        // go and 348 remain for the next.
        const size_t available = (pending.size() - firstNew) / outChannels;
        const size_t drop = std::min<size_t>(available, static_cast<size_t>(dropFrames));
        pending.erase(pending.begin() + firstNew, pending.begin() + firstNew + drop * outChannels);
        dropFrames -= static_cast<int64_t>(drop);
    }

    // The position of a decoded frame on the output timeline, -1 when unknown.
    int64_t outputFrameOf(const AVFrame& f) const
    {
        const AVStream* stream = input->context()->streams[streamIndex];
        int64_t ts = f.best_effort_timestamp;
        if (ts == AV_NOPTS_VALUE)
            return -1;
        // seekMs adds the same start_time going the other way. With a time base of 1/1000, a start
        // of 25 and a timestamp of 1025, the frame lies at 1000 ms, output frame 44100 at 44,100
        // Hz.
        if (stream->start_time != AV_NOPTS_VALUE)
            ts -= stream->start_time;
        return av_rescale_q(ts, stream->time_base, AVRational{1, outRate});
    }

    // Decodes until `pending` holds something new or the file is done.
    void decodeMore()
    {
        pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(pendingPos));
        pendingPos = 0;
        while (!finished && pending.empty()) {
            // Output is taken before input is offered, so a packet is sent only once the decoder
            // has asked for one.
            const int received = avcodec_receive_frame(codec.get(), frame.get());
            if (received == 0) {
                // Only the first frame after a seek shows where the demuxer landed. For a target
                // of 66150 and a frame at 65000, 1150 output frames are dropped; without a
                // timestamp none are.
                if (seekTarget >= 0) {
                    const int64_t at = outputFrameOf(*frame);
                    dropFrames = at >= 0 ? std::max<int64_t>(0, seekTarget - at) : 0;
                    seekTarget = -1;
                }
                converter->convert(frame.get(), pending);
                applyDrop(0);
                av_frame_unref(frame.get());
                continue;
            }
            if (received == AVERROR(EAGAIN) && !inputDone) {
                if (av_read_frame(input->context(), packet.get()) < 0) {
                    // A null packet starts draining: later receives return the frames still held
                    // in the decoder, then its end.
                    avcodec_send_packet(codec.get(), nullptr);
                    inputDone = true;
                    continue;
                }
                if (packet->stream_index == streamIndex)
                    avcodec_send_packet(codec.get(), packet.get()); // a damaged packet is skipped
                av_packet_unref(packet.get());
                continue;
            }
            // The end of the decoder's output (or an error it cannot go past).
            converter->convert(nullptr, pending);
            applyDrop(0);
            finished = true;
        }
    }
};

AudioStreamDecoder::AudioStreamDecoder(Key) : state_(std::make_unique<State>())
{
}
AudioStreamDecoder::~AudioStreamDecoder() = default;

std::unique_ptr<AudioStreamDecoder> AudioStreamDecoder::open(std::unique_ptr<MediaSource> source, int32_t outputRate,
                                                             int32_t outputChannels)
{
    if (!source)
        return nullptr;
    // Moving the pointer later leaves the object in place, so this reference stays valid. If
    // opening fails, the source is destroyed on return.
    MediaSource& borrowed = *source;
    auto decoder = open(borrowed, outputRate, outputChannels);
    if (decoder)
        decoder->state_->owned = std::move(source);
    return decoder;
}

std::unique_ptr<AudioStreamDecoder> AudioStreamDecoder::open(MediaSource& source, int32_t outputRate,
                                                             int32_t outputChannels)
{
    auto decoder = std::make_unique<AudioStreamDecoder>(Key{});
    decoder->state_->source = &source;
    if (!decoder->state_->openInput(outputRate, outputChannels))
        return nullptr;
    return decoder;
}

int32_t AudioStreamDecoder::sampleRate() const
{
    return state_->outRate;
}
int32_t AudioStreamDecoder::channels() const
{
    return state_->outChannels;
}

int32_t AudioStreamDecoder::read(int16_t* out, int32_t frames)
{
    State& s = *state_;
    int32_t produced = 0;
    while (produced < frames) {
        const size_t available = (s.pending.size() - s.pendingPos) / s.outChannels;
        if (available == 0) {
            if (s.finished)
                break;
            // Returns only with samples queued or finished set, so the loop cannot spin.
            s.decodeMore();
            continue;
        }
        const size_t n = std::min<size_t>(available, static_cast<size_t>(frames - produced));
        std::memcpy(out + static_cast<size_t>(produced) * s.outChannels, s.pending.data() + s.pendingPos,
                    n * s.outChannels * sizeof(int16_t));
        s.pendingPos += n * s.outChannels;
        produced += static_cast<int32_t>(n);
    }
    return produced;
}

bool AudioStreamDecoder::rewind()
{
    return state_->openInput(0, 0);
}

bool AudioStreamDecoder::seekMs(int64_t ms)
{
    State& s = *state_;
    if (ms <= 0 || !s.input)
        return rewind();
    const int64_t target = av_rescale(ms, s.outRate, 1000);
    const AVStream* stream = s.input->context()->streams[s.streamIndex];
    int64_t ts = av_rescale_q(ms, AVRational{1, 1000}, stream->time_base);
    if (stream->start_time != AV_NOPTS_VALUE)
        ts += stream->start_time;
    // Seeking backward lands at or before the wanted time, where the surplus can be dropped;
    // samples skipped by landing later would be lost.
    if (av_seek_frame(s.input->context(), s.streamIndex, ts, AVSEEK_FLAG_BACKWARD) < 0) {
        // No index to seek with: decode from the start and drop what lies before.
        if (!rewind())
            return false;
        // Must follow rewind, which clears dropFrames. For 1500 ms at 44,100 Hz it is 66150
        // frames.
        s.dropFrames = target;
        return true;
    }
    // Flushing also ends draining, so a seek works after the file has played out.
    avcodec_flush_buffers(s.codec.get());
    s.converter->reset();
    s.pending.clear();
    s.pendingPos = 0;
    s.inputDone = s.finished = false;
    s.seekTarget = target;
    s.dropFrames = 0;
    return true;
}

} // namespace platform
