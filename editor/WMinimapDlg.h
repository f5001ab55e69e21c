#pragma once
// The editor's "Mini Map" dialog: a movable preview of the map as the in-game
// minimap draws it, with a scale box; a click on the preview moves the
// editor's map view there.
#include <cstdint>

#include "game/gui/ingame/MinimapImage.h"
#include "halcyx/gui/WDialog.h"

namespace halcyx {
class ButtonPressEvent;
class TextChangedEvent;
class WButton;
class WFloatBox;
} // namespace halcyx

namespace kyv {

class WMapWindow;

class WMinimapDlg : public halcyx::WDialog {
public:
    // The picture's size.
    static constexpr int32_t PictureWidth = 386;
    static constexpr int32_t PictureHeight = 336;

    // Centred in the parent; the picture built around the map view's origin at scale 1 (the view not owned).
    WMinimapDlg(halcyx::WWindow* parent, const halcyx::Rect& rect, WMapWindow* mapView);
    ~WMinimapDlg() override;

    // The dialog, a frame around the picture area, the picture.
    void draw(halcyx::DrawContext& context) override;
    // A press on the picture moves the map view there; elsewhere it drags the dialog.
    uint8_t onMousePress(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;

    MinimapImage& image() { return image_; }
    halcyx::WFloatBox* scaleBox() const { return scaleBox_; }

private:
    void onScale(const halcyx::TextChangedEvent& event);
    void onOk(const halcyx::ButtonPressEvent& event);
    void rebuild();

    WMapWindow* mapView_;
    MinimapImage image_;
    halcyx::WFloatBox* scaleBox_ = nullptr;
    halcyx::WButton* okButton_ = nullptr;
};

} // namespace kyv
