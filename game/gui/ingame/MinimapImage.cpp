/*
 * Draws the minimap in three layers: a terrain image kept between builds, a tinted circle for each
 * unit with a colour, and an outline for the main view. Changes of size, centre or zoom go through
 * recompute, which moves the projection's origin, derives the map box from the picture's corners
 * and marks the terrain dirty; build then redraws it on demand. The box drives both the tile
 * search and the unit search, and the zoom scales everything projected onto the picture. Until
 * create has made the images, build returns without drawing.
 */
#include "game/gui/ingame/MinimapImage.h"

#include <algorithm>
#include <array>

#include "common/Options.h"
#include "game/entity/Entity.h"
#include "game/gui/ingame/BuildMiniMapTiles.h"
#include "game/world/NearestUnitSearch.h"
#include "game/world/Player.h"
#include "game/world/World.h"
#include "halcyx/image/ImageDraw.h"
#include "halcyx/image/ImageResample.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/image/Palette.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/math/Rect.h"
#include "halcyx/math/Region.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/render/Render.h"

namespace kyv {

namespace {

// Map units per world unit.
constexpr float kPictureMapToWorld = 0.25f;
constexpr halcyx::Color32 kPictureOpaqueBlack = halcyx::Color32::rgb(0, 0, 0, 255);
constexpr halcyx::Color32 kPictureFrameBlue = halcyx::Color32::rgb(0, 0, 255, 255);

// Fills the whole image with a colour.
void pictureFillImage(halcyx::Image& image, const halcyx::Color32& colour)
{
    halcyx::drawRect(image, halcyx::Rect{0, 0, image.width(), image.height()}, colour, true, nullptr);
}

// A context over the whole image.
halcyx::DrawContext pictureWholeImage(halcyx::Image& image)
{
    halcyx::Region region;
    region.addRect(halcyx::Rect{0, 0, image.width(), image.height()});
    return halcyx::DrawContext(&image, region, halcyx::Point{0, 0});
}

// Rounds half up and truncates, as the picture's pixels are placed.
int32_t pictureRoundPixel(float value)
{
    return halcyx::toIntChecked(value + 0.5f);
}

} // namespace

// The order of the tests matters: ownership comes before visibility, so an actor of the player's
// own is white even at visibility 0. When the result is false, colour is left as it was.
bool MinimapImage::unitColour(const UnitView& unit, halcyx::ColorVector& colour)
{
    if (unit.actor != 0) {
        if (unit.ownedByPlayer != 0) {
            colour = halcyx::ColorVector(1.0f, 1.0f, 1.0f);
            return true;
        }
        if (unit.visibility == 1) {
            if (unit.alignment < 0)
                colour = halcyx::ColorVector(1.0f, 0.0f, 0.0f);
            else if (unit.alignment > 0)
                colour = halcyx::ColorVector(0.0f, 1.0f, 0.0f);
            else
                colour = halcyx::ColorVector(0.5f, 0.5f, 0.5f);
            return true;
        }
        // A sensed actor is grey whatever its alignment, so the picture does not give away whose
        // it is.
        if (unit.visibility == 2) {
            colour = halcyx::ColorVector(0.5f, 0.5f, 0.5f);
            return true;
        }
        return false;
    }
    // Vehicles always get a colour, and neither visibility nor alignment is consulted: white when
    // ridden and friendly to the first member, otherwise grey.
    if (unit.vehicle != 0) {
        const bool friendly = unit.vehicleEmpty == 0 && unit.friendOfFirstMember != 0;
        colour = friendly ? halcyx::ColorVector(1.0f, 1.0f, 1.0f) : halcyx::ColorVector(0.5f, 0.5f, 0.5f);
        return true;
    }
    return false;
}

float MinimapImage::clampZoom(float zoom)
{
    // A value that is no number (a damaged settings file) starts at the smallest zoom.
    if (!(zoom >= kMinZoom))
        return kMinZoom;
    // Here zoom is a number of at least the minimum, so only the upper limit is left: 5.0 becomes
    // 2.0.
    return std::min(zoom, kMaxZoom);
}

// The saved zoom is clamped because recompute and screenToMap divide by it. setZoom stores its
// argument as given, so its callers must pass a zoom that is not zero.
MinimapImage::MinimapImage() : zoom_(clampZoom(options.minimapZoom))
{
    insideCircle_ = halcyx::imageProxyCache.getProxy(halcyx::WideString("gui/misc/mmap/circle1"), 0);
    outsideCircle_ = halcyx::imageProxyCache.getProxy(halcyx::WideString("gui/misc/mmap/circle5"), 0);
}

MinimapImage::~MinimapImage() = default;

void MinimapImage::create(int32_t width, int32_t height)
{
    // A width or height of zero or less becomes 1, so the images always have at least one pixel.
    width = std::max(width, 1);
    height = std::max(height, 1);
    picture_ = halcyx::makeRef<halcyx::Image32>(halcyx::Size{width, height});
    terrain_ = halcyx::makeRef<halcyx::Image32>(halcyx::Size{width, height});
    tileImage_ = halcyx::makeRef<halcyx::Image32>(halcyx::Size{width * 2, height * 2});
    pictureFillImage(*picture_, kPictureOpaqueBlack);
    pictureFillImage(*terrain_, kPictureOpaqueBlack);
    pictureFillImage(*tileImage_, kPictureOpaqueBlack);
    // Has to follow the creation of picture_, whose size gives the corners of the box.
    recompute();
}

void MinimapImage::setCenter(const halcyx::Integer3& centre)
{
    // An unchanged centre returns early, which keeps the terrain from being redrawn each time the
    // same centre is set again.
    if (centre.x == centre_.x && centre.y == centre_.y && centre.z == centre_.z)
        return;
    centre_ = centre;
    recompute();
}

void MinimapImage::setZoom(float zoom)
{
    if (zoom == zoom_)
        return;
    zoom_ = zoom;
    recompute();
}

halcyx::Integer3 MinimapImage::screenToMap(const halcyx::Point& pixel) const
{
    // Reverses the placing of the markers: take off half the picture, divide by the zoom,
    // unproject onto height 0. In a picture 200 wide at zoom 0.5, pixel x 150 gives (150 - 100) /
    // 0.5 = 100.
    const int32_t w = picture_ ? picture_->width() : 0;
    const int32_t h = picture_ ? picture_->height() : 0;
    const halcyx::Point offset{halcyx::toIntChecked(static_cast<float>(pixel.x - w / 2) / zoom_),
                               halcyx::toIntChecked(static_cast<float>(pixel.y - h / 2) / zoom_)};
    const halcyx::Integer3 ground = projection_.unproject(offset, 0);
    return halcyx::Integer3(ground.x, centre_.y, ground.z);
}

void MinimapImage::recompute()
{
    // The centre is in map units and the origin in world units, so x 100 becomes 25.0. The height
    // stays 0, matching the ground plane used for unprojecting and for the markers.
    projection_.setOrigin(halcyx::Vector3(static_cast<float>(centre_.x) * kPictureMapToWorld, 0.0f,
                                          static_cast<float>(centre_.z) * kPictureMapToWorld));
    const int32_t hw = picture_ ? picture_->width() / 2 : 0;
    const int32_t hh = picture_ ? picture_->height() / 2 : 0;
    // Corners are measured from the middle of the picture, where the projection's origin lies. All
    // four are needed, because a screen rectangle lies slanted on the ground in an isometric view
    // and different corners give the extremes of x and z.
    const std::array<halcyx::Point, 4> corners = {halcyx::Point{-hw, -hh}, halcyx::Point{hw, -hh},
                                                  halcyx::Point{hw, hh}, halcyx::Point{-hw, hh}};
    bool first = true;
    for (const halcyx::Point& c : corners) {
        // A smaller zoom covers more map: at 0.5 the corner (-100, -100) becomes (-200, -200).
        const halcyx::Point scaled{halcyx::toIntChecked(static_cast<float>(c.x) / zoom_),
                                   halcyx::toIntChecked(static_cast<float>(c.y) / zoom_)};
        const halcyx::Integer3 p = projection_.unproject(scaled, 0);
        // The first corner replaces the old box; otherwise the minima and maxima of the previous
        // centre would linger.
        if (first) {
            box_.minimum = p;
            box_.maximum = p;
            first = false;
        }
        box_.minimum.x = std::min(box_.minimum.x, p.x);
        box_.maximum.x = std::max(box_.maximum.x, p.x);
        box_.minimum.z = std::min(box_.minimum.z, p.z);
        box_.maximum.z = std::max(box_.maximum.z, p.z);
    }
    // The height range follows the centre alone, not the corners: a centre at y 10 gives 9 to 15.
    box_.minimum.y = centre_.y - 1;
    box_.maximum.y = centre_.y + 5;
    dirty_ = 1;
}

void MinimapImage::build(halcyx::Render* render, halcyx::MapManager& map, Player* player)
{
    if (!picture_)
        return;
    // Only recompute raises the flag again, so builds with the same size, centre and zoom reuse
    // the finished terrain.
    if (dirty_ != 0) {
        drawTerrain(map);
        dirty_ = 0;
    }
    // Copying the terrain over the whole picture also wipes the circles and the frame of the last
    // build, so it has to come before both.
    pictureWholeImage(*picture_).drawImage(*terrain_, halcyx::Point{0, 0});
    drawUnits(player);
    drawFrame(render);
}

void MinimapImage::drawTerrain(halcyx::MapManager& map)
{
    pictureFillImage(*tileImage_, kPictureOpaqueBlack);
    // Twice the zoom and the tile image's own middle match its doubled size, so that after
    // filtering down the tiles lie where the markers expect them.
    BuildMiniMapTiles search(box_.minimum, box_.maximum, map, *tileImage_, 2.0f * zoom_,
                             halcyx::Point{tileImage_->width() / 2, tileImage_->height() / 2}, projection_);
    map.runSearch(search);
    // Drawn at twice the size and filtered down: the tile edges come out smooth.
    halcyx::resample(*tileImage_, *terrain_, halcyx::WideString("triangle"), 1.0f);
}

void MinimapImage::drawUnits(Player* player)
{
    // Cleared before the world is checked, so a build without a world leaves no markers of an
    // earlier one.
    markers_.clear();
    World* world = World::current.get();
    if (world == nullptr)
        return;
    std::vector<EntityHandle> vision;
    if (player != nullptr)
        world->gatherPlayerVision(player, vision);
    // Without a local player the no-player record (index 0) stands in.
    const int32_t viewer = player != nullptr ? player->playerIndex : 0;
    // Without a first member the handle stays invalid, friendOfFirstMember is 0 for every unit,
    // and all vehicles turn out grey.
    const EntityHandle firstMember = player != nullptr && !player->members.empty() ? player->members.front()
                                                                                     : EntityHandle();

    const halcyx::Vector3 low(static_cast<float>(box_.minimum.x) * kPictureMapToWorld,
                              static_cast<float>(box_.minimum.y) * kPictureMapToWorld,
                              static_cast<float>(box_.minimum.z) * kPictureMapToWorld);
    const halcyx::Vector3 high(static_cast<float>(box_.maximum.x) * kPictureMapToWorld,
                               static_cast<float>(box_.maximum.y) * kPictureMapToWorld,
                               static_cast<float>(box_.maximum.z) * kPictureMapToWorld);
    const halcyx::Vector3 middle = (low + high) * 0.5f;
    // Half the longer horizontal side: a box of 40 by 24 world units gives 20. The search can
    // therefore reach past the shorter side, and such units get the outside circle.
    const float radius = std::max((high.x - low.x) * 0.5f, (high.z - low.z) * 0.5f);
    const NearestUnitSearch search(EntityHandle(), middle, radius, true, NearestUnitSearch::Everyone);

    halcyx::DrawContext context = pictureWholeImage(*picture_);
    const int32_t hw = picture_->width() / 2;
    const int32_t hh = picture_->height() / 2;
    for (EntityHandle handle : search.inRange) {
        Entity* unit = handle.get();
        UnitView view;
        view.actor = unit->isActor() ? 1 : 0;
        view.vehicle = unit->isVehicle() ? 1 : 0;
        view.ownedByPlayer = unit->playerIndex() == viewer ? 1 : 0;
        // With no player there is no one to hide units from, so each counts as seen.
        view.visibility = player != nullptr ? world->isVisibleToPlayer(player, vision, handle, false) : 1;
        view.alignment = world->getPlayerAlignment(viewer, unit->playerIndex());
        view.vehicleEmpty = unit->isVehicle() && unit->isUnoccupied() ? 1 : 0;
        view.friendOfFirstMember = firstMember.isValid() && unit->isFriendOf(firstMember) ? 1 : 0;
        halcyx::ColorVector colour;
        if (!unitColour(view, colour))
            continue;

        const halcyx::Vector3& p = unit->position;
        // The lower bounds belong to the box and the upper ones do not. With the centre at map y
        // 10, a unit at world y 2.25 is inside and one at 3.75 is outside.
        const bool inside = p.x >= low.x && p.x < high.x && p.y >= low.y && p.y < high.y && p.z >= low.z &&
            p.z < high.z;
        halcyx::Image* circle = inside ? insideCircle_.get() : outsideCircle_.get();
        const halcyx::IntegerBox& b = unit->box;
        // Projects the middle of the unit's map box at height 0, so a unit on an upper floor is
        // marked at the same spot as one below it.
        const halcyx::Vector3 foot = projection_.projectFloatUnscaled(
            halcyx::Vector3(static_cast<float>((b.minimum.x + b.maximum.x) / 2), 0.0f,
                            static_cast<float>((b.minimum.z + b.maximum.z) / 2)));
        // With foot.x 30, zoom 0.5 and a picture 200 wide, the pixel is 15 + 100 = 115.
        halcyx::Point place{pictureRoundPixel(foot.x * zoom_) + hw, pictureRoundPixel(foot.y * zoom_) + hh};
        if (circle != nullptr) {
            // From here place is the circle's upper left corner, and that is what the marker
            // stores; without a circle image it stays the unit's own pixel.
            place.x -= circle->width() / 2;
            place.y -= circle->height() / 2;
            // All units share the two circle images, so the tint has to be set again before each
            // draw.
            if (halcyx::Palette* palette = circle->palette())
                palette->setModulation(colour);
            context.drawImage(*circle, place);
            halcyx::ImageZAR::resetDrawState();
        }
        markers_.push_back(Marker{handle, place, colour, static_cast<uint8_t>(inside ? 1 : 0)});
    }
}

void MinimapImage::drawFrame(halcyx::Render* render)
{
    if (render == nullptr)
        return;
    const halcyx::Rect& viewport = render->viewport();
    // The frame is centred like the map itself. A viewport of 800 by 600 at zoom 0.25 gives 200 by
    // 150, which in a picture of 300 by 300 starts at left 50, top 75.
    const int32_t w = halcyx::toIntChecked(static_cast<float>(viewport.width()) * zoom_);
    const int32_t h = halcyx::toIntChecked(static_cast<float>(viewport.height()) * zoom_);
    const int32_t left = (picture_->width() - w) / 2;
    const int32_t top = (picture_->height() - h) / 2;
    halcyx::drawRect(*picture_, halcyx::Rect{left, top, left + w, top + h}, kPictureFrameBlue, false, nullptr);
}

} // namespace kyv
