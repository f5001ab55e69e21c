/*
 * Flows row windows into wrapped lines and attaches as children just the rows that overlap the
 * visible area. The arranging step gives each row a rectangle in content coordinates; the refresh
 * step subtracts the scroll offset from it, places the rows in view and adds them as children.
 * Wheel, index and bar scrolling all end in that refresh, so the offset and the child list change
 * together. The selection is a pointer that is either null or one of the held rows.
 */
#include "halcyx/gui/WListBox.h"

#include <algorithm>

#include "halcyx/gui/WListItem.h"
#include "halcyx/gui/WScrollBar.h"
#include "halcyx/gui/WScroller.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/ExitCode.h"

namespace halcyx {

namespace {
constexpr int32_t kBarWidth = 12;
constexpr int32_t kWheelStep = 30;
} // namespace

WListBox::WListBox(WWindow* parent, const Rect& rect) : WWindow(parent, rect)
{
    opaque_ = true;
    scrollBar_ =
        new WScrollBar(this, Rect{width() - kBarWidth, 0, width(), height()}, EventCallback(this, &WListBox::onScroll));
    clearItems(true);
}

WListBox::~WListBox()
{
    // The rows are deleted here rather than handed to the window manager: a
    // list box is also destroyed while the manager tears its tree down, and
    // rows closed then would never be deleted. Rows already on the manager's
    // close list are left to it.
    std::vector<WListItem*> rows;
    // Swapped out first, so the list already counts as empty while its rows are being deleted.
    rows.swap(items_);
    selected_ = nullptr;
    scrollOffset_ = 0;
    for (WListItem* row : rows) {
        if (row->isClosing())
            continue;
        // Only rows in view are children of the list; a row scrolled out of view has nothing to be
        // detached from.
        if (row->parent() == this)
            removeChild(row);
        delete row;
    }
}

void WListBox::draw(DrawContext& context)
{
    if (!opaque_)
        return;
    if (Style* s = style())
        s->fillArea(context, Rect{0, 0, width(), height()}, s->windowFillColor(), true);
}

bool WListBox::isTransparent() const
{
    return !opaque_;
}

// A positive delta lowers the offset: from 100 one notch gives 70, and from 20 it gives -10, which
// scrollTo raises to 0.
uint8_t WListBox::onMouseWheel(const Point&, float delta, KeyModifiers)
{
    // Worked out in floating point and cut toward zero, within 32 bits for
    // any number of notches.
    scrollTo(toIntChecked(static_cast<float>(scrollOffset_) - kWheelStep * delta));
    return 1;
}

void WListBox::layout()
{
    // The steps below all dereference the bar, so a layout without one must stop here.
    if (!scrollBar_)
        return;
    scrollBar_->setRect(Rect{width() - kBarWidth, 0, width(), height()});
    scrollBar_->scroller()->setPageSize(height());
    updateBarVisibility();
    // Arranging ends at offset 0, so every layout also returns the list to its top.
    arrange();
}

// The old rows are closed before the new ones are copied in, so the rows passed must not include
// any that the list still holds.
void WListBox::setItems(const std::vector<WListItem*>& items)
{
    clearItems(true);
    items_ = items;
    arrange();
}

int32_t WListBox::getSelectedIndex() const
{
    return selected_ ? indexOf(selected_) : -1;
}

void WListBox::selectItem(WListItem* item, bool scroll)
{
    // The lookup proves that the row belongs to this list before its pointer is kept.
    const int32_t index = indexOf(item);
    if (index < 0)
        return;
    selected_ = item;
    if (scroll)
        scrollToIndex(index);
    else
        refresh();
}

void WListBox::selectIndex(int32_t index, bool scroll)
{
    if (WListItem* item = itemAt(index))
        selectItem(item, scroll);
}

void WListBox::clearSelection(bool scrollToTop)
{
    selected_ = nullptr;
    // In an empty list this scrolls nothing, so the refresh below is needed to repaint in every
    // case.
    if (scrollToTop)
        scrollToIndex(0);
    refresh();
}

WListItem* WListBox::itemAt(int32_t index) const
{
    if (index < 0 || index >= static_cast<int32_t>(items_.size()))
        return nullptr;
    return items_[static_cast<size_t>(index)];
}

int32_t WListBox::indexOf(const WListItem* item) const
{
    if (!item)
        return -1;
    const auto found = std::find(items_.begin(), items_.end(), item);
    return found == items_.end() ? -1 : static_cast<int32_t>(found - items_.begin());
}

void WListBox::scrollTo(int32_t offset)
{
    WScroller* scroller = scrollBar_->scroller();
    // The lower limit is applied last, so a highest position below zero still gives offset 0.
    offset = std::max(std::min(offset, scroller->highestPosition()), 0);
    scrollOffset_ = offset;
    scroller->setPosition(offset);
    refresh();
}

void WListBox::scrollToIndex(int32_t index)
{
    // The layout rectangle does not depend on the current scroll, so its top is the wanted offset;
    // rows on one line share it.
    if (WListItem* item = itemAt(index))
        scrollTo(item->layoutRect().top);
}

bool WListBox::canScroll() const
{
    return scrollBar_->scroller()->highestPosition() > 0;
}

void WListBox::clearItems(bool detach)
{
    if (detach) {
        for (WWindow* c = firstChild(); c;) {
            // The sibling is read before the child is removed, because removal takes the child out
            // of the chain.
            WWindow* next = c->nextSibling();
            if (c != scrollBar_)
                removeChild(c);
            c = next;
        }
    }
    selected_ = nullptr;
    scrollOffset_ = 0;
    // Taken out first, so nothing reached from a row's close sees a half-closed list.
    std::vector<WListItem*> rows;
    rows.swap(items_);
    for (WListItem* row : rows)
        row->close(kExitCancel);
}

void WListBox::updateBarVisibility()
{
    scrollBar_->setVisible(!scrollBar_->scroller()->fitsPage());
}

// Example with a width of 212, a 12-pixel bar and rows 100, 90 and 50 wide, all 20 high: the row
// limit is 198, the first two rows end at 190, and the third wraps to x 0, y 20. The content
// height is then 40.
void WListBox::arrange()
{
    // The bar's width is set aside whether or not the bar is shown, so its visibility does not
    // alter the flow.
    const int32_t usableWidth = width() - scrollBar_->width();
    const int32_t usableHeight = height() - 4;
    const int32_t rowLimit = usableWidth - 2;
    int32_t x = 0;
    int32_t y = 0;
    int32_t lineHeight = 0;
    int32_t inLine = 0;
    int64_t heightSum = 0;
    for (WListItem* row : items_) {
        int32_t w = row->autoWidth() ? rowLimit : row->width();
        const int32_t h = row->autoHeight() ? usableHeight - 2 : row->height();
        w = std::min(w, rowLimit);
        if (inLine > 0 && x + w > rowLimit) {
            // The new line starts below the tallest row of the line just ended.
            y += lineHeight;
            x = 0;
            lineHeight = 0;
            inLine = 0;
        }
        row->setLayoutRect(Rect{x, y, x + w, y + h});
        lineHeight = std::max(lineHeight, h);
        x += w;
        ++inLine;
        heightSum += h;
    }
    // y is still the top of the last line, so that line's height has to be added.
    const int32_t contentHeight = items_.empty() ? 0 : y + lineHeight;

    WScroller* scroller = scrollBar_->scroller();
    // One line step is the average row height; the empty case is kept apart to avoid dividing by
    // zero.
    scroller->setLineStep(items_.empty() ? 0 : static_cast<int32_t>(static_cast<uint64_t>(heightSum) / items_.size()));
    scroller->setMinimum(0);
    updateBarVisibility();
    scroller->setMaximum(contentHeight);
    updateBarVisibility();
    scroller->setPageSize(height());
    updateBarVisibility();
    // This comes last because it limits against the range set above and attaches the rows at their
    // new places.
    scrollTo(0);
}

void WListBox::refresh()
{
    for (WWindow* c = firstChild(); c;) {
        WWindow* next = c->nextSibling();
        if (c != scrollBar_)
            removeChild(c);
        c = next;
    }
    for (WListItem* row : items_) {
        const Rect& r = row->layoutRect();
        const int32_t top = r.top - scrollOffset_;
        const int32_t bottom = r.bottom - scrollOffset_;
        // Rows that merely touch an edge are left out: a row from 100 to 120 has its bottom at 0
        // for offset 120, but shows its lower half at offset 110.
        if (width() > r.left && r.right > 0 && height() > top && bottom > 0) {
            if (row->rect().left != r.left || row->rect().top != top)
                row->moveTo(Point{r.left, top});
            if (row->width() != r.width() || row->height() != r.height())
                row->setSize(Point{r.width(), r.height()});
            addChild(row);
        }
    }
    invalidate();
}

// The position comes from the scroller itself, so it is taken as it is and not written back as
// scrollTo would do.
void WListBox::onScroll(const ScrollEvent& event)
{
    scrollOffset_ = event.position;
    refresh();
}

} // namespace halcyx
