#pragma once
// The "Select Type" dialog of the entity editor's New command: a list of the
// entity classes of kind 1 in class order, with "Ok" and "Cancel" along the
// bottom; a double-click on a row closes it with Ok.
#include "halcyx/gui/WDialog.h"

namespace halcyx {
class ButtonPressEvent;
class WListBox;
class WindowEvent;
} // namespace halcyx

namespace kyv {

class WTypeSelector : public halcyx::WDialog {
public:
    // 180 by 400 at (100, 100) in the parent; the first row selected.
    explicit WTypeSelector(halcyx::WWindow* parent);
    // The dialog, then a frame 2 pixels outside the list.
    void draw(halcyx::DrawContext& context) override;
    // The selected row's class name (empty when none).
    halcyx::WideString selectedClass() const;
    halcyx::WListBox* list() const { return list_; }

private:
    void onOk(const halcyx::ButtonPressEvent& event);
    void onCancel(const halcyx::ButtonPressEvent& event);
    void onActivate(const halcyx::WindowEvent& event);

    halcyx::WListBox* list_ = nullptr;
};

} // namespace kyv
