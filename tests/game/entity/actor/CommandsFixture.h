#pragma once
// What the command tests share: a world that lets everyone see everyone, on a
// map grid, with the race tables served from memory; a soldier whose turn,
// burrowing and refusals the test sets; stackable items that can be weapons,
// ammunition, traps or kits; a crate; and a builder for game commands.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/MessageWorld.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/placed/Inventory.h"
#include "game/net/GameCommand.h"
#include "game/world/Player.h"
#include "game/world/World.h"
#include "halcyx/memory/ErrorReport.h"
#include "tests/game/core/RaceTableFixture.h"
#include "tests/game/core/combat/CombatFixture.h"

namespace kyv::test {

// A computer controller.
class ComputerBrain : public Entity {
public:
    bool isAI() override { return true; }
};

// A world in which every entity sees every other.
class CommandWorld : public World {
public:
    bool recordsSight(EntityHandle, EntityHandle) override { return true; }
};

// The messages world of the tests: every Reason posted for a live unit is noted by its key (no text table
// holds one, so each arrives as the note of a missing text).
class ReasonLog : public MessageWorld {
public:
    bool isValid(EntityHandle entity) override { return entity.isValid(); }
    bool hasHumanPlayer(EntityHandle) override { return true; }
    void debugMessage(EntityHandle, const halcyx::WideString& text) override
    {
        const std::string line = text.toUtf8();
        const std::string missing = "No localised message set for ";
        if (line.rfind(missing, 0) == 0)
            keys.push_back(line.substr(missing.size()));
    }
    std::vector<std::string> keys;
};

// A stack of units of one kind; optionally a weapon with a magazine and an aimed-shot setting, ammunition,
// or a trap that takes a timer and a frequency. Logs the commands and settings it receives.
class CommandItem : public Entity {
public:
    bool isCollectable() override { return true; }
    bool isWeapon() override { return weapon; }
    bool isAmmo() override { return ammo; }
    bool isLootable() override { return lootable; }
    int32_t getQuantity() override { return count; }
    int32_t getNLCount() override { return notLootable; }
    void setNLCount(int32_t n) override { notLootable = n; }
    int32_t getMagazineCapacity() override { return magazine; }
    bool setAiming(bool on) override
    {
        aimed = on;
        return true;
    }
    UseResult loadAmmo(EntityHandle, EntityHandle) override
    {
        log.push_back("load");
        return UseResult();
    }
    void doCommand(const GameCommand& command) override { log.push_back("command " + std::to_string(command.code)); }
    void setTimer(EntityHandle, float seconds) override { log.push_back("timer " + std::to_string(static_cast<int>(seconds))); }
    void setCounter(int32_t frequency, bool) override { log.push_back("frequency " + std::to_string(frequency)); }
    bool isSameKind(EntityHandle other) override
    {
        auto* item = dynamic_cast<CommandItem*>(other.get());
        return item != nullptr && item->kind == kind;
    }
    // Every stack is its own entry in a pack: a whole stack taken out leaves the pack's list.
    bool isUnique() override { return true; }
    bool canMergeWith(EntityHandle other) override { return isSameKind(other); }
    bool mergeStack(EntityHandle other, int32_t n) override
    {
        if (other == handle() || !isSameKind(other))
            return false;
        auto* item = static_cast<CommandItem*>(other.get());
        count += n;
        item->count -= n;
        if (item->count <= 0)
            item->destroy();
        return true;
    }
    EntityHandle splitStack(int32_t n) override
    {
        if (n >= count)
            return handle();
        auto* part = static_cast<CommandItem*>(
            dynamic_cast<World&>(*EntityWorld::current()).entities().addEntity(std::make_unique<CommandItem>()));
        part->init();
        part->kind = kind;
        part->lootable = lootable;
        part->weapon = weapon;
        part->ammo = ammo;
        part->magazine = magazine;
        part->count = n;
        part->position = position;
        count -= n;
        return part->handle();
    }

    std::string kind;
    int32_t count = 1;
    int32_t notLootable = 0;
    bool lootable = true;
    bool weapon = false;
    bool ammo = false;
    int32_t magazine = 0;
    bool aimed = false;
    std::vector<std::string> log;
};

// A crate: an inventory that counts as a container; it may refuse what it is given.
class Crate : public Inventory {
public:
    bool isContainer() override { return true; }
    UseResult addItem(EntityHandle item, EntityHandle& holder, int32_t count, bool putBack) override
    {
        if (refuse && !putBack) {
            Reason full(0x1);
            full.key = halcyx::WideString("containerFull");
            return full;
        }
        return Inventory::addItem(item, holder, count, putBack);
    }
    bool refuse = false;
};

// A soldier whose turn the test sets, whose burrowing is recorded, whose pack may refuse one kind of item,
// and whose returns to rest are counted.
class CommandActor : public Actor {
public:
    using Actor::attached_;
    using Actor::attributes_;
    using Actor::currentHand_;
    using Actor::equipped_;
    using Actor::itemType_;
    using Actor::lootSource_;
    using Actor::orderDelay_;
    using Actor::posture_;
    using Actor::selectedStance_;
    using Actor::sneakLink_;
    using Actor::status_;
    using Actor::turretArmed_;

