// Feeds arbitrary game commands, 27 bytes each, to the actors of a small
// world: two soldiers of different players, armed, with a pack, a crate of
// goods and an item on the ground. A command's handles name the world's
// entities (or, with the top bit of the index set, whatever they name), and
// a tick of the world runs after each command. Nothing may crash, read out
// of bounds or overflow.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz/FuzzEntities.h"
#include "fuzz/FuzzStreams.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/entity/placed/Inventory.h"
#include "game/net/GameCommand.h"
#include "game/world/LocalTickGate.h"
#include "game/world/Player.h"
#include "game/world/World.h"

namespace {

// A stack of units: optionally a weapon with a magazine, ammunition, a kit.
class Goods : public kyv::Entity {
public:
    bool isCollectable() override { return true; }
    bool isUnique() override { return true; }
    bool isLootable() override { return true; }
    bool isWeapon() override { return weapon; }
    bool isAmmo() override { return ammo; }
    int32_t getQuantity() override { return count; }
    int32_t getNLCount() override { return notLootable; }
    void setNLCount(int32_t n) override { notLootable = n; }
    int32_t getMagazineCapacity() override { return weapon ? 6 : 0; }
    bool isAimedShot(kyv::EntityHandle) override { return aimed; }
    bool canMergeWith(kyv::EntityHandle other) override { return dynamic_cast<Goods*>(other.get()) != nullptr; }
    kyv::EntityHandle splitStack(int32_t n) override
    {
        if (n >= count)
            return handle();
        Goods& part = make(n);
        part.weapon = weapon;
        part.ammo = ammo;
        count -= n;
        return part.handle();
    }
    static Goods& make(int32_t count)
    {
        auto* world = dynamic_cast<kyv::World*>(kyv::EntityWorld::current());
        auto* goods = static_cast<Goods*>(world->entities().addEntity(std::make_unique<Goods>()));
        goods->init();
        goods->count = count;
        return *goods;
    }

    int32_t count = 1;
    int32_t notLootable = 0;
    bool weapon = false;
    bool ammo = false;
    bool aimed = true;
};

class Crate : public kyv::Inventory {
public:
    bool isContainer() override { return true; }
};

// Every entity the world sees every other.
class OpenWorld : public kyv::World {
public:
    bool recordsSight(kyv::EntityHandle, kyv::EntityHandle) override { return true; }
};

void placeAt(kyv::Entity& entity, float x, float z)
{
    entity.box = halcyx::IntegerBox{{0, 0, 0}, {6, 14, 6}};
    entity.offset = halcyx::Vector3(-0.75f, 0.0f, -0.75f);
    entity.position = halcyx::Vector3(x, 0.0f, z);
    entity.updateMapPlacement();
}

kyv::Actor& soldier(kyv::World& world, int32_t player, float x, float z)
{
    auto* actor = static_cast<kyv::Actor*>(world.entities().addEntity(std::make_unique<kyv::Actor>()));
    actor->init();
    actor->onSpawn();
    actor->setPlayerIndex(player);
    placeAt(*actor, x, z);
    actor->changeActionPoints(10.0f);
    world.players[static_cast<size_t>(player)].members.push_back(actor->handle());
    Goods& weapon = Goods::make(1);
    weapon.weapon = true;
    kyv::EntityHandle displaced;
    actor->equipItem(weapon.handle(), displaced, 0, true);
    Goods& ammo = Goods::make(12);
    ammo.ammo = true;
    kyv::EntityHandle stack;
    actor->addItem(ammo.handle(), stack, 12, true);
    return *actor;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::entityClassesQuiet();

    kyv::World::current = std::make_unique<OpenWorld>();
    kyv::World& world = *kyv::World::current;
    world.reset();
    world.map().buildGrid(halcyx::IntegerBox{{0, -64, 0}, {256, 64, 256}});
    world.setMapEnabled(true);
    world.players.resize(3);
    for (int32_t index = 0; index < 3; ++index)
        world.players[static_cast<size_t>(index)].playerIndex = index;
    std::vector<kyv::Actor*> actors = {&soldier(world, 1, 10.0f, 10.0f), &soldier(world, 2, 11.0f, 10.0f)};
    auto* crate = static_cast<Crate*>(world.entities().addEntity(std::make_unique<Crate>()));
    crate->init();
    placeAt(*crate, 10.0f, 11.0f);
    Goods& caps = Goods::make(5);
    caps.notLootable = 2;
    kyv::EntityHandle stack;
    crate->addItem(caps.handle(), stack, 5, true);
    Goods& dropped = Goods::make(1);
    dropped.weapon = true;
    placeAt(dropped, 10.5f, 10.0f);

    // The handles a command may name: everything in the world, by table order.
    std::vector<kyv::EntityHandle> named;
    world.collectEntityHandles(named);

    kyv::LocalTickGate gate;
    int64_t now = 0;
    world.lastFrameMs = 0;
    for (size_t at = 0; at + kyv::GameCommand::kSize <= size && at < 32 * kyv::GameCommand::kSize;
         at += kyv::GameCommand::kSize) {
        kyv::GameCommand command = kyv::GameCommand::read(data + at);
        for (kyv::EntityHandle* handle : {&command.handleA, &command.handleB})
            if ((handle->index() & 0x8000u) == 0 && !named.empty())
                *handle = named[handle->index() % named.size()];
        actors[command.actorIndex % actors.size()]->doCommand(command);
        now += 70;
        world.updateFrame(now, &gate, nullptr);
    }
    kyv::World::current.reset();
    return 0;
}
