/*
 * Builds media files in memory for tests: WAV files written byte by byte, and encoded audio and
 * movies made through FFmpeg. The encoded kinds share one path: a Muxer gets its streams, writes
 * the header, takes frames one at a time and hands back the bytes when finished. Streams have to
 * be added before the header is written, and finishing comes last because it drains the encoders.
 * Time stamps start in each encoder's own time base and are converted on the way into the
 * container.
 */
#include "tests/platform/audio/MediaFixtures.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace fixtures {
namespace {

// Writes the low byte first and drops bits above the sixteenth: 44100 (0xAC44) goes out as 44 AC.
void putU16(Bytes& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void putU32(Bytes& out, uint32_t v)
{
    putU16(out, v & 0xffff);
    putU16(out, v >> 16);
}
void putTag(Bytes& out, const char* tag)
{
    out.insert(out.end(), tag, tag + 4);
}

// A growing byte vector the muxers write into, seeking back to patch headers.
struct MemoryOutput {
    Bytes bytes;
    size_t position = 0;

    static int write(void* opaque, uint8_t* buffer, int size)
    {
        auto* self = static_cast<MemoryOutput*>(opaque);
        // Grows only when the write runs past the end. With 100 bytes held and the position at 4,
        // a 4-byte header patch overwrites in place and the size stays 100.
        if (self->position + size > self->bytes.size())
            self->bytes.resize(self->position + size);
        std::memcpy(self->bytes.data() + self->position, buffer, size);
        self->position += size;
        return size;
    }
    static int64_t seek(void* opaque, int64_t offset, int whence)
    {
        auto* self = static_cast<MemoryOutput*>(opaque);
        // AVSEEK_FORCE is a flag that may be combined with the mode, so it is cleared before the
        // switch compares the value.
        whence &= ~AVSEEK_FORCE;
        int64_t target;
        switch (whence) {
        // A query rather than a move: the position stays where it was.
        case AVSEEK_SIZE:
            return static_cast<int64_t>(self->bytes.size());
        case SEEK_SET:
            target = offset;
            break;
        case SEEK_CUR:
            target = static_cast<int64_t>(self->position) + offset;
            break;
        case SEEK_END:
            target = static_cast<int64_t>(self->bytes.size()) + offset;
            break;
        default:
            return -1;
        }
        if (target < 0)
            return -1;
        // A target past the end is accepted; the next write then fills the gap with zeros through
        // resize.
        self->position = static_cast<size_t>(target);
        return target;
    }
};

void check(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(what);
}

// One muxing session into memory.
class Muxer {
public:
    explicit Muxer(const std::string& container)
    {
        check(avformat_alloc_output_context2(&format_, nullptr, container.c_str(), nullptr) >= 0, "muxer");
        constexpr int kBuffer = 4096;
        auto* buffer = static_cast<uint8_t*>(av_malloc(kBuffer));
        // The I/O context keeps the address of out_, so the Muxer must stay at one place in memory
        // for as long as io_ is used.
        io_ = avio_alloc_context(buffer, kBuffer, 1, &out_, nullptr, &MemoryOutput::write, &MemoryOutput::seek);
        format_->pb = io_;
        // Marks pb as owned by the caller, so freeing it is left to the destructor.
        format_->flags |= AVFMT_FLAG_CUSTOM_IO;
    }
    ~Muxer()
    {
        for (AVCodecContext* c : codecs_)
            avcodec_free_context(&c);
        avformat_free_context(format_);
        // Freed through io_ because FFmpeg may have replaced the buffer allocated in the
        // constructor. avio_context_free does not release it, so this has to come first.
        av_freep(&io_->buffer);
        avio_context_free(&io_);
    }

    // Adds a stream with an opened encoder set up by `configure`; its index.
    template <class Configure> int addStream(const AVCodec* codec, Configure configure)
    {
        AVStream* stream = avformat_new_stream(format_, nullptr);
        AVCodecContext* c = avcodec_alloc_context3(codec);
        // Each call adds one stream and one encoder, so a single index serves both codecs_ and
        // format_->streams.
        codecs_.push_back(c);
        configure(*c);
        // Must be set before the encoder opens: it then puts its headers in extradata, which the
        // parameter copy below carries to the stream.
        if (format_->oformat->flags & AVFMT_GLOBALHEADER)
            c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        check(avcodec_open2(c, codec, nullptr) >= 0, "encoder open");
        check(avcodec_parameters_from_context(stream->codecpar, c) >= 0, "parameters");
        // Only a request: writing the header may choose another time base, which is why encode()
        // rescales.
        stream->time_base = c->time_base;
        return stream->index;
    }
    AVCodecContext& codec(int index) { return *codecs_[index]; }

    void begin() { check(avformat_write_header(format_, nullptr) >= 0, "header"); }

    // Sends a frame (null: flush) through a stream's encoder into the container.
    void encode(int index, const AVFrame* frame)
    {
        AVCodecContext* c = codecs_[index];
        check(avcodec_send_frame(c, frame) >= 0, "send frame");
        AVPacket* packet = av_packet_alloc();
        // One frame may yield no packet or several, so this reads until the encoder wants more
        // input or is drained.
        while (avcodec_receive_packet(c, packet) == 0) {
            // For example, time stamp 3 in units of 1/10 s becomes 300 in a stream that counts
            // milliseconds.
            av_packet_rescale_ts(packet, c->time_base, format_->streams[index]->time_base);
            packet->stream_index = index;
            // The muxer takes over the packet's data and leaves the packet blank, so the loop can
            // reuse it.
            check(av_interleaved_write_frame(format_, packet) >= 0, "write");
        }
        av_packet_free(&packet);
    }

    Bytes finish()
    {
        // Encoders may hold back frames, and their last packets must be written before the
        // trailer. A flushed encoder takes no more frames, so finish() is called once.
        for (size_t i = 0; i < codecs_.size(); ++i)
            encode(static_cast<int>(i), nullptr);
        check(av_write_trailer(format_) >= 0, "trailer");
        // Pushes what is still in the I/O buffer into out_ before the bytes are copied out.
        avio_flush(io_);
        return out_.bytes;
    }

private:
    MemoryOutput out_;
    AVFormatContext* format_ = nullptr;
    AVIOContext* io_ = nullptr;
    std::vector<AVCodecContext*> codecs_;
};

// Fills an audio frame of the encoder's sample format from interleaved 16-bit samples.
void fillSamples(AVFrame& frame, const int16_t* samples, int count, int channels)
{
    const auto format = static_cast<AVSampleFormat>(frame.format);
    const bool planar = av_sample_fmt_is_planar(format);
    for (int i = 0; i < frame.nb_samples; ++i) {
        for (int ch = 0; ch < channels; ++ch) {
            const int16_t s = i < count ? samples[i * channels + ch] : 0;
            // Planar formats keep one plane per channel, packed ones interleave in plane 0. For
            // stereo, sample 3 of channel 1 is slot 3 of plane 1 or slot 7 of plane 0.
            const int slot = planar ? i : i * channels + ch;
            uint8_t* plane = frame.extended_data[planar ? ch : 0];
            // Maps a planar format to its packed twin, so one case covers both layouts.
            switch (av_get_packed_sample_fmt(format)) {
            case AV_SAMPLE_FMT_S16:
                reinterpret_cast<int16_t*>(plane)[slot] = s;
                break;
            case AV_SAMPLE_FMT_S32:
                reinterpret_cast<int32_t*>(plane)[slot] = s * 65536;
                break;
            case AV_SAMPLE_FMT_FLT:
                reinterpret_cast<float*>(plane)[slot] = s / 32768.0f;
                break;
            default:
                throw std::runtime_error("sample format");
            }
        }
    }
}

// Sends interleaved samples through an audio stream in the encoder's frame size.
void encodeSamples(Muxer& muxer, int index, const std::vector<int16_t>& samples, int channels, int64_t& pts)
{
    AVCodecContext& c = muxer.codec(index);
    // A frame size of 0 means the encoder takes any length; 1024 is then just the chunk size.
    const int frameSize = c.frame_size > 0 ? c.frame_size : 1024;
    const int total = static_cast<int>(samples.size()) / channels;
    const bool smallLast = c.codec->capabilities & (AV_CODEC_CAP_SMALL_LAST_FRAME | AV_CODEC_CAP_VARIABLE_FRAME_SIZE);
    for (int at = 0; at < total; at += frameSize) {
        const int count = std::min(frameSize, total - at);
        AVFrame* frame = av_frame_alloc();
        // With 2500 samples and frames of 1024, the last chunk has 452. Encoders that need full
        // frames get 1024, and fillSamples pads the rest with silence.
        frame->nb_samples = smallLast || c.frame_size == 0 ? count : frameSize;
        frame->format = c.sample_fmt;
        frame->sample_rate = c.sample_rate;
        av_channel_layout_copy(&frame->ch_layout, &c.ch_layout);
        check(av_frame_get_buffer(frame, 0) >= 0, "frame buffer");
        fillSamples(*frame, samples.data() + static_cast<size_t>(at) * channels, count, channels);
        frame->pts = pts;
        // Counts samples, padding included, and lives with the caller so that a later call
        // continues the timeline.
        pts += frame->nb_samples;
        muxer.encode(index, frame);
        av_frame_free(&frame);
    }
}

} // namespace

Bytes wavFile(uint16_t formatTag, int channels, int rate, int bits, const Bytes& data)
{
    Bytes out;
    putTag(out, "RIFF");
    // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for the
    // data header make 36.
    putU32(out, static_cast<uint32_t>(36 + data.size()));
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    putU32(out, 16);
    putU16(out, formatTag);
    putU16(out, channels);
    putU32(out, rate);
    // Sample sizes under 8 bits would divide to 0, so they count as one byte per channel.
    const int blockAlign = channels * std::max(bits / 8, 1);
    putU32(out, rate * blockAlign);
    putU16(out, blockAlign);
    putU16(out, bits);
    putTag(out, "data");
    putU32(out, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

Bytes pcm16Wav(int channels, int rate, const std::vector<int16_t>& samples)
{
    Bytes data;
    for (int16_t s : samples)
        putU16(data, static_cast<uint16_t>(s));
    return wavFile(1, channels, rate, 16, data);
}

std::vector<int16_t> sine(int channels, int rate, int frames, double frequency, double amplitude)
{
    std::vector<int16_t> out;
    out.reserve(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i) {
        const auto v = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * frequency * i / rate)));
        for (int ch = 0; ch < channels; ++ch)
            out.push_back(v);
    }
    return out;
}

