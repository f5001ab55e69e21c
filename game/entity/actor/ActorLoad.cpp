// How an actor read from a mission, a saved game or a character file is made
// ready: what it takes from the record and what it starts afresh depends on
// what is being read (a saved game keeps posture, sprite and equipment; a
// mission starts every actor in its start posture and applies the equipment
// overrides) and on whether a game is running or only being edited.
#include "game/campaign/CampaignData.h"
#include "common/Options.h"
#include "game/core/CharacterSprite.h"
#include "game/entity/CharacterRecords.h"
#include "game/entity/EntityWorld.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/actor/ActorNames.h"
#include "halcyx/map/MapSearch.h"
#include "game/world/World.h"

namespace kyv {

namespace an = actorname;

namespace {

// The flags that decide what a load does, read once.
struct LoadFlags {
    bool multiplayer = false;    // a multiplayer session
    bool savedGame = false;      // a saved game's entities are being read
    bool inGame = false;         // a mission is played through the game client
    bool editor = false;         // the world editor's document
    bool violenceFilter = false; // the violence lock of the settings
    bool character = false;      // a character record's actor is being read
};

LoadFlags currentLoadFlags()
{
    LoadFlags flags;
    auto* world = dynamic_cast<World*>(EntityWorld::current());
    if (world != nullptr) {
        flags.multiplayer = world->multiplayer != 0;
        flags.inGame = world->sessionFlag != 0;
        flags.editor = world->editorFlag != 0;
    }
    flags.savedGame = World::savedGameMode != 0;
    flags.violenceFilter = options.violenceLocked;
    flags.character = isCharacterLoad();
    return flags;
}

// The largest box extent a saved game gives back, in map units: a sprite's box is at most this.
constexpr int32_t MostSavedExtent = 255;

// The stance number of a posture name; -1 for any other name.
int32_t stanceOfPosture(const halcyx::WideString& posture)
{
    if (posture == an::Stand)
        return 0;
    if (posture == an::Crouch)
        return 1;
    if (posture == an::Prone)
        return 2;
    return -1;
}

} // namespace

void Actor::postLoad()
{
    const LoadFlags load = currentLoadFlags();
    // Outside multiplayer every actor carries a campaign id across missions.
    if (!load.multiplayer && campaignData)
        campaignData->assignSquadId(ownHandle_);
    Entity::postLoad();

    situationalFlags_ = 0;
    attributes_.changeRace(itemType_, false);
    for (EntityHandle effect : effects_)
        if (effect.isValid())
            effect->setAttached(ownHandle_);
    // Characters come back healed.
    if (load.character)
        status_.hitPoints = attributes_.final.derived.values[Derived::MaxHitPoints];
    if (!load.savedGame)
        posture_ = startPosture_;
    // A saved game's actor keeps the stance it was ordered into (a crouch under way has not reached the posture).
    const int32_t stance = stanceOfPosture(posture_);
    if (stance >= 0 && !load.savedGame)
        wantedStance_ = selectedStance_ = stance;
    if (!load.savedGame || load.multiplayer)
        setSprite(halcyx::WideString());
    // A saved game's unit keeps the box it had: lying, crouching or fallen, not the sprite's standing one.
    const halcyx::Integer3 extent = savedExtent_;
    savedExtent_ = halcyx::Integer3();
    auto fits = [](int32_t v) { return v > 0 && v <= MostSavedExtent; };
    if (load.savedGame && !load.multiplayer && fits(extent.x) && fits(extent.y) && fits(extent.z)) {
        box.maximum = halcyx::Integer3(box.minimum.x + extent.x, box.minimum.y + extent.y, box.minimum.z + extent.z);
        offset = savedOffset_;
        if (isPlacedOnMap())
            updateMapPlacement();
    }

    const bool running = load.inGame || load.multiplayer;
    if (running) {
        if (!isAlive()) {
            // A saved game's dead keep the hit points they fell to.
            if (!load.savedGame)
                status_.hitPoints = 0;
        } else {
            canClimb_ = spriteSupportsStance(itemType_, an::Climb) ? 1 : 0;
            canCrouch_ = spriteSupportsStance(itemType_, an::Crouch) ? 1 : 0;
        }
    }
    if ((load.inGame && !load.savedGame) || load.multiplayer) {
        if (!isAlive())
            showCorpse(load.violenceFilter && !load.multiplayer);
        else if (!isSleeping() && unconscious_ == 0)
            restartAction(load.editor);
        else
            setPosture(an::Fallenforward, halcyx::WideString());
    }

    if (load.savedGame)
        return;
    for (size_t i = 0; i < PlaceCount; ++i) {
        if (!load.editor && overrideFlags_[i] != 0) {
            if (equipped_[i].isValid())
                equipped_[i]->destroy();
            // The override item moves into its place: it is held there alone, so it is
            // neither stored nor destroyed twice.
            equipped_[i] = overrideItems_[i];
            overrideItems_[i] = EntityHandle();
            overrideFlags_[i] = 0;
        }
        if (equipped_[i].isValid() && !equipped_[i]->isCollectable()) {
            debugMessage("invalid slot item");
            equipped_[i]->destroy();
        }
    }
    if (isAlive()) {
        if (!load.editor)
            raiseToLevel();
        updateNaturalWeapons();
    }
}

void Actor::showCorpse(bool filterViolence)
{
    posture_ = an::Stand;
    if (filterViolence)
        deathType_ = halcyx::WideString();
    setPosture(an::Death, deathType_);
    // The death animation plays to its last frame at once. A sequence that loops never ends,
    // so the steps stop after as many as the sequence has entries.
    deathSequenceDone_ = 0;
    const size_t steps = frameList().size() + 1;
    for (size_t i = 0; i < steps && deathSequenceDone_ == 0; ++i) {
        advanceSequence();
        if (overlay_.isValid())
            overlay_->advanceSequence();
    }
    // The corpse lies flat: one map unit high, its picture centred on its footprint; it blocks nobody.
    const int32_t dx = box.maximum.x - box.minimum.x;
    const int32_t dz = box.maximum.z - box.minimum.z;
    offset = halcyx::Vector3(static_cast<float>(dx) * 0.25f * -0.5f, 0.0f, static_cast<float>(dz) * 0.25f * -0.5f);
    box.maximum = halcyx::Integer3(box.minimum.x + dx, box.minimum.y + 1, box.minimum.z + dz);
    if (isPlacedOnMap())
        updateMapPlacement();
    flags |= halcyx::MapSearch::FlagEthereal;
}

void Actor::restartAction(bool editor)
{
    if (startBurrowed_ != 0 && !editor) {
        startBurrowed_ = 0;
        setPosture(an::Burrowed, halcyx::WideString());
    } else {
        setPosture(currentAction_, halcyx::WideString());
    }
}

} // namespace kyv
