/*
 * Shows a minimap picture of the current world and lets a click on it steer both the picture and
 * the editor's map view. The constructor sets the picture's size, zoom and centre; later a new
 * scale changes the zoom and a click the centre. Each such change ends in rebuild(), which builds
 * the picture anew and asks for a redraw, while draw() only puts the finished picture in the
 * window.
 */
#include "editor/WMinimapDlg.h"

#include "game/gui/ingame/WMapWindow.h"
#include "game/world/World.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WFloatBox.h"
#include "halcyx/gui/WText.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/ExitCode.h"

namespace kyv {

using halcyx::Point;
using halcyx::Rect;
using halcyx::WideString;

WMinimapDlg::WMinimapDlg(halcyx::WWindow* parent, const Rect& rect, WMapWindow* mapView)
    : WDialog(parent, rect, WideString("Mini Map")), mapView_(mapView)
{
    centerInParent();
    const int32_t w = width();
    const int32_t h = height();
    new halcyx::WText(this, Rect{10, h - 25, 50, h - 7}, WideString("Scale"), halcyx::Style::AlignLeft);
    scaleBox_ = new halcyx::WFloatBox(this, Rect{55, h - 26, 125, h - 6}, 1.0f,
                                      halcyx::EventCallback(this, &WMinimapDlg::onScale));
    okButton_ = new halcyx::WButton(this, Rect{w - 80, h - 26, w - 10, h - 6},
                                    halcyx::EventCallback(this, &WMinimapDlg::onOk), WideString("Ok"));
    // Zoom 1 matches the starting value given to the scale box above; change both together.
    image_.create(PictureWidth, PictureHeight);
    image_.setZoom(1.0f);
    if (mapView_ != nullptr) {
        const halcyx::Vector3 origin = mapView_->viewOrigin();
        // The picture's centre counts in quarters of a view unit: a view origin of 2.5 gives 10.
        // onMousePress() multiplies by 0.25 to go back.
        image_.setCenter(halcyx::Integer3(halcyx::toIntChecked(origin.x * 4.0f), halcyx::toIntChecked(origin.y * 4.0f),
                                          halcyx::toIntChecked(origin.z * 4.0f)));
    }
    rebuild();
}

WMinimapDlg::~WMinimapDlg() = default;

void WMinimapDlg::rebuild()
{
    if (World* world = World::current.get()) {
        halcyx::MapManager& map = world->map();
        // Without a world this is skipped and the picture stays as it was; without a map view no
        // player is passed.
        image_.build(map.render(), map, mapView_ != nullptr ? mapView_->localPlayer() : nullptr);
    }
    invalidate();
}

void WMinimapDlg::draw(halcyx::DrawContext& context)
{
    WDialog::draw(context);
    if (halcyx::Style* s = style())
        s->drawSunkenPanel(context, Rect{5, 30, width() - 5, height() - 30}, false);
    if (halcyx::Image* picture = image_.image())
        context.drawImage(*picture, Point{7, 32});
}

uint8_t WMinimapDlg::onMousePress(const Point& point, uint8_t button, halcyx::KeyModifiers modifiers)
{
    // The same area as the sunken panel in draw(), whose right and bottom edges are exclusive: the
    // last column inside is width() - 6.
    if (point.x < 5 || point.x > width() - 6 || point.y < 30 || point.y > height() - 31)
        return WDialog::onMousePress(point, button, modifiers);
    // Worked out before setCenter(), while the image still has the centre the user sees.
    const halcyx::Integer3 target = image_.screenToMap(Point{point.x - 5, point.y - 30});
    if (mapView_ != nullptr)
        mapView_->glideTo(halcyx::Vector3(static_cast<float>(target.x) * 0.25f, static_cast<float>(target.y) * 0.25f,
                                          static_cast<float>(target.z) * 0.25f));
    image_.setCenter(target);
    rebuild();
    return 1;
}

void WMinimapDlg::onScale(const halcyx::TextChangedEvent&)
{
    image_.setZoom(scaleBox_->getValue());
    rebuild();
}

void WMinimapDlg::onOk(const halcyx::ButtonPressEvent&)
{
    requestClose(halcyx::kExitOk);
}

} // namespace kyv