Bytes encodeAudio(const std::string& encoder, const std::string& container, int channels, int rate,
                  const std::vector<int16_t>& samples)
{
    const AVCodec* codec = avcodec_find_encoder_by_name(encoder.c_str());
    // An FFmpeg build without this encoder gives an empty result instead of an exception.
    if (!codec)
        return {};
    Muxer muxer(container);
    const int index = muxer.addStream(codec, [&](AVCodecContext& c) {
        c.sample_rate = rate;
        av_channel_layout_default(&c.ch_layout, channels);
        // Takes the first format the encoder lists; fillSamples throws if it is not 16-bit, 32-bit
        // or float.
        c.sample_fmt = codec->sample_fmts[0];
        c.time_base = AVRational{1, rate};
        c.bit_rate = 128000;
    });
    muxer.begin();
    int64_t pts = 0;
    encodeSamples(muxer, index, samples, channels, pts);
    return muxer.finish();
}

uint32_t quadrantColour(int frame, int quadrant)
{
    static const uint32_t palette[] = {0xc83232, 0x32c832, 0x3232c8, 0xe6d23c, 0x28b4be, 0xa050b4, 0x808080};
    // Within a frame the four quadrants differ, and each changes colour from one frame to the
    // next: frame 5, quadrant 3 gives entry 1.
    return palette[(frame + quadrant) % 7];
}

