// The actor's command dispatcher: the turn check, the rows that do more than
// hand a command on (stop, equip, overwatch, the reaction delay), the codes
// without an operation, the checks of commands from peers (parameters, held
// items, what may be looted), and taking everything and equipping a loose
// item without losing anything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/OTraits.h"
#include "game/core/Skills.h"
#include "game/core/Tables.h"
#include "halcyx/map/Tile.h"
#include "tests/game/entity/actor/CommandsFixture.h"
#include "tests/halcyx/map/MapFileTestSupport.h"
#include "tests/support/DrawCounter.h"

namespace kyv::test {
namespace {

using halcyx::Vector3;
using halcyx::WideString;

using ActorCommandsTest = CommandsTest;

// The order queued beforehand is the witness. A command that passes the turn check cancels the
// queue, even when its code has no operation, so a queue that still holds one order shows that the
// check came before anything was changed.
TEST_F(ActorCommandsTest, OutOfTurnOnlyTheEndOfCombatIsCarriedOut)
{
    CommandActor& soldier = addSoldier();
    // Mode 2 with myTurn cleared is what puts the soldier out of turn. Mode 0, expected at the
    // end, is the state once combat is over.
    world().mode = 2;
    soldier.myTurn = false;
    Order stand;
    stand.command.code = GameCommand::Stand;
    // Queued directly and not through doCommand, which would refuse the Stand in this state and
    // leave nothing to watch.
    soldier.queueOrder(stand);

    // The four codes run on one soldier without a reset, so the queue has to survive all of them
    // in a row. The code in the message tells which one broke it.
    for (uint8_t code : {GameCommand::Overwatch, GameCommand::Stop, GameCommand::Stand, GameCommand::EndTurn}) {
        soldier.doCommand(command(code));
        EXPECT_EQ(soldier.orders().size(), 1u) << "code " << int(code) << " cancelled the queue";
    }
    EXPECT_FALSE(soldier.isOverwatch());
    // Being out of turn is a silent refusal: no reason is posted, unlike the refusals of bad
    // parameters further down.
    EXPECT_TRUE(reasons.keys.empty());

    // This has to come last: it passes the check, ends the combat and empties the queue, so
    // nothing after it would still be out of turn.
    soldier.doCommand(command(GameCommand::EndCombat));
    EXPECT_EQ(world().mode, 0) << "combat ended";
    EXPECT_TRUE(soldier.orders().empty());
}

// Stop acts as a toggle for two kinds of unit, and the cases vary race and floor separately. The
// same scurry burrows on gravel but not on stone, a KYV on the same gravel does not burrow, and
// the turret arms itself on stone, so its change does not depend on material 1.
TEST_F(ActorCommandsTest, StopBurrowsAScurryOnFloorMaterialOneAndFlipsATurret)
{
    // Two floor tiles a quarter unit thick: gravel (material 1) under x < 8 world units, stone beyond.
    maptest::ContentFolder content;
    // The two tiles differ only in name and material. They are written out as files because the
    // map is given just their names below.
    for (auto [name, material] : {std::pair{"tiles/gravel.til", 1}, std::pair{"tiles/stone.til", 0}}) {
        auto tile = halcyx::makeRef<halcyx::Tile>(uint8_t(32), uint8_t(1), uint8_t(32), halcyx::Point{3, 4},
                                                  halcyx::Point{12, 10}, static_cast<uint8_t>(material));
        content.write(name, maptest::bytesOf([&](halcyx::BOStream& out) { tile->write(out); }));
    }
    halcyx::MapManager& map = world().map();
    // Sized once and not grown afterwards, so both objects stay at the same address from
    // linkToCells until unlinkFromCells.
    std::vector<halcyx::MapObjectCore> floors(2);
    for (int32_t i = 0; i < 2; ++i) {
        floors[i].kind = halcyx::MapObjectCore::KindPlacedTile;
        floors[i].tileIndex = map.addTileName(halcyx::String(i == 0 ? "tiles/gravel.til" : "tiles/stone.til"));
        // Four grid units make one world unit: the first box spans 0 to 32, which is x from 0 to
        // 8, and the second 32 to 64, which is x from 8 to 16. A unit at x = 4 is thus over gravel
        // and one at x = 12 over stone.
        floors[i].box = halcyx::IntegerBox{{32 * i, 0, 0}, {32 * i + 32, 1, 64}};
        map.linkToCells(floors[i]);
    }

    struct Case {
        const char* race;
        float x;
        bool burrows;
        bool arms;
    };
    for (const Case& c : {Case{"RobotScurry", 4.0f, true, false}, Case{"RobotScurry", 12.0f, false, false},
                          Case{"KYV", 4.0f, false, false}, Case{"GunTurret01", 12.0f, false, true}}) {
        // The height of 0.25 is the top of a floor one grid unit thick, so the unit stands on the
        // tile and not inside it.
        CommandActor& unit = addSoldier(Vector3(c.x, 0.25f, 4.0f));
        unit.itemType_ = WideString(c.race);
        unit.doCommand(command(GameCommand::Stop));
        EXPECT_EQ(unit.burrowed, c.burrows) << c.race << " at " << c.x;
        EXPECT_EQ(unit.isActive(), c.arms) << c.race;
        // For the units that neither burrowed nor armed, the second stop must still change
        // nothing, so both flags are expected to be off in every case.
        unit.doCommand(command(GameCommand::Stop));
        EXPECT_FALSE(unit.burrowed) << "a second stop brings it out";
        EXPECT_FALSE(unit.isActive()) << "a second stop disarms it";
    }
    // The floors are locals, so they have to leave the map's cells before the vector is destroyed.
    for (halcyx::MapObjectCore& floor : floors)
        map.unlinkFromCells(floor);
}

// Equipping ammunition has two outcomes, chosen by what the slot holds. A weapon with a magazine
// is loaded and stays in the hand. With a weapon without one, or with an empty slot, the rounds
// are equipped like any other item.
TEST_F(ActorCommandsTest, AmmunitionEquippedOntoAWeaponWithAMagazineReloadsIt)
{
    struct Case {
        int32_t magazine; // -1: the slot is empty
        bool reloads;
    };
    for (const Case& c : {Case{6, true}, Case{0, false}, Case{-1, false}}) {
        CommandActor& soldier = addSoldier();
        CommandItem& ammo = addItem("rounds", 20);
        ammo.ammo = true;
        EntityHandle carried = carry(soldier, ammo);
        CommandItem& weapon = addItem("pistol");
        weapon.weapon = true;
        weapon.magazine = c.magazine;
        // With -1 the weapon still exists but nobody holds it, so its log must stay without a
        // load.
        if (c.magazine >= 0)
            hold(soldier, weapon, 0);

        soldier.doCommand(command(GameCommand::Equip, EntityHandle(), carried, 0));
        // The whole log is compared, so a reload must tell the weapon exactly one thing, the load;
        // in the other cases the log must be anything but that.
        EXPECT_EQ(weapon.log == std::vector<std::string>{"load"}, c.reloads) << "magazine " << c.magazine;
        // A reload leaves the weapon in the hand and the rounds in the pack; an equip puts a round in the hand.
        EXPECT_EQ(soldier.getItemInSlot(0).get()->isAmmo(), !c.reloads) << "magazine " << c.magazine;
        if (c.magazine == 0) {
            EXPECT_TRUE(soldier.carriesItem(weapon.handle())) << "the displaced weapon went into the pack";
        }
    }
}

// The rifle starts with aimed shots on, so a cleared flag can only come from the equip. All four
// pairs of trait and origin are tried, because an item from the pack and one lying on the map must
// both get the same treatment.
TEST_F(ActorCommandsTest, FastShotSwitchesAimedShotsOffWhenEquippingFromThePackOrTheMap)
{
    for (bool fastShot : {true, false}) {
        for (bool fromMap : {false, true}) {
            CommandActor& soldier = addSoldier();
            soldier.attributes_.final.otraits.flags[OTraits::FastShot] = fastShot ? 1 : 0;
            CommandItem& rifle = addItem("rifle");
            rifle.weapon = true;
            rifle.aimed = true;
            // A rifle on the map is named by its own handle, one in the pack by the handle that
            // carry returns.
            EntityHandle item = rifle.handle();
            if (fromMap)
                place(rifle, Vector3(10.5f, 0.0f, 10.0f));
            else
                item = carry(soldier, rifle);

            soldier.doCommand(command(GameCommand::Equip, EntityHandle(), item, 1));
            EXPECT_EQ(soldier.getItemInSlot(1), item) << "fastShot " << fastShot << " map " << fromMap;
            EXPECT_EQ(rifle.aimed, !fastShot) << "fastShot " << fastShot << " map " << fromMap;
        }
    }
}

TEST_F(ActorCommandsTest, OverwatchNeedsEveryActionPointAndEndsTheTurn)
{
    // A fresh soldier has 10 action points, so 9 is one short of the full amount that overwatch
    // asks for.
    CommandActor& spent = addSoldier();
    spent.status_.actionPoints = 9.0f;
    spent.doCommand(command(GameCommand::Overwatch));
    EXPECT_FALSE(spent.isOverwatch());
    EXPECT_EQ(reasons.keys, std::vector<std::string>{"overwatchRequiresAP"});

    // The log gathers reasons from all actors, so the first soldier's refusal has to go before the
    // second one is checked.
    reasons.keys.clear();
    CommandActor& rested = addSoldier();
    rested.doCommand(command(GameCommand::Overwatch));
    EXPECT_TRUE(rested.isOverwatch());
    // A reason is posted on success too, so a key in the log does not by itself mean a refusal.
    EXPECT_EQ(reasons.keys, std::vector<std::string>{"overwatchEnabled"});
}

// The cases lie on both sides of one tick. With a maximum of 10 the bound is 0.3 s: draw 16384
// gives 0.15 s and waits, draw 6000 gives 0.055 s and does not. With 15 it is 0.1 s, and 26000
// gives 0.079 s against 0.061 s for 20000. With 16 it is 0.06 s, so even the largest draw cannot
// wait, and with 20 it is negative.
TEST_F(ActorCommandsTest, ReactionDelayShrinksWithMaximumActionPoints)
{
    // bound = (15 - maximum) x 0.04 + 0.1 s; an order waits only for a draw above one tick (0.07 s).
    struct Case {
        int32_t most;
        uint32_t draw; // the 15-bit draw: delay = draw / 32768 x bound
        bool waits;
    };
    for (const Case& c : {Case{10, 16384, true}, Case{10, 6000, false}, Case{15, 26000, true}, Case{15, 20000, false},
                          Case{16, 32767, false}, Case{20, 32767, false}}) {
        CommandActor& soldier = addSoldier();
        soldier.attributes_.final.derived.values[Derived::MaxActionPoints] = c.most;
        // The seed is searched for so that the next draw is exactly the one of the case, which
        // makes the delay predictable.
        world().rng().seed = seedForDraws({[&](uint32_t r) { return r == c.draw; }});
        const halcyx::Random before = world().rng();
        soldier.doCommand(command(GameCommand::Stand));
        // The draw is made even where the bound rules out a wait. Skipping it for high maximums
        // would shift all later draws of the world.
        EXPECT_EQ(drawsBetween(before, world().rng()), 1) << "one draw at " << c.most;
        // An order that does not wait is carried out within doCommand, so the queue is already
        // empty when the call returns.
        EXPECT_EQ(soldier.orders().size(), c.waits ? 1u : 0u) << c.most << " draw " << c.draw;
        if (!c.waits) {
            EXPECT_EQ(soldier.orderDelay_, 0.0f);
            continue;
        }
        const float bound = (15.0f - static_cast<float>(c.most)) * 0.04f + 0.1f;
        // orderDelay_ holds the world time at which the wait ends, not its length, hence the
        // worldTime in the sum.
        EXPECT_NEAR(soldier.orderDelay_, world().worldTime + static_cast<float>(c.draw) / 32768.0f * bound, 1.0e-4f);

        // A second command while the delay runs draws nothing and keeps the delay; its own order waits for it.
        const float running = soldier.orderDelay_;
        const halcyx::Random second = world().rng();
        // The new command cancels the waiting Stand and takes its place, so the queue holds one
        // order, the Crouch, under the old deadline. Repeating commands therefore neither shortens
        // nor lengthens the wait.
        soldier.doCommand(command(GameCommand::Crouch));
        EXPECT_EQ(world().rng().seed, second.seed);
        EXPECT_EQ(soldier.orderDelay_, running);
        ASSERT_EQ(soldier.orders().size(), 1u);
        EXPECT_EQ(soldier.orders().front().command.code, GameCommand::Crouch);
    }
}

TEST_F(ActorCommandsTest, AComputerActorStartsItsFirstOrderWithoutDelay)
{
    CommandActor& soldier = addSoldier();
    ComputerBrain& brain = add<ComputerBrain>();
    // The brain in attached_ is what sets this soldier apart from a human player's unit.
    soldier.attached_ = brain.handle();
    // A draw that would make a human's unit wait.
    world().rng().seed = seedForDraws({[](uint32_t r) { return r == 30000; }});
    // For a human's unit, draw 30000 would wait even at a maximum of 15 action points: 30000 /
    // 32768 x 0.1 s is 0.092 s, above the tick of 0.07 s.
    soldier.doCommand(command(GameCommand::Stand));
    EXPECT_TRUE(soldier.orders().empty());
    EXPECT_EQ(soldier.orderDelay_, 0.0f);
}

TEST_F(ActorCommandsTest, ASneakingActorIsTestedUnlessTheParameterNamesSneaking)
{
    // The parameter is read as a directly usable skill whatever the code: 0 "sneak", 3 "traps"; the skill
    // command's 8 ("sneak" among all skills) reads as 7, "repair".
    struct Case {
        const char* what;
        uint8_t code;
        uint32_t value;
        // Set on the soldier beforehand as the outcome of the sneak test, should one be made.
        // Where it is true but no check is expected, the soldier stays hidden because the test was
        // skipped, not because it was passed.
        bool noticed;
        int32_t checks;
        bool stillSneaking;
        std::vector<std::string> keys;
    };
    // The first three rows differ only in the parameter and the outcome, so they isolate the
    // exemption for 0. The last two show that a command which takes no action, or is refused, does
    // not put the sneaking at risk; the refused one posts only its own reason.
    const std::vector<Case> cases = {
        {"stand, parameter 3", GameCommand::Stand, 3, true, 1, false, {"sneakRevealed"}},
        {"stand, parameter 3, unnoticed", GameCommand::Stand, 3, false, 1, true, {}},
        {"stand, parameter 0", GameCommand::Stand, 0, true, 0, true, {}},
        {"sneak skill", GameCommand::Skill, Skills::Sneak, true, 1, false, {"sneakRevealed"}},
        {"no action taken", GameCommand::Rotate, 3, true, 0, true, {}},
        {"a refused command", GameCommand::SelectHand, 3, true, 0, true, {keyOf(Reason::CannotDoThat)}},
    };
    for (const Case& c : cases) {
        reasons.keys.clear();
        CommandActor& soldier = addSoldier();
        // A valid link is what makes isSneaking true, and being revealed clears it.
        soldier.sneakLink_ = add<CommandItem>().handle();
        soldier.noticed = c.noticed;
        soldier.doCommand(command(c.code, soldier.handle(), EntityHandle(), c.value));
        EXPECT_EQ(soldier.sneakChecks, c.checks) << c.what;
        EXPECT_EQ(soldier.isSneaking(), c.stillSneaking) << c.what;
        EXPECT_EQ(reasons.keys, c.keys) << c.what;
    }
}

// The command comes from one unit and names no target, yet it works on the whole player: the
// second soldier's source is cleared although he did nothing, while the unit of player 2 keeps the
// same crate.
TEST_F(ActorCommandsTest, ClosingTheLootPanelClearsEveryMembersLootSource)
{
    CommandActor& first = addSoldier();
    CommandActor& second = addSoldier(Vector3(12.0f, 0.0f, 10.0f));
    CommandActor& other = addSoldier(Vector3(14.0f, 0.0f, 10.0f), 2);
    Crate& crate = add<Crate>();
    for (CommandActor* unit : {&first, &second, &other})
        unit->lootSource_ = crate.handle();
    first.doCommand(command(GameCommand::LootClosed));
    EXPECT_FALSE(first.getLootSource().isValid());
    EXPECT_FALSE(second.getLootSource().isValid());
    EXPECT_EQ(other.getLootSource(), crate.handle()) << "another player's unit keeps its source";
}

TEST_F(ActorCommandsTest, CodesWithoutAnOperationOnlyCancelTheQueue)
{
    // 255 is the largest value a code can have, so the dispatcher must cope with the whole range
    // of the byte and not only with gaps between known codes.
    for (uint8_t code : {uint8_t(28), uint8_t(36), uint8_t(38), uint8_t(255)}) {
        CommandActor& soldier = addSoldier();
        Order stand;
        stand.command.code = GameCommand::Stand;
        soldier.queueOrder(stand);
        // The seed is noted to show that such a code makes no draw, not even the one for the
        // reaction delay.
        const uint32_t seed = world().rng().seed;
        soldier.doCommand(command(code, EntityHandle(), EntityHandle(), 3));
        EXPECT_TRUE(soldier.orders().empty()) << "code " << int(code);
        EXPECT_EQ(soldier.status_.actionPoints, 10.0f) << "code " << int(code);
        EXPECT_EQ(world().rng().seed, seed) << "code " << int(code);
        EXPECT_EQ(soldier.rests, 0) << "code " << int(code) << ": an actor with something to do keeps at it";
    }
    EXPECT_TRUE(reasons.keys.empty());
    // An actor with no action under way returns to rest.
    CommandActor& idle = addSoldier();
    // A next think time of zero leaves the idle actor with no action under way; the soldiers above
    // keep theirs, which is why their rests stay at zero.
    idle.setNextEngineThink(0.0f);
    idle.doCommand(command(28));
    EXPECT_EQ(idle.rests, 1);
}

// Refusals and accepted commands go through the same checks after the loop's call: one reason at
// most, nothing queued, nothing paid, the hand unchanged and the item where it was.
TEST_F(ActorCommandsTest, ParametersOutOfRangeAndItemsNotHeldAreRefused)
{
    const std::string cannot = keyOf(Reason::CannotDoThat);
    const std::string bad = keyOf(Reason::BadItem);
    struct Case {
        const char* what;
        uint8_t code;
        bool held;      // the item is in the soldier's pack
        uint32_t value; // the parameter
        // Empty when the command is carried out, in which case no reason may be posted.
        std::string key;
        std::vector<std::string> itemLog; // what the item was told
    };
    // In the range rows the item is held, so only the parameter can be the cause of the refusal.
    // The rows with an item not held use the same parameters as the accepted rows at the end, so
    // there only the holding makes the difference.
    const std::vector<Case> cases = {
        {"skill 18", GameCommand::Skill, true, 18, cannot, {}},
        {"place 3", GameCommand::Equip, true, 3, cannot, {}},
        {"hand 2", GameCommand::SelectHand, true, 2, cannot, {}},
        {"body location 9", GameCommand::Attack, true, 9, cannot, {}},
        {"sentry mode 3", GameCommand::SentryMode, true, 3, cannot, {}},
        {"sentry location 9", GameCommand::SentryLocation, true, 9, cannot, {}},
        {"sentry accuracy 101", GameCommand::SentryAccuracy, true, 101, cannot, {}},
        {"drop 0", GameCommand::Drop, true, 0, cannot, {}},
        {"drop 3 of 2", GameCommand::Drop, true, 3, cannot, {}},
        {"mode of an item not held", GameCommand::CycleMode, false, 0, bad, {}},
        {"timer of an item not held", GameCommand::SetTimer, false, 30, bad, {}},
        {"frequency of an item not held", GameCommand::SetFrequency, false, 5, bad, {}},
        {"aimed shot of an item not held", GameCommand::WeaponMode, false, 1, bad, {}},
        {"mode", GameCommand::CycleMode, true, 0, "", {"command 12"}},
        {"timer", GameCommand::SetTimer, true, 30, "", {"timer 30"}},
        {"frequency", GameCommand::SetFrequency, true, 5, "", {"frequency 5"}},
        {"aimed shot", GameCommand::WeaponMode, true, 1, "", {"command 29"}},
    };
    for (const Case& c : cases) {
        reasons.keys.clear();
        CommandActor& soldier = addSoldier();
        // A stack of two, so that dropping 3 is one more than there is.
        CommandItem& item = addItem("mine", 2);
        EntityHandle handle = c.held ? carry(soldier, item) : item.handle();
        const int32_t hand = soldier.getCurrentHand();
        soldier.doCommand(command(c.code, soldier.handle(), handle, c.value));
        EXPECT_EQ(reasons.keys, c.key.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.key}) << c.what;
        EXPECT_EQ(static_cast<CommandItem*>(handle.get())->log, c.itemLog) << c.what;
        EXPECT_TRUE(soldier.orders().empty()) << c.what;
        EXPECT_EQ(soldier.getCurrentHand(), hand) << c.what;
        EXPECT_EQ(soldier.status_.actionPoints, 10.0f) << c.what << ": nothing was paid";
        EXPECT_EQ(soldier.carriesItem(handle), c.held) << c.what;
    }
    // The value is kept on the player and not on the soldier or the item, so it can still be read
    // after the loop.
    EXPECT_EQ(world().players[1].lastFrequency, 5) << "the frequency set is the player's last";
}

// Two things are checked in turn: whether this source may be looted at all, and whether this many
// units of the item may be taken. Each row changes one of them, and afterwards the units of thief
// and source must still add up to the starting count.
TEST_F(ActorCommandsTest, TakeOnlyFromACorpseAContainerAnOwnUnitOrTheLootSource)
{
    struct Case {
        const char* what;
        int32_t player; // of the source unit; 0: a crate
        bool dead;
        // Makes the source the thief's open loot source. It turns the refusal of the first row, a
        // living unit of another player, into a success.
        bool lootSource;
        bool lootable;
        int32_t count;
        // Units of the stack that must stay behind. With 5 units of which 3 are not lootable,
        // asking for 3 is refused as a whole and not cut down to 2, while asking for 2 succeeds
        // and leaves 3.
        int32_t notLootable;
        uint32_t asked;
        std::string key; // empty: taken
    };
    const std::string cannot = keyOf(Reason::CannotDoThat);
    const std::vector<Case> cases = {
        {"another player's living unit", 2, false, false, true, 3, 0, 2, cannot},
        {"another player's corpse", 2, true, false, true, 3, 0, 2, ""},
        {"a unit of the own player", 1, false, false, true, 3, 0, 2, ""},
        {"the loot source", 2, false, true, true, 3, 0, 2, ""},
        {"a crate", 0, false, false, true, 3, 0, 3, ""},
        {"an item not lootable", 0, false, false, false, 3, 0, 1, keyOf(Reason::BadItem)},
        {"more than the lootable units", 0, false, false, true, 5, 3, 3, cannot},
        {"the lootable units", 0, false, false, true, 5, 3, 2, ""},
        {"none", 0, false, false, true, 3, 0, 0, cannot},
    };
    for (const Case& c : cases) {
        reasons.keys.clear();
        CommandActor& thief = addSoldier();
        Entity* source = nullptr;
        if (c.player == 0) {
            Crate& crate = add<Crate>();
            place(crate, Vector3(11.0f, 0.0f, 10.0f));
            source = &crate;
        } else {
            CommandActor& other = addSoldier(Vector3(11.0f, 0.0f, 10.0f), c.player);
            // Zero hit points are what makes the unit a corpse here.
            other.status_.hitPoints = c.dead ? 0 : 30;
            source = &other;
        }
        if (c.lootSource)
            thief.lootSource_ = source->handle();
        CommandItem& goods = addItem("caps", c.count);
        goods.lootable = c.lootable;
        goods.notLootable = c.notLootable;
        EntityHandle stack;
        // The source is filled directly, without a command, and stack receives the handle that the
        // Take then names.
        ASSERT_TRUE(source->addItem(goods.handle(), stack, c.count, true).isEmpty());

        thief.doCommand(command(GameCommand::Take, source->handle(), stack, c.asked));
        EXPECT_EQ(reasons.keys, c.key.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.key}) << c.what;
        const int32_t taken = thief.countItemsLike(goods.handle());
        EXPECT_EQ(taken, c.key.empty() ? static_cast<int32_t>(c.asked) : 0) << c.what;
        EXPECT_EQ(source->countItemsLike(goods.handle()), c.count - taken) << c.what;
    }
}

