#include <gtest/gtest.h>

#include <limits>

#include <string>
#include <vector>

#include "halcyx/memory/ErrorReport.h"
#include "halcyx/render/Render.h"
#include "halcyx/sprite/SpriteAnimation.h"
#include "tests/game/entity/EntityWorldFixture.h"

using halcyx::Integer3;
using halcyx::RefPtr;
using halcyx::Vector3;
using halcyx::WideString;
using kyv::BaseEntity;
using kyv::Entity;

namespace {

// Records what the sequence player asks of the entity, in order.
class SequenceEntity : public Entity {
public:
    void onSequenceEnd() override { events.push_back("end"); }
    void onSequenceHook() override { events.push_back("hook"); }
    void playSound(int32_t cue) override { events.push_back("sound " + std::to_string(cue)); }
    void attack(const Integer3& at) override
    {
        events.push_back("attack " + std::to_string(at.x) + " " + std::to_string(at.y) + " " + std::to_string(at.z));
    }
    void playOverlay(const WideString& sprite, const WideString& sequence, const halcyx::Matrix3&) override
    {
        events.push_back("overlay " + sprite.toUtf8() + " " + sequence.toUtf8());
    }
    std::vector<std::string> events;
};

// A sprite 8 x 20 x 4 map units with its foot at (10, 30): "stand" has two
// frames of eight rotations, the cell of frame f and rotation r spanning
// (10r, 5f) to (10r + 20, 5f + 40); "walk" one frame of one rotation.
RefPtr<halcyx::Sprite> makeUnitSprite(const char* name)
{
    RefPtr<halcyx::Sprite> sprite = halcyx::makeRef<halcyx::Sprite>(WideString(name));
    sprite->setBoundingBox({8, 20, 4});
    sprite->setFootPosition(halcyx::Point{10, 30});
    RefPtr<halcyx::SpriteAnimation> stand = halcyx::makeRef<halcyx::SpriteAnimation>();
    stand->setName(halcyx::String("stand"));
    stand->resize(2, 8);
    for (uint32_t f = 0; f < 2; ++f)
        for (uint32_t r = 0; r < 8; ++r) {
            const int32_t x = static_cast<int32_t>(10 * r);
            const int32_t y = static_cast<int32_t>(5 * f);
            stand->cell(f, r)->extent = halcyx::Rect{x, y, x + 20, y + 40};
        }
    sprite->addAnimation(stand.get());
    RefPtr<halcyx::SpriteAnimation> walk = halcyx::makeRef<halcyx::SpriteAnimation>();
    walk->setName(halcyx::String("walk"));
    walk->resize(1, 1);
    walk->cell(0, 0)->extent = halcyx::Rect{0, 0, 4, 4};
    sprite->addAnimation(walk.get());
    sprite->setSequenceFrame(0, 0, 0, WideString("default"));
    sprite->setSequenceFrame(1, 1, 0, WideString("default"));
    sprite->setSequenceFrame(0, 0, 1, WideString("walk"));
    sprite->setSequenceFrame(0, 1, 0, WideString("standrifleLeft"));
    sprite->setSequenceFrame(0, 0, 0, WideString("standrifle"));
    return sprite;
}

std::vector<std::string> reports;
int32_t recordReport(const char* line)
{
    reports.emplace_back(line);
    return 0;
}

class BaseEntityTest : public entitytest::EntityWorldTest {
protected:
    SequenceEntity& addEntity()
    {
        return *static_cast<SequenceEntity*>(world->table.addEntity(std::make_unique<SequenceEntity>()));
    }
    // An entity playing a frame list (without a sprite), before its first step.
    SequenceEntity& playing(const std::vector<int16_t>& frames)
    {
        SequenceEntity& entity = addEntity();
        entity.setFrameList(frames, std::vector<float>(frames.size(), 0.0f));
        return entity;
    }
    // Steps the entity's sequence the given number of times.
    static void step(Entity& entity, int times)
    {
        for (int i = 0; i < times; ++i)
            entity.advanceSequence();
    }
};

} // namespace

