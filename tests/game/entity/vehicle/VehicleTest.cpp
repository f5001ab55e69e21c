// The vehicle as an entity: its records, states, seats, damage, repair and
// sound names.
#include <gtest/gtest.h>

#include "game/entity/collectable/Weapon.h"
#include "game/entity/vehicle/VehicleController.h"
#include "game/world/WorldZone.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/memory/RefCount.h"
#include "game/script/QuantityDescription.h"
#include "tests/game/entity/vehicle/VehicleFixture.h"

namespace kyv::test {

namespace {

using halcyx::Vector3;

// A repair object of difficulty 30.
class Gearbox : public Entity {
public:
    // The test gives repair skill 60 an award of the full 30 and skill 40 only half of it.
    int32_t getRepairDifficulty() override { return 30; }
};
using halcyx::WideString;

// Writes the entity into a file held in memory, either as a property block or as a stream record.
// A failed write only marks the test as failed, so the file comes back in either case. The
// returned reference keeps the file alive after the stream over it is gone.
halcyx::RefPtr<halcyx::StringFile> recordOf(Entity& e, bool properties)
{
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    halcyx::BOStream out(file.get(), true);
    EXPECT_TRUE(properties ? e.writeProperties(out, false) : e.writeStreamRecord(out, false));
    return file;
}

// Fills in only the type and subject and asks the vehicle directly; the other fields of the
// description keep their defaults.
int32_t quantity(Vehicle& v, const char* type, const char* subject)
{
    QuantityDescription q;
    q.type = WideString(type);
    q.subject = WideString(subject);
    WorldZone anywhere;
    anywhere.name = WideString("Anywhere");
    return v.queryQuantity(q, anywhere);
}

} // namespace

// Sends one vehicle's values through both written forms into a second vehicle. A seat count of 9
// comes back as 7, -2 as 0, and 3 is unchanged.
TEST_F(VehicleTest, RecordsKeepTheValuesAndClampTheSeatCount)
{
    for (const bool properties : {false, true}) {
        for (const auto& [stored, loaded] : {std::pair{9, 7}, std::pair{-2, 0}, std::pair{3, 3}}) {
            SCOPED_TRACE(std::to_string(stored) + (properties ? " property block" : " record"));
            ProbeVehicle& source = vehicle();
            // Set straight on the field, past any check. The test sees only the whole round trip,
            // so it does not tell whether writing or reading clamps.
            source.numPassengers = stored;
            source.maxSpeed = 2.5f;
            source.status.hitPoints = 37;
            source.routePoints = {Vector3(1.0f, 0.0f, 2.0f), Vector3(3.0f, 0.0f, 4.0f)};
            source.routeRunFlags = {1, 0};
            auto file = recordOf(source, properties);
            // The copy starts with 100 hit points and no route set here, so 37 and the two points
            // must have come from the record.
            ProbeVehicle& copy = vehicle(Vector3(80.0f, 0.0f, 80.0f));
            halcyx::BIStream in(file.get(), true);
            // The same file object was just written to, so reading has to begin again at the first
            // byte.
            in.seek(0);
            ASSERT_TRUE(properties ? copy.readProperties(in, false, false) : copy.readStreamRecord(in));
            EXPECT_EQ(copy.numPassengers, loaded);
            EXPECT_EQ(copy.maxSpeed, 2.5f);
            EXPECT_EQ(copy.status.hitPoints, 37);
            ASSERT_EQ(copy.routePoints.size(), 2u);
            EXPECT_EQ(copy.routePoints[1], Vector3(3.0f, 0.0f, 4.0f));
            EXPECT_EQ(copy.routeRunFlags, (std::vector<uint8_t>{1, 0}));
        }
    }
}

// Damages one good record in two ways, each in its own copy of the bytes, so that each refusal has
// a single cause.
TEST_F(VehicleTest, ARecordOfAnotherVersionOrWithARouteCountPastItsBytesIsRefused)
{
    ProbeVehicle& source = vehicle();
    source.routePoints = {Vector3(1.0f, 0.0f, 2.0f)};
    source.routeRunFlags = {1};
    auto file = recordOf(source, false);
    const std::string bytes(file->text().c_str(), file->text().length());
    // The point count stands before the point (12 bytes), the flag count (4) and the flag (1).
    std::string broken = bytes;
    // Counting back 21 bytes lands on the first byte of the point count. With 0x40 there the
    // record claims at least 64 points, or 768 bytes, while only 12 + 4 + 1 = 17 bytes follow.
    broken[bytes.size() - 1 - 4 - 12 - 4] = static_cast<char>(0x40);
    {
        auto brokenFile =
            halcyx::makeRef<halcyx::StringFile>(halcyx::String(broken.data(), static_cast<uint32_t>(broken.size())));
        ProbeVehicle& copy = vehicle(Vector3(80.0f, 0.0f, 80.0f));
        // Gives the copy a route of its own, so a reader that resized the list before checking the
        // count would be caught.
        copy.routePoints = {Vector3(9.0f, 9.0f, 9.0f)};
        halcyx::BIStream in(brokenFile.get(), true);
        EXPECT_FALSE(copy.readStreamRecord(in));
        EXPECT_EQ(copy.routePoints.size(), 1u) << "the route stays as it was";
    }
    std::string other = bytes;
    // Changes only the first byte, which the test takes for the version; the rest is the good
    // record, so nothing else can cause the refusal.
    other[0] = 2;
    auto wrongVersion =
        halcyx::makeRef<halcyx::StringFile>(halcyx::String(other.data(), static_cast<uint32_t>(other.size())));
    ProbeVehicle& copy = vehicle(Vector3(70.0f, 0.0f, 70.0f));
    halcyx::BIStream in(wrongVersion.get(), true);
    EXPECT_FALSE(copy.readStreamRecord(in));
}

// Being broken and being alive are separate answers: a vehicle at 19 of 100 is broken yet alive,
// and one at 0 is broken and dead.
TEST_F(VehicleTest, BrokenBelowAFifthOrWhileWaitingForItsRepairItem)
{
    ProbeVehicle& v = vehicle();
    struct Row {
        int32_t hitPoints;
        bool waiting;
        bool broken;
        bool alive;
    };
    // A fifth of 100 is 20, and exactly 20 still counts as whole; 19 is the first broken value.
    // Waiting for the repair item breaks even a vehicle at full hit points.
    for (const Row& row : {Row{20, false, false, true}, Row{19, false, true, true}, Row{100, true, true, true},
                           Row{0, false, true, false}}) {
        SCOPED_TRACE(row.hitPoints);
        v.status.hitPoints = row.hitPoints;
        v.requiresRepairObject = row.waiting;
        EXPECT_EQ(v.isBroken(), row.broken);
        EXPECT_EQ(v.isAlive(), row.alive);
    }
    v.status.hitPoints = 50;
    v.requiresRepairObject = false;
    // The state's name alone decides here: 50 hit points would otherwise count as alive.
    v.currentAction = WideString("Death");
    EXPECT_FALSE(v.isAlive()) << "the death state with hit points left";
}

// The fixture's setSequence returns false for a name in the missing list, which is how setAction
// learns that the sprite lacks it. Idle is set first so that Parked at the end is a real change of
// state.
TEST_F(VehicleTest, AStateTheSpriteLacksEndsAsParked)
{
    ProbeVehicle& v = vehicle();
    v.setAction(WideString("Idle"), false);
    EXPECT_EQ(v.currentAction, WideString("Idle"));
    v.missing = {"Reversing"};
    v.setAction(WideString("Reversing"), false);
    EXPECT_EQ(v.currentAction, WideString("Parked"));
}

// Follows the seats as they fill: the wheel, then the gunner, then the passenger seats in order. A
// boarder with a higher pilot skill than the driver takes the wheel, and the old driver is moved
// to a free seat.
TEST_F(VehicleTest, BoardingSeatsTheDriverWithControlsAndTheBetterPilotTakesTheWheel)
{
    ProbeVehicle& v = vehicle();
    v.numPassengers = 2;
    WalkingActor& first = soldier(20);
    ASSERT_EQ(board(v, first), 0);
    EXPECT_EQ(v.driver, first.handle());
    EXPECT_EQ(first.vehicle(), v.handle());
    EXPECT_FALSE(first.isPlacedOnMap()) << "a rider leaves the map";
    ASSERT_TRUE(v.controls.isValid());
    EXPECT_TRUE(v.controls.get()->isVehicleController());
    // The controls are an item in the driver's slot 0 and know their vehicle. They cannot be
    // removed by hand, so they stay with whoever has the wheel.
    EXPECT_EQ(first.getItemInSlot(0), v.controls);
    EXPECT_EQ(v.controls.get()->vehicle(), v.handle());
    EXPECT_FALSE(v.controls.get()->canBeRemoved());
    EXPECT_EQ(v.currentAction, WideString("Idle"));
    EXPECT_EQ(v.sounds.front(), "sound/game/VehAPC_On.wav");
    EXPECT_EQ(v.playerIndex(), 1);

    WalkingActor& better = soldier(60);
    ASSERT_EQ(board(v, better), 0);
    EXPECT_EQ(v.driver, better.handle());
    EXPECT_EQ(v.gunner, first.handle()) << "the old driver moves to the free gunner seat";
    // With pilot 10 against the driver's 60, neither of these two claims the wheel; they take
    // seats 0 and 1 in the order they board.
    WalkingActor& third = soldier(10);
    WalkingActor& fourth = soldier(10);
    EXPECT_EQ(board(v, third), 0);
    EXPECT_EQ(board(v, fourth), 0);
    EXPECT_EQ(v.seats[0], third.handle());
    EXPECT_EQ(v.seats[1], fourth.handle());
    // Calls use directly because board passes on only the flags, and here the reply's key is what
    // matters.
    WalkingActor& fifth = soldier(10);
    const UseResult full = v.use(fifth.handle(), EntityHandle());
    EXPECT_EQ(full.key, WideString("vehicleFull")) << "driver, gunner and two passengers: four aboard";
    EXPECT_TRUE(fifth.isPlacedOnMap());
}

// The ace's pilot skill of 90 beats the driver's 10, so the driver would have to be moved first.
// The refusal must come before any change, or the driver would lose the wheel or the ace would
// vanish from the map.
TEST_F(VehicleTest, ADisplacedDriverWithoutASeatRefusesTheBoardingAndNothingChanges)
{
    ProbeVehicle& v = vehicle();
    v.gunnerEnabled = false;
    v.numPassengers = 1;
    WalkingActor& driver = soldier(10);
    ASSERT_EQ(board(v, driver), 0);
    // A record put a rider past the stored seat count.
    WalkingActor& stowaway = soldier(10);
    // Written straight into the seat, as a loaded record could do. With a passenger count of 1
    // only seat 0 is within the count, and seat 3 lies beyond it.
    v.seats[3] = stowaway.handle();
    WalkingActor& ace = soldier(90);
    const UseResult reply = v.use(ace.handle(), EntityHandle());
    EXPECT_EQ(reply.key, WideString("vehicleFull"));
    EXPECT_EQ(v.driver, driver.handle()) << "the driver keeps the wheel";
    EXPECT_TRUE(ace.isPlacedOnMap()) << "the boarder stays on the map";
    EXPECT_TRUE(ace.vehicle().isNull());
}

// A path that climbs out with ".." costs only the picture: boarding still succeeds and the
// controls exist, with an empty sprite name.
TEST_F(VehicleTest, AButtonSpriteOutsideTheContentFoldersIsNotShown)
{
    ProbeVehicle& v = vehicle();
    v.buttonSprite = WideString("../../outside/wheel.spr");
    WalkingActor& driver = soldier(20);
    ASSERT_EQ(board(v, driver), 0);
    ASSERT_TRUE(v.controls.isValid());
    EXPECT_TRUE(v.controls.get()->spriteName().isEmpty());
}

// Calling use on a vehicle one already rides means getting out, so the same board call both seats
// and unseats the crew member here.
TEST_F(VehicleTest, EnemiesAndOutsidersAreRefusedAndALeaverNeedsASpot)
{
    ProbeVehicle& v = vehicle();
    // The dislike is set in both directions, so the result does not depend on which side's view
    // the vehicle asks for.
    world().setPlayerAlignment(-5, 2, 1);
    world().setPlayerAlignment(-5, 1, 2);
    WalkingActor& enemy = soldier(50, 2);
    WalkingActor& crew = soldier(50, 1);
    ASSERT_EQ(board(v, crew), 0);
    EXPECT_EQ(v.use(enemy.handle(), EntityHandle()).key, WideString("vehicleEnemy"));

    ProbeVehicle& other = vehicle(Vector3(70.0f, 0.0f, 70.0f));
    EXPECT_EQ(board(other, crew), Reason::CannotDoThat) << "a rider of another vehicle";

    v.setExitPoint(Vector3(200.0f, 0.0f, 200.0f));
    // A failed exit leaves everything in place: the crew member keeps the wheel, and a later try
    // from a reachable exit point succeeds.
    EXPECT_EQ(board(v, crew), Reason::CannotDoThat) << "no spot near a far exit point";
    EXPECT_EQ(v.driver, crew.handle());
    v.setExitPoint(Vector3(47.0f, 0.0f, 50.0f));
    EXPECT_EQ(board(v, crew), 0);
    EXPECT_TRUE(v.isUnoccupied());
    EXPECT_TRUE(crew.isPlacedOnMap());
    EXPECT_TRUE(crew.vehicle().isNull());
    EXPECT_FALSE(v.controls.isValid()) << "the controls go with the driver";
    EXPECT_EQ(v.currentAction, WideString("Parked"));
    EXPECT_EQ(v.sounds.back(), "sound/game/VehAPC_Off.wav");
}

// Skills 90, 30, 50 and 50 board in that order and fill wheel, gunner seat, seat 0 and seat 1.
// Once the 90 leaves, the gunner's 30 loses to the 50 in seat 0, so being gunner gives no claim to
// the wheel.
TEST_F(VehicleTest, WhenTheDriverLeavesTheBestPilotAboardTakesTheWheel)
{
    ProbeVehicle& v = vehicle();
    v.numPassengers = 3;
    WalkingActor& driver = soldier(90);
    WalkingActor& gunner = soldier(30);
    WalkingActor& a = soldier(50);
    WalkingActor& b = soldier(50);
    for (WalkingActor* s : {&driver, &gunner, &a, &b})
        ASSERT_EQ(board(v, *s), 0);
    EXPECT_EQ(v.gunner, gunner.handle());
    v.setExitPoint(Vector3(47.0f, 0.0f, 50.0f));
    ASSERT_EQ(board(v, driver), 0);
    EXPECT_EQ(v.driver, a.handle()) << "the first of two equal pilots in seat order";
    EXPECT_TRUE(v.seats[0].isNull());
    EXPECT_EQ(a.getItemInSlot(0), v.controls);

    // The actor's own destruction hands the wheel on through the seat interface.
    a.destroy();
    // With a gone, b's 50 again beats the gunner's 30.
    EXPECT_EQ(v.driver, b.handle());
}

// The share is a whole percentage: 37 of 50 gives 37 * 100 / 50 = 74. A maximum of 0 must answer 0
// rather than divide by it.
TEST_F(VehicleTest, HitPointsAsAShareOfTheMaximum)
{
    ProbeVehicle& v = vehicle();
    v.vehicleAttributes.derived.values[Derived::MaxHitPoints] = 50;
    v.status.hitPoints = 37;
    EXPECT_EQ(quantity(v, "Attribute", "hitPoints"), 74);
    v.vehicleAttributes.derived.values[Derived::MaxHitPoints] = 0;
    EXPECT_EQ(quantity(v, "Attribute", "hitPoints"), 0) << "no maximum, no share";
    EXPECT_EQ(quantity(v, "Deaths", ""), 0);
}

// Two hits of 15 take the vehicle from 30 to 15, below the fifth of 20, and then to 0. The first
// changes the state to Broken with the crew still aboard; the second ends in Death with the seats
// emptied.
TEST_F(VehicleTest, DamageBreaksThenDestroysThrowingTheCrewOutAndCreditingTheKill)
{
    ProbeVehicle& v = vehicle();
    WalkingActor& crew = soldier(50);
    ASSERT_EQ(board(v, crew), 0);
    WalkingActor& attacker = soldier(50, 2, Vector3(40.0f, 0.0f, 40.0f));
    // The fixture sized the player list to 3, so index 2 exists. The kill is then expected as one
    // entry in this player's positions.
    world().players[2].setHuman();
    v.status.hitPoints = 30;
    CombatMessage hit;
    hit.attacker = attacker.handle();
    hit.target = v.handle();
    hit.damage = 15;
    v.takeDamage(hit);
    EXPECT_EQ(v.currentAction, WideString("Broken"));
    EXPECT_EQ(v.driver, crew.handle()) << "a broken vehicle keeps its crew";
    v.takeDamage(hit);
    EXPECT_EQ(v.currentAction, WideString("Death"));
    EXPECT_TRUE(v.isUnoccupied());
    EXPECT_TRUE(crew.vehicle().isNull());
    EXPECT_EQ(world().players[2].killPositions.size(), 1u);
}

// The 5 points pass the vehicle by, leaving it at 100, and come off the driver instead. No
// attacker is set, so such a hit has to work without one.
TEST_F(VehicleTest, AHitOnLocationTwoHurtsOnlyTheDriver)
{
    ProbeVehicle& v = vehicle();
    WalkingActor& crew = soldier(50);
    ASSERT_EQ(board(v, crew), 0);
    CombatMessage hit;
    hit.target = v.handle();
    hit.location = 2;
    hit.damage = 5;
    v.takeDamage(hit);
    EXPECT_EQ(v.status.hitPoints, 100);
    EXPECT_EQ(crew.status_.hitPoints, 25);
}

// The handle given to the damage calls chooses the case: the vehicle's own handle asks what it
// does to itself, another handle what it does to others.
TEST_F(VehicleTest, TheVehicleAsAWeapon)
{
    ProbeVehicle& v = vehicle();
    struct Row {
        int32_t pilot; // -1 no driver
        bool run;
        int32_t otherMin, otherMax, selfMin, selfMax;
    };
    // Not running halves the damage to others in whole numbers, so 10 to 20 becomes 5 to 10, and
    // an unskilled driver's 5 to 10 becomes 2 to 5. Damage to itself does not change with running.
    // At pilot 300 it shrinks to 1, and the maximum may not fall under the minimum.
    for (const Row& row : {Row{-1, true, 10, 20, 2, 5}, Row{-1, false, 5, 10, 2, 5}, Row{0, true, 5, 10, 3, 5},
                           Row{0, false, 2, 5, 3, 5}, Row{300, false, 10, 20, 1, 1}}) {
        SCOPED_TRACE(row.pilot);
        if (v.driver.isValid())
            v.driver = EntityHandle();
        // Put straight into the seat without boarding, so only the pilot skill plays a part and
        // any value can be tried.
        if (row.pilot >= 0)
            v.driver = soldier(row.pilot).handle();
        v.run = row.run;
        EXPECT_EQ(v.getMinDamage(EntityHandle()), row.otherMin);
        EXPECT_EQ(v.getMaxDamage(EntityHandle()), row.otherMax);
        EXPECT_EQ(v.getMinDamage(v.handle()), row.selfMin);
        EXPECT_EQ(v.getMaxDamage(v.handle()), row.selfMax) << "never below the least damage";
    }
}

// While the vehicle waits for its item, a repair succeeds only with a held item of the right tag
// name, uses that item up and clears the wait without adding hit points.
TEST_F(VehicleTest, RepairWithTheRequiredItemOrATool)
{
    ProbeVehicle& v = vehicle();
    WalkingActor& mechanic = soldier(0);
    EXPECT_EQ(v.applySkill(WideString("repair"), mechanic.handle(), EntityHandle()).key,
              WideString("repairDoesntNeed"));
    EXPECT_EQ(v.applySkill(WideString("doctor"), mechanic.handle(), EntityHandle()).flags, Reason::DoesNothing);

    // This entity only describes what is needed. The part handed in later is a different entity of
    // another class that shares its tag name, so the match cannot rest on the handle.
    Entity* required = world().entities().addEntity(std::make_unique<Gearbox>());
    required->init();
    required->setTagName(WideString("Gearbox"));
    v.requiredRepairObject = required->handle();
    v.requiresRepairObject = true;
    struct Row {
        int32_t skill;
        int32_t award;
    };
    for (const Row& row : {Row{60, 30}, Row{40, 15}}) {
        SCOPED_TRACE(row.skill);
        mechanic.attributes_.final.skills.values[Skills::Repair] = row.skill;
        Entity* wrong = Weapon::ClassTypeWeapon.create(true);
        wrong->setTagName(WideString("Spanner"));
        EntityHandle replaced;
        mechanic.equipItem(wrong->handle(), replaced, 0, false);
        EXPECT_EQ(v.applySkill(WideString("repair"), mechanic.handle(), wrong->handle()).key,
                  WideString("repairRequiresItem"));
        // Equipping the part in slot 0 takes the place of the spanner, because the item offered
        // for a repair has to be in hand.
        Entity* part = Weapon::ClassTypeWeapon.create(true);
        part->setTagName(WideString("Gearbox"));
        mechanic.equipItem(part->handle(), replaced, 0, false);
        const int32_t before = v.status.hitPoints;
        UseResult reply;
        // A single try may fail, so the test repeats it up to 200 times and stops at the first
        // success. That leaves the successful try's reply to be checked.
        for (int32_t attempt = 0; attempt < 200 && v.requiresRepairObject; ++attempt)
            reply = v.applySkill(WideString("repair"), mechanic.handle(), part->handle());
        ASSERT_FALSE(v.requiresRepairObject);
        EXPECT_EQ(reply.key, WideString("repaired"));
        EXPECT_EQ(reply.experience, row.award);
        EXPECT_EQ(v.status.hitPoints, before) << "the item mends, the hit points stay";
        EXPECT_FALSE(part->handle().isValid()) << "the item is used up";
        // Sets up the wait again for the next row, as the success has just cleared it.
        v.requiresRepairObject = true;
    }
}

// The tool exists but was never equipped. The refusal must come before anything is spent, so both
// the tool and the hit points stay as they were.
TEST_F(VehicleTest, AToolNotHeldSpendsNothing)
{
    ProbeVehicle& v = vehicle();
    // Low hit points give the repair something to mend, so the refusal cannot be the one for a
    // vehicle that needs nothing.
    v.status.hitPoints = 10;
    WalkingActor& mechanic = soldier(0);
    Entity* loose = Weapon::ClassTypeWeapon.create(true);
    const UseResult reply = v.applySkill(WideString("repair"), mechanic.handle(), loose->handle());
    EXPECT_EQ(reply.key, WideString("repairRequiresItem"));
    EXPECT_TRUE(loose->handle().isValid());
    EXPECT_EQ(v.status.hitPoints, 10);
}

// Tries 399 fixed seeds, so the spread of amounts is wide but the same in each run.
TEST_F(VehicleTest, ARepairAddsACentreWeightedAmount)
{
    ProbeVehicle& v = vehicle();
    // Room for the largest amount, so the maximum never cuts a result short and narrows the range.
    v.vehicleAttributes.derived.values[Derived::MaxHitPoints] = 1000;
    int32_t least = 1000, most = 0;
    for (uint32_t seed = 1; seed < 400; ++seed) {
        world().rng().seed = seed;
        // 80 * 35 / 100 is 28, which makes the limits passed on 200 * 28 / 100 = 56 and 350 * 28 /
        // 100 = 98. The amounts that come back are expected one higher at each end, from 57 to 99.
        const int32_t a = 80 * 35 / 100;
        const int32_t amount = v.addStatusAmount(200 * a / 100, 350 * a / 100, WideString("hitPoints"));
        least = std::min(least, amount);
        most = std::max(most, amount);
        // Puts the hit points back so that the amounts do not add up from seed to seed.
        v.status.hitPoints = 10;
    }
    EXPECT_GE(least, 57);
    EXPECT_LE(most, 99);
    EXPECT_LT(least, most);
}

// The file name depends on the event number and, for some events, on the vehicle's direction, the
// material hit, its type or the ground under it.
TEST_F(VehicleTest, SoundNames)
{
    ProbeVehicle& v = vehicle();
    struct Row {
        int32_t event;
        bool reverse;
        const char* file;
    };
    v.hitMaterial = WideString("Metal");
    // Event 3 appears twice because reversing changes its sound. Event 7 takes the material into
    // the name, and an event without a sound, such as 9, gives an empty name.
    for (const Row& row :
         {Row{0, false, "sound/game/VehAPC_On.wav"}, Row{2, false, "sound/game/VehAPC_Idle.wav"},
          Row{3, true, "sound/game/VehAPC_Revup.wav"}, Row{3, false, "sound/game/VehAPC_ShiftIn.wav"},
          Row{5, true, "sound/game/VehAPC_Reverse.wav"}, Row{6, false, "sound/game/VehAPC_TireSkid.wav"},
          Row{7, false, "sound/game/VehHitMetal1.wav"}, Row{9, false, ""}}) {
        SCOPED_TRACE(row.event);
        v.reverse = row.reverse;
        EXPECT_EQ(v.soundFile(row.event).toUtf8(), row.file);
    }
    // Event 8 is the rolling loop: the type picks tread or tyre, and the surface number picks the
    // ending, 4 for Snow and 7 for Gravel.
    v.setType("Tank");
    v.surfaceType = 4;
    EXPECT_EQ(v.soundFile(8).toUtf8(), "sound/game/VehTreadLp_Snow.wav");
    v.setType("Car");
    v.surfaceType = 7;
    EXPECT_EQ(v.soundFile(8).toUtf8(), "sound/game/VehTireLp_Gravel.wav");
}

// Three vehicles stay in the world together and so hold different slots. A vehicle in slot 1 gets
// the key -65537, and even slot 0 would give -65536, still under the limit checked here.
TEST_F(VehicleTest, TheSurfaceLoopKeepsClearOfTheOtherOwnersKeys)
{
    // Slots 1 and 2 would give the keys -1 and -2 that other sounds use.
    for (int32_t n = 0; n < 3; ++n) {
        ProbeVehicle& v = vehicle(Vector3(20.0f + 10.0f * static_cast<float>(n), 0.0f, 20.0f));
        EXPECT_EQ(v.surfaceKey(), -(65536 + static_cast<int32_t>(v.handle().index())));
        EXPECT_LT(v.surfaceKey(), -65535);
    }
}

// Reset brings the hit points from 12 back to the maximum of 100 and parks the vehicle, but the
// two entities it refers to must outlast it.
TEST_F(VehicleTest, ResetEmptiesTheSeatsButKeepsTheTurretAndTheRepairItem)
{
    ProbeVehicle& v = vehicle();
    WalkingActor& crew = soldier(50);
    ASSERT_EQ(board(v, crew), 0);
    Entity* turret = Weapon::ClassTypeWeapon.create(true);
    Entity* part = Weapon::ClassTypeWeapon.create(true);
    v.mainWeapon = turret->handle();
    v.requiredRepairObject = part->handle();
    v.status.hitPoints = 12;
    v.reset();
    EXPECT_TRUE(v.driver.isNull());
    EXPECT_TRUE(crew.vehicle().isNull());
    EXPECT_EQ(v.status.hitPoints, 100);
    EXPECT_EQ(v.currentAction, WideString("Parked"));
    EXPECT_EQ(v.mainWeapon, turret->handle());
    EXPECT_EQ(v.requiredRepairObject, part->handle());
    // The handle alone could remain while ownership was lost, so the turret is also looked up
    // among the owned entities.
    std::vector<EntityHandle> owned;
    v.collectOwnedEntities(owned);
    EXPECT_NE(std::find(owned.begin(), owned.end(), turret->handle()), owned.end()) << "still owned";
}

} // namespace kyv::test
