#pragma once
// The world editor's "Resize Level" dialog: the map's size in regions
// (256 map units each on x and z); OK resizes the map to the typed size,
// its minimum corner at 0, keeping the regions the new size still covers.
#include <cstdint>

#include "halcyx/gui/WDialog.h"

namespace halcyx {
class ButtonPressEvent;
class UndoStack;
class WIntBox;
} // namespace halcyx

namespace kyv {

class WEditorResizeWorldWindow : public halcyx::WDialog {
public:
    // A region's side in map units.
    static constexpr int32_t kRegionSize = 256;

    // The boxes show the current map's extent in whole regions; the stack is marked modified by OK.
    WEditorResizeWorldWindow(halcyx::WWindow* parent, const halcyx::Rect& rect, halcyx::UndoStack* stack);
    ~WEditorResizeWorldWindow() override;

    // Resizes the map to the boxes' regions and closes with Ok.
    void onOk(const halcyx::ButtonPressEvent& event);

    halcyx::WIntBox* widthBox() const { return widthBox_; }
    halcyx::WIntBox* heightBox() const { return heightBox_; }

private:
    halcyx::UndoStack* stack_;
    halcyx::WIntBox* widthBox_ = nullptr;
    halcyx::WIntBox* heightBox_ = nullptr;
};

} // namespace kyv