// Each control code acts as its table says, in the step that meets it, and
// the step ends on the next frame number.
TEST_F(BaseEntityTest, ControlCodesActAndTheStepShowsTheNextFrame)
{
    struct Case {
        const char* what;
        std::vector<int16_t> frames;
        int steps;
        std::vector<std::string> events;
        uint16_t shownFrame;
    };
    const std::vector<Case> cases = {
        {"hook", {-45, 3}, 1, {"hook"}, 3},
        {"sound before any frame is held back", {-44, 3}, 1, {}, 3},
        {"held sound plays at the next step", {-44, 3, 4}, 2, {"sound -44"}, 4},
        {"sound while running plays at once", {0, -41, 1}, 2, {"sound -41"}, 1},
        {"attack at three operands", {-43, 1, -2, 3, 5}, 1, {"attack 1 -2 3"}, 5},
        {"attack at zero", {-42, 6}, 1, {"attack 0 0 0"}, 6},
        {"overlay", {-6, 2}, 1, {"overlay  "}, 2},
        {"jump to an entry", {1, 9, -5, 0}, 3, {}, 1},
        {"loop to the start", {2, -4}, 2, {}, 2},
        {"an unknown code is skipped", {-30, 7}, 1, {}, 7},
        {"a last code ends in the same step", {0, -40}, 2, {"sound -40", "end"}, 0},
        {"a jump past the end ends", {0, -5, 40}, 2, {"end"}, 0},
        {"the end of the list ends", {4}, 2, {"end"}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SequenceEntity& entity = playing(c.frames);
        step(entity, c.steps);
        EXPECT_EQ(entity.events, c.events);
        EXPECT_EQ(entity.animationFrame, c.shownFrame);
    }
}

TEST_F(BaseEntityTest, FrameDelayAndPauseScheduleTheNextStep)
{
    world->time = 10.0f;
    SequenceEntity& delayed = playing({-3, 200, 4, 5});
    step(delayed, 1);
    EXPECT_EQ(delayed.sequenceDelay, 200);
    EXPECT_FLOAT_EQ(delayed.nextEngineThink(), 10.2f);
    EXPECT_TRUE(delayed.isSequenceRunning());

    // -2 500: half a second of world time later, and no frame in this step.
    SequenceEntity& paused = playing({-2, 500, 3});
    step(paused, 1);
    EXPECT_FLOAT_EQ(paused.nextEngineThink(), 10.5f);
    EXPECT_FALSE(paused.isSequenceRunning());
    EXPECT_EQ(paused.animationFrame, 0);
    step(paused, 1);
    EXPECT_EQ(paused.animationFrame, 3);
    EXPECT_FLOAT_EQ(paused.nextEngineThink(), 10.0f + 0.066f);
}

// Operands that the list does not hold end the sequence without acting on
// the code, and a list of codes that only jump back gives up after a bounded
// number of codes instead of running forever.
TEST_F(BaseEntityTest, DamagedFrameListsEndOrGiveUp)
{
    SequenceEntity& shortDelay = playing({1, -3});
    step(shortDelay, 2);
    EXPECT_EQ(shortDelay.events, std::vector<std::string>{"end"});
    EXPECT_EQ(shortDelay.sequenceDelay, BaseEntity::DefaultSequenceDelay);

    SequenceEntity& shortAttack = playing({-43, 1, 2});
    step(shortAttack, 1);
    EXPECT_EQ(shortAttack.events, std::vector<std::string>{"end"});

    for (const std::vector<int16_t>& codesOnly :
         {std::vector<int16_t>{-4}, std::vector<int16_t>{-5, 0}, std::vector<int16_t>{-44, -6, -4}}) {
        SequenceEntity& endless = playing(codesOnly);
        step(endless, 1);
        EXPECT_FALSE(endless.isSequenceRunning());
        EXPECT_LE(endless.events.size(), static_cast<size_t>(Entity::MaxCodesPerStep));
        step(endless, 2);
        EXPECT_LE(endless.events.size(), static_cast<size_t>(3 * Entity::MaxCodesPerStep + 1));
    }
}

// A callback that sets another sequence leaves the rest of the step to it.
TEST_F(BaseEntityTest, ASequenceReplacedByACallbackIsNotReadOnFromTheOldPosition)
{
    class Switching : public SequenceEntity {
    public:
        void onSequenceHook() override
        {
            SequenceEntity::onSequenceHook();
            setFrameList({9}, {0.0f});
        }
    };
    Switching& entity = *static_cast<Switching*>(world->table.addEntity(std::make_unique<Switching>()));
    entity.setFrameList({0, 0, 0, -45, 1}, std::vector<float>(5, 0.0f));
    step(entity, 4);
    EXPECT_EQ(entity.frameList(), std::vector<int16_t>{9});
    step(entity, 1);
    EXPECT_EQ(entity.animationFrame, 9);
}

// A sequence that ends at once and is set again from its own end stops recursing.
TEST_F(BaseEntityTest, ASequenceSetAgainFromItsEndDoesNotRecurseWithoutBound)
{
    class Restarting : public SequenceEntity {
    public:
        void onSequenceEnd() override
        {
            SequenceEntity::onSequenceEnd();
            setFrameList({}, {});
            advanceSequence();
        }
    };
    Restarting& entity = *static_cast<Restarting*>(world->table.addEntity(std::make_unique<Restarting>()));
    entity.setFrameList({}, {});
    entity.advanceSequence();
    EXPECT_GE(entity.events.size(), 2u);
    EXPECT_LE(entity.events.size(), 16u);
}

// A callback that steps again from every code it is called for cannot
// multiply the work: the steps under one outer step share one budget.
TEST_F(BaseEntityTest, StepsFromInsideEveryCodeShareOneBudget)
{
    class Eager : public SequenceEntity {
    public:
        void onSequenceHook() override
        {
            SequenceEntity::onSequenceHook();
            advanceSequence();
        }
    };
    Eager& entity = *static_cast<Eager*>(world->table.addEntity(std::make_unique<Eager>()));
    entity.setFrameList({-45, -4, -4}, {0.0f, 0.0f, 0.0f});
    entity.advanceSequence();
    EXPECT_GE(entity.events.size(), 8u);
    EXPECT_LE(entity.events.size(), static_cast<size_t>(4 * Entity::MaxCodesPerStep));
}

TEST_F(BaseEntityTest, SpriteGivesOffsetBoxAndDefaultSequence)
{
    RefPtr<halcyx::Sprite> unit = makeUnitSprite("sprites/unit.spr");
    serveSprite(*unit);
    world->time = 3.0f;
    SequenceEntity& entity = addEntity();
    ASSERT_TRUE(entity.setSprite(WideString("sprites/unit.spr")));
    EXPECT_EQ(entity.spriteIndex(), 1);
    EXPECT_EQ(entity.offset, Vector3(-1.0f, 0.0f, -0.5f));
    EXPECT_EQ(entity.box.maximum, Integer3(8, 20, 4));
    EXPECT_EQ(entity.sequenceName(), WideString("default"));
    EXPECT_EQ(entity.frameList(), (std::vector<int16_t>{0, 1}));
    // Entity's setSequence scheduled the unscheduled entity and showed the first frame.
    EXPECT_TRUE(entity.isSequenceRunning());
    EXPECT_EQ(entity.sequenceFrame, 0);
    EXPECT_FLOAT_EQ(entity.nextEngineThink(), 3.066f);
    EXPECT_EQ(entity.imageRect, (halcyx::Rect{-10, -30, 10, 10}));

    EXPECT_TRUE(entity.setSequence(WideString("WALK")));
    EXPECT_EQ(entity.sequenceName(), WideString("WALK"));
    EXPECT_EQ(entity.sequenceRecordName(), WideString("walk"));
    EXPECT_EQ(entity.animationIndex(), 1);
    EXPECT_FALSE(entity.setSequence(WideString("swim")));
    EXPECT_EQ(entity.sequenceRecordName(), WideString("walk"));

    EXPECT_TRUE(
        entity.setSequenceFromParts(WideString("stand"), WideString("rifle"), WideString("Aim"), WideString("Left")));
    EXPECT_EQ(entity.sequenceName(), WideString("standrifleLeft"));
    EXPECT_TRUE(entity.setSequenceByIndex(3));
    EXPECT_EQ(entity.sequenceName(), WideString("standrifle"));
    EXPECT_FALSE(entity.setSequenceByIndex(4));
    EXPECT_FALSE(entity.setSequenceByIndex(-1));

    reports.clear();
    const halcyx::ReportHandler previous = halcyx::warningChannel.handler;
    halcyx::warningChannel.setHandler(recordReport);
    EXPECT_FALSE(entity.setSequenceFromParts(WideString("lie"), WideString("rifle"), WideString(), WideString()));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("Sequence:lierifle could not be set"), std::string::npos);

    // A sprite without "default" is reported and plays nothing; a missing sprite fails quietly.
    RefPtr<halcyx::Sprite> bare = halcyx::makeRef<halcyx::Sprite>(WideString("sprites/bare.spr"));
    serveSprite(*bare);
    reports.clear();
    SequenceEntity& other = addEntity();
    EXPECT_FALSE(other.setSprite(WideString("sprites/bare.spr")));
    EXPECT_EQ(other.sequenceIndex, BaseEntity::NoSequence);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("No default sequence for sprite: Entity:sprites/bare.spr"), std::string::npos);
    EXPECT_FALSE(other.setSprite(WideString("sprites/none.spr")));
    EXPECT_EQ(other.spriteIndex(), 0);
    halcyx::warningChannel.setHandler(previous);
}

