#pragma once
// The field chooser of the entity editor's Print: one check row per property
// of an entity; each row's check mark follows its byte in the selection.
#include <cstdint>
#include <vector>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/gui/WDialog.h"

namespace halcyx {
class ButtonPressEvent;
class WButton;
} // namespace halcyx

namespace kyv {

class ToolBarParamChangedEvent;
class WToolBar;

class WEntityBool : public halcyx::WDialog {
public:
    // "Select Fields to Print", 280 x 590 at the position, over the entity's properties, every byte of the
    // selection (not owned) cleared.
    WEntityBool(halcyx::WWindow* parent, const halcyx::Point& at, EntityHandle entity, std::vector<uint8_t>& selection);
    ~WEntityBool() override;

    // The dialog, then a frame 2 pixels outside the bar.
    void draw(halcyx::DrawContext& context) override;
    // A row's check changed: its selection byte flips.
    void onRowChanged(const ToolBarParamChangedEvent& event);

    WToolBar* bar() const { return bar_; }

private:
    void onButton(const halcyx::ButtonPressEvent& event);

    EntityHandle entity_;
    std::vector<uint8_t>& selection_;
    WToolBar* bar_ = nullptr;
    halcyx::WButton* ok_ = nullptr;
    halcyx::WButton* cancel_ = nullptr;
};

} // namespace kyv
