#pragma once
// A row window of a list box. Rows are created without a parent and handed
// to a list box, which owns them and shows them while they are in view.
#include "halcyx/event/EventCallback.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {

class WListItem : public WWindow {
public:
    // No parent, empty rectangle, both auto flags set, callbacks unset.
    WListItem();
    // No parent, rectangle (0, 0, size); a width or height <= 0 is taken from the list.
    WListItem(const Point& size, const EventCallback& selectCallback, const EventCallback& activateCallback);
    ~WListItem() override;

    // Fires the activate callback with this row.
    virtual void activate();
    using WWindow::activate;
    // Selects the row in its list, plays the select sound, fires the select callback.
    virtual void select();
    // True when the parent list box has this row selected.
    bool isSelected() const;
    // True: rows do not hide what is below.
    bool isTransparent() const override;
    // Any button: selects the row when not selected; consumed.
    uint8_t onMousePress(const Point& point, uint8_t button, KeyModifiers modifiers) override;
    // Any button: activates the row; consumed.
    uint8_t onMouseDouble(const Point& point, uint8_t button, KeyModifiers modifiers) override;

    const Rect& layoutRect() const { return layoutRect_; }
    void setLayoutRect(const Rect& rect) { layoutRect_ = rect; }
    bool autoWidth() const { return autoWidth_; }
    bool autoHeight() const { return autoHeight_; }

protected:
    Rect layoutRect_;
    bool autoWidth_ = true;
    bool autoHeight_ = true;
    EventCallback selectCallback_;
    EventCallback activateCallback_;
};

} // namespace halcyx