// One command works through the whole crate, and one item's refusal does not stop the rest. The
// ration is tried first and refused, then 3 of the 5 caps are taken, and the keepsake is passed
// over without changing the answer.
TEST_F(ActorCommandsTest, TakeAllMovesTheLootableUnitsAndReportsTheLastItemsReason)
{
    CommandActor& looter = addSoldier();
    looter.refusedKind = "ration";
    Crate& crate = add<Crate>();
    place(crate, Vector3(11.0f, 0.0f, 10.0f));
    // The crate lists the last item put in first: the ration, the caps, the keepsake.
    CommandItem& keepsake = addItem("keepsake");
    keepsake.lootable = false;
    CommandItem& caps = addItem("caps", 5);
    caps.notLootable = 2;
    CommandItem& ration = addItem("ration", 2);
    // The order matters: the ration goes in last so that it is listed first, and its refusal comes
    // before the caps' success. The other way round the refusal would be the answer.
    for (CommandItem* item : {&keepsake, &caps, &ration}) {
        EntityHandle stack;
        ASSERT_TRUE(crate.addItem(item->handle(), stack, item->count, true).isEmpty());
    }

    looter.doCommand(command(GameCommand::TakeAll, crate.handle()));
    EXPECT_EQ(looter.countItemsLike(caps.handle()), 3) << "the count less the units that may not be looted";
    EXPECT_EQ(crate.countItemsLike(caps.handle()), 2);
    EXPECT_TRUE(crate.holdsItem(keepsake.handle())) << "not lootable: it stays";
    EXPECT_EQ(crate.countItemsLike(ration.handle()), 2) << "refused by the pack: back in the crate";
    // The caps were taken after the ration's refusal: their success is the answer.
    EXPECT_EQ(reasons.keys, std::vector<std::string>{});

    // Out of reach nothing moves.
    reasons.keys.clear();
    CommandActor& far = addSoldier(Vector3(40.0f, 0.0f, 40.0f));
    far.doCommand(command(GameCommand::TakeAll, crate.handle()));
    EXPECT_EQ(far.countItemsLike(caps.handle()), 0);
    // The reach is checked for the command as a whole: one reason is posted, although several
    // items are still in the crate.
    EXPECT_EQ(reasons.keys, std::vector<std::string>{"outOfRange"});
}

