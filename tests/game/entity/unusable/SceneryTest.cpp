// Scenery and its kin among real actors: overlays, switched scenery and
// machines, tagged groups that go down together, traps, radiation, swinging
// doors, power nodes and the two spawners, with their records.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "game/core/CombatMessage.h"
#include "game/core/Derived.h"
#include "game/core/Skills.h"
#include "game/entity/EntityTable.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/entity/unusable/Deathtrap.h"
#include "game/entity/unusable/EffectSpawn.h"
#include "game/entity/unusable/Radiation.h"
#include "game/entity/unusable/Scenary.h"
#include "game/entity/unusable/ScenarySpawn.h"
#include "game/entity/unusable/StateBreakable.h"
#include "game/entity/usable/PowerNode.h"
#include "game/entity/usable/RotatingDoor.h"
#include "game/entity/usable/Switch.h"
#include "game/world/World.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/map/ListCollision.h"
#include "halcyx/map/MapSearch.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/sound/SoundManager.h"
#include "tests/game/entity/unusable/EffectsFixture.h"
#include "tests/support/TestFiles.h"
#include "tests/game/entity/usable/UsableFixture.h"

namespace kyv {
namespace {

using halcyx::IntegerBox;
using halcyx::Vector3;
using halcyx::WideString;

// These names are looked up in the memory device that SetUp registers. The wording of a name can
// matter too: scenery and traps choose the brain extractor's sounds when their sprite's name says
// so, so renaming extractorSprite would silence the humming test.
const char* const machineSprite = "sprites/test/machine.spr";
const char* const extractorSprite = "sprites/test/BrainExtractor.spr";
const char* const doorSprite = "sprites/test/leaf.spr";
const char* const nodeSprite = "sprites/test/node.spr";
const char* const trapSprite = "sprites/test/trap.spr";
const char* const driftSprite = "sprites/test/leaves.spr";

// The reports of the run, one line each.
std::vector<std::string> reports;
// A plain function has no fixture at hand, so it stores into the list at namespace level. That
// list outlives a test, which is why SetUp empties it before installing the function.
void keepReport(const char* text)
{
    reports.emplace_back(text);
}

// An actor's stand-in that counts the radiation it is given.
class Irradiated : public test::TestFighter {
public:
    // Records the dose and does not call the base, so nothing happens to the actor itself. One
    // entry stands for one pulse, which lets a test check the number of pulses and their strength
    // together.
    void addRadiation(float amount) override { doses.push_back(amount); }
    std::vector<float> doses;
};

// A vehicle: alive, but no actor.
class Machine : public test::TestFighter {
public:
    // Radiation must pass this object over although it is alive and inside the radius. Denying to
    // be an actor is what is tested, and the dose list is there to prove it stays empty. The mover
    // test also uses it as a solid wall.
    bool isActor() override { return false; }
    bool isVehicle() override { return true; }
    void addRadiation(float amount) override { doses.push_back(amount); }
    std::vector<float> doses;
};

// An entity of the area's class name that lists only Entity's properties.
class KeylessArea : public Entity {
public:
    KeylessArea() { className_ = WideString("Radiation"); }
};

// A trap whose sound type the test names.
class TypedTrap : public Deathtrap {
public:
    // The trap derives its activation sound from this inherited field, which is set here directly
    // so that no record has to be read.
    void setTypeName(const WideString& name) { itemType_ = name; }
};

class SceneryTest : public test::UsableTest {
protected:
    // The world comes first, then the classes that entities are made from, then the files. The
    // file device must be in place before a test calls setSprite, since the sprites exist only in
    // memory.
    void SetUp() override
    {
        UsableTest::SetUp();
        registerEntityClasses();
        reports.clear();
        halcyx::setReportSink(keepReport);
        // adopt takes over the reference that new already holds, so the count is not raised a
        // second time. The manager is given the bare pointer, and the fixture keeps the object
        // alive until TearDown has removed the device.
        files = halcyx::RefPtr<test::EffectFiles>::adopt(new test::EffectFiles);
        halcyx::fileManager.addDevice(files.get());
        // The gaps in these sequence lists are used by the tests. The machine sprite has a
        // UseOverlay but no AttackOverlay, and the extractor has no DeathExplode, so it must fall
        // back to off. Adding a sequence here can turn such a test around.
        addSprite(machineSprite, {{"default", 4, 0.0f}, {"off", 2, 0.0f}, {"Death", 2, 0.0f},
                                  {"DeathExplode", 2, 0.0f}, {"UseOverlay", 3, 0.0f}});
        addSprite(extractorSprite, {{"default", 4, 0.0f}, {"off", 2, 0.0f}});
        addSprite(nodeSprite,
                  {{"default", 4, 0.0f}, {"Repair", 4, 0.0f}, {"Death", 2, 0.0f}, {"DeathFinal", 2, 0.0f}});
        addSprite(trapSprite, {{"default", 2, 0.0f}, {"Activated", 3, 0.0f}});
        addSprite(doorSprite, {{"Closed", 1, 0.0f}, {"OpeningIn", 2, 0.0f}, {"OpenedIn", 1, 0.0f},
                               {"ClosingIn", 2, 0.0f}},
                  {8, 8, 4});
        addSprite(driftSprite, {{"default", 4, 0.5f}});
    }
    void TearDown() override
    {
        // The file manager is global and outlives the fixture, so the device is taken out before
        // the fixture's reference goes.
        halcyx::fileManager.removeDevice(files.get());
        UsableTest::TearDown();
    }

