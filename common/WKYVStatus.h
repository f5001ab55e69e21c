#pragma once
// The game's wait window: a random wait picture over a black screen with a
// progress bar and a status line. Long operations report to it through the
// Status interface; it keeps the screen alive from inside their work by
// running a pass of the application loop at most every 100 ms, and holds the
// window manager's per-frame update back while it exists.
//
// Lifetime: the caller holds it (a local or a std::unique_ptr) around the
// work and destroys it at the end. A close or a close request only takes it
// off the screen (a request also marks it cancelled); the window manager
// never deletes it under the caller.
#include <cstdint>

#include "halcyx/imageformat/Status.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {
class WPicture;
}

namespace kyv {

class WKYVProgressBar;
class WKYVText;

class WKYVStatus : public halcyx::Status, public halcyx::WWindow {
public:
    // Shows the wait window over the whole parent, with the next wait picture.
    explicit WKYVStatus(halcyx::WWindow* parent);
    // Lets the window manager update again; leaves the parent.
    ~WKYVStatus() override;

    // The status line shows the key's gui text, or the key itself.
    void setTitle(const halcyx::WideString& key) override;
    // Sets the bar and refreshes the screen when due (at once on first reaching 1).
    void setFraction(float fraction) override;
    // True once the window was asked to close.
    bool isCancelled() override;

    // Black over the whole window.
    void draw(halcyx::DrawContext& context) override;
    // Marks the window cancelled; agrees.
    bool canClose() override;
    // Takes the window off the screen; the caller still owns it.
    void close(int32_t code) override;
    // Every press is consumed: nothing behind the wait window gets it.
    uint8_t onMousePress(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;
    bool onKeyPress(uint8_t keyCode, uint8_t character, halcyx::KeyModifiers modifiers) override;
    // Centres the picture in the parent and puts the bar and the line near its bottom.
    void onParentResized(const halcyx::Point& size) override;

    WKYVText* label() const { return label_; }
    WKYVProgressBar* bar() const { return bar_; }
    halcyx::WPicture* picture() const { return picture_; }
    uint64_t nextRefresh() const { return nextRefresh_; }

    // The program-wide wait-picture generator (seeded from the clock at start-up).
    static uint32_t waitPictureState();
    static void setWaitPictureState(uint32_t state);
    // Advances the generator; the number (1 to 7) of the next wait picture.
    static int32_t nextWaitPicture();

private:
    uint8_t cancelled_ = 0;
    WKYVText* label_ = nullptr;
    WKYVProgressBar* bar_ = nullptr;
    uint64_t nextRefresh_ = 0;
    halcyx::WPicture* picture_ = nullptr;
};

} // namespace kyv
