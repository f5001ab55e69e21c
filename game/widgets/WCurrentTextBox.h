#pragma once
// Short-lived messages in outlined console text: each line expires at a time
// on the world's game clock, and the oldest lines go as soon as newer ones no
// longer fit. Without a world the game clock reads 0, so pending lines stay
// until newer ones push them out.
#include <cstdint>
#include <deque>

#include "halcyx/string/WideString.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {
class Font;
}

namespace kyv {

class WCurrentTextBox : public halcyx::WWindow {
public:
    // An empty box.
    WCurrentTextBox(halcyx::WWindow* parent, const halcyx::Rect& rect);
    ~WCurrentTextBox() override;

    // The messages, oldest at the top, in "color_consoleGreen"; no background.
    void draw(halcyx::DrawContext& context) override;
    // True: the screen below shows through.
    bool isTransparent() const override;
    // expireMessages, every frame.
    void onUpdate() override;
    // expireMessages after a change of size.
    void layout() override;

    // Appends a message that lives that many seconds of game time.
    void addMessage(const halcyx::WideString& text, float seconds);
    // Drops the expired messages and those that no longer fit.
    void expireMessages();

    const std::deque<halcyx::WideString>& messages() const { return messages_; }
    const std::deque<float>& expiryTimes() const { return expiryTimes_; }
    int32_t lineHeight() const { return lineHeight_; }

private:
    std::deque<halcyx::WideString> messages_;
    std::deque<float> expiryTimes_;
    halcyx::Font* lineFont_ = nullptr;
    int32_t lineHeight_ = 0;
};

} // namespace kyv
