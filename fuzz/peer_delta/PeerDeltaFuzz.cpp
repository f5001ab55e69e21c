// Feeds arbitrary character deltas as a peer's game sends them: the first
// byte picks the character (an actor of each player, a plain entity, or an
// index past the table), the rest is the "<cdelta>" record, carried in the
// message a frame delivers and applied by the game client to the character
// in its world. Nothing may crash, read out of bounds or overflow.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz/FuzzEntities.h"
#include "fuzz/FuzzStreams.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/net/CharacterDeltaMessage.h"
#include "game/net/Client.h"
#include "game/world/World.h"

namespace {

kyv::Actor& character(kyv::World& world, int32_t player)
{
    auto* actor = static_cast<kyv::Actor*>(world.entities().addEntity(std::make_unique<kyv::Actor>()));
    actor->init();
    actor->onSpawn();
    actor->setPlayerIndex(player);
    world.players[static_cast<size_t>(player)].members.push_back(actor->handle());
    return *actor;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::entityClassesQuiet();
    if (size == 0)
        return 0;

    kyv::World::current = std::make_unique<kyv::World>();
    kyv::World& world = *kyv::World::current;
    world.reset();
    world.players.resize(3);
    for (int32_t index = 0; index < 3; ++index)
        world.players[static_cast<size_t>(index)].playerIndex = index;
    std::vector<uint16_t> indexes = {character(world, 1).handle().index(), character(world, 2).handle().index()};
    indexes.push_back(world.entities().addEntity(std::make_unique<kyv::Entity>())->handle().index());
    indexes.push_back(static_cast<uint16_t>(world.entities().slotCount() + 7));

    kyv::CharacterDeltaMessage message;
    message.entityIndex = indexes[data[0] % indexes.size()];
    const size_t length = std::min(size - 1, kyv::CharacterDeltaMessage::maxDeltaBytes);
    message.delta.assign(data + 1, data + 1 + length);
    {
        kyv::Client client(nullptr);
        client.applyCharDelta(message.toBytes());
        // A second delta on the character already changed.
        client.applyCharDelta(message.toBytes());
    }
    kyv::World::current.reset();
    return 0;
}
