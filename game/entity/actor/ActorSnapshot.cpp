// The multiplayer snapshot: a human player's unit keeps a copy of itself as
// it entered the match, and a respawn replaces the unit by a fresh actor read
// from that copy, with the old unit's equipment, at its player's spawn point.
#include "game/entity/EntityRecords.h"
#include "game/entity/EntityWorld.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/placed/SpawnPoint.h"
#include "game/world/Player.h"
#include "game/world/World.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"

namespace kyv {

void Actor::setSnapshot(halcyx::RefPtr<halcyx::StringFile> snapshot)
{
    snapshot_ = std::move(snapshot);
}

void Actor::saveSnapshot()
{
    auto* world = dynamic_cast<World*>(EntityWorld::current());
    if (world == nullptr || world->multiplayer == 0 || snapshot_ || isAIControlled() || !world->sessionOptionEnabled())
        return;
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    bool written = false;
    {
        halcyx::BOStream out(file.get(), true);
        written = writeEntity(out, ownHandle_) && !out.failed();
    }
    if (!written)
        return;
    snapshot_ = file;
    if (Player* player = world->playerAt(playerIndex_))
        player->applyMemberChanges(startIndex_);
}

void Actor::setRestartSnapshot(bool keep)
{
    if (keep)
        saveSnapshot();
    else
        setSnapshot(halcyx::RefPtr<halcyx::StringFile>());
}

void Actor::keepRestartSnapshot()
{
    saveSnapshot();
}

void Actor::reset()
{
    if (!snapshot_)
        return;
    auto* world = dynamic_cast<World*>(EntityWorld::current());
    snapshot_->seek(0);
    EntityHandle created;
    {
        halcyx::BIStream in(snapshot_.get(), true);
        created = readEntity(in, false);
    }
    auto* fresh = created.isValid() ? dynamic_cast<Actor*>(created.get()) : nullptr;
    if (fresh == nullptr) {
        // Only an actor can stand in for this one.
        if (created.isValid())
            created->destroy();
        return;
    }
    Player* player = world != nullptr ? world->playerAt(playerIndex_) : nullptr;
    if (player == nullptr)
        return;

    const int32_t place = player->findMember(ownHandle_);
    player->replaceMember(ownHandle_, created);
    world->replaceTurnMember(ownHandle_, created);

    // A respawned unit is driven by a new sentry brain, whatever brain came with its record.
    if (fresh->attached_.isValid())
        fresh->attached_->destroy();
    fresh->attachNewBrain("SentryAI");

    fresh->setSnapshot(snapshot_);
    snapshot_ = halcyx::RefPtr<halcyx::StringFile>();

    EntityHandle spawn = world->findSpawnPoint(player->playerIndex, player->info.team);
    if (auto* point = spawn.isValid() ? dynamic_cast<SpawnPoint*>(spawn.get()) : nullptr) {
        ++point->spawnCounter;
        world->placeUnit(created, point->position, player->playerIndex, place, halcyx::WideString());
    }
    world->map().invalidateObjectIfDrawn(*this);
    world->map().removeObject(*this);

    fresh->resetActionPoints(true);
    fresh->copyEquipmentFrom(ownHandle_);
    player->applyMemberChanges(fresh->getStartIndex());

    // The new brain keeps the sentry settings the player gave the old one.
    Entity* oldBrain = attached_.get();
    Entity* newBrain = fresh->attached_.get();
    newBrain->setSentryMode(oldBrain->getSentryMode());
    newBrain->setSentryAccuracy(oldBrain->getSentryAccuracy());

    remove();
}

} // namespace kyv