// With eight rotations the forward axis picks the nearest of eight
// directions, the last half-sector wrapping to 0; the image rectangle follows.
TEST_F(BaseEntityTest, FacingPicksTheDirectionPictureForEightRotations)
{
    RefPtr<halcyx::Sprite> unit = makeUnitSprite("sprites/unit.spr");
    serveSprite(*unit);
    SequenceEntity& entity = addEntity();
    ASSERT_TRUE(entity.setSprite(WideString("sprites/unit.spr")));
    struct Case {
        Vector3 forward;
        int8_t rotation;
    };
    const Case cases[] = {
        {{0.0f, 0.0f, 1.0f}, 0},  {{1.0f, 0.0f, 1.0f}, 1},  {{1.0f, 0.0f, 0.0f}, 2},  {{0.0f, 0.0f, -1.0f}, 4},
        {{-1.0f, 0.0f, 0.0f}, 6}, {{-1.0f, 0.0f, 1.0f}, 7}, {{-0.1f, 0.0f, 1.0f}, 0}, {{0.0f, 0.0f, 0.0f}, 0},
        {{0.38f, 0.0f, 1.0f}, 0}, {{0.42f, 0.0f, 1.0f}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.forward.x << ", " << c.forward.z);
        entity.orientation.setRow(2, c.forward);
        entity.updateFacing();
        EXPECT_EQ(entity.animationRotation, c.rotation);
        EXPECT_EQ(entity.imageRect.left, 10 * c.rotation - 10);
    }

    // Stepping turns the frame too, so facing finds the same picture again.
    entity.orientation.setRow(2, Vector3(0.0f, 0.0f, 1.0f));
    entity.updateFacing();
    entity.stepRotationBack();
    EXPECT_EQ(entity.animationRotation, 7);
    entity.updateFacing();
    EXPECT_EQ(entity.animationRotation, 7);
    entity.stepRotationForward();
    entity.stepRotationForward();
    EXPECT_EQ(entity.animationRotation, 1);
    entity.updateFacing();
    EXPECT_EQ(entity.animationRotation, 1);
    EXPECT_EQ(entity.imageRect.left, 0);

    // Without a sprite the picture is cleared.
    SequenceEntity& plain = addEntity();
    plain.imageRect = halcyx::Rect{1, 2, 3, 4};
    plain.updateFacing();
    EXPECT_EQ(plain.imageRect, halcyx::Rect());
}

