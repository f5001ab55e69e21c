#pragma once
// Internal to the sound and movie layers, never included by engine code:
// FFmpeg demuxing over a MediaSource, limited to the containers and codecs
// the game uses. Nothing here opens a path, a URL or a plug-in.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <memory>

#include "platform/audio/MediaSource.h"

namespace platform {

// Which whitelist an input is opened with.
enum class MediaKind {
    sound, // wav, mp3 and ogg files of PCM, IMA/MS ADPCM, mp3 or vorbis
    movie, // matroska (webm) files of vp8, vp9, mpeg4 or theora with vorbis, mp3 or PCM sound
};

struct CodecContextFree {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextFree>;
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;

class FfmpegInput {
    struct Key {
        explicit Key() = default;
    };

public:
    // Opens the container at the source's start; null when its format is not
    // on the kind's whitelist or it does not parse. The source must outlive the input.
    static std::unique_ptr<FfmpegInput> open(MediaSource& source, MediaKind kind);

    // Used by open.
    FfmpegInput(Key, MediaSource& source, MediaKind kind);
    FfmpegInput(const FfmpegInput&) = delete;
    FfmpegInput& operator=(const FfmpegInput&) = delete;
    ~FfmpegInput();

    // The demuxer.
    AVFormatContext* context() const { return format_; }
    // A single-threaded decoder for one stream; null when its codec is not on the whitelist.
    CodecContextPtr openDecoder(int streamIndex) const;

private:
    static int readBytes(void* opaque, uint8_t* buffer, int size);
    static int64_t seekBytes(void* opaque, int64_t offset, int whence);

    MediaSource& source_;
    MediaKind kind_;
    int64_t position_ = 0;
    AVIOContext* io_ = nullptr;
    AVFormatContext* format_ = nullptr;
};

} // namespace platform
