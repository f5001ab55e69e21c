#pragma once
// A vertically scrolling list of row windows with a scroll bar at its right
// edge. Rows of any size are flowed left to right and wrapped into lines;
// the list owns its rows, keeps one selected and shows as children only the
// rows that overlap its area.
#include <cstdint>
#include <vector>

#include "halcyx/window/WWindow.h"

namespace halcyx {

class ScrollEvent;
class WListItem;
class WScrollBar;

class WListBox : public WWindow {
public:
    // An opaque, empty list with a 12-pixel scroll bar at the right edge.
    WListBox(WWindow* parent, const Rect& rect);
    // Deletes every row not already closing.
    ~WListBox() override;

    // Fills the list with the style's window fill colour when opaque.
    void draw(DrawContext& context) override;
    // True exactly when not opaque.
    bool isTransparent() const override;
    // Scrolls 30 pixels per notch (positive: towards the top); consumed.
    uint8_t onMouseWheel(const Point& point, float delta, KeyModifiers modifiers) override;
    // Places the scroll bar and arranges the rows again.
    void layout() override;

    // Closes the old rows, takes ownership of the new ones and arranges them.
    void setItems(const std::vector<WListItem*>& items);
    const std::vector<WListItem*>& getItems() const { return items_; }
    WListItem* getSelectedItem() const { return selected_; }
    // The selected row's index, or -1.
    int32_t getSelectedIndex() const;
    // Selects a row of this list silently (optionally scrolling to it); others are ignored.
    void selectItem(WListItem* item, bool scroll);
    // Selects the row at the index when there is one.
    void selectIndex(int32_t index, bool scroll);
    // Drops the selection, optionally scrolling to the top.
    void clearSelection(bool scrollToTop);
    // The row at the index, or null.
    WListItem* itemAt(int32_t index) const;
    // The row's index, or -1.
    int32_t indexOf(const WListItem* item) const;
    // Scrolls to the content offset, limited to the scrollable range.
    void scrollTo(int32_t offset);
    // Scrolls to the top of the row at the index (nothing for a bad index).
    void scrollToIndex(int32_t index);
    int32_t getScrollOffset() const { return scrollOffset_; }
    // True when the content is taller than the list.
    bool canScroll() const;
    // Closes every row (removing the shown ones first when detach is set).
    void clearItems(bool detach);

    bool isOpaque() const { return opaque_; }
    void setOpaque(bool on) { opaque_ = on; }
    WScrollBar* scrollBar() const { return scrollBar_; }

private:
    // Flows the rows into lines, sets up the scroller and returns to the top.
    void arrange();
    // Shows or hides the bar by whether the range fits one page.
    void updateBarVisibility();
    // Makes the rows in view the list's children.
    void refresh();
    // The scroller moved.
    void onScroll(const ScrollEvent& event);

    bool opaque_ = true;
    WScrollBar* scrollBar_ = nullptr;
    std::vector<WListItem*> items_;
    WListItem* selected_ = nullptr;
    int32_t scrollOffset_ = 0;
};

} // namespace halcyx
