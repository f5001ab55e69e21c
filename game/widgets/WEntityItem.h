#pragma once
// One row of the entity list: the entity's handle and its row text, drawn
// in console green, red for an entity with logged errors, and in the
// selection colour while selected. Selecting the row shows its entity's
// sheet in the list; activating it (a double click) and a right-button
// press, reported before the row's ordinary press, go to the entity. The
// row is the target of its own callbacks, so a row deleted by a refresh
// drops what it had pending.
#include <cstdint>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/event/EventCallback.h"
#include "halcyx/gui/WStdItem.h"

namespace halcyx {
class WindowEvent;
}

namespace kyv {

class Entity;
class WEntityList;

class WEntityItem : public halcyx::WStdItem {
public:
    // A full-width row 18 high for the entity with the text, in the owner's list.
    WEntityItem(EntityHandle handle, const halcyx::WideString& text, WEntityList* owner);
    ~WEntityItem() override;

    // The row text in its colour; a row whose entity is gone forgets the handle.
    void draw(halcyx::DrawContext& context) override;
    // Right button: the right-click callback first; then the ordinary row press.
    uint8_t onMousePress(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;

    // The handle (null once the row has seen its entity gone).
    EntityHandle handle() const { return handle_; }
    // The listed entity, or the null entity when it is gone.
    Entity* entity();

private:
    // The select callback: the entity's sheet.
    void onSelected(const halcyx::WindowEvent& event);
    // The activate and right-click callbacks: the map goes to the entity.
    void onGoTo(const halcyx::WindowEvent& event);

    WEntityList* owner_ = nullptr;
    EntityHandle handle_;
    halcyx::EventCallback rightClickCallback_;
};

} // namespace kyv
