#pragma once
// Plays a list of movies one after another in a window as large as its
// parent and closes itself (exit code Cancel) when the list is done, when a
// stop is asked for or when playback cannot start. The movie player decodes
// and copies the frames into the display; the window starts playback at its
// first paint and turns keys and clicks into skips.
#include <cstdint>
#include <vector>

#include "halcyx/movie/InvalidationTarget.h"
#include "halcyx/movie/MoviePlayer.h"
#include "halcyx/window/WWindow.h"

namespace kyv {

class WMovieWindow : public halcyx::WWindow {
public:
    // An empty list; nothing started, no stop asked for.
    WMovieWindow(halcyx::WWindow* parent, const halcyx::Rect& rect);
    // Closes the player and releases the names.
    ~WMovieWindow() override;

    // Black and the start of playback at the first paint; nothing while playing.
    void draw(halcyx::DrawContext& context) override;
    // Closes on a stop or at the end of the list, else shows the next frame when due.
    void onUpdate() override;
    // Any button skips to the next movie; consumed.
    uint8_t onMousePress(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;
    // Return, escape, space and the keypad's enter skip to the next movie; every key is consumed.
    bool onKeyPress(uint8_t keyCode, uint8_t character, halcyx::KeyModifiers modifiers) override;
    // Asks the window to close at its next update.
    virtual void requestStop();

    // Keeps the names to play, hides the mouse cursor and repaints; run the window modally next.
    void playMovies(const std::vector<halcyx::WideString>& names);

    // What the window holds, for looking at.
    bool stopRequested() const { return stopRequested_; }
    bool playbackStarted() const { return playbackStarted_; }
    const std::vector<halcyx::WideString>& movieNames() const { return movieNames_; }
    const halcyx::MoviePlayer& player() const { return player_; }

private:
    // Hands the player's changed display areas to the window.
    class ScreenArea : public halcyx::InvalidationTarget {
    public:
        explicit ScreenArea(WMovieWindow& window) : window_(window) {}
        void invalidateArea(const halcyx::Region& region) override;

    private:
        WMovieWindow& window_;
    };

    // Shows the cursor again, forgets the playback and closes with Cancel.
    void finish();

    bool stopRequested_ = false;
    bool playbackStarted_ = false;
    std::vector<halcyx::WideString> movieNames_;
    halcyx::MoviePlayer player_;
    ScreenArea screenArea_{*this};
};

} // namespace kyv
