#pragma once
// The picture that follows a game which ended in death, failure or victory.
// It stays until its music has finished or the player presses a key or a
// mouse button (presses count from 250 ms after its first draw), then opens
// the menu that the game came from. With no music playing (no sound, the
// music off) it waits for the press.
#include <cstdint>

#include "halcyx/image/Image.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/time/Timer.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {
class Event;
}

namespace kyv {

class WEndScreen : public halcyx::WWindow {
public:
    // Milliseconds after the first draw before presses count.
    static constexpr int32_t inputDelayMs = 250;
    // Milliseconds between the end (music or press) and the closing.
    static constexpr int32_t closeDelayMs = 10;

    // An 800 x 600 screen with the picture; takes the focus and the mouse
    // capture and hides the cursor.
    WEndScreen(halcyx::WWindow* parent, const halcyx::WideString& pictureName, bool toSinglePlayerMenu,
               bool toTutorialMenu);
    // Stops both timers and releases the picture.
    ~WEndScreen() override;

    // Draws the picture; the first draw starts the input delay.
    void draw(halcyx::DrawContext& context) override;
    // Stops the music, shows the cursor and opens the next menu (which closes the screen).
    void requestClose(int32_t code) override;
    // Once the music that played has stopped: closes after the close delay.
    void onUpdate() override;
    // Presses close the screen once input is accepted; always consumed.
    uint8_t onMousePress(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;
    bool onKeyPress(uint8_t keyCode, uint8_t character, halcyx::KeyModifiers modifiers) override;

    // Timer callbacks: presses count from now on; close.
    void onInputTimer(const halcyx::Event& event);
    void onCloseTimer(const halcyx::Event& event);

    halcyx::Image* picture() const { return picture_.get(); }
    const halcyx::WideString& pictureName() const { return pictureName_; }
    bool toSinglePlayerMenu() const { return toSinglePlayerMenu_; }
    bool toTutorialMenu() const { return toTutorialMenu_; }
    bool acceptsInput() const { return acceptsInput_; }
    bool waitingForMusic() const { return waitingForMusic_; }
    bool musicHeard() const { return musicHeard_; }

private:
    // Arms the close timer.
    void closeSoon();

    halcyx::RefPtr<halcyx::Image> picture_;
    halcyx::WideString pictureName_;
    bool toTutorialMenu_;
    bool toSinglePlayerMenu_;
    halcyx::Timer inputTimer_;
    halcyx::Timer closeTimer_;
    bool acceptsInput_ = false;
    bool waitingForMusic_ = true;
    bool musicHeard_ = false; // the music was seen playing
};

} // namespace kyv
