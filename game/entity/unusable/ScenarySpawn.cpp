/*
 * Keeps scenery drifting across the map with two cooperating entities. ScenarySpawn::think creates
 * a ScenaryMove, hands it the spawner's own handle, a sprite and the wind, and counts it. From
 * then on the mover runs on its own thinks, each of which ends in one moveStep or in finish.
 * finish reports back through onEffectFinished, which lowers the count and so opens a place for a
 * later release. The count is not part of the spawner's record, so postLoad rebuilds it from the
 * entity table.
 */
#include "game/entity/unusable/ScenarySpawn.h"

#include <algorithm>

#include "game/entity/EntityTable.h"
#include "game/entity/RecordExchange.h"
#include "game/entity/stream/EntityStream.h"
#include "game/entity/unusable/Unusable.h"
#include "game/entity/usable/Usable.h"
#include "game/world/World.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapObjectCore.h"
#include "halcyx/map/MapSearch.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/math/Random.h"

namespace kyv {

using halcyx::WideString;

namespace {

constexpr int32_t spawnerWorldEditorOnly = EntityStream::FlagWorldEditor;
constexpr int32_t spawnerEntityEditorOnly = EntityStream::FlagEntityEditor;
constexpr int32_t spawnerBothSheets = spawnerWorldEditorOnly | spawnerEntityEditorOnly;
// The first release after a load.
constexpr float spawnerFirstRelease = 1.0f;
// A blocked mover tries again this much later (s).
constexpr float driftBlockedRetry = 0.066f;
// The largest turn of a wiggle or a gust, radians (20 degrees).
constexpr float driftMaxTurn = 0.34906585f;
// Movers end this far (m) beyond the map's ground.
constexpr float driftMapMargin = 10.0f;
// Seconds between gusts: 0 to this less one.
constexpr uint32_t driftGustSpread = 5;

halcyx::Vector3 driftWind()
{
    if (auto* world = dynamic_cast<World*>(EntityWorld::current()))
        return world->windDirection;
    return halcyx::Vector3(1.0f, 0.0f, 1.0f);
}

} // namespace

// ---- ScenarySpawn

const ScenarySpawn::ClassType ScenarySpawn::ClassTypeScenarySpawn;

Entity* ScenarySpawn::ClassType::create(bool inWorld) const
{
    return createEntity<ScenarySpawn>(inWorld);
}

WideString ScenarySpawn::ClassType::name() const
{
    return WideString("ScenarySpawn");
}

int32_t ScenarySpawn::ClassType::kind() const
{
    return 1;
}

ScenarySpawn::ScenarySpawn()
{
    className_ = WideString("ScenarySpawn");
}

void ScenarySpawn::init()
{
    Entity::init();
    flags |= halcyx::MapSearch::FlagEthereal;
    flags |= halcyx::MapObjectCore::FlagInvisible;
    spawnSpeed = 1.0f;
    frequency = 60.0f;
    spriteToSpawn = WideString();
    maxToSpawn = 5;
    spawnedCount = 0;
}

void ScenarySpawn::postLoad()
{
    Entity::postLoad();
    // Movers read with the spawner still hold their places: they are counted again, in table order.
    spawnedCount = 0;
    // A mover belongs to this spawner when its class name matches and its attached handle is this
    // spawner's. Empty slots, the table's null entity and movers already destroyed hold no place.
    if (EntityTable* table = EntityTable::current()) {
        for (uint32_t i = 1; i < table->slotCount(); ++i) {
            Entity* entity = table->slot(i).entity;
            if (entity == nullptr || entity == &table->nullEntity() || entity->isDestroyed())
                continue;
            if (entity->className() == WideString("ScenaryMove") && entity->attached() == handle())
                ++spawnedCount;
        }
    }
    // With a maximum of 5 and 7 movers found the count starts at 5, so the first mover to end
    // already opens a place. A maximum of 0 means no limit and leaves the count as found.
    if (maxToSpawn > 0)
        spawnedCount = std::min(spawnedCount, maxToSpawn);
    // A mission's spawner releases its first mover a while after the start; a saved game's when it was due.
    if (World::savedGameMode == 0)
        nextEngineThink_ = currentWorldTime() + spawnerFirstRelease;
}

void ScenarySpawn::think()
{
    // Set before the early returns, so a spawner that is full or has no usable sprite still wakes
    // again one period later.
    nextEngineThink_ = currentWorldTime() + frequency;
    // A negative maximum stops releases altogether, because the count is held at 0 or above.
    if (maxToSpawn != 0 && spawnedCount >= maxToSpawn)
        return;
    // The sprite comes from a shared mission: only a file inside the content folders is taken.
    if (spriteToSpawn.isEmpty() || !halcyx::isContentPath(halcyx::normalisePath(spriteToSpawn)))
        return;
    auto* mover = static_cast<ScenaryMove*>(ScenaryMove::ClassTypeScenaryMove.create(true));
    if (mover == nullptr)
        return;
    // The handle is what lets finish and postLoad find the way back to this spawner, so it must be
    // set before the mover can end or be counted.
    mover->setAttached(handle());
    mover->setSprite(spriteToSpawn);
    mover->position = position;
    if (mover->isPlacedOnMap())
        mover->updateMapPlacement();
    else
        mover->moveBoxToPosition();
    // startDrift turns the mover after its first placement, so the placement is refreshed once
    // more to match the new facing.
    mover->startDrift(driftWind(), spawnSpeed);
    mover->updateMapPlacement();
    // Counted only once the mover exists: a failed creation returns earlier and takes no place.
    ++spawnedCount;
}

// Reached through ScenaryMove::finish. The floor of 0 is needed because postLoad may cap the count
// below the number of movers alive, so more ends can arrive than were counted.
void ScenarySpawn::onEffectFinished()
{
    spawnedCount = std::max(spawnedCount - 1, 0);
}

// The sheet flags split the settings: the sprite shows in the entity editor, speed and frequency
// in the world editor, the maximum in both. The defaults repeat those of init. The flag is set
// again last, so the spawner stays non-blocking whatever Entity's properties did to the flags.
void ScenarySpawn::describeProperties(EntityStream& s)
{
    s.section("ScenarySpawn");
    s.group("ScenarySpawn");
    s.spriteProperty("Sprite to spawn", spriteToSpawn, "", spawnerEntityEditorOnly);
    s.intProperty("Maximum to spawn", maxToSpawn, 5, 3, spawnerBothSheets);
    s.floatProperty("Speed", spawnSpeed, 1.0f, 2, spawnerWorldEditorOnly);
    s.floatProperty("Frequency", frequency, 60.0f, 2, spawnerWorldEditorOnly);
    Entity::describeProperties(s);
    flags |= halcyx::MapSearch::FlagEthereal;
}

// The same calls read and write, so their order is the record's layout, and a changed or added
// field needs a new RecordVersion. Another version returns before anything further is exchanged.
void ScenarySpawn::stream(StreamContext& context)
{
    RecordExchange io(context);
    if (!io.version(RecordVersion))
        return;
    Entity::stream(context);
    io.field(spriteToSpawn);
    io.field(maxToSpawn);
    io.field(spawnSpeed);
    io.field(frequency);
    flags |= halcyx::MapSearch::FlagEthereal;
}

const Entity::ClassType& ScenarySpawn::getClassType()
{
    return ClassTypeScenarySpawn;
}

// ---- ScenaryMove

const ScenaryMove::ClassType ScenaryMove::ClassTypeScenaryMove;

Entity* ScenaryMove::ClassType::create(bool inWorld) const
{
    return createEntity<ScenaryMove>(inWorld);
}

WideString ScenaryMove::ClassType::name() const
{
    return WideString("ScenaryMove");
}

int32_t ScenaryMove::ClassType::kind() const
{
    return 0;
}

ScenaryMove::ScenaryMove()
{
    className_ = WideString("ScenaryMove");
}

// A zero direction makes moveStep stand still until startDrift or a gust aims the mover. A
// nextGustTime of 0 makes the first drifting think after world time 0 a gust.
void ScenaryMove::init()
{
    Entity::init();
    moveDirection = halcyx::Vector3();
    baseSpeed = 1.0f;
    currentSpeed = 1.0f;
    drifting = true;
    nextGustTime = 0;
    blockedTries = BlockedTries;
    drawingFlags |= DrawingSeen;
}

void ScenaryMove::describeProperties(EntityStream& s)
{
    Entity::describeProperties(s);
    // A saved game's mover drifts on as it drifted: its heading, speeds, next gust and tries left.
    if (World::savedGameMode == 0)
        return;
    s.group("ScenaryMove");
    s.floatProperty("driftx", moveDirection.x, 0.0f, 2, 0);
    s.floatProperty("drifty", moveDirection.y, 0.0f, 2, 0);
    s.floatProperty("driftz", moveDirection.z, 0.0f, 2, 0);
    s.floatProperty("baseSpeed", baseSpeed, 1.0f, 2, 0);
    s.floatProperty("currentSpeed", currentSpeed, 1.0f, 2, 0);
    s.boolProperty("drifting", drifting, true, 1, 0);
    s.int64Property("nextGustTime", nextGustTime, 0);
    s.intProperty("blockedTries", blockedTries, BlockedTries, 3, 0);
}

// Only baseSpeed takes the speed; currentSpeed stays at 1 until a gust derives it. As init leaves
// nextGustTime at 0, that gust normally comes in the first think, before its step.
void ScenaryMove::startDrift(const halcyx::Vector3& direction, float speed)
{
    moveDirection = direction;
    baseSpeed = speed;
    orientation.setDirection(direction);
    updateFacing();
}

// The spawner is told before the mover is destroyed, while the attached handle can still be read.
// A spawner that is already gone is skipped.
void ScenaryMove::finish()
{
    if (attached_.isValid())
        attached_.get()->onEffectFinished();
    destroy();
}

// Only the facing turns. moveDirection, which moveStep uses, stays as it was, so a blocked mover
// retries along the same line while its sprite turns.
void ScenaryMove::wiggle()
{
    orientation.rotateY(Usable::worldRandom().range(-driftMaxTurn, driftMaxTurn));
}

void ScenaryMove::think()
{
    const float now = currentWorldTime();
    if (drifting) {
        advanceSequence();
    } else {
        // Each blocked step costs one try, the first of them while still drifting. From 100 tries
        // that leaves 99 retries 0.066 s apart, so a mover gives up after about 6.5 s.
        if (blockedTries <= 0) {
            finish();
            return;
        }
        wiggle();
        // The sequence is not advanced while blocked, so the next think has to be set by hand.
        nextEngineThink_ = now + driftBlockedRetry;
    }
    if (drifting && static_cast<float>(nextGustTime) < now) {
        moveDirection = driftWind();
        orientation.setDirection(moveDirection);
        updateFacing();
        wiggle();
        // k runs from 0 to 4 and the sum is cut to whole seconds: at 12.7 s, k = 3 gives 15. With
        // k = 0 the result is 12, already past, so the next drifting think brings another gust.
        const uint32_t k = Usable::worldRandom().next() % driftGustSpread;
        nextGustTime = halcyx::toIntChecked(static_cast<double>(k) + static_cast<double>(now));
        currentSpeed = baseSpeed * Usable::worldRandom().range(0.8f, 1.2f);
    }
    moveStep();
}

void ScenaryMove::moveStep()
{
    const std::vector<float>& steps = frameValues();
    float length = 0.0f;
    if (!steps.empty()) {
        // Takes the step size one entry before the current frame, held inside the list. With 4
        // values, frame 3 uses index 2, frame 9 uses index 3, and frames 0 and 1 and the state
        // before the first frame use index 0.
        const int32_t position1 = sequenceFrame == BeforeFirstFrame ? 0 : static_cast<int32_t>(sequenceFrame);
        const int32_t index = std::clamp(position1 - 1, 0, static_cast<int32_t>(steps.size()) - 1);
        length = steps[static_cast<size_t>(index)];
    }
    if (length == 0.0f)
        debugMessage("No step size in sprite.");
    const halcyx::Vector3 next = position + moveDirection * (length * currentSpeed);
    // A blocked mover keeps its position. Tries are refilled only after a completed step, so they
    // count blocked steps in a row.
    if (Unusable::isStepBlocked(position, next, this)) {
        drifting = false;
        --blockedTries;
        return;
    }
    drifting = true;
    EntityWorld* world = EntityWorld::current();
    if (world != nullptr) {
        const halcyx::IntegerBox& bounds = world->entityMap().bounds();
        const float scale = 1.0f / MapUnitsPerWorldUnit;
        // Bounds are in map units and are scaled to world units first. The position before the
        // step is tested, so a mover ends on the step after the one that crossed the edge. Ground
        // from 0 to 100 keeps movers from -10 to just under 110; height is not tested.
        const bool inside = position.x >= static_cast<float>(bounds.minimum.x) * scale - driftMapMargin &&
            position.x < static_cast<float>(bounds.maximum.x) * scale + driftMapMargin &&
            position.z >= static_cast<float>(bounds.minimum.z) * scale - driftMapMargin &&
            position.z < static_cast<float>(bounds.maximum.z) * scale + driftMapMargin;
        if (!inside) {
            finish();
            return;
        }
    }
    position = next;
    updateMapPlacement();
    blockedTries = BlockedTries;
}

// Without the drift values a mover starts from those of init, and its first gust aims it along the
// wind again.
void ScenaryMove::stream(StreamContext& context)
{
    RecordExchange io(context);
    if (io.version(RecordVersion))
        Entity::stream(context);
}

const Entity::ClassType& ScenaryMove::getClassType()
{
    return ClassTypeScenaryMove;
}

} // namespace kyv
