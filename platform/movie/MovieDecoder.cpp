/*
 * Plays a movie by pulling packets from one demuxer and sharing them between a video and a sound
 * decoder. decodeAhead is the centre: it reads until one picture waits in `next`, passing the
 * sound packets it meets on the way to the mixer's stream. decodeFrame moves that picture to
 * `shown`, and copyToBuffer converts it to the surface's format and clips it. Timing comes from
 * the caller's clock, tied to the movie's time by the first shouldWait call that finds a picture
 * while not paused.
 */
#include "platform/movie/MovieDecoder.h"

#include "platform/audio/FfmpegInput.h"
#include "platform/audio/PcmConverter.h"

extern "C" {
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

struct ScalerFree {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};

AVPixelFormat libraryFormat(MoviePixelFormat format)
{
    switch (format) {
    case MoviePixelFormat::rgb565:
        return AV_PIX_FMT_RGB565LE;
    case MoviePixelFormat::rgb555:
        return AV_PIX_FMT_RGB555LE;
    case MoviePixelFormat::xrgb8888:
        return AV_PIX_FMT_BGR0; // bytes B, G, R, X: 0x00RRGGBB little-endian
    }
    return AV_PIX_FMT_NONE;
}

int bytesPerPixel(MoviePixelFormat format)
{
    return format == MoviePixelFormat::xrgb8888 ? 4 : 2;
}

// Counts the packets of the video stream: the movie's frame count, which the
// container does not always state.
int32_t countVideoPackets(MediaSource& source)
{
    // This input is only for counting and is gone on return; open makes another one on the same
    // source for playback.
    auto input = FfmpegInput::open(source, MediaKind::movie);
    if (!input)
        return 0;
    const int video = av_find_best_stream(input->context(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    PacketPtr packet(av_packet_alloc());
    if (video < 0 || !packet)
        return 0;
    int32_t count = 0;
    while (av_read_frame(input->context(), packet.get()) >= 0) {
        // Packets are counted without being decoded, so the result may differ from the number of
        // pictures the decoder gives; decodeFrame corrects it in both directions.
        if (packet->stream_index == video && count < INT32_MAX)
            ++count;
        av_packet_unref(packet.get());
    }
    return count;
}

} // namespace

struct MovieDecoder::State {
    // Declared before `input`, and so destroyed after it, because the input is opened on this
    // source.
    std::unique_ptr<MediaSource> source;
    std::unique_ptr<FfmpegInput> input;
    int videoIndex = -1;
    int audioIndex = -1;
    CodecContextPtr video;
    CodecContextPtr audio;
    PacketPtr packet;
    FramePtr audioFrame;
    int32_t width = 0;
    int32_t height = 0;
    int32_t frameCount = 0;
    int32_t frameNumber = 1;
    bool demuxDone = false;
    bool videoDone = false;

    FramePtr next; // the current frame, decoded ahead
    bool nextReady = false;
    FramePtr shown; // what decodeFrame last delivered
    bool hasShown = false;
    int64_t shownSerial = 0;
    // Starts at 0, which is no frame's number, so nextFrame sees the first frame as not shown
    // until decodeFrame has run.
    int32_t shownNumber = 0; // the frame number `shown` belongs to

    std::unique_ptr<SwsContext, ScalerFree> scaler;
    std::vector<uint8_t> picture; // the shown frame in the last format asked for
    // Starts at a value shownSerial never has, so the first convertPicture does not take the empty
    // picture for a finished one.
    int64_t pictureSerial = -1;
    MoviePixelFormat pictureFormat = MoviePixelFormat::xrgb8888;

    bool clockStarted = false;
    int64_t clockZero = 0; // the time at which the movie's time 0 is (was) due
    bool paused = false;
    uint64_t pausedAt = 0;

    // Borrowed from the caller, and set only when the sound stream was opened.
    AudioMixer* mixer = nullptr;
    StreamId soundStream = -1;
    std::unique_ptr<PcmConverter> converter;
    std::vector<int16_t> audioPending; // converted sound the stream has not taken yet

    ~State()
    {
        if (mixer && soundStream >= 0)
            mixer->closeStream(soundStream);
    }

    // Offers the waiting sound to the mixer in frames of two samples. What the stream does not
    // take stays at the front of audioPending and is offered again by the next decodeSound or
    // shouldWait.
    void pushSound()
    {
        if (soundStream < 0 || audioPending.empty())
            return;
        const int32_t frames = static_cast<int32_t>(std::min<size_t>(audioPending.size() / 2, INT32_MAX));
        const int32_t taken = mixer->feedStream(soundStream, audioPending.data(), frames);
        audioPending.erase(audioPending.begin(), audioPending.begin() + static_cast<std::ptrdiff_t>(taken) * 2);
    }

    // Sends one packet and takes every frame it yields. A null packet starts the drain: the codec
    // gives out its last frames, and then the converter is emptied too.
    void decodeSound(const AVPacket* p)
    {
        if (!audio || avcodec_send_packet(audio.get(), p) < 0)
            return;
        while (avcodec_receive_frame(audio.get(), audioFrame.get()) == 0) {
            converter->convert(audioFrame.get(), audioPending);
            av_frame_unref(audioFrame.get());
        }
        if (!p)
            converter->convert(nullptr, audioPending);
        pushSound();
    }

    // Decodes the next picture into `next`; false at the end of the movie.
    bool decodeAhead()
    {
        // A waiting picture is kept, so frameTimeMs, shouldWait and decodeFrame can each call this
        // for the same frame without losing one.
        if (nextReady)
            return true;
        while (!videoDone) {
            const int received = avcodec_receive_frame(video.get(), next.get());
            if (received == 0) {
                nextReady = true;
                return true;
            }
            // EAGAIN only asks for more input, which can still come until the demuxer is done. Any
            // other result, or EAGAIN after that, ends the movie for good.
            if (received != AVERROR(EAGAIN) || demuxDone) {
                videoDone = true;
                break;
            }
            // Packets are read only after the decoder has asked for input, so there is no need to
            // keep one back for a second try.
            if (av_read_frame(input->context(), packet.get()) < 0) {
                demuxDone = true;
                // The null packet makes the decoder release the pictures it still holds; the loop
                // goes on to collect them before videoDone is set.
                avcodec_send_packet(video.get(), nullptr);
                decodeSound(nullptr);
                continue;
            }
            if (packet->stream_index == videoIndex)
                avcodec_send_packet(video.get(), packet.get()); // a damaged packet is skipped
            else if (packet->stream_index == audioIndex)
                decodeSound(packet.get());
            av_packet_unref(packet.get());
        }
        return false;
    }

    // Gives the time in ms from the start of the movie. The fallback counts with frameNumber, so
    // `f` has to be the current frame: at 25 frames a second, frame 26 is due at 25 * 40 = 1000
    // ms.
    int64_t timeOf(const AVFrame& f) const
    {
        const AVStream* stream = input->context()->streams[videoIndex];
        int64_t ts = f.best_effort_timestamp;
        if (ts == AV_NOPTS_VALUE) {
            // No time stamp: count frames at the stream's rate.
            const AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : AVRational{25, 1};
            return av_rescale_q(frameNumber - 1, av_inv_q(rate), AVRational{1, 1000});
        }
        // Streams need not begin at 0. With a time base of 1/1000, a start of 80 and a stamp of
        // 120, the frame is due at 40 ms.
        if (stream->start_time != AV_NOPTS_VALUE)
            ts -= stream->start_time;
        return std::max<int64_t>(0, av_rescale_q(ts, stream->time_base, AVRational{1, 1000}));
    }

    // Converts the shown frame into `picture` in the given format.
    bool convertPicture(MoviePixelFormat format)
    {
        // Copying the same frame again in the same format, say to another position, reuses the
        // converted picture.
        if (pictureSerial == shownSerial && pictureFormat == format)
            return true;
        const AVPixelFormat target = libraryFormat(format);
        // The old context is released first because sws_getCachedContext either returns it or
        // frees it and makes a new one; if the scaler still held it, reset could free it a second
        // time.
        scaler.reset(sws_getCachedContext(
            scaler.release(), shown->width, shown->height, static_cast<AVPixelFormat>(shown->format), width, height,
            target, SWS_BILINEAR | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr));
        if (!scaler)
            return false;
        const int rowBytes = width * bytesPerPixel(format);
        // Sized by the movie's opening size, to which the scaler also brings frames that arrive in
        // another size. Rows are packed without padding, which copyToBuffer relies on.
        picture.assign(static_cast<size_t>(rowBytes) * height, 0);
        uint8_t* planes[4] = {picture.data(), nullptr, nullptr, nullptr};
        int strides[4] = {rowBytes, 0, 0, 0};
        if (sws_scale(scaler.get(), shown->data, shown->linesize, 0, shown->height, planes, strides) != height)
            return false;
        pictureSerial = shownSerial;
        pictureFormat = format;
        return true;
    }
};

MovieDecoder::MovieDecoder(Key) : state_(std::make_unique<State>())
{
}
MovieDecoder::~MovieDecoder() = default;

std::unique_ptr<MovieDecoder> MovieDecoder::open(std::unique_ptr<MediaSource> source, AudioMixer* sound)
{
    if (!source)
        return nullptr;
    auto movie = std::make_unique<MovieDecoder>(Key{});
    State& s = *movie->state_;
    // Counted before the playback input is opened, since counting reads the source through to its
    // end.
    s.frameCount = countVideoPackets(*source);
    s.source = std::move(source);
    s.input = FfmpegInput::open(*s.source, MediaKind::movie);
    if (!s.input)
        return nullptr;
    AVFormatContext* context = s.input->context();
    s.videoIndex = av_find_best_stream(context, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (s.videoIndex < 0)
        return nullptr;
    s.video = s.input->openDecoder(s.videoIndex);
    // A movie with no counted video packet is refused here, so an open movie starts with a frame
    // count of at least 1.
    if (!s.video || s.video->width <= 0 || s.video->height <= 0 || s.frameCount <= 0)
        return nullptr;
    s.width = s.video->width;
    s.height = s.video->height;
    s.packet.reset(av_packet_alloc());
    s.next.reset(av_frame_alloc());
    s.shown.reset(av_frame_alloc());
    s.audioFrame.reset(av_frame_alloc());
    if (!s.packet || !s.next || !s.shown || !s.audioFrame)
        return nullptr;

    // The sound is optional: a movie whose sound cannot be played still shows.
    s.audioIndex = av_find_best_stream(context, AVMEDIA_TYPE_AUDIO, -1, s.videoIndex, nullptr, 0);
    if (sound && s.audioIndex >= 0) {
        s.audio = s.input->openDecoder(s.audioIndex);
        if (s.audio) {
            s.mixer = sound;
            s.soundStream = sound->openFeedStream();
            s.converter = std::make_unique<PcmConverter>(AudioMixer::kOutputRate, AudioMixer::kOutputChannels);
        }
        // Reached both when the sound decoder did not open and when the mixer gave no stream.
        // Clearing the two keeps hasSound, the destructor and decodeAhead agreed that there is no
        // sound.
        if (s.soundStream < 0) {
            s.audio.reset();
            s.mixer = nullptr;
        }
    }
    // No packet has stream index -1, so decodeAhead drops the sound packets without decoding them.
    if (!s.audio)
        s.audioIndex = -1;
    return movie;
}

int32_t MovieDecoder::width() const
{
    return state_->width;
}
int32_t MovieDecoder::height() const
{
    return state_->height;
}
int32_t MovieDecoder::frameCount() const
{
    return state_->frameCount;
}
int32_t MovieDecoder::frameNumber() const
{
    return state_->frameNumber;
}
bool MovieDecoder::hasSound() const
{
    return state_->soundStream >= 0;
}

int64_t MovieDecoder::frameTimeMs()
{
    State& s = *state_;
    return s.decodeAhead() ? s.timeOf(*s.next) : -1;
}

bool MovieDecoder::shouldWait(uint64_t nowMs)
{
    State& s = *state_;
    // Done on each call, before any return, so that sound the stream had no room for earlier gets
    // another chance.
    s.pushSound();
    if (!s.decodeAhead())
        return false; // nothing left to wait for; decodeFrame reports the end
    // Tested before the clock is started, so a movie paused from the beginning starts its clock
    // and sound only once it is let go.
    if (s.paused)
        return true;
    const int64_t due = s.timeOf(*s.next);
    const int64_t now = static_cast<int64_t>(nowMs);
    if (!s.clockStarted) {
        s.clockStarted = true;
        // Ties the caller's clock to the movie's: if the first frame is due at 0 and now is 5000,
        // a frame due at 40 is held until 5040.
        s.clockZero = now - due;
        if (s.soundStream >= 0)
            s.mixer->startStream(s.soundStream);
        return false;
    }
    return now < s.clockZero + due;
}

bool MovieDecoder::decodeFrame()
{
    State& s = *state_;
    // With 100 packets counted but no picture left at frame 98, the count drops to 98, so a caller
    // that stops at the last frame number does stop.
    if (!s.decodeAhead()) {
        // The decoder ran out before the counted frames: this one is the last.
        s.frameCount = std::max(1, std::min(s.frameCount, s.frameNumber));
        return false;
    }
    // av_frame_move_ref overwrites its target without freeing it, so the old picture is let go
    // first. The move leaves `next` blank for the next decoding.
    av_frame_unref(s.shown.get());
    av_frame_move_ref(s.shown.get(), s.next.get());
    s.nextReady = false;
    s.hasShown = true;
    // A new serial makes convertPicture treat the converted picture as out of date.
    ++s.shownSerial;
    s.shownNumber = s.frameNumber;
    if (s.frameNumber > s.frameCount)
        s.frameCount = s.frameNumber;
    return true;
}

bool MovieDecoder::copyToBuffer(uint8_t* pixels, int32_t pitch, int32_t surfaceWidth, int32_t surfaceHeight, int32_t x,
                                int32_t y, MoviePixelFormat format)
{
    State& s = *state_;
    const int bpp = bytesPerPixel(format);
    // The row length is compared in 64 bits so that a huge width cannot overflow; a negative pitch
    // is refused by the same test.
    if (!s.hasShown || !pixels || surfaceWidth <= 0 || surfaceHeight <= 0 ||
        static_cast<int64_t>(pitch) < static_cast<int64_t>(surfaceWidth) * bpp)
        return false;
    if (!s.convertPicture(format))
        return false;
    // The frame cut to the surface.
    const int64_t left = std::max<int64_t>(0, x), top = std::max<int64_t>(0, y);
    // In 64 bits, as x plus the width may pass the 32-bit range. A 320 wide movie at x = -10 on a
    // 200 wide surface gives left 0 and right 200, and each row is read from movie pixel 10 on.
    const int64_t right = std::min<int64_t>(surfaceWidth, static_cast<int64_t>(x) + s.width);
    const int64_t bottom = std::min<int64_t>(surfaceHeight, static_cast<int64_t>(y) + s.height);
    // A frame lying wholly outside the surface counts as copied, with nothing written.
    if (left >= right || top >= bottom)
        return true;
    const size_t rowBytes = static_cast<size_t>(s.width) * bpp;
    for (int64_t row = top; row < bottom; ++row) {
        const uint8_t* from =
            s.picture.data() + static_cast<size_t>(row - y) * rowBytes + static_cast<size_t>(left - x) * bpp;
        uint8_t* to = pixels + static_cast<size_t>(row) * static_cast<size_t>(pitch) + static_cast<size_t>(left) * bpp;
        const size_t count = static_cast<size_t>(right - left);
        std::memcpy(to, from, count * bpp);
        // The unused top bits are left clear.
        if (format == MoviePixelFormat::xrgb8888)
            for (size_t i = 0; i < count; ++i)
                to[i * 4 + 3] = 0;
        else if (format == MoviePixelFormat::rgb555)
            for (size_t i = 0; i < count; ++i)
                to[i * 2 + 1] &= 0x7f;
    }
    return true;
}

std::vector<MovieRect> MovieDecoder::changedRects() const
{
    // No comparison with the frame before is made: once a frame was decoded, the whole picture is
    // reported.
    if (!state_->hasShown)
        return {};
    return {MovieRect{0, 0, state_->width, state_->height}};
}

void MovieDecoder::nextFrame()
{
    State& s = *state_;
    // A frame passed over is still decoded and dropped, which keeps frameNumber in step with the
    // decoder and sends on the sound packets read along the way.
    if (s.shownNumber != s.frameNumber && s.decodeAhead()) {
        // The current frame was never decoded for showing: skip it.
        av_frame_unref(s.next.get());
        s.nextReady = false;
    }
    if (s.frameNumber < INT32_MAX)
        ++s.frameNumber;
}

void MovieDecoder::pause(bool paused, uint64_t nowMs)
{
    State& s = *state_;
    // Repeating the same state must do nothing, or a second pause would move pausedAt and lose the
    // time already spent paused.
    if (paused == s.paused)
        return;
    s.paused = paused;
    // On release the clock moves on by the length of the pause: paused at 2000 and released at
    // 5000, a frame that was due at 2100 is due at 5100. A clock not yet started needs no shift.
    if (paused)
        s.pausedAt = nowMs;
    else if (s.clockStarted)
        s.clockZero += static_cast<int64_t>(nowMs - s.pausedAt);
    if (s.soundStream >= 0)
        s.mixer->pauseStream(s.soundStream, paused);
}

} // namespace platform
