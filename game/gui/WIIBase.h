#pragma once
// The inventory item row: a list row that shows an item's icon and stack
// count and starts dragging the item on a press and a move of more than 10
// pixels, unless dragging is switched off. The inventory screens fill in
// its drawing and dragging; so far it keeps the item it shows.
#include "game/entity/handle/EntityHandle.h"
#include "halcyx/event/EventCallback.h"
#include "halcyx/window/WWindow.h"

namespace kyv {

class WIIBase : public halcyx::WWindow {
public:
    // A row in the rectangle with its two callbacks (either may be unset).
    WIIBase(halcyx::WWindow* parent, const halcyx::Rect& rect, const halcyx::EventCallback& firstCallback,
            const halcyx::EventCallback& secondCallback);
    ~WIIBase() override;

    // Shows the item of the handle; a different item resets the cached name and marks the row for refresh.
    void setItem(EntityHandle item);

    EntityHandle item() const { return item_; }
    // Whether a press and a move never start a drag.
    bool noDrag() const { return noDrag_; }
    void setNoDrag(bool on) { noDrag_ = on; }
    // Whether the row must be drawn afresh.
    bool needsRefresh() const { return needsRefresh_; }

private:
    halcyx::EventCallback firstCallback_;
    halcyx::EventCallback secondCallback_;
    EntityHandle item_;
    halcyx::WideString cachedName_;
    bool noDrag_ = false;
    bool needsRefresh_ = false;
};

} // namespace kyv