    bool isMyTurn() override { return myTurn; }
    // The units around notice the actor when the test says so; the checks are counted.
    Reason sneakCheck(const GameCommand&) override
    {
        ++sneakChecks;
        return Reason(noticed ? 0x1 : 0);
    }
    bool isBurrowed() override { return burrowed; }
    void setBurrowed(bool in) override { burrowed = in; }
    void finishAction() override { ++rests; }
    UseResult addItem(EntityHandle item, EntityHandle& stack, int32_t count, bool putBack) override
    {
        auto* unit = dynamic_cast<CommandItem*>(item.get());
        if (unit != nullptr && !refusedKind.empty() && unit->kind == refusedKind)
            return UseResult(Reason::BadItem);
        return Actor::addItem(item, stack, count, putBack);
    }

    bool myTurn = true;
    bool burrowed = false;
    bool noticed = true;
    int32_t sneakChecks = 0;
    int32_t rests = 0;
    std::string refusedKind; // the pack refuses items of this kind
};

// A command of the code with its handles, value and flag bits.
inline GameCommand makeCommand(uint8_t code, EntityHandle target = EntityHandle(), EntityHandle item = EntityHandle(),
                               uint32_t value = 0, uint32_t flags = 0)
{
    GameCommand made;
    made.code = code;
    made.handleA = target;
    made.handleB = item;
    made.parameter = GameCommand::parameterWord(value, flags);
    return made;
}

class CommandsTest : public RaceTableFixture {
protected:
    void SetUp() override
    {
        RaceTableFixture::SetUp();
        halcyx::setReportSink(quietReport);
        World::clearMessageQueue();
        World::current = std::make_unique<CommandWorld>();
        world().reset();
        reasons.makeCurrentMessageWorld();
        world().map().buildGrid(halcyx::IntegerBox{{0, -256, 0}, {1024, 256, 1024}});
        world().players.resize(1);
        for (int32_t index = 1; index <= 2; ++index) {
            Player player;
            player.playerIndex = index;
            world().players.push_back(player);
            world().players.back().setControlType(Player::ControlHuman);
        }
    }
    void TearDown() override
    {
        World::current.reset();
        World::clearMessageQueue();
        halcyx::setReportSink(nullptr);
        RaceTableFixture::TearDown();
    }

    World& world() { return *World::current; }
    // The key a flag posts under.
    static std::string keyOf(int32_t flag) { return Reason::flagKey(flag).toUtf8(); }

    ReasonLog reasons;

    template <class T> T& add()
    {
        auto* entity = static_cast<T*>(world().entities().addEntity(std::make_unique<T>()));
        entity->init();
        entity->onSpawn();
        return *entity;
    }
    // A living soldier ("KYV") of player 1 at the position, on the map, with 30 hit points and 10 action points.
    CommandActor& addSoldier(const halcyx::Vector3& at = halcyx::Vector3(10.0f, 0.0f, 10.0f), int32_t player = 1)
    {
        CommandActor& actor = add<CommandActor>();
        // A human player's unit without a computer brain (whatever brain classes earlier tests registered).
        actor.attached_ = EntityHandle();
        actor.itemType_ = halcyx::WideString("KYV");
        auto& derived = actor.attributes_.final.derived.values;
        derived[Derived::MaxHitPoints] = 30;
        derived[Derived::MaxCarryWeight] = 100;
        derived[Derived::MaxActionPoints] = 10;
        actor.status_.hitPoints = 30;
        actor.status_.actionPoints = 10.0f;
        actor.posture_ = halcyx::WideString("Stand");
        actor.setPlayerIndex(player);
        world().players[static_cast<size_t>(player)].members.push_back(actor.handle());
        place(actor, at);
        return actor;
    }
    CommandItem& addItem(const char* kind, int32_t count = 1)
    {
        CommandItem& item = add<CommandItem>();
        item.kind = kind;
        item.count = count;
        return item;
    }
    // An item carried in the actor's pack; its stack there.
    EntityHandle carry(Actor& actor, CommandItem& item)
    {
        EntityHandle stack;
        EXPECT_TRUE(actor.addItem(item.handle(), stack, item.count, true).isEmpty());
        return stack;
    }
    static void hold(CommandActor& actor, Entity& item, int32_t place)
    {
        actor.equipped_[static_cast<size_t>(place)] = item.handle();
    }
    // Puts the entity's 3 x 8 x 3 box, centred on its feet at the position, on the map.
    static void place(Entity& entity, const halcyx::Vector3& at)
    {
        entity.box = halcyx::IntegerBox{{0, 0, 0}, {3, 8, 3}};
        entity.offset = halcyx::Vector3(-0.375f, 0.0f, -0.375f);
        entity.position = at;
        entity.updateMapPlacement();
    }

    // A command of the code with its handles, value and flag bits.
    static GameCommand command(uint8_t code, EntityHandle target = EntityHandle(), EntityHandle item = EntityHandle(),
                               uint32_t value = 0, uint32_t flags = 0)
    {
        return makeCommand(code, target, item, value, flags);
    }

private:
    static void quietReport(const char*) {}
};

} // namespace kyv::test