TEST_F(BaseEntityTest, PlacementTruncatesTowardZeroAndStopsOnceDestroyed)
{
    RefPtr<halcyx::Sprite> unit = makeUnitSprite("sprites/unit.spr");
    serveSprite(*unit);
    SequenceEntity& entity = addEntity();
    ASSERT_TRUE(entity.setSprite(WideString("sprites/unit.spr")));
    world->frame = 41;
    entity.position = Vector3(10.3f, 0.2f, 0.2f); // near corner (9.3, 0.2, -0.3)
    entity.updateMapPlacement();
    EXPECT_EQ(entity.box.minimum, Integer3(37, 0, -1));
    EXPECT_EQ(entity.box.maximum, Integer3(45, 20, 3));
    EXPECT_TRUE(entity.isOnMap());
    EXPECT_EQ(entity.redrawStamp(), 42);

    // A new sprite on the map moves the box with it.
    entity.position = Vector3(20.0f, 1.0f, 20.0f);
    entity.updateMapPlacement();
    EXPECT_EQ(entity.box.minimum, Integer3(76, 4, 78));

    entity.destroy();
    entity.position = Vector3(50.0f, 0.0f, 50.0f);
    entity.updateMapPlacement();
    EXPECT_EQ(entity.box.minimum, Integer3(76, 4, 78));
}

