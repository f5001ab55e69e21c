#pragma once
// The game's message box: a message over the error picture with a row of
// small themed buttons. The box's own exit code is the 1-based position of
// the pressed button; ask turns it into the standard code of that button.
#include <cstdint>
#include <vector>

#include "halcyx/window/WWindow.h"

namespace halcyx {
class ButtonPressEvent;
class Exception;
class WTextList;
} // namespace halcyx

namespace kyv {

class WKYVButton;

class WKYVMessageBox : public halcyx::WWindow {
public:
    // The box with the message and one button per gui text key; not run.
    WKYVMessageBox(halcyx::WWindow* parent, const halcyx::Rect& rect, const halcyx::WideString& text,
                   const std::vector<halcyx::WideString>& keys);
    ~WKYVMessageBox() override;

    // Runs a box centred in the parent (moved by the offset); the pressed button's standard code, 0 for none.
    static int32_t ask(halcyx::WWindow* parent, const halcyx::WideString& text, int32_t buttons,
                       halcyx::Point offset = halcyx::Point{0, 0});
    // Builds the same box centred in the parent and leaves it open; its buttons close it.
    static WKYVMessageBox* create(halcyx::WWindow* parent, const halcyx::WideString& text, int32_t buttons);
    // Logs the error key and shows its error text with one OK button, modally.
    static void showError(halcyx::WWindow* window, const halcyx::WideString& key);
    // showError with the exception's message as the key.
    static void showException(halcyx::WWindow* window, const halcyx::Exception& error);

    // Nothing: the picture child is the background.
    void draw(halcyx::DrawContext& context) override;
    // Enter, keypad Enter and Escape close the box with Cancel; every key is consumed.
    bool onKeyPress(uint8_t keyCode, uint8_t character, halcyx::KeyModifiers modifiers) override;

    halcyx::WTextList* textList() const { return textList_; }
    const std::vector<WKYVButton*>& buttons() const { return buttons_; }

private:
    // Closes with the pressed button's 1-based position, 0 for an unknown source.
    void onButton(const halcyx::ButtonPressEvent& event);

    halcyx::WTextList* textList_ = nullptr;
    std::vector<WKYVButton*> buttons_;
};

} // namespace kyv
