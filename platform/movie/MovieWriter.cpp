/*
 * Encodes pictures and optional 16-bit sound into a Matroska file built in memory. create sets up
 * the encoders and writes the header; addFrame and addSound wrap the caller's data in frames and
 * pass them to State::encode, whose packets go through the muxer and the write and seek callbacks
 * into `bytes`. finish drains the encoders, writes the trailer and hands the bytes over, once. An
 * encoding failure is remembered in `failed`, after which nothing more is accepted and finish
 * returns an empty vector.
 */
#include "platform/movie/MovieWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>

namespace platform {

struct MovieWriter::State {
    MovieWriterSettings settings;
    AVFormatContext* format = nullptr;
    AVIOContext* io = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    SwsContext* toYuv = nullptr;
    AVPacket* packet = nullptr;
    std::vector<uint8_t> bytes;
    // Kept apart from the size of `bytes`, because the muxer moves back to overwrite parts already
    // written.
    size_t position = 0;
    // The next time stamps, counted in pictures for the video and in samples per channel for the
    // sound, matching the encoders' time bases.
    int64_t videoPts = 0;
    int64_t audioPts = 0;
    bool failed = false;
    bool finished = false;

    // Also runs when create gives up halfway, so each pointer may still be null.
    ~State()
    {
        sws_freeContext(toYuv);
        av_packet_free(&packet);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        avformat_free_context(format);
        // The format context does not free a custom io. Its buffer is freed through the io because
        // libavformat may have replaced the one that was passed in.
        if (io) {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
    }

    // The muxer writes into `bytes` and seeks back to patch its headers.
    static int write(void* opaque, uint8_t* buffer, int size)
    {
        auto* self = static_cast<State*>(opaque);
        if (size <= 0)
            return 0;
        // Grows only past the end: 20 bytes at position 90 of 100 make 110, while a patch in the
        // middle keeps what follows it. A gap left by seeking beyond the end is filled with zeros.
        if (self->position + static_cast<size_t>(size) > self->bytes.size())
            self->bytes.resize(self->position + static_cast<size_t>(size));
        std::memcpy(self->bytes.data() + self->position, buffer, static_cast<size_t>(size));
        self->position += static_cast<size_t>(size);
        return size;
    }

    static int64_t seek(void* opaque, int64_t offset, int whence)
    {
        auto* self = static_cast<State*>(opaque);
        int64_t target = 0;
        // AVSEEK_FORCE is a flag that may be added to the mode, so it is masked off. AVSEEK_SIZE
        // asks for the length and must not move the position.
        switch (whence & ~AVSEEK_FORCE) {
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
        self->position = static_cast<size_t>(target);
        return target;
    }

    // Adds a stream for an encoder set up by the caller and opens the encoder.
    AVStream* addStream(AVCodecContext* codec, const AVCodec* encoder)
    {
        AVStream* stream = avformat_new_stream(format, nullptr);
        if (!stream)
            return nullptr;
        // Such containers keep the codec's setup data in their own header, and the encoder has to
        // be told before it is opened.
        if (format->oformat->flags & AVFMT_GLOBALHEADER)
            codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        // The parameters are copied after opening, as opening may fill in setup data that the
        // container needs.
        if (avcodec_open2(codec, encoder, nullptr) < 0 || avcodec_parameters_from_context(stream->codecpar, codec) < 0)
            return nullptr;
        // Only a wish: avformat_write_header may choose another time base, which is why encode
        // rescales each packet.
        stream->time_base = codec->time_base;
        return stream;
    }

    // Sends a frame (null: drain) through an encoder into the container.
    bool encode(AVCodecContext* codec, AVStream* stream, const AVFrame* frame)
    {
        if (avcodec_send_frame(codec, frame) < 0)
            return false;
        // One frame may yield no packet or several. EAGAIN means the encoder wants more input and
        // EOF that the drain is complete, so both end the loop as a success.
        for (;;) {
            const int result = avcodec_receive_packet(codec, packet);
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
                return true;
            if (result < 0)
                return false;
            // From encoder ticks to container ticks: at 25 frames a second, picture 3 becomes 120
            // if the stream counts in 1/1000 s.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // Takes over the packet's data and leaves the packet blank, so the same one serves the
            // next round.
            if (av_interleaved_write_frame(format, packet) < 0)
                return false;
        }
    }
};

MovieWriter::MovieWriter(Key) : state_(std::make_unique<State>())
{
}

MovieWriter::~MovieWriter() = default;

std::unique_ptr<MovieWriter> MovieWriter::create(const MovieWriterSettings& settings)
{
    const MovieWriterSettings& s = settings;
    // Width and height must be even because YUV420P stores its colour planes at half size in both
    // directions.
    if (s.width <= 0 || s.height <= 0 || s.width > 4096 || s.height > 4096 || s.width % 2 || s.height % 2 ||
        s.framesPerSecond <= 0 || s.framesPerSecond > 240)
        return nullptr;
    // A sample rate of 0 asks for a movie without sound; the channel count is then not looked at.
    const bool withSound = s.sampleRate != 0;
    if (withSound && (s.sampleRate < 8000 || s.sampleRate > 192000 || s.channels < 1 || s.channels > 2))
        return nullptr;
    const AVCodec* videoEncoder = avcodec_find_encoder_by_name(s.codec == MovieVideoCodec::vp8 ? "libvpx" : "mpeg4");
    const AVCodec* audioEncoder = avcodec_find_encoder_by_name("pcm_s16le");
    if (!videoEncoder || (withSound && !audioEncoder))
        return nullptr;

    // The encoders' banners and notes are no use to a build log; errors still show.
    if (av_log_get_level() > AV_LOG_ERROR)
        av_log_set_level(AV_LOG_ERROR);
    auto writer = std::make_unique<MovieWriter>(Key{});
    State& st = *writer->state_;
    st.settings = s;
    if (avformat_alloc_output_context2(&st.format, nullptr, "matroska", nullptr) < 0 || !st.format)
        return nullptr;
    constexpr int kBuffer = 4096;
    auto* buffer = static_cast<uint8_t*>(av_malloc(kBuffer));
    if (!buffer)
        return nullptr;
    // The callbacks get the address of the State, which lives on the heap and stays put when the
    // writer's pointer is moved.
    st.io = avio_alloc_context(buffer, kBuffer, 1, &st, nullptr, &State::write, &State::seek);
    if (!st.io) {
        // No io owns the buffer yet, so the State's destructor would not free it.
        av_free(buffer);
        return nullptr;
    }
    st.format->pb = st.io;
    // Bit-exact: no random segment id or writing date, so every build writes the same bytes.
    st.format->flags |= AVFMT_FLAG_CUSTOM_IO | AVFMT_FLAG_BITEXACT;
    st.packet = av_packet_alloc();
    if (!st.packet)
        return nullptr;

    st.video = avcodec_alloc_context3(videoEncoder);
    if (!st.video)
        return nullptr;
    AVCodecContext& v = *st.video;
    v.width = s.width;
    v.height = s.height;
    v.pix_fmt = AV_PIX_FMT_YUV420P;
    v.time_base = AVRational{1, s.framesPerSecond};
    v.framerate = AVRational{s.framesPerSecond, 1};
    // Without B-frames the packets leave the encoder in the order the pictures are shown.
    v.max_b_frames = 0;
    v.thread_count = 1;
    v.flags |= AV_CODEC_FLAG_BITEXACT;
    if (s.codec == MovieVideoCodec::vp8) {
        // Every packet a shown frame, so the decoder's frame count holds.
        v.gop_size = s.framesPerSecond;
        v.bit_rate = 2000000;
        v.qmin = 2;
        v.qmax = 20;
        av_opt_set_int(v.priv_data, "auto-alt-ref", 0, 0);
        av_opt_set_int(v.priv_data, "lag-in-frames", 0, 0);
        av_opt_set(v.priv_data, "deadline", "good", 0);
        av_opt_set_int(v.priv_data, "cpu-used", 4, 0);
    } else {
        v.gop_size = s.framesPerSecond;
        // Selects a fixed quantiser instead of a bit rate. global_quality is in lambda units, so
        // quantiser 2 is written as FF_QP2LAMBDA * 2.
        v.flags |= AV_CODEC_FLAG_QSCALE;
        v.global_quality = FF_QP2LAMBDA * 2;
    }
    st.videoStream = st.addStream(st.video, videoEncoder);
    if (!st.videoStream)
        return nullptr;

    if (withSound) {
        st.audio = avcodec_alloc_context3(audioEncoder);
        if (!st.audio)
            return nullptr;
        st.audio->sample_rate = s.sampleRate;
        av_channel_layout_default(&st.audio->ch_layout, s.channels);
        st.audio->sample_fmt = AV_SAMPLE_FMT_S16;
        st.audio->time_base = AVRational{1, s.sampleRate};
        st.audioStream = st.addStream(st.audio, audioEncoder);
        if (!st.audioStream)
            return nullptr;
    }

    // Source and target have the same size, so only the pixel format changes.
    st.toYuv = sws_getContext(s.width, s.height, AV_PIX_FMT_BGR0, s.width, s.height, AV_PIX_FMT_YUV420P,
                              SWS_POINT | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    // The header describes the streams, so it can be written only after both have been added and
    // their encoders opened.
    if (!st.toYuv || avformat_write_header(st.format, nullptr) < 0)
        return nullptr;
    return writer;
}

bool MovieWriter::addFrame(const uint32_t* pixels, int32_t pitch)
{
    State& st = *state_;
    const int32_t width = st.settings.width;
    // The pitch counts pixels, not bytes, hence the comparison with the width here and the factor
    // of 4 below.
    if (st.failed || st.finished || !pixels || pitch < width)
        return false;
    AVFrame* frame = av_frame_alloc();
    bool ok = frame != nullptr;
    if (ok) {
        frame->width = width;
        frame->height = st.settings.height;
        frame->format = AV_PIX_FMT_YUV420P;
        // Allocates the planes from the size and format, which therefore have to be set first.
        ok = av_frame_get_buffer(frame, 0) >= 0;
    }
    if (ok) {
        // 0x00RRGGBB read as bytes on this little-endian machine is B, G, R, 0.
        const uint8_t* source[1] = {reinterpret_cast<const uint8_t*>(pixels)};
        const int sourceStride[1] = {pitch * 4};
        ok = sws_scale(st.toYuv, source, sourceStride, 0, st.settings.height, frame->data, frame->linesize) > 0;
    }
    if (ok) {
        frame->pts = st.videoPts++;
        ok = st.encode(st.video, st.videoStream, frame);
    }
    av_frame_free(&frame);
    st.failed = !ok;
    return ok;
}

bool MovieWriter::addSound(const int16_t* samples, size_t frames)
{
    State& st = *state_;
    // A call with no samples is accepted, even with a null pointer, and adds nothing.
    if (st.failed || st.finished || !st.audio || (!samples && frames > 0))
        return false;
    const int channels = st.settings.channels;
    constexpr size_t kChunk = 4096;
    // Long sound is cut into pieces of at most 4096 samples per channel: 10000 become 4096, 4096
    // and 1808.
    for (size_t at = 0; at < frames; at += kChunk) {
        const size_t count = std::min(kChunk, frames - at);
        AVFrame* frame = av_frame_alloc();
        bool ok = frame != nullptr;
        if (ok) {
            frame->nb_samples = static_cast<int>(count);
            frame->format = AV_SAMPLE_FMT_S16;
            frame->sample_rate = st.settings.sampleRate;
            ok = av_channel_layout_copy(&frame->ch_layout, &st.audio->ch_layout) >= 0 &&
                av_frame_get_buffer(frame, 0) >= 0;
        }
        if (ok) {
            // Positions count samples per channel, so for stereo the piece at 4096 starts at
            // element 8192 and takes 4 bytes per position.
            std::memcpy(frame->data[0], samples + at * channels, count * channels * sizeof(int16_t));
            frame->pts = st.audioPts;
            st.audioPts += static_cast<int64_t>(count);
            ok = st.encode(st.audio, st.audioStream, frame);
        }
        av_frame_free(&frame);
        if (!ok) {
            st.failed = true;
            return false;
        }
    }
    return true;
}

std::vector<uint8_t> MovieWriter::finish()
{
    State& st = *state_;
    if (st.finished)
        return {};
    st.finished = true;
    // A movie without a single picture gives no file. The drain has to come before the trailer,
    // after which no packet may be written.
    bool ok = !st.failed && st.videoPts > 0 && st.encode(st.video, st.videoStream, nullptr);
    if (ok && st.audio)
        ok = st.encode(st.audio, st.audioStream, nullptr);
    if (ok)
        ok = av_write_trailer(st.format) >= 0;
    if (ok) {
        // Moves whatever is still in the io buffer into `bytes`; only then does the io's error
        // state cover the whole file.
        avio_flush(st.io);
        ok = st.io->error >= 0;
    }
    if (!ok)
        return {};
    // The move is spelled out because `bytes` is a member and would otherwise be copied.
    return std::move(st.bytes);
}

} // namespace platform
