#pragma once
// A titled box with a centred message and a row of buttons; the box's exit
// code is the 1-based position of the pressed button, by click or hot key.
#include <cstdint>
#include <vector>

#include "halcyx/gui/WDialog.h"

namespace halcyx {

class ButtonPressEvent;
class WButton;
class WTextList;

class WMessageBox : public WDialog {
public:
    // A box with the message and one button per caption ("~" marks a hot key).
    WMessageBox(WWindow* parent, const Rect& rect, const WideString& title, const WideString& message,
                const std::vector<WideString>& captions);
    ~WMessageBox() override;

    // Runs a 300 x 100 box centred in the parent; the pressed button's code, 0 for none.
    static int32_t ask(WWindow* parent, const WideString& title, const WideString& message, int32_t buttons);
    // Reports the message and shows it in a modal box titled "Error".
    static void showError(WWindow* parent, const WideString& message);
    // The caption of a standard exit code (empty for any other value).
    static WideString captionOf(int32_t code);

    // Return: the only button; otherwise the first caption whose hot key is the character. Consumed.
    bool onKeyPress(uint8_t keyCode, uint8_t character, KeyModifiers modifiers) override;

    WTextList* textList() const { return textList_; }
    const std::vector<WButton*>& buttons() const { return buttons_; }
    const std::vector<uint8_t>& hotKeys() const { return hotKeys_; }

    // The hot-key entry of a caption without one.
    static constexpr uint8_t kNoHotKey = 0;

private:
    // Closes with the pressed button's 1-based position, 0 for an unknown source.
    void onButton(const ButtonPressEvent& event);

    WTextList* textList_ = nullptr;
    std::vector<WButton*> buttons_;
    std::vector<uint8_t> hotKeys_;
};

} // namespace halcyx
