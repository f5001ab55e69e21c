/*
 * Builds the box from the inside out on each text change. onTextChanged looks the text up and lays
 * it out in the text list, and the measured extents then give the box size, its place in the
 * parent and the offset of the list inside it. The window is therefore sized before it is placed,
 * and shown last. draw reads the finished size and paints only ground and frame.
 */
#include "common/WPopupHelp.h"

#include <algorithm>

#include "common/Language.h"
#include "halcyx/gui/FormattedText.h"
#include "halcyx/gui/WTextList.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"

namespace kyv {

using namespace halcyx;

namespace {

constexpr int32_t kWrapWidth = 300;
constexpr int32_t kMaxTextHeight = 450;
constexpr int32_t kExtraWidth = 6;
constexpr int32_t kExtraHeight = 4;
constexpr int32_t kTextLeft = 3;
constexpr int32_t kTextTop = 2;
constexpr int32_t kMouseGap = 32;
constexpr int32_t kAboveShift = 20;
constexpr uint8_t kGroundAlpha = 150;
constexpr uint8_t kFrameAlpha = 200;

} // namespace

WPopupHelp::WPopupHelp(Style* style) : WWindow(nullptr), helpStyle_(style)
{
    setMouseTransparent(true);
    setStyle(style);
    textList_ = new WTextList(this, Rect{6, 2, 300, 10}, style ? style->consoleFont() : nullptr);
    if (style)
        textList_->setTextColor(style->consoleGreenColor(), false);
    hide();
}

WPopupHelp::~WPopupHelp() = default;

void WPopupHelp::onShow()
{
}

void WPopupHelp::onTextChanged()
{
    if (text().isEmpty()) {
        hide();
        return;
    }
    // A key without help is shown as it stands, so any text that is not empty brings up a tip.
    WideString help = language.help().value(text());
    if (help.isEmpty())
        help = text();

    FormattedText& laidOut = textList_->formattedText();
    laidOut.setWrapWidth(kWrapWidth);
    textList_->setText(WideString::concatenate(WideString("<Jc>"), help));

    const int32_t left = laidOut.smallestLeft();
    const int32_t right = laidOut.largestRight();
    // Taller text is cut: the box never gets higher than 450 + 4.
    const int32_t shown = std::min(laidOut.totalHeight(), kMaxTextHeight);
    setSize(Point{right - left + kExtraWidth, shown + kExtraHeight});
    textList_->setSize(Point{kWrapWidth, shown});
    // The resize lays the list out for its own width; the tip wraps at its fixed width.
    laidOut.setWrapWidth(kWrapWidth);

    // The window manager has just put the corner at the mouse.
    if (WWindow* p = parent()) {
        int32_t x = rect().left;
        int32_t y = rect().top;
        const int32_t w = width();
        const int32_t h = height();
        if (y + kMouseGap > p->height() - h) {
            // No room below the mouse: the box goes above it, shifted right.
            x += kAboveShift;
            y -= h + kMouseGap;
            moveTo(Point{x, y});
        }
        // The right edge is fitted first and the left edge last, so a box wider than the parent
        // still starts at 0.
        int32_t placedX = std::min(x, p->width() - w);
        if (placedX < 0)
            placedX = 0;
        // The gap is added on both paths; above the mouse it cancels the gap subtracted there.
        // With a parent 600 high, a box of 100 and the mouse at 480, y becomes 348, and the box
        // lands at 380 with its bottom at 480.
        int32_t placedY = std::min(y + kMouseGap, p->height() - h);
        if (placedY < 0)
            placedY = 0;
        moveTo(Point{placedX, placedY});
    }
    // Text can start well inside the wrap width. With a smallest left of 110 the list moves to
    // -107, which puts the first letter 3 pixels into the box.
    textList_->moveTo(Point{kTextLeft - left, kTextTop});
    show();
}

void WPopupHelp::draw(DrawContext& context)
{
    const Rect whole{0, 0, width(), height()};
    context.rect(whole, Color32::rgb(0, 0, 0, kGroundAlpha), true);
    Color32 frame = helpStyle_ ? helpStyle_->consoleGreenColor().toColor32() : Color32::white;
    frame.a = kFrameAlpha;
    context.rect(whole, frame, false);
}

} // namespace kyv
