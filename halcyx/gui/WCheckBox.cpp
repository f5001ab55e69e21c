/*
 * Implements a check box that draws its own panel and tick and leaves the caption to a child
 * label. A click toggles it on release, and code can set it with or without notice; when notice is
 * given, the new state is stored first, then the change callback fires, then a parent group box is
 * told. A static helper lays several boxes out in one row, sized by their captions.
 */
#include "halcyx/gui/WCheckBox.h"

#include <algorithm>
#include <vector>

#include "halcyx/event/InputEvents.h"
#include "halcyx/font/Font.h"
#include "halcyx/gui/WGroupBox.h"
#include "halcyx/gui/WText.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/gui/WidgetSound.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"

namespace halcyx {

WCheckBox::WCheckBox(WWindow* parent, const Rect& rect, const EventCallback& changeCallback, const WideString& caption,
                     bool checked)
    : WWindow(parent, rect), changeCallback_(changeCallback), checked_(checked)
{
    // Deleted with the children.
    captionLabel_ = new WText(this, Rect{0, 0, width(), height()}, caption, Style::AlignCenter);
}

WCheckBox::~WCheckBox() = default;

void WCheckBox::setText(const WideString& text)
{
    if (captionLabel_)
        captionLabel_->setText(text);
}

void WCheckBox::placeCaptionBesideTick()
{
    // The maximum keeps the right edge from falling left of the left edge when the box is narrower
    // than CaptionLeft.
    if (captionLabel_)
        captionLabel_->setRect(Rect{CaptionLeft, 0, std::max(CaptionLeft, width()), height()});
}

void WCheckBox::layOutRow(std::span<WCheckBox* const> boxes, int32_t left, int32_t right, int32_t top, int32_t bottom)
{
    if (boxes.empty())
        return;
    std::vector<int32_t> widths;
    int32_t total = 0;
    for (const WCheckBox* box : boxes) {
        const WText* caption = box->captionLabel();
        Font* font = caption != nullptr ? caption->labelFont() : nullptr;
        // A box without a label or font still gets the room for its tick, with a caption width of
        // 0.
        widths.push_back(CaptionLeft + (font != nullptr ? font->measureString(caption->text()).width : 0));
        total += widths.back();
    }
    const int32_t count = static_cast<int32_t>(boxes.size());
    // Captions too wide for the row give 0 here, not a negative share; the boxes then keep their
    // full widths and run past the right edge.
    const int32_t spare = std::max(0, right - left - total);
    int32_t x = left;
    for (int32_t i = 0; i < count; ++i) {
        // The first boxes take one pixel each of the remainder, so the row fills exactly. Widths
        // 60, 80 and 60 in a row of 210 leave 10 spare: 3 each and 1 over, giving 64, 83 and 63.
        const int32_t width = widths[static_cast<size_t>(i)] + spare / count + (i < spare % count ? 1 : 0);
        boxes[static_cast<size_t>(i)]->setRect(Rect{x, top, x + width, bottom});
        // Must follow setRect, since the caption's rectangle is computed from the box's new width.
        boxes[static_cast<size_t>(i)]->placeCaptionBesideTick();
        x += width;
    }
}

void WCheckBox::tellGroup()
{
    if (auto* group = dynamic_cast<WGroupBox*>(parent()))
        group->selectCheckBox(this);
}

void WCheckBox::setChecked(bool checked, bool notify)
{
    // Setting the state it already has fires nothing, so a handler that sets the same value again
    // does not start another round of notices.
    if (checked == checked_)
        return;
    checked_ = checked;
    if (notify) {
        changeCallback_.fire(CheckBoxChangeEvent(this, checked_));
        tellGroup();
    }
    invalidate();
}

uint8_t WCheckBox::onMousePress(const Point&, uint8_t button, KeyModifiers)
{
    if (button != kMouseLeft)
        return 1;
    // The state is still the old one, as the toggle waits for the release: an unchecked box plays
    // the check sound.
    if (!checkSound_.isEmpty() && !checked_)
        playWidgetSound(checkSound_);
    else if (!uncheckSound_.isEmpty() && checked_)
        playWidgetSound(uncheckSound_);
    captureMouse();
    pressed_ = true;
    invalidate();
    return 1;
}

uint8_t WCheckBox::onMouseMove(const Point& point, KeyModifiers)
{
    if (hasCapture()) {
        pressed_ = hitTest(point);
        invalidate();
    }
    return 1;
}

uint8_t WCheckBox::onMouseRelease(const Point& point, uint8_t button, KeyModifiers)
{
    // Only a click pressed on the box toggles it: a release whose press went
    // elsewhere (a menu entry under the pointer that closed its menu) does not.
    const bool pressedHere = hasCapture();
    // Ends the capture, which is why hasCapture() is read before it.
    releaseMouse();
    if (button != kMouseLeft)
        return 1;
    pressed_ = false;
    invalidate();
    if (pressedHere && hitTest(point)) {
        checked_ = !checked_;
        changeCallback_.fire(CheckBoxChangeEvent(this, checked_));
        tellGroup();
    }
    return 1;
}

void WCheckBox::draw(DrawContext& context)
{
    Style* s = style();
    if (!s)
        return;
    s->drawSunkenPanel(context, Rect{0, 0, width(), height()}, true);
    if (checked_) {
        const Color32 tick = s->windowTextColor().toColor32();
        // Two ticks with their elbows one pixel apart, at (8, 13) and (8, 14), give a thicker
        // stroke.
        context.line(Point{5, 9}, Point{8, 13}, tick);
        context.line(Point{8, 13}, Point{15, 3}, tick);
        context.line(Point{5, 9}, Point{8, 14}, tick);
        context.line(Point{8, 14}, Point{15, 3}, tick);
    }
}

} // namespace halcyx
