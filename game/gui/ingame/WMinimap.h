#pragma once
// The minimap window of the HUD bar: the minimap picture around the main
// view, two zoom buttons, and animated noise in place of the picture while a
// mission keeps it jammed (the flag lives in the world). A click glides the
// main view to the point under the mouse unless the world is paused.
#include <array>
#include <cstdint>
#include <vector>

#include "game/gui/ingame/MinimapImage.h"
#include "halcyx/image/Image.h"
#include "halcyx/math/ColorVector.h"
#include "halcyx/math/Integer3.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/time/Timer.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {
class Event;
class WButton;
} // namespace halcyx

namespace kyv {

class WMapWindow;

class WMinimap : public halcyx::WWindow {
public:
    // A point marked on the minimap and the game time it arrived at.
    struct Marker {
        halcyx::Integer3 position;
        int64_t arrival = 0;
        halcyx::ColorVector colour;
    };
    // The noise frames and their period while jammed.
    static constexpr int32_t kNoiseFrames = 5;
    static constexpr int32_t kNoisePeriodMs = 100;

    // The window following the map view; jammed at once when the world says so, else built.
    WMinimap(halcyx::WWindow* parent, const halcyx::Rect& rect, WMapWindow* mapView);
    ~WMinimap() override;

    // Recentres on the main view and rebuilds the picture.
    void refresh();
    // One zoom step in (x 1.5, until 2.0 is reached), saved in the settings and rebuilt.
    void zoomIn();
    // One zoom step out (x 2/3, while above 0.09), saved and rebuilt.
    void zoomOut();
    // Stores the jammed flag in the world: noise and no zoom buttons, or the picture again.
    void setJammed(bool jammed);
    // The next noise frame.
    void onNoiseTimer(const halcyx::Event& event);
    // Keeps a marked point with the game time; markers older than their life are dropped.
    void addMarker(const halcyx::Integer3& position, const halcyx::ColorVector& colour);

    // The noise frame while jammed, else the picture.
    void draw(halcyx::DrawContext& context) override;
    // True while jammed.
    bool isTransparent() const override;
    // Any button glides the main view to the point (not while the world is paused); always handled.
    uint8_t onMousePress(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;

    // True while the world's jammed flag is set.
    bool isJammed() const;
    int32_t noiseFrame() const { return noiseFrame_; }
    const halcyx::Timer& noiseTimer() const { return noiseTimer_; }
    MinimapImage& image() { return image_; }
    halcyx::WButton* zoomInButton() const { return zoomInButton_; }
    halcyx::WButton* zoomOutButton() const { return zoomOutButton_; }
    const std::vector<Marker>& markers() const { return markers_; }

private:
    // Builds the picture from the world's map (nothing without one) and repaints.
    void rebuild();
    // Stores the zoom in the builder and the settings, then rebuilds.
    void applyZoom(float zoom);
    void onZoomIn(const halcyx::Event& event);
    void onZoomOut(const halcyx::Event& event);

    halcyx::Timer noiseTimer_;
    std::array<halcyx::RefPtr<halcyx::Image>, kNoiseFrames> noise_;
    int32_t noiseFrame_ = 0;
    halcyx::WButton* zoomInButton_ = nullptr;
    halcyx::WButton* zoomOutButton_ = nullptr;
    std::vector<Marker> markers_;
    MinimapImage image_;
    WMapWindow* mapView_ = nullptr;
};

} // namespace kyv
