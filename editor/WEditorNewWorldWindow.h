#pragma once
// The world editor's "New Level" dialog: the new level's name, its size in
// regions (1 to 20 along x and z), the floor height and an optional fill
// tile set. OK replaces the current World by an empty one of that size,
// named as typed, and covers its floor with the fill set's tiles.
#include <cstdint>

#include "halcyx/gui/WDialog.h"

namespace halcyx {
class ButtonPressEvent;
class TextChangedEvent;
class WEditBox;
class WIntBox;
class WText;
} // namespace halcyx

namespace kyv {

class WEditorMap;

class WEditorNewWorldWindow : public halcyx::WDialog {
public:
    // The largest level side in regions, and a region's side in map units.
    static constexpr int32_t kMaxRegions = 20;
    static constexpr int32_t kRegionSize = 256;

    WEditorNewWorldWindow(halcyx::WWindow* parent, WEditorMap* mapView, const halcyx::Rect& rect);
    ~WEditorNewWorldWindow() override;

    // The floor height a typed Default Y value gives (115 to 166, storeys from 127).
    static int32_t floorHeightFor(int32_t shown);
    // A side in map units for a typed region count (1 to 20 regions).
    static int32_t sideFor(int32_t regions);

    void onNameChanged(const halcyx::TextChangedEvent& event);
    void onDefaultYChanged(const halcyx::TextChangedEvent& event);
    void onChangeFillSet(const halcyx::ButtonPressEvent& event);
    void onNoFillSet(const halcyx::ButtonPressEvent& event);
    // Makes the new level and closes with Ok.
    void onOk(const halcyx::ButtonPressEvent& event);

    halcyx::WEditBox* nameBox() const { return nameBox_; }
    halcyx::WIntBox* widthBox() const { return widthBox_; }
    halcyx::WIntBox* heightBox() const { return heightBox_; }
    halcyx::WIntBox* defaultYBox() const { return defaultYBox_; }
    halcyx::WText* fillSetText() const { return fillSetText_; }

private:
    WEditorMap* mapView_;
    halcyx::WEditBox* nameBox_ = nullptr;
    halcyx::WIntBox* widthBox_ = nullptr;
    halcyx::WIntBox* heightBox_ = nullptr;
    halcyx::WIntBox* defaultYBox_ = nullptr;
    halcyx::WText* fillSetText_ = nullptr;
};

} // namespace kyv
