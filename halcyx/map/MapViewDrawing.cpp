// The map manager's view drawing: the records in view that meet the render's
// update region, tiles and entities in draw order, then the entities' second
// pass, with the editor's tints and outlines.
#include "halcyx/imageformat/Status.h"
#include "halcyx/map/MapEntity.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapSearch.h"
#include "halcyx/map/MapViewOptions.h"
#include "halcyx/map/MapViewState.h"
#include "halcyx/map/Tile.h"
#include "halcyx/math/StrictMath.h"
#include "halcyx/render/DrawContext.h"

namespace halcyx {

namespace {

const ColorVector White(1.0f, 1.0f, 1.0f);
const ColorVector Grey(0.5f, 0.5f, 0.5f);
const ColorVector Blue(0.0f, 0.0f, 1.0f);
const ColorVector Yellow(1.0f, 1.0f, 0.0f);
const ColorVector Green(0.0f, 1.0f, 0.0f);
const ColorVector Cyan(0.0f, 1.0f, 1.0f);

// Milliseconds between two animation ticks of the tiles.
constexpr int64_t AnimTickMs = 166;

// A tint colour with its weight; weight 0 is none.
struct Tint {
    ColorVector colour;
    float weight = 0.0f;
};

// Blends a tint into an overlay colour and strength.
void blendTint(const Tint& tint, ColorVector& colour, float& strength)
{
    // The colour becomes the mean of the two by weight.
    const float w = tint.weight;
    const float s = strength;
    // With both weights at zero the division is skipped and the colour stays as it was.
    if (w + s > 0.0f)
        colour = (tint.colour * w + colour * s) * (1.0f / (w + s));
    // Each weight covers its share of what the other leaves, so the result stays within 0 to 1
    // when both inputs do: 0.5 with 0.2 gives 0.7 - 0.1 = 0.6.
    strength = (w + s) - w * s;
}

// The editor's colour of an object's flags: white when nothing marks it.
ColorVector flagColour(const MapObjectCore& object, const Tile* tile)
{
    const uint16_t f = object.flags;
    ColorVector c = White;
    // The first match decides, so the order is a ranking: a climbable window is blue, and a stair
    // tile starts from yellow whatever its other flags.
    if (tile != nullptr && tile->type == Tile::TypeStair)
        c = Yellow;
    else if (f & MapObjectCore::FlagOutsideCamera)
        c = Grey * 0.5f;
    else if (f & MapSearch::FlagWindow)
        c = Blue;
    else if (f & MapSearch::FlagTrellis)
        c = Blue * 0.5f;
    else if (f & MapSearch::FlagClimbable)
        c = Yellow * 0.9f;
    else if (f & MapObjectCore::FlagExitGrid)
        c = Green;
    else if (f & MapSearch::FlagEthereal)
        c = Cyan * 0.5f;
    // Cover is mixed into the chosen colour instead of being ranked with it: a window with cover
    // goes from (0, 0, 1) to (0.5, 0.5, 1).
    if (f & MapSearch::FlagCover)
        c = (c + White) * 0.5f;
    return c;
}

} // namespace

// Gathers the draw list, sorts it once and walks it twice, so that an entity's overlay pass comes
// after the first pass of every object.
void MapManager::drawView(Render* render, Status* progress)
{
    if (!viewState_ || render == nullptr)
        return;
    MapViewState& vs = *viewState_;
    vs.render = render;
    vs.drawList.clear();
    // Without a picture kept between frames (or a context to keep it in) every record is drawn.
    const DrawContext* context = render->context();
    const bool everything = render->drawsWholeView() || context == nullptr;
    const Point offset = render->viewOffset();
    for (RenderInfo* info : vs.renderInfos) {
        if (info->culled || info->object == nullptr)
            continue;
        const Rect& r = info->screenRect;
        // The order of the two tests matters: without a context `everything` is true, which keeps
        // the region test from reading a null pointer.
        if (everything ||
            context->region().intersectsRect(
                Rect{r.left + offset.x, r.top + offset.y, r.right + offset.x, r.bottom + offset.y}))
            vs.drawList.push_back(info->object);
    }
    sortDrawOrder(vs.drawList, false);

    // Each object counts once per pass, tiles included, so the count ends at the total. Progress
    // is reported on odd counts only: 3 objects give a total of 6 and reports of 1, 3 and 5.
    const int32_t total = static_cast<int32_t>(vs.drawList.size() * 2);
    int32_t done = 0;
    const auto step = [&]() {
        ++done;
        if ((done & 1) != 0 && progress != nullptr)
            progress->setProgress(done, total);
    };
    for (MapObjectCore* object : vs.drawList) {
        drawObject(*object);
        step();
    }
    for (MapObjectCore* object : vs.drawList) {
        if (!object->isPlacedTile())
            drawEntityOverlay(*object);
        step();
    }
    render->objectsDrawn();

    if (vs.nowMs > vs.nextAnimTick) {
        // Counting from now instead of from the time that was due makes a long frame advance the
        // animation by one step only: a tick due at 1000 and reached at 1500 sets the next to
        // 1666.
        vs.nextAnimTick = vs.nowMs + AnimTickMs;
        animTick += 1;
    }
}

void MapManager::drawObject(MapObjectCore& object)
{
    RenderInfo* info = RenderInfo::of(object);
    if (!viewState_ || info == nullptr || viewState_->render == nullptr)
        return;
    MapViewState& vs = *viewState_;
    Render& render = *vs.render;
    const MapViewOptions& options = mapViewOptions;
    const Tile* placed = object.isPlacedTile() ? info->tile : nullptr;

    // Each case below that applies replaces the whole tint, so the last one wins: level colours
    // hide the selection tint, and flag colouring hides both.
    Tint tint;
    if (options.editorView) {
        if (object.kind & MapObjectCore::KindIntersects) {
            const float pi = 3.14159265358979f;
            // The sine swings the weight between 0.25 and 0.75, one wave per 3 seconds of view
            // time, and each intersecting object drawn pushes the shared phase on by 0.02 seconds.
            // The weight also reddens the colour itself: at 0.75 it is (1, 0.4, 0.4).
            tint.weight = strictSin((static_cast<float>(vs.pulse) * 0.02f + vs.time) * 2.0f * pi / 3.0f) * 0.25f + 0.5f;
            tint.colour = White + (ColorVector(1.0f, 0.2f, 0.2f) - White) * tint.weight;
            vs.pulse += 1;
        }
        if (object.kind & MapObjectCore::KindSelected)
            tint = Tint{options.selectionColour, options.selectionWeight};
        const int32_t level = object.box.minimum.y;
        // With the focus at 10, levels 9 to 11 are left alone and 8 or 12 are greyed.
        if (options.levelGhosting && (level - vs.focus.y > 1 || vs.focus.y - level > 1))
            tint = Tint{ColorVector(0.2f, 0.2f, 0.2f), 0.7f};
        // The mask keeps the index inside the 256 colours: level 260 reads entry 4 and -1 reads
        // entry 255.
        if (options.levelColorGhosting && options.levelColours != nullptr)
            tint = Tint{options.levelColours[level & 0xFF], 0.7f};
    }
    ColorVector flag = White;
    if (options.editorView) {
        flag = flagColour(object, placed);
        if (options.flagColoring)
            tint = Tint{flag, 0.5f};
    }
    ColorVector overlay = info->overlayColour;
    float strength = info->overlayStrength;
    if (tint.weight != 0.0f)
        blendTint(tint, overlay, strength);
    const bool showGraphic = !options.editorView || options.showTileGraphic;

    if (object.isPlacedTile()) {
        TileRenderInfo record;
        record.tile = object.tileIndex;
        record.x = info->screenRect.left;
        record.y = info->screenRect.top;
        record.lights = &info->vertexColours;
        record.blendColour = overlay;
        record.blendAmount = strength;
        record.subdivide = info->horizontal;
        record.frame = static_cast<uint32_t>(animTick);
        record.hardEdges = (object.flags & MapObjectCore::FlagNoAlpha) != 0;
        // View mode 1 draws a revealed tile with the checker switch on, other modes draw just its
        // box. Either way the editor's boxes at the end are skipped.
        if (info->revealed) {
            if (viewMode == 1) {
                record.checker = true;
                if (showGraphic)
                    render.drawTile(record);
            } else {
                render.drawBox3D(object.box, projection_, tint.weight != 0.0f ? tint.colour : White, false);
            }
            return;
        }
        if (showGraphic)
            render.drawTile(record);
    } else if (showGraphic) {
        EntityRenderInfo record;
        record.x = info->screenRect.left;
        record.y = info->screenRect.top;
        record.lights = &info->vertexColours;
        record.blendColour = overlay;
        record.blendAmount = strength;
        record.alpha = info->alpha;
        // Whatever is not a placed tile is taken to be a MapEntity; the cast itself checks
        // nothing.
        MapEntity& entity = static_cast<MapEntity&>(object);
        record.drawSprite = (entity.drawingFlags & MapEntity::DrawingHasSprite) != 0;
        record.sensedOnly = (entity.drawingFlags & MapEntity::DrawingSensedOnly) != 0;
        entity.fillRenderInfo(render, record);
    }
    if (options.editorView) {
        if (options.showTilePoly)
            render.drawBox3D(object.box, projection_, flag, true);
        if (options.showTileBoundingBox)
            render.drawBox3D(object.box, projection_, flag, false);
    }
}

void MapManager::drawEntityOverlay(MapObjectCore& object)
{
    RenderInfo* info = RenderInfo::of(object);
    if (object.isPlacedTile() || info == nullptr || !viewState_ || viewState_->render == nullptr)
        return;
    MapEntity& entity = static_cast<MapEntity&>(object);
    if ((entity.drawingFlags & MapEntity::DrawingHasSprite) == 0)
        return;
    EntityRenderInfo record;
    record.x = info->screenRect.left;
    record.y = info->screenRect.top;
    record.lights = &info->vertexColours;
    record.blendColour = info->overlayColour;
    // The overlay is blended in the first pass, by drawObject; here its strength is zero.
    record.blendAmount = 0.0f;
    record.alpha = info->alpha;
    record.drawSprite = true;
    record.secondPass = true;
    record.sensedOnly = (entity.drawingFlags & MapEntity::DrawingSensedOnly) != 0;
    entity.fillRenderInfo(*viewState_->render, record);
}

} // namespace halcyx