// Whether the crate accepts or refuses, the 4 caps must all be accounted for: 1 and 3 after a
// hand-over, 4 and 0 after a refusal, when the units already split off go back to the giver.
TEST_F(ActorCommandsTest, GiveHandsOverOrTakesTheItemsBack)
{
    for (bool refuse : {false, true}) {
        reasons.keys.clear();
        CommandActor& giver = addSoldier();
        Crate& crate = add<Crate>();
        crate.refuse = refuse;
        place(crate, Vector3(11.0f, 0.0f, 10.0f));
        CommandItem& caps = addItem("caps", 4);
        EntityHandle stack = carry(giver, caps);

        giver.doCommand(command(GameCommand::Transfer, crate.handle(), stack, 3));
        EXPECT_EQ(giver.countItemsLike(caps.handle()), refuse ? 4 : 1) << "refuse " << refuse;
        EXPECT_EQ(crate.countItemsLike(caps.handle()), refuse ? 0 : 3) << "refuse " << refuse;
        EXPECT_EQ(reasons.keys, refuse ? std::vector<std::string>{"containerFull"} : std::vector<std::string>{});
    }
}

// Calls equipLooseItem directly, without the dispatcher. An empty reason means success, and it is
// expected even when the pack refuses the old item, since that must not block the equip.
TEST_F(ActorCommandsTest, EquippingALooseItemKeepsWhatTheSlotHeld)
{
    struct Case {
        const char* what;
        bool packRefuses; // the pack refuses the knife
    };
    for (const Case& c : {Case{"into the pack", false}, Case{"onto the map", true}}) {
        CommandActor& soldier = addSoldier();
        CommandItem& knife = addItem("knife");
        hold(soldier, knife, 0);
        if (c.packRefuses)
            soldier.refusedKind = "knife";
        CommandItem& rifle = addItem("rifle");
        place(rifle, Vector3(10.5f, 0.0f, 10.0f));

        EXPECT_TRUE(soldier.equipLooseItem(rifle.handle(), 0).isEmpty()) << c.what;
        EXPECT_EQ(soldier.getItemInSlot(0), rifle.handle()) << c.what;
        // The rifle must leave the map as it enters the hand, or it would be in two places at
        // once.
        EXPECT_FALSE(rifle.isPlacedOnMap()) << c.what;
        EXPECT_EQ(soldier.carriesItem(knife.handle()), !c.packRefuses) << c.what;
        // Refused by the pack, the knife is put down at the actor's feet: it is never lost.
        EXPECT_FALSE(soldier.isEquipped(knife.handle())) << c.what;
        if (c.packRefuses) {
            EXPECT_EQ(knife.position, soldier.position) << c.what;
        }
    }
}

