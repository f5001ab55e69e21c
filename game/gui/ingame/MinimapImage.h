#pragma once
// The minimap's picture: the tiles around a centre drawn from above as
// coloured footprints (drawn at twice the size and filtered down), every
// living unit near it as a tinted circle, and the frame of what the main view
// shows. The terrain is kept between builds and drawn again only after the
// centre or the zoom changed.
#include <cstdint>
#include <vector>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/image/Image.h"
#include "halcyx/image/Image32.h"
#include "halcyx/math/ColorVector.h"
#include "halcyx/math/Integer3.h"
#include "halcyx/math/IntegerBox.h"
#include "halcyx/math/Point.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/render/IsoProjection.h"

namespace halcyx {
class MapManager;
class Render;
} // namespace halcyx

namespace kyv {

class Player;

class MinimapImage {
public:
    // The zoom's limits.
    static constexpr float kMinZoom = 0.1f;
    static constexpr float kMaxZoom = 2.0f;
    // What the marker colour of a unit depends on.
    struct UnitView {
        uint8_t actor = 0;
        uint8_t vehicle = 0;
        uint8_t ownedByPlayer = 0;       // an actor of the player the picture is built for
        int32_t visibility = 0;          // 0 unseen, 1 seen, 2 only sensed
        int32_t alignment = 0;           // the player's feeling towards the unit's owner
        uint8_t vehicleEmpty = 0;        // a vehicle nobody rides
        uint8_t friendOfFirstMember = 0; // a vehicle friendly towards the player's first member
    };

    // A unit circle of the last build.
    struct Marker {
        EntityHandle unit;
        halcyx::Point place;
        halcyx::ColorVector colour;
        uint8_t inside = 0; // inside the box: the inside circle
    };

    // The marker colour of a unit; false when the unit is not drawn.
    static bool unitColour(const UnitView& unit, halcyx::ColorVector& colour);
    // A zoom kept inside the limits.
    static float clampZoom(float zoom);

    // Empty images, centre (0, 0, 0), the saved zoom (clamped), both marker circles fetched; dirty.
    MinimapImage();
    ~MinimapImage();
    MinimapImage(const MinimapImage&) = delete;
    MinimapImage& operator=(const MinimapImage&) = delete;

    // Picture and terrain of the size (opaque black), the tile image twice as wide and high; dirty.
    void create(int32_t width, int32_t height);
    // The picture; null before create.
    halcyx::Image32* image() const { return picture_.get(); }
    // A new centre (map units) recomputes the box.
    void setCenter(const halcyx::Integer3& centre);
    // A new zoom recomputes the box.
    void setZoom(float zoom);
    float zoom() const { return zoom_; }
    // The map point under a picture pixel, on the ground, at the centre's height.
    halcyx::Integer3 screenToMap(const halcyx::Point& pixel) const;
    // Draws the terrain when dirty, then the units the player perceives and the
    // main view's frame.
    void build(halcyx::Render* render, halcyx::MapManager& map, Player* player);

    const halcyx::Integer3& center() const { return centre_; }
    // The area shown, map units.
    const halcyx::IntegerBox& box() const { return box_; }
    bool isDirty() const { return dirty_ != 0; }
    halcyx::Image32* terrain() const { return terrain_.get(); }
    // The unit circles the last build drew, in the order drawn.
    const std::vector<Marker>& markers() const { return markers_; }

private:
    // The projection's origin from the centre, the box from the picture's corners; dirty.
    void recompute();
    // Tiles onto the tile image, filtered down into the terrain.
    void drawTerrain(halcyx::MapManager& map);
    // The unit circles and the main view's frame.
    void drawUnits(Player* player);
    void drawFrame(halcyx::Render* render);

    halcyx::RefPtr<halcyx::Image32> picture_;
    halcyx::RefPtr<halcyx::Image32> terrain_;
    halcyx::RefPtr<halcyx::Image32> tileImage_;
    halcyx::RefPtr<halcyx::Image> insideCircle_;
    halcyx::RefPtr<halcyx::Image> outsideCircle_;
    float zoom_ = 1.0f;
    uint8_t dirty_ = 1;
    halcyx::Integer3 centre_;
    halcyx::IntegerBox box_;
    halcyx::IsoProjection projection_;
    std::vector<Marker> markers_;
};

} // namespace kyv
