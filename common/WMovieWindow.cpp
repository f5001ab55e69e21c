#include "common/WMovieWindow.h"

#include "halcyx/render/DrawContext.h"
#include "halcyx/window/WWindowManager.h"

namespace kyv {

using namespace halcyx;

namespace {

// The keys that skip a movie.
constexpr uint8_t kKeyReturn = 10;
constexpr uint8_t kKeyEscape = 11;
constexpr uint8_t kKeySpace = 32;
constexpr uint8_t kKeyPadEnter = 155;

} // namespace

WMovieWindow::WMovieWindow(WWindow* parent, const Rect& rect) : WWindow(parent, rect)
{
}

WMovieWindow::~WMovieWindow() = default;

void WMovieWindow::playMovies(const std::vector<WideString>& names)
{
    movieNames_ = names;
    if (WWindowManager* m = manager())
        m->showCursor(false);
    invalidate();
}

void WMovieWindow::requestStop()
{
    stopRequested_ = true;
}

void WMovieWindow::draw(DrawContext& context)
{
    // While playing, the player writes the frames straight into the display.
    if (playbackStarted_)
        return;
    context.rect(Rect{0, 0, width(), height()}, Color32::rgb(0, 0, 0, 255), true);
    playbackStarted_ = true;
    WWindowManager* m = manager();
    if (!player_.play(m ? m->display() : nullptr, movieNames_)) {
        finish();
        return;
    }
    player_.update(screenArea_);
}

void WMovieWindow::onUpdate()
{
    if (stopRequested_ || (playbackStarted_ && player_.isDone())) {
        player_.close();
        finish();
        return;
    }
    // The player moves on to the next movie by itself after the last frame of one.
    if (playbackStarted_)
        player_.update(screenArea_);
}

uint8_t WMovieWindow::onMousePress(const Point&, uint8_t, KeyModifiers)
{
    player_.nextMovie();
    return 1;
}

bool WMovieWindow::onKeyPress(uint8_t keyCode, uint8_t, KeyModifiers)
{
    if (keyCode == kKeyReturn || keyCode == kKeyEscape || keyCode == kKeySpace || keyCode == kKeyPadEnter)
        player_.nextMovie();
    return true;
}

void WMovieWindow::finish()
{
    // Closing comes last: a window outside a tree is deleted by it.
    playbackStarted_ = false;
    if (WWindowManager* m = manager())
        m->showCursor(true);
    close(kExitCancel);
}

void WMovieWindow::ScreenArea::invalidateArea(const Region& region)
{
    // The player speaks in display coordinates, the window in its own.
    const Point at = window_.getScreenPosition();
    Region own;
    own.copyTranslated(region, Point{-at.x, -at.y});
    window_.invalidateArea(own);
}

} // namespace kyv
