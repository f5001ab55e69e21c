#pragma once
// What the credits and quotes rollers share: a picture with a marked-up text
// that scrolls upward over it at a fixed speed; the roller closes itself
// when the text has scrolled to its end, at a mouse press, or at a key press
// other than its two modifier keys.
#include <cstdint>

#include "halcyx/gui/WPicture.h"

namespace halcyx {
class Font;
class WTextList;
} // namespace halcyx

namespace kyv {

class WTextRoller : public halcyx::WPicture {
public:
    ~WTextRoller() override;

    // Scrolls by the time since the last update; closes (Cancel) past the end.
    void onUpdate() override;
    // Closes (Cancel).
    uint8_t onMousePress(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;
    // Closes (Cancel) unless the key is one of the roller's two modifier keys; always consumed.
    bool onKeyPress(uint8_t keyCode, uint8_t character, halcyx::KeyModifiers modifiers) override;

    halcyx::WTextList* textList() const { return textList_; }
    float scrollPosition() const { return scrollPosition_; }
    float speed() const { return speed_; }

protected:
    // The picture at (0, 0), sized from it; the clock read; the speed in
    // pixels per millisecond and the two keys that do not close it.
    WTextRoller(halcyx::WWindow* parent, const halcyx::WideString& pictureName, float speed, uint8_t keepKey,
                uint8_t otherKeepKey);
    // Creates the text list (rectangle in the roller, font), fills it from the
    // text file (through the bad-word table on request), and takes the focus
    // and the mouse capture.
    void buildText(const halcyx::Rect& listRect, halcyx::Font* font, const halcyx::WideString& textFileName,
                   bool filter);

private:
    uint64_t lastUpdateTime_;
    halcyx::WTextList* textList_ = nullptr;
    float scrollPosition_ = 0.0f;
    float speed_;
    uint8_t keepKeys_[2];
};

} // namespace kyv