    void addSprite(const std::string& name, const std::vector<test::EffectSequence>& sequences,
                   const std::array<uint8_t, 3>& box = {4, 8, 4})
    {
        // Builds a complete sprite in memory and files it under the name; a second call with the
        // same name replaces the first. The box is in map units, four to the metre, so the default
        // is one metre wide, two high and one deep.
        files->files[name] = test::effectSpriteBytes(sequences, box);
    }
    // Runs the world for the seconds in ticks of 0.1 s: both clocks, then every live entity's update.
    void runFor(float seconds)
    {
        EntityTable& table = world().entities();
        // The small margin absorbs the rounding of the repeated 0.1. Without it, a sum that lands
        // just under the limit would add a tick: for 0.3 seconds the loop must stop after t = 0,
        // 0.1 and 0.2, which makes three ticks.
        for (float t = 0.0f; t < seconds - 0.001f; t += 0.1f) {
            world().worldTime += 0.1f;
            // The two clocks advance together but are separate values. Traps time themselves by
            // the world time and power nodes by the game time, so both must move or one kind would
            // stand still.
            world().gameTimeMs += 100;
            // The slot count is read again on each turn, so an entity that gets a new slot during
            // the tick can still be updated in it. Pointers are fetched slot by slot for the same
            // reason: an update may create or destroy others.
            for (uint32_t i = 1; i < table.slotCount(); ++i) {
                Entity* entity = table.slot(i).entity;
                // An empty slot holds the shared null entity, and a destroyed entity can stay in
                // its slot until the table is purged. This loop does not purge, so both have to be
                // skipped here.
                if (entity != &table.nullEntity() && !entity->isDestroyed())
                    entity->update();
            }
        }
    }
    std::vector<Entity*> live(const char* className)
    {
        std::vector<Entity*> found;
        EntityTable& table = world().entities();
        for (uint32_t i = 1; i < table.slotCount(); ++i) {
            Entity* entity = table.slot(i).entity;
            // Applies the same skips as runFor and then compares the whole class name, so asking
            // for "Scenary" would not find a "ScenaryMove".
            if (entity != &table.nullEntity() && !entity->isDestroyed() &&
                entity->className() == WideString(className))
                found.push_back(entity);
        }
        return found;
    }
    bool reported(const std::string& text) const
    {
        // Searches for a part of a line, because a report may say more than the words the test
        // cares about.
        for (const std::string& line : reports)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    // A switch at reach of the user, tagged.
    Switch& switchFor(const char* tag) { return addFixture<Switch>(test::kNearAt, tag); }
    static CombatMessage blow(Entity& target, int32_t damage)
    {
        // Fills in the target and the damage and leaves the other fields at their defaults. Passed
        // straight to takeDamage, it involves no attack roll and no attacker.
        CombatMessage message;
        message.target = target.handle();
        message.damage = damage;
        return message;
    }

    halcyx::RefPtr<test::EffectFiles> files;
};

// ---- Overlays

TEST_F(SceneryTest, AnOverlayPlaysOnlyWhenTheSpriteHasItsSequenceAndFollowsItsOwner)
{
    Scenary& scenery = addFixture<Scenary>(Vector3(20.0f, 0.0f, 20.0f));
    scenery.setSprite(WideString(machineSprite));
    // The name given is a stem: playOverlay adds "Overlay" to it, so Attack asks for
    // AttackOverlay, which this sprite does not have, and Use finds UseOverlay.
    scenery.playOverlay(WideString(machineSprite), WideString("Attack"), scenery.orientation);
    EXPECT_TRUE(live("Overlay").empty()) << "no AttackOverlay: nothing is left behind";
    EXPECT_FALSE(scenery.overlay().isValid());

    scenery.playOverlay(WideString(machineSprite), WideString("Use"), scenery.orientation);
    ASSERT_EQ(live("Overlay").size(), 1u);
    Entity& overlay = *live("Overlay").front();
    EXPECT_TRUE(overlay.isOverlayCurrent());
    EXPECT_EQ(overlay.sequenceName().toUtf8(), "UseOverlay");
    EXPECT_NE(overlay.drawingFlags & halcyx::MapEntity::DrawingSeen, 0) << "scenery's overlay is always seen";

    // On a living actor not yet seen the overlay hides with it; a dead one's shows at once.
    test::FixtureActor& soldier = addUser(Vector3(30.0f, 0.0f, 30.0f));
    // With the seen flag cleared the actor counts as not yet seen. The new overlay takes that
    // state over, and after that its own think keeps it in step with the owner.
    soldier.drawingFlags = 0;
    soldier.playOverlay(WideString(machineSprite), WideString("Use"), soldier.orientation);
    Entity& hidden = *soldier.overlay().get();
    EXPECT_EQ(hidden.drawingFlags & halcyx::MapEntity::DrawingSeen, 0);
    soldier.drawingFlags = halcyx::MapEntity::DrawingSeen;
    hidden.think();
    EXPECT_NE(hidden.drawingFlags & halcyx::MapEntity::DrawingSeen, 0) << "copied from the owner";
    // Cleared again so that the flag cannot come from the owner this time: if the next overlay is
    // seen, it is because the actor is dead. The assertion below makes sure that the two fields
    // really did kill him.
    soldier.drawingFlags = 0;
    soldier.status_.hitPoints = 0;
    soldier.makeDead_ = 1;
    ASSERT_FALSE(soldier.isAlive());
    soldier.playOverlay(WideString(machineSprite), WideString("Use"), soldier.orientation);
    EXPECT_FALSE(hidden.handle().isValid() && !hidden.isDestroyed()) << "a new overlay replaces the old";
    EXPECT_NE(soldier.overlay().get()->drawingFlags & halcyx::MapEntity::DrawingSeen, 0);

    // One second is long enough for the overlays of both the scenery and the soldier to finish.
    runFor(1.0f);
    EXPECT_TRUE(live("Overlay").empty()) << "each overlay goes at the end of its sequence";
}

// ---- Switched scenery and machines

TEST_F(SceneryTest, StateSceneryFollowsASwitchButNotAHand)
{
    test::FixtureActor& user = addUser(test::kUserAt);
    StateScenary& lamp = addFixture<StateScenary>(Vector3(40.0f, 0.0f, 40.0f), "yard");
    lamp.setSprite(WideString(machineSprite));
    Switch& lever = switchFor("yard");

    EXPECT_EQ(lamp.use(user.handle(), EntityHandle()).flags, Reason::DoesNothing);
    EXPECT_EQ(lamp.use(user.handle(), lever.handle()).flags, Reason::DoesNothing)
        << "a switch named outside its relay is only a handle";
    EXPECT_TRUE(lamp.isActive());
    // The lever finds the lamp through their common tag "yard", and only during this relay does
    // the lamp accept a use. The lamp starts switched on, so the relayed use turns it off.
    lever.use(user.handle(), EntityHandle());
    EXPECT_FALSE(lamp.isActive()) << "the switch relays with the character as user";
    EXPECT_EQ(lamp.sequenceName().toUtf8(), "off");

    // Switched on first because the next call must be a real change from on to off; ending the
    // overlay belongs to that change.
    lamp.setActive(true);
    lamp.playOverlay(WideString(machineSprite), WideString("Use"), lamp.orientation);
    ASSERT_TRUE(lamp.overlay().isValid());
    lamp.setActive(false);
    EXPECT_TRUE(live("Overlay").empty()) << "switching off ends the overlay";
}

TEST_F(SceneryTest, TheBrainExtractorHumsAndPlainSceneryIsSilent)
{
    halcyx::soundManager.useOfflineMixer(true);
    ASSERT_TRUE(halcyx::soundManager.init());
    const std::string wave = halcyx::test::silentWave(11025);
    // Stored under the exact path that the extractor is expected to ask for. A different name
    // chosen by the scenery would leave the mixer with nothing to play.
    files->files["sound/game/BrainExtractDefault.wav"] =
        halcyx::String::fromBytes(wave.data(), static_cast<uint32_t>(wave.size()));
    StateScenary& extractor = addFixture<StateScenary>(Vector3(40.0f, 0.0f, 40.0f));
    extractor.setSprite(WideString(extractorSprite));
    StateScenary& plain = addFixture<StateScenary>(Vector3(60.0f, 0.0f, 40.0f));
    plain.setSprite(WideString(machineSprite));
    // Off before any tick has run, so the hum found below cannot be left over from an active
    // state.
    extractor.setActive(false);
    runFor(0.5f);
    // Sounds are filed under the index of the entity that plays them, which lets the test ask for
    // the extractor's and the plain scenery's sound separately.
    const halcyx::PlayingSound* hum = halcyx::soundManager.findSound(extractor.handle().index());
    ASSERT_NE(hum, nullptr) << "it hums whatever its state";
    EXPECT_EQ(hum->name.toUtf8(), "sound/game/BrainExtractDefault.wav");
    EXPECT_EQ(halcyx::soundManager.findSound(plain.handle().index()), nullptr);
    // The sound manager is global, so it is shut down here and the tests that follow do not
    // inherit a running mixer.
    halcyx::soundManager.uninit();
}

TEST_F(SceneryTest, ATaggedGroupOfMachinesGoesDownOnceWithItsActor)
{
    std::vector<StateBreakable*> machines;
    for (int i = 0; i < 3; ++i) {
        StateBreakable& machine = addFixture<StateBreakable>(Vector3(20.0f + 5.0f * i, 0.0f, 40.0f), "plant");
        // The third machine gets the sprite without DeathExplode, so the group covers both the
        // explosion and the fallback to off.
        machine.setSprite(WideString(i == 2 ? extractorSprite : machineSprite));
        machine.attributes.derived.values[Derived::MaxHitPoints] = 20;
        machine.status.hitPoints = 20;
        machines.push_back(&machine);
    }
    test::FixtureActor& guard = addUser(Vector3(50.0f, 0.0f, 50.0f));
    // The guard carries the machines' tag. That alone ties him to the group, since he stands well
    // away from them and is not hit.
    guard.setTagName(WideString("plant"));

    // 25 damage against 20 hit points kills in one blow. Only the first machine is hit; the others
    // and the guard go down through the tag.
    CombatMessage message = blow(*machines[0], 25);
    machines[0]->takeDamage(message);
    for (StateBreakable* machine : machines) {
        EXPECT_FALSE(machine->isAlive());
        EXPECT_FALSE(machine->isActive());
    }
    EXPECT_EQ(machines[0]->sequenceName().toUtf8(), "Death") << "the one shot shows its plain death";
    EXPECT_EQ(machines[1]->sequenceName().toUtf8(), "DeathExplode");
    EXPECT_EQ(machines[2]->sequenceName().toUtf8(), "off") << "no DeathExplode: it shows off";
    EXPECT_TRUE(guard.isDead()) << "the tagged actor dies the death Explode";
    EXPECT_FALSE(reported("Found nothing to activate"));

    // A dead machine ignores every later order.
    machines[1]->setActive(true);
    EXPECT_FALSE(machines[1]->isActive());

    // This machine has no tag, so its death finds no group and the report appears. The same report
    // had to be absent for the plant, where there was something to bring down.
    StateBreakable& lone = addFixture<StateBreakable>(Vector3(80.0f, 0.0f, 80.0f));
    lone.setSprite(WideString(machineSprite));
    lone.status.hitPoints = 1;
    lone.killOutright(WideString("Explode"));
    EXPECT_TRUE(reported("Found nothing to activate"));

    // The mission's reset brings hit points back, but the machine stays off.
    lone.attributes.derived.values[Derived::MaxHitPoints] = 20;
    lone.reset();
    EXPECT_TRUE(lone.isAlive());
    EXPECT_FALSE(lone.isActive());
    EXPECT_EQ(lone.sequenceName().toUtf8(), "off");
}

TEST_F(SceneryTest, AStateMachineAnswersASwitchAndNotAHand)
{
    test::FixtureActor& user = addUser(test::kUserAt);
    StateBreakable& press = addFixture<StateBreakable>(Vector3(40.0f, 0.0f, 40.0f), "works");
    press.setSprite(WideString(machineSprite));
    // A new machine gets its hit points by hand here, because a dead one ignores orders and the
    // switch would then appear to fail.
    press.status.hitPoints = 10;
    Switch& lever = switchFor("works");
    EXPECT_EQ(press.use(user.handle(), EntityHandle()).flags, Reason::DoesNothing);
    EXPECT_TRUE(press.isActive());
    lever.use(user.handle(), EntityHandle());
    EXPECT_FALSE(press.isActive());
    EXPECT_EQ(press.sequenceName().toUtf8(), "off");
}

// A switch or a script starts the state's sequence afresh, even the one already shown.
TEST_F(SceneryTest, SettingTheStateStartsItsSequenceAgain)
{
    test::FixtureActor& user = addUser(test::kUserAt);
    Switch& lever = switchFor("works");
    StateBreakable& press = addFixture<StateBreakable>(Vector3(44.0f, 0.0f, 40.0f), "works");
    press.status.hitPoints = 10;
    // Both kinds carry the lever's tag, so one use reaches the two of them, and the lambda below
    // can treat them alike through the base class.
    Entity* const machines[] = {&addFixture<StateScenary>(Vector3(40.0f, 0.0f, 40.0f), "works"), &press};
    for (Entity* machine : machines) {
        machine->setSprite(WideString(machineSprite));
        machine->setActive(true);
    }
    // Lets the sequences run for half a second, makes sure they have left the first frame, applies
    // the change and then checks that they are back at the start. Without the first check a
    // sequence that never moved would pass. A failed assertion in the lambda leaves the lambda and
    // not the whole test.
    const auto running = [&](const char* how, const std::function<void()>& set) {
        runFor(0.5f);
        for (Entity* machine : machines) {
            SCOPED_TRACE(machine->className().toUtf8() + ", " + how);
            ASSERT_NE(machine->sequenceFrame, BaseEntity::BeforeFirstFrame);
            ASSERT_NE(machine->sequenceFrame, 0);
        }
        set();
        for (Entity* machine : machines) {
            SCOPED_TRACE(machine->className().toUtf8() + ", " + how);
            // Both values mean a fresh start: either the first frame is already shown, or the
            // sequence is set and waits for its first frame.
            EXPECT_TRUE(machine->sequenceFrame == 0 || machine->sequenceFrame == BaseEntity::BeforeFirstFrame)
                << "frame " << machine->sequenceFrame;
        }
    };
    running("switched on again", [&] {
        for (Entity* machine : machines)
            machine->setActive(true);
    });
    // Two uses switch off and on again, so the machines end in the state they began with. The
    // pause between them lets the off sequence run, and the default one must still begin anew.
    running("switched twice", [&] {
        lever.use(user.handle(), EntityHandle());
        runFor(0.5f);
        lever.use(user.handle(), EntityHandle());
    });
}

// A switch counts only while it relays: named by a hand it is a handle like any other, and through a relay the
// user may stand anywhere. Each row: the fixture, where the user stands, how the use comes, and whether it
// took effect (the state toggled, the node disabled).
TEST_F(SceneryTest, ARelayedUseWorksFromAfarAndANamedSwitchIsOnlyAHandle)
{
    enum Way { Hand, NamedSwitch, Relay };
    struct Case {
        const char* fixture;
        bool nearby;
        Way way;
        bool works;
        int32_t flags; // of the reply, when the use came by hand
    };
    // The three ways separate who asks from how the use arrives. State scenery and machines obey a
    // relay and nothing else, even from close by. A power node also obeys a hand within reach, and
    // the relay is what lifts the reach rule: the same distance that gives BadReachRange by hand
    // works through the switch.
    const Case cases[] = {
        {"StateScenary", true, Hand, false, Reason::DoesNothing},
        {"StateScenary", true, NamedSwitch, false, Reason::DoesNothing},
        {"StateScenary", false, Relay, true, 0},
        {"StateBreakable", true, Hand, false, Reason::DoesNothing},
        {"StateBreakable", true, NamedSwitch, false, Reason::DoesNothing},
        {"StateBreakable", false, Relay, true, 0},
        {"PowerNode", true, Hand, true, 0},
        {"PowerNode", false, Hand, false, Reason::BadReachRange},
        {"PowerNode", false, NamedSwitch, false, Reason::BadReachRange},
        {"PowerNode", false, Relay, true, 0},
    };
    int row = 0;
    for (const Case& c : cases) {
        // A tag of its own for each row keeps the lever from reaching fixtures of earlier rows,
        // which are still in the world. The counter is raised here, so the first row has the tag
        // "row0" but stands at x = 26, and later rows follow 6 metres apart.
        const std::string tag = "row" + std::to_string(row++);
        const Vector3 base(20.0f + 6.0f * row, 0.0f, 60.0f);
        test::FixtureActor& user = addUser(base);
        Entity* fixture = nullptr;
        // 1.5 metres is within the user's reach and 4.5 is not. The lever always stands at 1.5
        // metres, so in the relay rows the user can reach the lever but not the fixture.
        const Vector3 at = base + Vector3(c.nearby ? 1.5f : 4.5f, 0.0f, 0.0f);
        if (std::string(c.fixture) == "StateScenary")
            fixture = &addFixture<StateScenary>(at, tag.c_str());
        else if (std::string(c.fixture) == "StateBreakable")
            fixture = &addFixture<StateBreakable>(at, tag.c_str());
        else
            fixture = &addFixture<PowerNode>(at, tag.c_str());
        fixture->setSprite(WideString(machineSprite));
        // State machines need hit points to obey; the other two kinds are left as they are made.
        if (auto* machine = dynamic_cast<StateBreakable*>(fixture))
            machine->status.hitPoints = 10;
        // High Science together with the seeded roll of 0 makes a power node's skill check
        // succeed. If a node row does not work, the reason is therefore the distance and not the
        // roll. The other fixtures get the same setup and do not need it.
        user.attributes_.final.skills.values[Skills::Science] = 200;
        Switch& lever = addFixture<Switch>(base + Vector3(0.0f, 0.0f, 1.5f), tag.c_str());
        const bool before = fixture->isActive();
        seedDraws({test::d100Is(0), test::anyDraw()});
        Reason reply;
        if (c.way == Relay)
            lever.use(user.handle(), EntityHandle());
        else
            reply = fixture->use(user.handle(), c.way == NamedSwitch ? lever.handle() : EntityHandle());
        EXPECT_EQ(fixture->isActive() != before, c.works) << c.fixture << " row " << row;
        // In a relay the fixture answers the switch and not the test, so there is no reply to
        // compare, and the flags in those rows are not used.
        if (c.way != Relay) {
            EXPECT_EQ(reply.flags, c.flags) << c.fixture << " row " << row;
        }
    }
}

// ---- Deathtraps

TEST_F(SceneryTest, ARepeatingTrapHurtsWhatTouchesItAtOnceAndThenEveryThreeSeconds)
{
    // The game clock runs far ahead of the world time: the trap's thinks follow the world time all the same.
    world().gameTimeMs += 500000;
    // 16 map units are 4 metres, so the trap reaches 2 metres to each side of its centre. The
    // victim and the ghost stand inside this, the third actor 20 metres away. The ghost differs
    // from the victim in the ethereal flag, which alone must spare it.
    Deathtrap& trap = addFixture<Deathtrap>(Vector3(40.0f, 0.0f, 40.0f), "", {16, 8, 16});
    trap.setSprite(WideString(trapSprite));
    test::FixtureActor& victim = addUser(Vector3(40.0f, 0.0f, 40.0f));
    test::FixtureActor& ghost = addUser(Vector3(41.0f, 0.0f, 41.0f));
    ghost.flags |= halcyx::MapSearch::FlagEthereal;
    test::FixtureActor& away = addUser(Vector3(60.0f, 0.0f, 60.0f));

    trap.setActive(true);
    // Checked before any tick, so the blow must come from setActive itself. The assertion is fatal
    // because the next lines read the first entry.
    ASSERT_EQ(victim.received.size(), 1u) << "at once";
    EXPECT_EQ(victim.received[0].damage, 10);
    EXPECT_EQ(victim.received[0].weapon, trap.handle()) << "the trap is the weapon";
    EXPECT_EQ(trap.getBaseDamageType().toUtf8(), "normal");
    trap.setActive(true);
    EXPECT_EQ(victim.received.size(), 1u) << "a second switch-on does nothing";
    // After 2.9 seconds the next round is not yet due, and 0.3 more pass the three-second mark.
    // Another 3.3 bring the total to 6.5, past the third round at about 6. The margins keep the
    // counts independent of how the tick sums round.
    runFor(2.9f);
    EXPECT_EQ(victim.received.size(), 1u);
    runFor(0.3f);
    EXPECT_EQ(victim.received.size(), 2u) << "the next round after three seconds";
    runFor(3.3f);
    EXPECT_EQ(victim.received.size(), 3u);
    EXPECT_TRUE(ghost.received.empty()) << "a non-blocking object is spared";
    EXPECT_TRUE(away.received.empty());
    trap.setActive(false);
    // Six seconds would hold two further rounds, so an unchanged count shows that switching off
    // cancels the pending one.
    runFor(6.0f);
    EXPECT_EQ(victim.received.size(), 3u);
}

TEST_F(SceneryTest, TheTrapsActivationSoundFollowsItsSpriteAndType)
{
    struct Case {
        const char* sprite;
        const char* type;
        std::vector<std::string> heard;
    };
    // The type names the sound, with "none" for silence. A brain extractor in the sprite's name
    // takes precedence over the type, as the Turbine in the third row shows; that sprite is not
    // among the files of SetUp, so the name alone decides. A type that holds a path plays nothing.
    const Case cases[] = {
        {trapSprite, "none", {}},
        {trapSprite, "Turbine", {"Turbine"}},
        {"sprites/test/BrainExtractorTrap.spr", "Turbine", {"BrainExtractActivated"}},
        {trapSprite, "../../x", {}},
    };
    for (const Case& c : cases) {
        // Earlier traps remain in the world and active, but no tick runs here, so after clearing
        // the list the sounds belong to this row's switch-on.
        sounds.played.clear();
        TypedTrap& trap = addFixture<TypedTrap>(Vector3(40.0f, 0.0f, 40.0f));
        trap.setSprite(WideString(c.sprite));
        trap.setTypeName(WideString(c.type));
        trap.setActive(true);
        EXPECT_EQ(sounds.stems(), c.heard) << c.sprite << " " << c.type;
    }
}

TEST_F(SceneryTest, AnAnimatedTrapHurtsAtItsAttackFramesAndLoadsActivated)
{
    Deathtrap& trap = addFixture<Deathtrap>(Vector3(40.0f, 0.0f, 40.0f), "", {16, 8, 16});
    // Set before the switch-on, because it decides what activation does: an animated trap starts
    // its Activated sequence.
    trap.animated = true;
    trap.setSprite(WideString(trapSprite));
    trap.setActive(true);
    EXPECT_EQ(trap.sequenceName().toUtf8(), "Activated");

    auto file = halcyx::RefPtr<halcyx::StringFile>::adopt(new halcyx::StringFile(halcyx::String()));
    halcyx::BOStream out(file.get(), true);
    ASSERT_TRUE(trap.writeStreamRecord(out, false));
    auto* loaded = static_cast<Deathtrap*>(Deathtrap::ClassTypeDeathtrap.create(true));
    loaded->init();
    // The text goes into a second file so that reading starts at its beginning. The loaded trap
    // has no part in the first one's switch-on; its active state and its sequence must come from
    // the record.
    auto in = halcyx::RefPtr<halcyx::StringFile>::adopt(new halcyx::StringFile(file->text()));
    halcyx::BIStream reader(in.get(), true);
    ASSERT_TRUE(loaded->readStreamRecord(reader));
    EXPECT_TRUE(loaded->isActive());
    EXPECT_EQ(loaded->sequenceName().toUtf8(), "Activated");
    // Reading the record does not finish the loading. The seen flag is checked after this call,
    // which is where a loaded trap settles such flags.
    loaded->postLoad();
    EXPECT_NE(loaded->drawingFlags & halcyx::MapEntity::DrawingSeen, 0) << "an animated trap is seen";
}

// ---- Radiation

TEST_F(SceneryTest, RadiationPulsesEveryTenSecondsOverTheLivingActorsWithinItsRadius)
{
    Radiation& area = addFixture<Radiation>(Vector3(40.0f, 0.0f, 40.0f));
    EXPECT_EQ(area.radius, 10.0f);
    EXPECT_EQ(area.radiationLevel, 1.0f);
    Irradiated& inside = add<Irradiated>();
    place(inside, Vector3(45.0f, 0.0f, 40.0f));
    Irradiated& edge = add<Irradiated>();
    place(edge, Vector3(50.0f, 0.0f, 40.0f));
    Irradiated& beyond = add<Irradiated>();
    // The distances from the centre are 5, 10 and 10.25 metres against a radius of 10. The last is
    // one map unit too far, the smallest step on the map, so the pair pins the boundary down.
    place(beyond, Vector3(50.25f, 0.0f, 40.0f));
    Irradiated& dead = add<Irradiated>();
    place(dead, Vector3(40.0f, 0.0f, 42.0f));
    dead.alive = false;
    Machine& vehicle = add<Machine>();
    place(vehicle, Vector3(38.0f, 0.0f, 40.0f));

    // 35 seconds end midway between the fourth pulse at 30 and the fifth at 40, so a tick more or
    // less cannot change the count of four.
    runFor(35.0f);
    EXPECT_EQ(inside.doses, (std::vector<float>{1.0f, 1.0f, 1.0f, 1.0f})) << "at 0, 10, 20 and 30 s";
    EXPECT_EQ(edge.doses.size(), 4u) << "the boundary counts";
    EXPECT_TRUE(beyond.doses.empty());
    EXPECT_TRUE(dead.doses.empty());
    EXPECT_TRUE(vehicle.doses.empty());
}

TEST_F(SceneryTest, ARadiationBlockWithoutItsKeysGivesLevelTenOverOneMetre)
{
    // An entity's block of the class name carries none of the area's keys.
    auto file = halcyx::RefPtr<halcyx::StringFile>::adopt(new halcyx::StringFile(halcyx::String()));
    halcyx::BOStream out(file.get(), true);
    KeylessArea plain;
    plain.position = Vector3(40.0f, 0.0f, 40.0f);
    ASSERT_TRUE(plain.writeProperties(out, false));
    // A new area has radius 10 and level 1, as the test above shows. Reading a block without the
    // keys must change both to 1 and 10: the values for missing keys are not the values of a new
    // area, and a reader that kept the old ones would fail here.
    Radiation& area = addFixture<Radiation>(Vector3(40.0f, 0.0f, 40.0f));
    auto in = halcyx::RefPtr<halcyx::StringFile>::adopt(new halcyx::StringFile(file->text()));
    halcyx::BIStream reader(in.get(), true);
    ASSERT_TRUE(area.readProperties(reader, true, false));
    EXPECT_EQ(area.radius, 1.0f);
    EXPECT_EQ(area.radiationLevel, 10.0f);
    Irradiated& near = add<Irradiated>();
    place(near, Vector3(40.5f, 0.0f, 40.0f));
    // Two metres away lies outside the radius of 1 that the block gives, but inside the 10 of a
    // new area. An empty dose list therefore shows that the pulse uses the radius that was read.
    Irradiated& far = add<Irradiated>();
    place(far, Vector3(42.0f, 0.0f, 40.0f));
    area.postLoad();
    runFor(0.5f);
    EXPECT_EQ(near.doses, std::vector<float>{10.0f});
    EXPECT_TRUE(far.doses.empty());
}

// ---- Rotating doors

TEST_F(SceneryTest, ARotatingDoorsBoxesFollowItsSpriteAndRotation)
{
    struct Case {
        int8_t rotation;
        IntegerBox closed;
        IntegerBox inward;
        IntegerBox outward;
    };
    // A leaf 8 wide, 8 high and 4 deep at (20, 0, 20): map unit 80.
    const Case cases[] = {
        {0, {{76, 0, 78}, {84, 8, 82}}, {{76, 0, 70}, {80, 8, 82}}, {{76, 0, 78}, {80, 8, 90}}},
        {1, {{78, 0, 76}, {82, 8, 84}}, {{70, 0, 80}, {82, 8, 84}}, {{78, 0, 80}, {90, 8, 84}}},
        {2, {{76, 0, 78}, {84, 8, 82}}, {{80, 0, 78}, {84, 8, 90}}, {{80, 0, 70}, {84, 8, 82}}},
        {3, {{78, 0, 76}, {82, 8, 84}}, {{78, 0, 76}, {90, 8, 80}}, {{70, 0, 76}, {82, 8, 80}}},
        {5, {{78, 0, 76}, {82, 8, 84}}, {{78, 0, 76}, {82, 8, 84}}, {{78, 0, 76}, {82, 8, 84}}},
    };
    const auto same = [](const IntegerBox& a, const IntegerBox& b) {
        return a.minimum.x == b.minimum.x && a.minimum.y == b.minimum.y && a.minimum.z == b.minimum.z &&
            a.maximum.x == b.maximum.x && a.maximum.y == b.maximum.y && a.maximum.z == b.maximum.z;
    };
    for (const Case& c : cases) {
        RotatingDoor& door = addFixture<RotatingDoor>(Vector3(20.0f, 0.0f, 20.0f));
        door.setSprite(WideString(doorSprite));
        door.animationRotation = c.rotation;
        // The boxes are worked out here from the sprite and the rotation, so both must be set
        // before. Changing either afterwards needs another call.
        door.onPlaced();
        EXPECT_TRUE(same(door.closedBox, c.closed)) << int(c.rotation);
        EXPECT_TRUE(same(door.inwardBox, c.inward)) << int(c.rotation);
        EXPECT_TRUE(same(door.outwardBox, c.outward)) << int(c.rotation);
        EXPECT_TRUE(same(door.box, c.closed)) << "shut, it stands in its closed box";
        // The rows share one position, so the door goes before the next is placed there.
        door.destroy();
    }
    RotatingDoor& bare = addFixture<RotatingDoor>(Vector3(30.0f, 0.0f, 30.0f));
    bare.onPlaced();
    EXPECT_TRUE(same(bare.closedBox, IntegerBox{})) << "no sprite of the map's: the boxes stay as they were";
}

TEST_F(SceneryTest, AnOpenLeafBlocksItsSweepAndWhatStandsThereKeepsItShut)
{
    test::FixtureActor& user = addUser(Vector3(22.0f, 0.0f, 20.5f));
    RotatingDoor& door = addFixture<RotatingDoor>(Vector3(20.0f, 0.0f, 20.0f));
    door.setSprite(WideString(doorSprite));
    door.onPlaced();
    // Searches a cell of one map unit and looks for this door among the objects found, with the
    // tiles skipped. It asks the map and not the door's own fields, so it shows what units would
    // really run into.
    const auto blocksAt = [&](const halcyx::Integer3& at) {
        halcyx::ListCollision search(at, halcyx::Integer3(at.x + 1, at.y + 1, at.z + 1), nullptr);
        search.skipTiles = 1;
        world().map().runSearch(search);
        for (halcyx::MapObjectCore* object : search.results)
            if (object == &door)
                return true;
        return false;
    };
    // x 82, z 80 lies in the shut leaf, which spans 76 to 84 and 78 to 82. x 78, z 72 lies in the
    // inward sweep only, whose z runs from 70 to 82. After opening, the two answers must swap.
    EXPECT_TRUE(blocksAt({82, 4, 80}));
    EXPECT_FALSE(blocksAt({78, 4, 72}));

    // A soldier where the leaf swings keeps it shut for anyone else.
    test::FixtureActor& inWay = addUser(Vector3(19.5f, 0.0f, 18.5f));
    EXPECT_EQ(keyOf(door.use(user.handle(), EntityHandle())), "doorBlocked");
    EXPECT_FALSE(door.isOpen());
    EXPECT_TRUE(door.canOpen(inWay.handle())) << "the one in the way may open it himself";
    user.aiControlled = true;
    EXPECT_TRUE(door.canOpen(user.handle())) << "a computer's unit passes";
    user.aiControlled = false;

    inWay.position = Vector3(60.0f, 0.0f, 60.0f);
    // The door's check searches the map, so a changed position counts only after the placement is
    // renewed. Without this call the soldier would still be found in the doorway.
    inWay.updateMapPlacement();
    EXPECT_TRUE(door.canOpen(EntityHandle()));
    door.setActive(true);
    // Ends the opening sequence by hand in place of running the world. The door counts as open,
    // and its box moves to the sweep, when the sequence has ended and not when it starts.
    door.onSequenceEnd();
    ASSERT_TRUE(door.isOpen());
    EXPECT_FALSE(blocksAt({82, 4, 80})) << "where the shut leaf stood units pass";
    EXPECT_TRUE(blocksAt({78, 4, 72})) << "the open leaf blocks its sweep";

    // A laser leaf shuts on nobody: it stays open over a soldier.
    door.laserDoor = true;
    // Placed at the edge of the shut leaf's box, so closing would bring the leaf down on him. The
    // order to close is dropped, and the check that he is alive shows that he was not hurt either.
    test::FixtureActor& under = addUser(Vector3(21.0f, 0.0f, 20.0f));
    door.setActive(false);
    EXPECT_TRUE(door.isOpen());
    EXPECT_TRUE(under.isAlive());
}

// ---- Power nodes

TEST_F(SceneryTest, ADamagedNodeRepairsItselfAndHumsAgainAtFullStrength)
{
    PowerNode& node = addFixture<PowerNode>(Vector3(40.0f, 0.0f, 40.0f));
    node.setSprite(WideString(nodeSprite));
    // Healing is measured from this time. Setting it to the present makes the first think count
    // only the ticks run below.
    node.lastHealTime = world().gameTimeMs;
    CombatMessage hit = blow(node, 60);
    node.takeDamage(hit);
    EXPECT_EQ(node.hitPoints, 40.0f);
    sounds.played.clear();
    // A think is needed to notice the damage. A damaged node is switched off while it repairs
    // itself, although it still has 40 hit points.
    runFor(0.2f);
    EXPECT_EQ(node.getCurrentAction().toUtf8(), "Repair");
    EXPECT_FALSE(node.isActive());
    // One hit point comes back per second, so the 60 that are missing need about 60 seconds. The
    // extra second would carry the sum past 100, which tests the cap.
    runFor(61.0f);
    EXPECT_EQ(node.hitPoints, 100.0f) << "never above the maximum";
    EXPECT_TRUE(node.isActive());
    EXPECT_EQ(node.getCurrentAction().toUtf8(), "default");
    ASSERT_FALSE(sounds.stems().empty());
    EXPECT_EQ(sounds.stems().front(), "rbtPowerNodesRepair");
    EXPECT_EQ(sounds.stems().back(), "rbtPowerNodesDefault");

    // Shot down, it drops to -50 and is back above 0 a little after 50 s.
    CombatMessage kill = blow(node, 150);
    node.takeDamage(kill);
    EXPECT_EQ(node.hitPoints, PowerNode::DisabledHitPoints);
    EXPECT_EQ(node.getCurrentAction().toUtf8(), "Death");
    // From -50 at one point per second the node stands near -1 after 49 seconds and is still dead.
    // Two more seconds take it just above 0, where it counts as alive and goes on repairing.
    runFor(49.0f);
    EXPECT_FALSE(node.isAlive());
    runFor(2.0f);
    EXPECT_TRUE(node.isAlive());
    EXPECT_EQ(node.getCurrentAction().toUtf8(), "Repair");
}

// A heal time from a damaged file that the world cannot have reached heals
// nothing and never overflows the elapsed time.
TEST_F(SceneryTest, AStoredHealTimeOutsideTheWorldsClockCountsAsNow)
{
    PowerNode& node = addFixture<PowerNode>(Vector3(40.0f, 0.0f, 40.0f));
    node.setSprite(WideString(nodeSprite));
    // Gives the game clock a value above zero, so that the stored times on both sides of it are
    // truly impossible ones.
    runFor(1.0f);
    // Subtracting the smallest 64-bit value from the present would overflow, so the stored time
    // must be judged before the difference is taken. The rows cover times before the start of the
    // clock and times still to come. In each case the think heals nothing and sets the time to
    // now, from where healing can go on normally.
    for (int64_t stored : {std::numeric_limits<int64_t>::min(), int64_t{-1}, std::numeric_limits<int64_t>::max(),
                           world().gameTimeMs + 10'000'000}) {
        SCOPED_TRACE(stored);
        node.hitPoints = 40.0f;
        node.lastHealTime = stored;
        node.think();
        EXPECT_EQ(node.hitPoints, 40.0f);
        EXPECT_EQ(node.lastHealTime, world().gameTimeMs);
    }
}

TEST_F(SceneryTest, ScienceDisablesANodeAndPaysFromTheSecondSuccessOn)
{
    test::FixtureActor& user = addUser(test::kUserAt);
    PowerNode& node = addFixture<PowerNode>(test::kNearAt);
    node.setSprite(WideString(nodeSprite));

    struct Case {
        int32_t difficulty;
        int32_t award;
    };
    // The award is the difficulty held between 15 and 150: 80 stays as it is, 200 is cut to 150
    // and 5 is raised to 15.
    const Case cases[] = {{80, 80}, {200, 150}, {5, 15}};
    for (const Case& c : cases) {
        node.skillDifficulty = c.difficulty;
        // Science 90 over the difficulty: a roll of 0 succeeds.
        user.attributes_.final.skills.values[Skills::Science] = c.difficulty + 10;
        // A disabled node refuses further use, so it is switched on before each attempt. This does
        // not reset its memory of earlier successes; in the later rows even the first attempt is
        // paid.
        node.setActive(true);
        seedDraws({test::d100Is(0), test::anyDraw()});
        const Reason first = node.use(user.handle(), EntityHandle());
        EXPECT_EQ(keyOf(first), "powerNodeDisabled");
        EXPECT_EQ(node.getCurrentAction().toUtf8(), "Death");
        node.setActive(true);
        seedDraws({test::d100Is(0), test::anyDraw()});
        const Reason second = node.use(user.handle(), EntityHandle());
        EXPECT_EQ(second.experience, c.award) << c.difficulty;
        // Only the very first success of the node goes unpaid.
        EXPECT_EQ(first.experience, c.difficulty == 80 ? 0 : c.award);
    }
    node.setActive(true);
    // The last row left Science at 15 against a difficulty of 5, so a roll of 99 fails. The node
    // must stay active after a failure.
    seedDraws({test::d100Is(99), test::anyDraw()});
    const Reason failed = node.use(user.handle(), EntityHandle());
    EXPECT_EQ(keyOf(failed), "scienceFailed");
    EXPECT_EQ(failed.flags, 1);
    EXPECT_TRUE(node.isActive());

    const Reason lockpick = node.applySkill(WideString("lockpick"), user.handle(), EntityHandle());
    EXPECT_EQ(keyOf(lockpick), "thingNeedsScience");
    EXPECT_EQ(lockpick.flags, 1);
    node.setActive(false);
    EXPECT_EQ(node.applySkill(WideString("science"), user.handle(), EntityHandle()).flags, Reason::DoesNothing);
    EXPECT_FALSE(node.isUsableBy(user.handle(), true));

    test::FixtureActor& far = addUser(test::kFarAt);
    // Switched on again so that the refusal can only come from the distance; a disabled node would
    // answer that it does nothing.
    node.setActive(true);
    EXPECT_EQ(node.use(far.handle(), EntityHandle()).flags, Reason::BadReachRange);
}

TEST_F(SceneryTest, AFinalDeathNeverHealsAndAMissionLoadRestoresHitPoints)
{
    PowerNode& node = addFixture<PowerNode>(Vector3(40.0f, 0.0f, 40.0f));
    node.setSprite(WideString(nodeSprite));
    // Switching off by order is a final death, shown as DeathFinal. It leaves the same hit points
    // as being shot down, which shows Death, but only the latter repairs itself.
    node.setActive(false);
    EXPECT_EQ(node.getCurrentAction().toUtf8(), "DeathFinal");
    // 200 seconds is about four times what a node that was shot down needs to come back above 0,
    // so slow healing cannot be mistaken for none.
    runFor(200.0f);
    EXPECT_EQ(node.hitPoints, PowerNode::DisabledHitPoints);
    node.reset();
    EXPECT_EQ(node.hitPoints, 100.0f);
    EXPECT_EQ(node.getCurrentAction().toUtf8(), "default");

    node.hitPoints = 30.0f;
    // The mode is a static of World and tells postLoad whether a saved game or a mission is being
    // loaded. It is put back to 0 below, both for the second half of the check and for the tests
    // that run after this one.
    World::savedGameMode = 1;
    node.postLoad();
    EXPECT_EQ(node.hitPoints, 30.0f) << "a saved game keeps the damage";
    World::savedGameMode = 0;
    node.postLoad();
    EXPECT_EQ(node.hitPoints, 100.0f);
}

// ---- Spawners

TEST_F(SceneryTest, AnEffectSpawnerPlaysOncePerSwitchOn)
{
    EffectSpawn& spawner = addFixture<EffectSpawn>(Vector3(40.0f, 0.0f, 40.0f));
    spawner.spriteToUse = WideString(machineSprite);
    spawner.sequenceToShow = WideString("Death");
    // Each use flips the switch although the answer says that nothing happens. The second comes
    // before any think, so the spawner is off again when the world runs.
    EXPECT_EQ(spawner.use(EntityHandle(), EntityHandle()).flags, Reason::DoesNothing);
    EXPECT_EQ(spawner.use(EntityHandle(), EntityHandle()).flags, Reason::DoesNothing);
    runFor(0.3f);
    EXPECT_TRUE(live("Unusable").empty()) << "a double use cancels";

    spawner.setActive(true);
    // A single tick is enough: the spawner's think plays the effect and switches the spawner off.
    // That is why every further showing needs a new switch-on.
    runFor(0.1f);
    EXPECT_EQ(live("Unusable").size(), 1u) << "delay 0: the first think plays it";
    EXPECT_FALSE(spawner.isActive());
    runFor(1.0f);
    EXPECT_TRUE(live("Unusable").empty());
    spawner.setActive(true);
    runFor(0.1f);
    EXPECT_EQ(live("Unusable").size(), 1u) << "a second switch-on shows it again";

    // A sprite outside the content folders shows nothing.
    spawner.spriteToUse = WideString("../secret.spr");
    // Lets the effect from the last switch-on run out first. Otherwise it would still be in the
    // world, and the empty list below could not show that the new sprite was refused.
    runFor(1.0f);
    spawner.setActive(true);
    runFor(0.1f);
    EXPECT_TRUE(live("Unusable").empty());
}

TEST_F(SceneryTest, AScenerySpawnerKeepsItsMaximumAliveAndCountsWhatLeaves)
{
    world().windDirection = Vector3(1.0f, 0.0f, 0.0f);
    ScenarySpawn& spawner = addFixture<ScenarySpawn>(Vector3(100.0f, 0.0f, 100.0f));
    spawner.spriteToSpawn = WideString(driftSprite);
    // One mover per second. In 7.5 seconds more than five would come without a limit, so the count
    // of five shows the default maximum at work.
    spawner.frequency = 1.0f;
    spawner.spawnSpeed = 0.0f; // they stay where they are released
    runFor(7.5f);
    EXPECT_EQ(live("ScenaryMove").size(), 5u) << "the sixth waits";
    EXPECT_EQ(spawner.spawnedCount, 5);

    // Loaded again, the spawner counts the movers that stayed.
    spawner.spawnedCount = 0;
    spawner.postLoad();
    EXPECT_EQ(spawner.spawnedCount, 5);

    // One leaves the map: its place is free again.
    Entity& mover = *live("ScenaryMove").front();
    mover.position = Vector3(300.0f, 0.0f, 100.0f);
    // The step judges the mover by its place on the map, so the placement is renewed after moving
    // it by hand. The step then destroys it, and the destruction tells the spawner, whose count
    // falls to 4.
    mover.updateMapPlacement();
    mover.moveStep();
    EXPECT_TRUE(mover.isDestroyed());
    EXPECT_EQ(spawner.spawnedCount, 4);
    runFor(1.1f);
    EXPECT_EQ(live("ScenaryMove").size(), 5u);

    // No count goes below 0.
    for (int i = 0; i < 8; ++i)
        spawner.onEffectFinished();
    EXPECT_EQ(spawner.spawnedCount, 0);

    ScenarySpawn& unlimited = addFixture<ScenarySpawn>(Vector3(200.0f, 0.0f, 100.0f));
    unlimited.spriteToSpawn = WideString(driftSprite);
    unlimited.frequency = 1.0f;
    unlimited.maxToSpawn = 0;
    unlimited.spawnSpeed = 0.0f;
    runFor(8.0f);
    EXPECT_GE(unlimited.spawnedCount, 7) << "0: no limit";
}

TEST_F(SceneryTest, ABlockedMoverGivesUpAfterAHundredTries)
{
    world().windDirection = Vector3(1.0f, 0.0f, 0.0f);
    Machine& wall = add<Machine>();
    place(wall, Vector3(102.25f, 0.0f, 100.0f), {16, 16, 40});
    ScenarySpawn& spawner = addFixture<ScenarySpawn>(Vector3(100.0f, 0.0f, 100.0f));
    spawner.spriteToSpawn = WideString(driftSprite);
    // One think called by hand releases exactly one mover and runs nothing else, so the mover is
    // still at the spawner when the test takes hold of it.
    spawner.think();
    ASSERT_EQ(live("ScenaryMove").size(), 1u);
    auto& mover = *static_cast<ScenaryMove*>(live("ScenaryMove").front());
    // Points the mover straight at the wall and puts the next gust far into the future. A gust
    // could turn it to one side and let it slip past.
    mover.moveDirection = Vector3(1.0f, 0.0f, 0.0f);
    mover.nextGustTime = 1000000;
    mover.moveStep();
    EXPECT_FALSE(mover.drifting) << "the wall is half a metre ahead";
    const Vector3 stuck = mover.position;
    // Thinks until the mover gives up, with one turn more than the number of tries as the upper
    // end, so a mover that never gives up ends the loop and fails the check. Its spawner must be
    // told as well, or the lost mover would hold a place for good.
    for (int i = 0; i < ScenaryMove::BlockedTries + 1 && !mover.isDestroyed(); ++i)
        mover.think();
    EXPECT_TRUE(mover.isDestroyed());
    EXPECT_EQ(stuck.x, 100.0f);
    EXPECT_EQ(spawner.spawnedCount, 0);
}

// ---- Records

TEST_F(SceneryTest, EveryClassReadsBackWhatItWrote)
{
    const Entity::ClassType* const classes[] = {
        &Scenary::ClassTypeScenary,           &StateScenary::ClassTypeStateScenary,
        &Overlay::ClassTypeOverlay,           &StateBreakable::ClassTypeStateBreakable,
        &Deathtrap::ClassTypeDeathtrap,       &Radiation::ClassTypeRadiation,
        &EffectSpawn::ClassTypeEffectSpawn,   &ScenarySpawn::ClassTypeScenarySpawn,
        &ScenaryMove::ClassTypeScenaryMove,   &RotatingDoor::ClassTypeRotatingDoor,
        &PowerNode::ClassTypePowerNode,
    };
    // Writes one entity into a fresh file and returns the text, either as a property block or as a
    // stream record. Both forms go through here, so the comparison below is text against text.
    const auto recordOf = [](Entity& entity, bool block) {
        auto file = halcyx::RefPtr<halcyx::StringFile>::adopt(new halcyx::StringFile(halcyx::String()));
        halcyx::BOStream out(file.get(), true);
        EXPECT_TRUE(block ? entity.writeProperties(out, false) : entity.writeStreamRecord(out, false));
        return file->text();
    };
    for (const Entity::ClassType* type : classes) {
        for (const bool block : {false, true}) {
            Entity& original = *type->create(true);
            original.position = Vector3(12.5f, 0.0f, 7.25f);
            original.setTagName(WideString("kept"));
            // A read settles what a class derives from its values (its sequence, its flags): the copy of a
            // copy must write what the copy wrote.
            halcyx::String written = recordOf(original, block);
            // The first copy is read from the original and may settle derived values, so its text
            // is kept but not compared. The second copy is read from the first one's text, and
            // from there on reading and writing must change nothing.
            for (int generation = 0; generation < 2; ++generation) {
                Entity& copy = *type->create(true);
                auto in = halcyx::RefPtr<halcyx::StringFile>::adopt(new halcyx::StringFile(written));
                halcyx::BIStream reader(in.get(), true);
                const bool read = block ? copy.readProperties(reader, false, false) : copy.readStreamRecord(reader);
                EXPECT_TRUE(read) << type->name().toUtf8();
                EXPECT_EQ(copy.tagName().toUtf8(), "kept");
                const halcyx::String again = recordOf(copy, block);
                if (generation == 1) {
                    EXPECT_TRUE(again == written) << type->name().toUtf8() << (block ? " block" : " record");
                }
                written = again;
            }
        }
    }
}

TEST_F(SceneryTest, ARecordOfAnotherVersionIsRefusedBeforeItsFields)
{
    const Entity::ClassType* const classes[] = {
        &StateScenary::ClassTypeStateScenary, &StateBreakable::ClassTypeStateBreakable,
        &Deathtrap::ClassTypeDeathtrap,       &PowerNode::ClassTypePowerNode,
    };
    for (const Entity::ClassType* type : classes) {
        // Emptied for each class, so the report of an earlier one cannot stand in for a class that
        // refuses silently.
        reports.clear();
        auto file = halcyx::RefPtr<halcyx::StringFile>::adopt(new halcyx::StringFile(halcyx::String()));
        halcyx::BOStream out(file.get(), true);
        // A record with a version these classes do not read, followed by a single byte. Refusing
        // it at the version means that the missing fields are never asked for.
        out.writeInt(2);
        out.writeByte(0);
        Entity& entity = *type->create(true);
        // Remembered and not assumed, because the classes start differently: a trap is made
        // switched off, the others switched on. An unchanged state shows that the refused record
        // left the entity as it was.
        const bool wasActive = entity.isActive();
        auto in = halcyx::RefPtr<halcyx::StringFile>::adopt(new halcyx::StringFile(file->text()));
        halcyx::BIStream reader(in.get(), true);
        EXPECT_FALSE(entity.readStreamRecord(reader)) << type->name().toUtf8();
        EXPECT_TRUE(reported("incorrect version"));
        EXPECT_EQ(entity.isActive(), wasActive);
    }
}

} // namespace
} // namespace kyv
