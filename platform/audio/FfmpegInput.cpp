/*
 * Lets FFmpeg demux and decode from a MediaSource instead of a path. open wires readBytes and
 * seekBytes into a custom I/O context, then has the library probe the container under the
 * whitelists for the given kind; openDecoder makes a decoder for one of the streams found. Both
 * callbacks share position_, which has to match the source's real position, so nothing else may
 * move the source while the input is in use.
 */
#include "platform/audio/FfmpegInput.h"

extern "C" {
#include <libavutil/avstring.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

#include <mutex>

namespace platform {
namespace {

constexpr int kIoBufferSize = 32768;

// Containers and decoders each kind of input may use. The demuxer's name must
// be on the format list, so playlists, concatenation scripts, image sequences
// and every other container are refused whatever the bytes probe as.
const char* formatWhitelist(MediaKind kind)
{
    return kind == MediaKind::sound ? "wav,mp3,ogg" : "matroska";
}

const char* codecWhitelist(MediaKind kind)
{
    // These are FFmpeg decoder names, not format names, which is why MP3 appears twice: mp3float
    // and mp3 are separate decoders.
    return kind == MediaKind::sound ? "pcm_u8,pcm_s16le,pcm_s24le,pcm_s32le,adpcm_ima_wav,adpcm_ms,mp3float,mp3,vorbis"
                                    : "vp8,vp9,mpeg4,theora,vorbis,mp3float,mp3,pcm_s16le";
}

// No protocol at all: the container is read through our own byte reader.
constexpr const char* kNoProtocol = "none";

// A container that asks to open another resource (a playlist entry, a
// referenced file) is refused.
int refuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**)
{
    return AVERROR(EPERM);
}

void quietenLibraryLog()
{
    // The log level is global to the process, so it is set once and not again at each open.
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

} // namespace

FfmpegInput::FfmpegInput(Key, MediaSource& source, MediaKind kind) : source_(source), kind_(kind)
{
}

FfmpegInput::~FfmpegInput()
{
    // The demuxer closes first because it still points at io_. With custom I/O it leaves that
    // context to us, and avio_context_free does not free the buffer. The buffer is taken from io_
    // because the library may have replaced the one allocated in open.
    if (format_)
        avformat_close_input(&format_);
    if (io_) {
        av_freep(&io_->buffer);
        avio_context_free(&io_);
    }
}

int FfmpegInput::readBytes(void* opaque, uint8_t* buffer, int size)
{
    auto* self = static_cast<FfmpegInput*>(opaque);
    const int32_t n = self->source_.read(buffer, size);
    if (n < 0)
        return AVERROR(EIO);
    // FFmpeg expects an explicit end code here, not a count of 0.
    if (n == 0)
        return AVERROR_EOF;
    self->position_ += n;
    return n;
}

int64_t FfmpegInput::seekBytes(void* opaque, int64_t offset, int whence)
{
    auto* self = static_cast<FfmpegInput*>(opaque);
    const int64_t size = self->source_.size();
    whence &= ~AVSEEK_FORCE;
    // A size query, which must not move the source. A negative size counts as unknown.
    if (whence == AVSEEK_SIZE)
        return size >= 0 ? size : AVERROR(ENOSYS);
    int64_t target;
    switch (whence) {
    case SEEK_SET:
        target = offset;
        break;
    case SEEK_CUR:
        // The source is only given absolute offsets: at position 1000, an offset of -200 becomes
        // 800.
        target = self->position_ + offset;
        break;
    case SEEK_END:
        if (size < 0)
            return AVERROR(ENOSYS);
        target = size + offset;
        break;
    default:
        return AVERROR(EINVAL);
    }
    if (target < 0 || !self->source_.seek(target))
        return AVERROR(EIO);
    self->position_ = target;
    return target;
}

std::unique_ptr<FfmpegInput> FfmpegInput::open(MediaSource& source, MediaKind kind)
{
    quietenLibraryLog();
    // Matches the initial position_ of 0.
    if (!source.seek(0))
        return nullptr;
    auto input = std::make_unique<FfmpegInput>(Key{}, source, kind);

    // The buffer is ours to free until avio_alloc_context succeeds; after that the destructor of
    // input handles it on every early return.
    auto* buffer = static_cast<uint8_t*>(av_malloc(kIoBufferSize));
    if (!buffer)
        return nullptr;
    input->io_ = avio_alloc_context(buffer, kIoBufferSize, 0, input.get(), &FfmpegInput::readBytes, nullptr,
                                    &FfmpegInput::seekBytes);
    if (!input->io_) {
        av_free(buffer);
        return nullptr;
    }

    AVFormatContext* format = avformat_alloc_context();
    if (!format)
        return nullptr;
    format->pb = input->io_;
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    format->io_open = &refuseNestedOpen;

    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", formatWhitelist(kind), 0);
    av_dict_set(&options, "codec_whitelist", codecWhitelist(kind), 0);
    av_dict_set(&options, "protocol_whitelist", kNoProtocol, 0);
    const int opened = avformat_open_input(&format, nullptr, nullptr, &options);
    av_dict_free(&options);
    if (opened < 0)
        return nullptr; // the library has freed the context
    // Stored only after success, since a failed open frees the context and the destructor would
    // free it again.
    input->format_ = format;
    // Reads ahead to fill in stream details the header may lack; the packets it reads are kept for
    // av_read_frame.
    if (avformat_find_stream_info(format, nullptr) < 0)
        return nullptr;
    return input;
}

CodecContextPtr FfmpegInput::openDecoder(int streamIndex) const
{
    if (streamIndex < 0 || static_cast<unsigned>(streamIndex) >= format_->nb_streams)
        return nullptr;
    const AVStream* stream = format_->streams[streamIndex];
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    // Checked by exact name before any decoder context is allocated.
    if (!codec || av_match_list(codec->name, codecWhitelist(kind_), ',') <= 0)
        return nullptr;
    CodecContextPtr context(avcodec_alloc_context3(codec));
    if (!context || avcodec_parameters_to_context(context.get(), stream->codecpar) < 0)
        return nullptr;
    // Copying the stream parameters does not set this; the decoder needs it to adjust timestamps
    // when it trims samples.
    context->pkt_timebase = stream->time_base;
    context->thread_count = 1; // the audio callback is the only other thread
    AVDictionary* options = nullptr;
    av_dict_set(&options, "codec_whitelist", codecWhitelist(kind_), 0);
    const int opened = avcodec_open2(context.get(), codec, &options);
    av_dict_free(&options);
    if (opened < 0)
        return nullptr;
    return context;
}

} // namespace platform
