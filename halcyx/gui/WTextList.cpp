/*
 * Keeps a scroll offset into laid-out text and draws the part that the pane shows. Changes of text
 * or size end in updateScroll(), which limits the offset and passes range, page size and position
 * to the bar. Movement comes back from the bar through onScroll(), or from the wheel through
 * scrollTo(). The atEnd_ flag ties these together: while it is set, growing text pulls the offset
 * along to its end.
 */
#include "halcyx/gui/WTextList.h"

#include <algorithm>

#include "halcyx/gui/WScrollBar.h"
#include "halcyx/gui/WScroller.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/image/ZarDrawState.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/render/DrawContext.h"

namespace halcyx {

WTextList::WTextList(WWindow* parent, const Rect& rect, Font* font)
    : WWindow(parent, rect), formattedText_(std::make_unique<FormattedText>())
{
    formattedText_->setFont(font);
    // The bar is a child: the window tree deletes it.
    scrollBar_ = new WScrollBar(this, Rect{width() - ScrollBarWidth, 0, width(), height()},
                                EventCallback(this, &WTextList::onScroll));
    atEnd_ = true;
    formattedText_->setWrapWidth(static_cast<uint32_t>(std::max(0, width() - scrollBar_->width())));
    updateScroll();
}

// The unique_ptr would delete the text in any case, so a text that is not owned is released first.
WTextList::~WTextList()
{
    if (!ownsText_)
        (void)formattedText_.release();
}

int32_t WTextList::largestOffset() const
{
    // A text 500 high in a pane of 200 gives 300; a text that fits gives 0.
    return std::max(0, formattedText_->totalHeight() - height());
}

void WTextList::updateScroll()
{
    scrollBar_->show();
    const int32_t largest = largestOffset();
    // Following the end comes before the clamp; a pane scrolled elsewhere keeps its offset as far
    // as the new range allows.
    if (atEnd_)
        scrollOffset_ = largest;
    scrollOffset_ = std::clamp(scrollOffset_, 0, largest);

    WScroller* scroller = scrollBar_->scroller();
    scroller->setMaximum(formattedText_->totalHeight());
    scrollBar_->setVisible(!scroller->fitsPage());
    scroller->setPageSize(height());
    scrollBar_->setVisible(!scroller->fitsPage());
    scroller->setPosition(scrollOffset_, false);
    scroller->setLineStep(10);
    invalidate();
}

void WTextList::appendText(const WideString& text, int32_t mode)
{
    formattedText_->append(text);
    updateScroll();
    // This runs after updateScroll(), which may just have moved the offset to the end.
    if (mode == 0)
        scrollTo(0);
}

void WTextList::replaceText(const WideString& text, int32_t mode)
{
    formattedText_->clear();
    formattedText_->append(text);
    updateScroll();
    if (mode == 0)
        scrollTo(0);
}

void WTextList::setText(const WideString& text)
{
    replaceText(text, 0);
}

void WTextList::setTextColor(const ColorVector& colour, bool alsoScrollBar)
{
    formattedText_->setColor(colour.toColor32().value());
    if (alsoScrollBar)
        scrollBar_->setColor(colour);
}

void WTextList::setOption(bool centreWhenShort)
{
    centreWhenShort_ = centreWhenShort;
}

void WTextList::setFont(Font* font)
{
    formattedText_->setFont(font);
}

void WTextList::scrollTo(int32_t offset)
{
    if (offset == scrollOffset_)
        return;
    scrollOffset_ = offset;
    scrollBar_->scroller()->setPosition(offset, false);
    // Set before updateScroll(), which reads it. With a largest offset of 300, a request for 340
    // sets the flag and ends at 300, while -30 clears it and ends at 0.
    atEnd_ = offset >= largestOffset();
    updateScroll();
}

void WTextList::onScroll(const ScrollEvent& event)
{
    // The bar already holds this position, so it is not handed back through updateScroll().
    scrollOffset_ = std::clamp(event.position, 0, largestOffset());
    atEnd_ = scrollOffset_ >= largestOffset();
    invalidate();
}

// A delta of 1 moves an offset of 100 to 70, and a delta of -1 moves it to 130.
uint8_t WTextList::onMouseWheel(const Point&, float delta, KeyModifiers)
{
    // The new offset is worked out whole and then cut toward zero, within 32
    // bits for any number of notches a played-back record may hold.
    scrollTo(toIntChecked(static_cast<double>(scrollOffset_) - static_cast<double>(delta) * 30.0));
    return 1;
}

void WTextList::layout()
{
    scrollBar_->setX(width() - scrollBar_->width());
    // A new wrap width can change the text's height, so the scroll range is worked out after it.
    formattedText_->setWrapWidth(static_cast<uint32_t>(std::max(0, width() - scrollBar_->width())));
    updateScroll();
}

bool WTextList::isTransparent() const
{
    return true;
}

void WTextList::draw(DrawContext& context)
{
    int32_t y = 0;
    const int32_t textHeight = formattedText_->totalHeight();
    // A text 80 high in a pane of 200 starts at y = 60.
    if (centreWhenShort_ && textHeight < height())
        y = (height() - textHeight) / 2;
    // An opacity of 0.5 becomes 128; the clamp keeps values near or above 1 within a byte.
    if (opacity_ != 1.0f)
        zarDrawState.opacity = static_cast<uint8_t>(std::clamp(static_cast<int32_t>(opacity_ * 256.0f), 0, 255));
    formattedText_->draw(context, Point{0, y}, scrollOffset_, height());
    // The draw state is shared, so it is reset here to keep this pane's opacity out of later
    // drawing.
    ImageZAR::resetDrawState();
}

} // namespace halcyx