// A position read from a file can lie at the edge of the map units' range:
// the box keeps its size and nothing overflows on the way there and back.
TEST_F(BaseEntityTest, ABoxMovedToTheEdgesOfTheRangeKeepsItsSizeWithoutOverflow)
{
    RefPtr<halcyx::Sprite> unit = makeUnitSprite("sprites/unit.spr");
    serveSprite(*unit);
    SequenceEntity& entity = addEntity();
    ASSERT_TRUE(entity.setSprite(WideString("sprites/unit.spr")));
    const int32_t width = entity.box.maximum.x - entity.box.minimum.x;
    constexpr int32_t kLow = std::numeric_limits<int32_t>::min();
    constexpr int32_t kHigh = std::numeric_limits<int32_t>::max();

    entity.position = Vector3(-1.0e12f, 0.0f, 0.0f);
    entity.moveBoxToPosition();
    EXPECT_EQ(entity.box.minimum.x, kLow);
    EXPECT_EQ(entity.box.maximum.x, kLow + width);

    entity.position = Vector3(1.0e12f, 0.0f, 0.0f);
    entity.moveBoxToPosition();
    EXPECT_EQ(entity.box.minimum.x, kHigh);
    EXPECT_EQ(entity.box.maximum.x, kHigh) << "the far side is held to the range";
}

TEST_F(BaseEntityTest, FloorMaterialNeedsATileObjectUnderneath)
{
    SequenceEntity& entity = addEntity();
    entity.box = halcyx::IntegerBox{{8, 1, 8}, {12, 9, 12}};
    EXPECT_EQ(entity.getFloorMaterial(), -1);
    // A tile object underneath whose tile the world's set does not hold has no material.
    halcyx::MapObjectCore floor;
    floor.kind = halcyx::MapObjectCore::KindPlacedTile;
    floor.tileIndex = 7;
    floor.box = halcyx::IntegerBox{{0, 0, 0}, {24, 1, 24}};
    world->map.linkToCells(floor);
    EXPECT_EQ(entity.getFloorMaterial(), -1);
    world->map.unlinkFromCells(floor);
}

namespace {

// Keeps a copy of every sprite frame it is asked to draw, with its tints.
class RecordingRender : public halcyx::Render {
public:
    struct Drawn {
        halcyx::SpriteRenderInfo info;
        halcyx::SpriteTints tints;
    };
    RecordingRender() : Render(nullptr) {}
    void drawTile(halcyx::TileRenderInfo&) override {}
    void preloadTiles(halcyx::Status*) override {}
    float tileHitTest(uint16_t, const halcyx::Point&) override { return 0.0f; }
    void drawSprite(halcyx::SpriteRenderInfo& info) override { drawn.push_back(Drawn{info, *info.tints}); }
    float spriteHitTest(const halcyx::SpriteRenderInfo&, const halcyx::Point&) override { return 0.5f; }
    void drawBox3D(const halcyx::IntegerBox&, const halcyx::IsoProjection&, const halcyx::ColorVector&, bool) override
    {
    }
    void drawString(halcyx::DrawContext&, halcyx::Style*, const WideString&, const halcyx::Point&,
                    const halcyx::ColorVector&) override
    {
    }
    void drawSpriteTinted(halcyx::DrawContext&, halcyx::SpriteRenderInfo&) override {}
    void purge() override {}
    std::vector<Drawn> drawn;
};

class Hiding : public SequenceEntity {
public:
    bool isHidden() override { return hidden; }
    bool hidden = false;
};

} // namespace

