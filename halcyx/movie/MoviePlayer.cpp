#include "halcyx/movie/MoviePlayer.h"

#include "halcyx/display/Display.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/RamFile.h"
#include "halcyx/image/Image.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/sound/FileMediaSource.h"
#include "halcyx/sound/SoundManager.h"
#include "halcyx/time/Clock.h"
#include "platform/audio/AudioDevice.h"
#include "platform/movie/MovieDecoder.h"

namespace halcyx {

namespace {

// Part of the report format: this source name and its fixed line numbers, not __FILE__/__LINE__.
constexpr const char* kSource = "halcyx/movie/movie_player";

// The frame layout that matches the buffer's pixel format; false for any other.
bool movieFormatOf(const Image& buffer, platform::MoviePixelFormat& format)
{
    const PixelFormat& f = buffer.format();
    if (f.bitsPerPixel == 32 && f.redMask == 0xFF0000 && f.greenMask == 0xFF00 && f.blueMask == 0xFF) {
        format = platform::MoviePixelFormat::xrgb8888;
        return true;
    }
    if (f.bitsPerPixel == 16 && f.redMask == 0x7C00 && f.greenMask == 0x3E0 && f.blueMask == 0x1F) {
        format = platform::MoviePixelFormat::rgb555;
        return true;
    }
    if (f.bitsPerPixel == 16 && f.redMask == 0xF800 && f.greenMask == 0x7E0 && f.blueMask == 0x1F) {
        format = platform::MoviePixelFormat::rgb565;
        return true;
    }
    return false;
}

} // namespace

MoviePlayer::MoviePlayer() = default;

MoviePlayer::~MoviePlayer()
{
    close();
}

bool MoviePlayer::play(Display* display, const std::vector<WideString>& movies)
{
    closeDecoder();
    index_ = 0;
    if (movies.empty())
        return false;
    movies_ = movies;
    display_ = display;
    // The movie's sound plays through the sound manager's driver (none without one).
    platform::AudioDevice* driver = soundManager.getDigitalDriver();
    sound_ = driver ? &driver->mixer() : nullptr;
    openMovie(0);
    if (!movie_)
        return false;
    soundManager.pauseAll();
    return true;
}

void MoviePlayer::openMovie(int32_t index)
{
    closeDecoder();
    heldFile_.reset();
    RefPtr<File> file = fileManager.open(movies_[static_cast<size_t>(index)], openRead | openMemoryMap);
    if (file) {
        // A mapped file is read in place and stays open while the movie plays;
        // any other file is read through the file itself.
        std::unique_ptr<platform::MediaSource> source;
        if (auto* ram = dynamic_cast<RamFile*>(file.get()); ram && ram->address())
            source = std::make_unique<platform::MemoryMediaSource>(ram->address(), static_cast<size_t>(ram->size()));
        else
            source = std::make_unique<FileMediaSource>(file);
        heldFile_ = file;
        movie_ = platform::MovieDecoder::open(std::move(source), sound_);
    }
    if (movie_) {
        movieWidth_ = movie_->width();
        movieHeight_ = movie_->height();
        return;
    }
    reportErrorAt(warningChannel, kSource, 41, "Couldn't open bink file");
    close();
}

void MoviePlayer::update(InvalidationTarget& window)
{
    if (!movie_)
        return;
    if (movie_->shouldWait(currentTimeMs()))
        return;
    movie_->decodeFrame();

    Image* buffer = display_ ? display_->getBackBuffer() : nullptr;
    if (!buffer || !buffer->beginAccess()) {
        reportErrorAt(warningChannel, kSource, 141, "Movie Player could not lock display");
        close();
        return;
    }
    platform::MoviePixelFormat format;
    if (!movieFormatOf(*buffer, format)) {
        reportErrorAt(warningChannel, kSource, 127, "invalid surface");
        buffer->endAccess();
        close();
        return;
    }
    const int32_t x = (buffer->width() - movieWidth_) / 2;
    const int32_t y = (buffer->height() - movieHeight_) / 2;
    movie_->copyToBuffer(buffer->pixels(), buffer->pitch(), buffer->width(), buffer->height(), x, y, format);
    buffer->endAccess();

    Region changed;
    for (const platform::MovieRect& r : movie_->changedRects())
        changed.addRect(Rect{x + r.left, y + r.top, x + r.left + r.width, y + r.top + r.height});
    window.invalidateArea(changed);

    if (movie_->frameNumber() == movie_->frameCount()) {
        ++index_;
        // Past the last movie it stays open and the player is done.
        if (index_ >= static_cast<int32_t>(movies_.size()))
            return;
        closeDecoder();
        openMovie(index_);
    } else {
        movie_->nextFrame();
    }
}

bool MoviePlayer::isDone() const
{
    return !movie_ || index_ >= static_cast<int32_t>(movies_.size());
}

void MoviePlayer::nextMovie()
{
    ++index_;
    if (index_ >= static_cast<int32_t>(movies_.size()))
        return;
    closeDecoder();
    openMovie(index_);
}

void MoviePlayer::pause(bool paused)
{
    if (movie_)
        movie_->pause(paused, currentTimeMs());
}

void MoviePlayer::close()
{
    closeDecoder();
    heldFile_.reset();
    index_ = 0;
}

// The decoder goes before the file whose memory it may read.
void MoviePlayer::closeDecoder()
{
    movie_.reset();
}

} // namespace halcyx