Bytes encodeMovie(const MovieSettings& movie)
{
    const AVCodec* video = avcodec_find_encoder_by_name(movie.videoEncoder.c_str());
    const AVCodec* audio = avcodec_find_encoder_by_name("pcm_s16le");
    check(video && audio, "movie encoders");
    Muxer muxer(movie.container);
    const int v = muxer.addStream(video, [&](AVCodecContext& c) {
        c.width = movie.width;
        c.height = movie.height;
        c.pix_fmt = AV_PIX_FMT_YUV420P;
        c.time_base = AVRational{1, movie.framesPerSecond};
        c.framerate = AVRational{movie.framesPerSecond, 1};
        // Makes each picture a key frame, so none depends on another.
        c.gop_size = 1;
        c.max_b_frames = 0;
        c.flags |= AV_CODEC_FLAG_QSCALE;
        c.global_quality = FF_QP2LAMBDA * 2;
    });
    int a = -1;
    if (movie.withSound)
        a = muxer.addStream(audio, [&](AVCodecContext& c) {
            c.sample_rate = 44100;
            av_channel_layout_default(&c.ch_layout, 2);
            c.sample_fmt = AV_SAMPLE_FMT_S16;
            c.time_base = AVRational{1, 44100};
        });
    muxer.begin();

    // BGR0 matches how a 0xRRGGBB word lies in little-endian memory, so palette values need no
    // swapping.
    SwsContext* toYuv = sws_getContext(movie.width, movie.height, AV_PIX_FMT_BGR0, movie.width, movie.height,
                                       AV_PIX_FMT_YUV420P, SWS_POINT | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    std::vector<uint32_t> rgb(static_cast<size_t>(movie.width) * movie.height);
    const int framesPerVideoFrame = 44100 / movie.framesPerSecond;
    int64_t audioPts = 0;
    for (int i = 0; i < movie.frames; ++i) {
        // Quadrants run left to right, then down: in a 64x64 picture, x 40 and y 10 fall in
        // quadrant 1.
        for (int y = 0; y < movie.height; ++y)
            for (int x = 0; x < movie.width; ++x)
                rgb[static_cast<size_t>(y) * movie.width + x] =
                    quadrantColour(i, (y >= movie.height / 2 ? 2 : 0) + (x >= movie.width / 2 ? 1 : 0));
        AVFrame* frame = av_frame_alloc();
        frame->width = movie.width;
        frame->height = movie.height;
        frame->format = AV_PIX_FMT_YUV420P;
        check(av_frame_get_buffer(frame, 0) >= 0, "picture");
        const uint8_t* src[1] = {reinterpret_cast<const uint8_t*>(rgb.data())};
        const int srcStride[1] = {movie.width * 4};
        sws_scale(toYuv, src, srcStride, 0, movie.height, frame->data, frame->linesize);
        frame->pts = i;
        muxer.encode(v, frame);
        av_frame_free(&frame);
        if (a >= 0) {
            // A 440 Hz tone whose phase runs on from frame to frame.
            std::vector<int16_t> part;
            for (int k = 0; k < framesPerVideoFrame; ++k) {
                const auto s =
                    static_cast<int16_t>(std::lround(12000 * std::sin(2 * M_PI * 440 * (audioPts + k) / 44100.0)));
                part.push_back(s);
                part.push_back(s);
            }
            // Advances audioPts, which also sets the phase of the next part. At 10 frames per
            // second each part is 4410 samples, sent as four chunks of 1024 and one of 314.
            encodeSamples(muxer, a, part, 2, audioPts);
        }
    }
    sws_freeContext(toYuv);
    return muxer.finish();
}

} // namespace fixtures