// Drawing hands the render the current frame with the own tints; a hidden
// entity is a ghost (tints 75 % toward white) at half opacity, and a fade-in
// goes from the ghost to the own tints by its progress, drawn opaque.
TEST_F(BaseEntityTest, DrawingUsesTheOwnGhostOrFadingTints)
{
    RefPtr<halcyx::Sprite> unit = makeUnitSprite("sprites/unit.spr");
    serveSprite(*unit);
    auto& entity = *static_cast<Hiding*>(world->table.addEntity(std::make_unique<Hiding>()));
    RefPtr<RecordingRender> render = halcyx::makeRef<RecordingRender>();
    halcyx::EntityRenderInfo info;
    info.x = 30;
    info.y = 40;
    info.alpha = 0.5f;
    entity.fillRenderInfo(*render, info);
    EXPECT_TRUE(render->drawn.empty()) << "drawn without a sprite";

    ASSERT_TRUE(entity.setSprite(WideString("sprites/unit.spr")));
    entity.tints.layers[BaseEntity::TintBase].colour = halcyx::ColorVector(0.2f, 0.6f, 1.0f);
    entity.orientation.setRow(2, Vector3(1.0f, 0.0f, 0.0f));
    entity.updateFacing();
    entity.fillRenderInfo(*render, info);
    ASSERT_EQ(render->drawn.size(), 1u);
    const halcyx::SpriteRenderInfo& plain = render->drawn[0].info;
    EXPECT_EQ(plain.sprite, entity.spriteIndex());
    EXPECT_EQ(plain.direction, 2);
    EXPECT_EQ(plain.frame, entity.animationFrame);
    EXPECT_EQ(plain.x, 30);
    EXPECT_EQ(plain.opacity, 0.5f);
    EXPECT_EQ(render->drawn[0].tints.layers[0].colour, halcyx::ColorVector(0.2f, 0.6f, 1.0f));
    EXPECT_EQ(entity.hitTestSprite(*render, halcyx::Point{1, 1}), 127);
    // The map's one-pixel pick asks the same hit value (without it nothing larger than 15 x 15 pixels is picked).
    EXPECT_NEAR(static_cast<halcyx::MapEntity&>(entity).pickCoverage(*render, halcyx::Point{1, 1}), 0.5f, 0.01f);

    entity.hidden = true;
    entity.fillRenderInfo(*render, info);
    ASSERT_EQ(render->drawn.size(), 2u);
    EXPECT_EQ(render->drawn[1].info.opacity, 0.25f);
    const halcyx::SpriteTint& ghost = render->drawn[1].tints.layers[0];
    EXPECT_FLOAT_EQ(ghost.colour.r, 0.8f);
    EXPECT_FLOAT_EQ(ghost.colour.g, 0.9f);
    EXPECT_EQ(ghost.amount, 1.0f);
    EXPECT_EQ(render->drawn[1].tints.layers[3].colour, halcyx::ColorVector(1.0f, 1.0f, 1.0f));

    entity.hidden = false;
    entity.startFadeIn();
    entity.fillRenderInfo(*render, info);
    ASSERT_EQ(render->drawn.size(), 3u);
    EXPECT_EQ(render->drawn[2].info.opacity, 1.0f);
    EXPECT_FLOAT_EQ(render->drawn[2].tints.layers[0].colour.r, 0.5f);
    EXPECT_FLOAT_EQ(render->drawn[2].tints.layers[0].amount, 0.5f);
    EXPECT_TRUE(entity.isFadingIn());
    info.alpha = 1.0f;
    entity.fillRenderInfo(*render, info);
    EXPECT_FLOAT_EQ(render->drawn[3].tints.layers[0].colour.r, 0.2f);
    EXPECT_FALSE(entity.isFadingIn());
}
