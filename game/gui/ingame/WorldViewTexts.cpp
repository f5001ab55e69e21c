/*
 * Shows short texts over units' heads and chat lines down the left side of the view, and removes
 * them when their time is up. A unit text must pass the on-screen test, then joins its unit's
 * stack with an expiry and a parking position, and gets its real place when update() next lays out
 * the stack. A chat line is placed at once from a running y that wraps back to the top. Expiry
 * compares the frame time given with a text to the one given to update(), so both must come from
 * the same clock.
 */
#include "game/gui/ingame/WorldViewTexts.h"

#include <algorithm>

#include "common/TintPresets.h"
#include "game/entity/Entity.h"
#include "game/gui/ingame/WPopupLine.h"
#include "game/world/Player.h"
#include "halcyx/gui/FormattedText.h"
#include "halcyx/gui/WTextList.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/sound/SoundManager.h"
#include "halcyx/window/WWindow.h"

namespace kyv {

using namespace halcyx;

namespace {

// A colour component 0..1 as a byte, clamped.
uint8_t componentByte(float value)
{
    return static_cast<uint8_t>(toIntChecked(static_cast<double>(value) * 255.0, 0, 255, 0));
}

// Whether two rectangles share area (touching edges do not count).
bool overlaps(const Rect& a, const Rect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

void playChatSound()
{
    soundManager.playSound(0, WideString(WorldViewTexts::ChatSound), false, -1);
}

} // namespace

WorldViewTexts::WorldViewTexts(WWindow* view, Projector projector) : view_(view), projector_(std::move(projector))
{
}

WorldViewTexts::~WorldViewTexts() = default;

int64_t WorldViewTexts::unitTextLifetime(uint32_t characters)
{
    // 400 ms per character, kept within 1 to 6 seconds: 2 characters give 800, raised to 1000, and
    // from 15 on it stays 6000. The cast to 64 bits comes before the multiplication, so a huge
    // count cannot wrap.
    return std::clamp<int64_t>(static_cast<int64_t>(characters) * 400, 1000, 6000);
}

int64_t WorldViewTexts::chatLineLifetime(uint32_t characters)
{
    // Here 3 characters reach the minimum exactly and 16 the maximum.
    return std::clamp<int64_t>(static_cast<int64_t>(characters) * 500, 1500, 8000);
}

Color32 WorldViewTexts::senderColour(const Player* sender)
{
    ColorVector c = ColorVector::white;
    if (sender) {
        // The mask keeps the index within 0 to 15, so player 17 gets the colour of player 1.
        c = teamTintPreset(sender->info.playerId & 15).colour;
        // Dark colours (shorter than 0.5) are lightened to stay readable on the map.
        if (c.r * c.r + c.g * c.g + c.b * c.b < 0.25f)
            c = ColorVector(c.r + 0.3f, c.g + 0.3f, c.b + 0.3f);
    }
    return Color32::rgb(componentByte(c.r), componentByte(c.g), componentByte(c.b), 255);
}

TextStack& WorldViewTexts::textStackFor(EntityHandle unit)
{
    // Index and serial must both match, so a handle with a reused index but another serial gets a
    // stack of its own.
    for (TextStack& stack : textStacks_)
        if (stack.unit.index() == unit.index() && stack.unit.serial() == unit.serial())
            return stack;
    textStacks_.emplace_front(unit);
    return textStacks_.front();
}

Point WorldViewTexts::headPoint(EntityHandle unit) const
{
    Entity* entity = unit.get();
    if (!unit.isValid() || !entity)
        return Point{0, 0};
    Vector3 head = entity->getPosition();
    const int32_t boxHeight = entity->box.maximum.y - entity->box.minimum.y;
    // The point rises by 0.225 of the box height: a box 80 high lifts it by 18.
    head.y += 0.9f * static_cast<float>(boxHeight) * 0.25f;
    return projector_(head);
}

bool WorldViewTexts::isUnitOnScreen(EntityHandle unit) const
{
    if (!unit.isValid())
        return false;
    const Point p = headPoint(unit);
    // In a view 800 wide, x passes from -50 to 849.
    return p.x >= -50 && p.x < view_->width() + 50 && p.y >= -50 && p.y < view_->height() + 50;
}

bool WorldViewTexts::isWellInView(const Vector3& position) const
{
    const Point p = projector_(position);
    return p.x >= 10 && p.x < view_->width() - 10 && p.y >= 10 && p.y < view_->height() - 10;
}

void WorldViewTexts::showFloatText(EntityHandle unit, const WideString& text, Color32 colour, int64_t frameTime)
{
    // A text for a unit off screen is dropped, not kept for later.
    if (!unit.isValid() || !isUnitOnScreen(unit))
        return;
    WPopupLine* line = textStackFor(unit).push(view_, TextStack::KindFloat);
    line->setExpiry(frameTime + unitTextLifetime(text.length()));
    // Placed by the next layout.
    line->setText(text, Point{-2000, -2000}, colour, true);
}

void WorldViewTexts::showUnitMessage(const Player* sender, EntityHandle unit, const WideString& text, int64_t frameTime)
{
    if (!unit.isValid() || !isUnitOnScreen(unit))
        return;
    const Color32 colour = senderColour(sender);
    // Played only after the on-screen test, so a dropped message is silent too.
    playChatSound();
    WPopupLine* line = textStackFor(unit).push(view_, TextStack::KindMessage);
    line->setExpiry(frameTime + unitTextLifetime(text.length()));
    line->setText(text, Point{-2000, -2000}, colour, true);
}

void WorldViewTexts::showChatLine(const Player* /*sender*/, const WideString& plainText,
                                  const WideString& formattedText, int32_t /*kind*/, int64_t frameTime)
{
    playChatSound();
    auto* line = new WPopupLine(view_);
    // The plain text sets the lifetime, so markup does not prolong it.
    line->setExpiry(frameTime + chatLineLifetime(plainText.length()));
    line->stopHide();
    // The text goes to the shadow list only: it shows in the colours of its own markup, without a shadow.
    line->shadowList()->formattedText().setWrapWidth(static_cast<uint32_t>(WPopupLine::ListWidth));
    line->shadowList()->appendText(formattedText, 2);

    const int32_t h = line->shadowList()->formattedText().totalHeight();
    if (nextChatY_ + h > view_->height() - ChatMargin)
        nextChatY_ = ChatMargin;
    line->moveTo(Point{ChatMargin, nextChatY_});
    nextChatY_ += h + 10;

    // Older lines that the new one covers go.
    for (auto it = chatLines_.begin(); it != chatLines_.end();) {
        // The new line joins the list after this loop, so it cannot remove itself.
        if (overlaps((*it)->rect(), line->rect())) {
            WPopupLine* old = *it;
            it = chatLines_.erase(it);
            old->close(kExitCancel);
        } else {
            ++it;
        }
    }
    chatLines_.push_back(line);
    if (messageLog_)
        messageLog_->appendText(formattedText, 2);
}

bool WorldViewTexts::showSpeechLine(EntityHandle, const WideString&, float)
{
    return true;
}

void WorldViewTexts::layoutTextStack(TextStack& stack, int64_t frameTime)
{
    // Expired lines go from the oldest until the first one still due; those after it stay.
    while (!stack.lines.empty() && stack.lines.front()->expiry() < frameTime) {
        WPopupLine* expired = stack.lines.front();
        // Out of the stack before it fades, so it no longer counts in the heights below.
        stack.lines.pop_front();
        expired->fadeOut();
    }
    int32_t total = 0;
    for (const WPopupLine* line : stack.lines)
        total += line->height() + 5;

    const Point head = headPoint(stack.unit);
    int32_t y = std::max(0, std::min(head.y - total, view_->height() - total));
    for (WPopupLine* line : stack.lines) {
        const Point at{head.x - line->width() / 2, y};
        if (at.x != line->rect().left || at.y != line->rect().top)
            line->placeAt(at);
        y += line->height() + 5;
    }
}

void WorldViewTexts::update(int64_t frameTime)
{
    for (TextStack& stack : textStacks_)
        if (!stack.lines.empty())
            layoutTextStack(stack, frameTime);
    // The whole list is searched, because a short new line can expire before a long older one.
    for (auto it = chatLines_.begin(); it != chatLines_.end();) {
        if ((*it)->expiry() < frameTime) {
            WPopupLine* expired = *it;
            it = chatLines_.erase(it);
            expired->requestClose(kExitCancel);
        } else {
            ++it;
        }
    }
}

} // namespace kyv
