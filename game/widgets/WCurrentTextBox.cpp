/*
 * Keeps a queue of timed text lines and draws them from the top down. Texts and expiry times sit
 * in two parallel deques that must be pushed and popped together. Adding a message, the frame
 * update and a layout all end in expireMessages, which removes lines from the front only, so a
 * short-lived line waits behind an older one that lives longer.
 */
#include "game/widgets/WCurrentTextBox.h"

#include "game/widgets/WMessageDisplay.h"
#include "game/world/World.h"
#include "halcyx/font/Font.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"

namespace kyv {

using namespace halcyx;

WCurrentTextBox::WCurrentTextBox(WWindow* parent, const Rect& rect) : WWindow(parent, rect)
{
    if (Style* s = style())
        lineFont_ = s->consoleOutlineFont();
    lineHeight_ = (lineFont_ ? lineFont_->getHeight() : 0) + 3;
}

WCurrentTextBox::~WCurrentTextBox() = default;

bool WCurrentTextBox::isTransparent() const
{
    return true;
}

void WCurrentTextBox::onUpdate()
{
    expireMessages();
}

void WCurrentTextBox::layout()
{
    expireMessages();
}

void WCurrentTextBox::addMessage(const WideString& text, float seconds)
{
    const int32_t n = static_cast<int32_t>(messages_.size());
    const int32_t top = n * lineHeight_ + 5;
    const int32_t bottom = (n + 1) * lineHeight_ + 5;
    messages_.push_back(text);
    expiryTimes_.push_back(seconds + currentGameTime());
    expireMessages();
    invalidateRect(Rect{0, top, width(), bottom});
}

void WCurrentTextBox::expireMessages()
{
    if (messages_.empty())
        return;
    const float now = currentGameTime();
    const int32_t h = height();
    int32_t firstBottom = 0;
    bool removed = false;
    while (!messages_.empty()) {
        const int32_t bottom = static_cast<int32_t>(messages_.size()) * lineHeight_ + 5;
        if (expiryTimes_.front() > now && bottom < h)
            break;
        // The first pass sees the longest list, so its bottom covers the old places of the removed
        // lines and of those that move up.
        if (!removed)
            firstBottom = bottom;
        removed = true;
        // The text is copied because the parent is told only after both deques have dropped the
        // line.
        const WideString text = messages_.front();
        messages_.pop_front();
        expiryTimes_.pop_front();
        if (auto* display = dynamic_cast<WMessageDisplay*>(parent()))
            display->messageExpired(text);
    }
    if (removed)
        invalidateRect(Rect{0, 5, width(), firstBottom});
}

void WCurrentTextBox::draw(DrawContext& context)
{
    if (!lineFont_)
        return;
    if (Style* s = style())
        lineFont_->setColor(s->consoleGreenColor());
    // Start and step must match the rectangle that addMessage invalidates.
    int32_t y = 5;
    for (const WideString& message : messages_) {
        context.drawString(Point{10, y}, *lineFont_, message);
        y += lineHeight_;
    }
}

} // namespace kyv
