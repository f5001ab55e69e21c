/*
 * Keeps the lines in a vector and lets the scroller measure them in pixels. addLine lengthens the
 * range and may move the position to the new end, while draw turns the position back into a first
 * line and offsets. All lines share one height, which ties the two together.
 */
#include "common/WTextBox.h"

#include <algorithm>

#include "halcyx/font/Font.h"
#include "halcyx/gui/WScrollBar.h"
#include "halcyx/gui/WScroller.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"

namespace kyv {

using namespace halcyx;

namespace {

// The scroll position at which the last line sits at the bottom of the view:
// the end of the range less one page (at least one pixel).
int32_t textBoxEndPosition(const WScroller& scroller)
{
    const int32_t end = std::max(scroller.minimum(), scroller.maximum());
    const int32_t range = end - scroller.minimum();
    // With a range of 306 and a page of 100 the end is 206. If 50 pixels are all there is, the
    // step is 50 and the end 0. An empty range gives -1, so position 0 counts as being at the end.
    const int32_t step = std::max(std::min(range, scroller.pageSize()), 1);
    return end - step;
}

} // namespace

WTextBox::WTextBox(WWindow* parent, const Rect& rect) : WWindow(parent, rect)
{
    if (Style* s = style())
        lineFont_ = s->consoleFont();
    lineHeight_ = (lineFont_ ? lineFont_->getHeight() : 0) + 3;
    const int32_t w = width();
    const int32_t h = height();
    scrollBar_ = new WScrollBar(this, Rect{w - 16, 2, w - 2, h - 2}, EventCallback(this, &WTextBox::onScroll));
    WScroller* scroller = scrollBar_->scroller();
    scroller->setPageSize(h);
    scroller->setMinimum(0);
    scroller->setMaximum(0);
    scroller->setLineStep(lineHeight_);
    updateScrollBar();
}

WTextBox::~WTextBox() = default;

void WTextBox::addLine(const WideString& text)
{
    WScroller* scroller = scrollBar_->scroller();
    // Has to be read before the range grows; afterwards the old position would lie short of the
    // new end and the view would stop following.
    const bool atEnd = scroller->position() >= textBoxEndPosition(*scroller);
    lines_.push_back(text);
    // The 6 pixels make room for the 5 that draw leaves above the first line.
    scroller->setMaximum(static_cast<int32_t>(lines_.size()) * lineHeight_ + 6);
    updateScrollBar();
    // Short of the end, the new line starts below the view, so nothing needs repainting.
    if (atEnd) {
        scroller->setPosition(textBoxEndPosition(*scroller));
        invalidate();
    }
}

void WTextBox::draw(DrawContext& context)
{
    const int32_t w = width();
    const int32_t h = height();
    if (Style* s = style())
        s->drawRaisedPanel(context, Rect{0, 0, w, h}, true);
    if (!lineFont_)
        return;
    // The font comes from the style and carries its own colour, so the colour is set at each
    // drawing.
    lineFont_->setColor(textColor_);
    const int32_t position = scrollBar_->scroller()->position();
    const int32_t clipRight = scrollBar_->rect().left;
    const int32_t count = static_cast<int32_t>(lines_.size());
    for (int32_t i = position / lineHeight_; i < count; ++i) {
        const int32_t y = i * lineHeight_ - position + 5;
        if (y > h - 2)
            break;
        if (i < 0)
            continue;
        const Rect clip{10, std::max(y, 2), clipRight, std::min((i + 1) * lineHeight_ - position + 5, h - 2)};
        context.drawString(Point{10, y}, *lineFont_, lines_[static_cast<size_t>(i)], &clip);
    }
}

void WTextBox::onScroll(const ScrollEvent&)
{
    invalidate();
}

void WTextBox::updateScrollBar()
{
    scrollBar_->setVisible(!scrollBar_->scroller()->fitsPage());
}

} // namespace kyv
