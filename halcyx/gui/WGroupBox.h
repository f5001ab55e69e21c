#pragma once
// A filled panel that makes its child check boxes a one-of-many choice: a
// click on one of them unchecks the one selected before.
#include "halcyx/window/WWindow.h"

namespace halcyx {

class WCheckBox;

class WGroupBox : public WWindow {
public:
    // An empty group with nothing selected.
    WGroupBox(WWindow* parent, const Rect& rect);
    ~WGroupBox() override;

    // Unchecks the selection, selects the box (null: none) and checks it, without events.
    virtual void selectCheckBox(WCheckBox* box);

    // Fills the panel with the style's panel face.
    void draw(DrawContext& context) override;
    // A selected child leaving the group is no longer selected.
    void removeChild(WWindow* child) override;

    // The selected box, or null.
    WCheckBox* selected() const { return selected_; }

private:
    WCheckBox* selected_ = nullptr;
};

} // namespace halcyx
