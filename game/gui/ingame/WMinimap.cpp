/*
 * Shows a map picture that a MinimapImage builds, or noise frames while the current world's
 * missionFlagE is set. The window keeps no copy of that flag: draw() and isTransparent() read it
 * from the world. Code that changes it should go through setJammed(), which also switches the zoom
 * buttons and the noise timer. Recentring, zooming and clicks all end in rebuild(), which refills
 * the picture and asks for a repaint.
 */
#include "game/gui/ingame/WMinimap.h"

#include <algorithm>

#include "common/Options.h"
#include "game/gui/ingame/WMapWindow.h"
#include "game/world/World.h"
#include "halcyx/event/EventCallback.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"

namespace kyv {

namespace {

constexpr float kMinimapMapToWorld = 0.25f;
constexpr int32_t kMinimapButtonSize = 10;
constexpr int32_t kMinimapCentred = 2;
// Below this a zoom-out step is refused.
constexpr float kMinimapZoomOutFloor = 0.09f;

} // namespace

WMinimap::WMinimap(halcyx::WWindow* parent, const halcyx::Rect& rect, WMapWindow* mapView)
    : WWindow(parent, rect), mapView_(mapView)
{
    // The loop asks for minimap_noise0000 to minimap_noise0004, one proxy for each frame.
    for (int32_t i = 0; i < kNoiseFrames; ++i) {
        halcyx::WideString name;
        name.format("gui/misc/minimap_noise000%d", i);
        noise_[static_cast<size_t>(i)] = halcyx::imageProxyCache.getProxy(name, 0);
    }
    halcyx::Style* s = style();
    halcyx::Font* font = s != nullptr ? s->consoleFont() : nullptr;
    const halcyx::ColorVector yellow = s != nullptr ? s->buttonYellowColor() : halcyx::ColorVector::white;
    const int32_t w = width();
    const int32_t h = height();
    zoomInButton_ = new halcyx::WButton(this, halcyx::Rect{w - kMinimapButtonSize, 0, w, kMinimapButtonSize},
                                        halcyx::EventCallback(this, &WMinimap::onZoomIn), font,
                                        halcyx::WideString("+"), true, yellow, kMinimapCentred, false);
    zoomOutButton_ = new halcyx::WButton(this, halcyx::Rect{w - kMinimapButtonSize, h - kMinimapButtonSize, w, h},
                                         halcyx::EventCallback(this, &WMinimap::onZoomOut), font,
                                         halcyx::WideString("-"), true, yellow, kMinimapCentred, false);
    // The picture and both buttons must exist before the branch below, since refresh() builds into
    // the one and setJammed() dereferences the others.
    image_.create(w, h);
    noiseFrame_ = 0;
    // The flag is already set in this case; the call is made for its other effects, hiding the
    // buttons and starting the noise.
    if (isJammed())
        setJammed(true);
    else
        refresh();
}

WMinimap::~WMinimap()
{
    // The timer's callback points at this window, so it must not fire once the window is gone.
    noiseTimer_.stop();
}

bool WMinimap::isJammed() const
{
    const World* world = World::current.get();
    return world != nullptr && world->missionFlagE != 0;
}

void WMinimap::refresh()
{
    if (mapView_ != nullptr) {
        const halcyx::Vector3 origin = mapView_->viewOrigin();
        image_.setCenter(halcyx::Integer3(halcyx::toIntChecked(origin.x * 4.0f), halcyx::toIntChecked(origin.y * 4.0f),
                                          halcyx::toIntChecked(origin.z * 4.0f)));
    }
    rebuild();
}

void WMinimap::rebuild()
{
    // Without a world the old picture stays as it is, and only the repaint is requested.
    if (World* world = World::current.get()) {
        halcyx::MapManager& map = world->map();
        image_.build(map.render(), map, mapView_ != nullptr ? mapView_->localPlayer() : nullptr);
    }
    invalidate();
}

void WMinimap::applyZoom(float zoom)
{
    image_.setZoom(zoom);
    options.minimapZoom = zoom;
    rebuild();
}

void WMinimap::zoomIn()
{
    // The limit is tested before the step, not after it: a zoom of 1.5 passes and asks for 2.25,
    // and the next step is refused if that was stored.
    if (image_.zoom() >= MinimapImage::kMaxZoom)
        return;
    applyZoom(image_.zoom() * 1.5f);
}

void WMinimap::zoomOut()
{
    // Written as a negated comparison so that a NaN zoom is refused too. A zoom of 0.1 still
    // passes and becomes about 0.067, from where no further step out is made.
    if (!(image_.zoom() > kMinimapZoomOutFloor))
        return;
    applyZoom(image_.zoom() * 2.0f / 3.0f);
}

void WMinimap::onZoomIn(const halcyx::Event& /*event*/)
{
    zoomIn();
}

void WMinimap::onZoomOut(const halcyx::Event& /*event*/)
{
    zoomOut();
}

void WMinimap::setJammed(bool jammed)
{
    if (World* world = World::current.get())
        world->missionFlagE = jammed ? 1 : 0;
    if (jammed) {
        zoomInButton_->hide();
        zoomOutButton_->hide();
        noiseTimer_.start(halcyx::EventCallback(this, &WMinimap::onNoiseTimer), kNoisePeriodMs, true);
    } else {
        zoomInButton_->show();
        zoomOutButton_->show();
        noiseTimer_.stop();
    }
    invalidate();
}

void WMinimap::onNoiseTimer(const halcyx::Event& /*event*/)
{
    // Wraps from frame 4 to 0, which keeps the index valid for noise_ in draw().
    noiseFrame_ = (noiseFrame_ + 1) % kNoiseFrames;
    invalidate();
}

void WMinimap::addMarker(const halcyx::Integer3& position, const halcyx::ColorVector& colour)
{
    const World* world = World::current.get();
    const int64_t now = world != nullptr ? world->gameTimeMs : 0;
    markers_.push_back(Marker{position, now, colour});
    invalidate();
}

void WMinimap::draw(halcyx::DrawContext& context)
{
    if (isJammed()) {
        // A frame whose image is not there is skipped, and the picture is still not drawn in its
        // place.
        if (halcyx::Image* frame = noise_[static_cast<size_t>(noiseFrame_)].get())
            context.drawImage(*frame, halcyx::Point{0, 0});
        return;
    }
    if (halcyx::Image* picture = image_.image())
        context.drawImage(*picture, halcyx::Point{0, 0});
}

bool WMinimap::isTransparent() const
{
    return isJammed();
}

uint8_t WMinimap::onMousePress(const halcyx::Point& point, uint8_t /*button*/, halcyx::KeyModifiers /*modifiers*/)
{
    const World* world = World::current.get();
    // The press counts as handled even when nothing moves.
    if (world == nullptr || world->paused != 0)
        return 1;
    const halcyx::Integer3 target = image_.screenToMap(point);
    if (mapView_ != nullptr)
        mapView_->glideTo(halcyx::Vector3(static_cast<float>(target.x) * kMinimapMapToWorld,
                                          static_cast<float>(target.y) * kMinimapMapToWorld,
                                          static_cast<float>(target.z) * kMinimapMapToWorld));
    // With a map view, refresh() at once sets the centre again from the view's origin, so this
    // centre lasts only without one.
    image_.setCenter(target);
    refresh();
    return 1;
}

} // namespace kyv
