#pragma once
// One row of the entity list: the entity's handle and its row text, drawn
// in console green, red for an entity with logged errors, and in the
// selection colour while selected. A right-button press is reported before
// the row's ordinary press.
#include <cstdint>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/event/EventCallback.h"
#include "halcyx/gui/WStdItem.h"

namespace kyv {

class WEntityItem : public halcyx::WStdItem {
public:
    // A full-width row 18 high for the entity with the text; select, activate and right-click callbacks.
    WEntityItem(EntityHandle handle, const halcyx::WideString& text, const halcyx::EventCallback& selectCallback,
                const halcyx::EventCallback& activateCallback, const halcyx::EventCallback& rightClickCallback);
    ~WEntityItem() override;

    // The row text in its colour; a row whose entity is gone forgets the handle.
    void draw(halcyx::DrawContext& context) override;
    // Right button: the right-click callback first; then the ordinary row press.
    uint8_t onMousePress(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;

    // The handle (null once the row has seen its entity gone).
    EntityHandle handle() const { return handle_; }
    // The listed entity, or the null entity when it is gone.
    class Entity* entity();

private:
    EntityHandle handle_;
    halcyx::EventCallback rightClickCallback_;
};

} // namespace kyv