// The calls build on each other: the pistol that the swap puts in the first hand has to be still
// there after all the refusals, which shows that a refused equip leaves the slot alone.
TEST_F(ActorCommandsTest, ALooseItemComesFromTheMapWithinReachOrFromAnotherPlace)
{
    CommandActor& soldier = addSoldier();
    CommandItem& knife = addItem("knife");
    CommandItem& pistol = addItem("pistol");
    hold(soldier, knife, 0);
    hold(soldier, pistol, 1);
    // Between the hands the items swap.
    EXPECT_TRUE(soldier.equipLooseItem(pistol.handle(), 0).isEmpty());
    EXPECT_EQ(soldier.getItemInSlot(0), pistol.handle());
    EXPECT_EQ(soldier.getItemInSlot(1), knife.handle());

    // Far away on the map: out of reach. In nobody's hands and on no map, or in someone else's pack: a bad item.
    CommandItem& far = addItem("rifle");
    place(far, Vector3(30.0f, 0.0f, 30.0f));
    EXPECT_EQ(soldier.equipLooseItem(far.handle(), 0).flags, Reason::BadReachRange);
    CommandItem& nowhere = addItem("rifle");
    EXPECT_EQ(soldier.equipLooseItem(nowhere.handle(), 0).flags, Reason::BadItem);
    CommandActor& other = addSoldier(Vector3(10.5f, 0.0f, 10.0f));
    CommandItem& theirs = addItem("rifle");
    // The other soldier stands half a unit away along x, so distance is not the obstacle: what
    // someone else carries is a bad item however near it is.
    EXPECT_EQ(soldier.equipLooseItem(carry(other, theirs), 0).flags, Reason::BadItem);
    // A unit within reach is no item.
    EXPECT_EQ(soldier.equipLooseItem(other.handle(), 0).flags, Reason::BadItem);
    // The refused unit must not have been lifted off the map on the way to the refusal.
    EXPECT_TRUE(other.isPlacedOnMap());
    EXPECT_EQ(soldier.getItemInSlot(0), pistol.handle());

    // From the map within reach the equip needs no action points.
    CommandItem& near = addItem("rifle");
    place(near, Vector3(10.5f, 0.0f, 10.0f));
    // With no points at all, any cost would make the equip fail.
    soldier.status_.actionPoints = 0.0f;
    EXPECT_TRUE(soldier.equipLooseItem(near.handle(), 0).isEmpty());
    EXPECT_FALSE(near.isPlacedOnMap());
    EXPECT_EQ(soldier.getItemInSlot(0), near.handle());
}

} // namespace
} // namespace kyv::test
