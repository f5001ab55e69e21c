// First aid, doctor and repair on an actor: the refusals, the amounts asked
// of the heal, the experience, waking, limbs, repair on machines, the kit's
// spent use, the critical failures, which skills apply, and the name of the
// skill an actor is busy with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/MessageWorld.h"
#include "game/core/PerkTable.h"
#include "halcyx/math/Conversion.h"
#include "tests/game/core/combat/RulesFixture.h"
#include "tests/game/entity/actor/TestKit.h"
#include "tests/support/DrawCounter.h"

namespace kyv::test {
namespace {

using halcyx::WideString;

// Opens the members from which the active skill name is worked out, and adds a switch that decides
// whether a woken patient may get up.
class SkillActor : public CombatActor {
public:
    using Actor::reachCompanion_;
    using Actor::reachParam_;
    using Actor::reachTarget_;
    using Actor::sneakLink_;

    bool mustStayDown() override { return stayDown; }
    bool stayDown = false;
};

// Records the key of every Reason posted (no text table: each shows as a debug line
// "No localised message set for KEY") and the experience it granted.
class PostedReasons : public MessageWorld {
public:
    // One posted key with the experience granted after it and before the next key.
    struct Posted {
        std::string key;
        int32_t experience = 0;
    };

    // Makes itself the current message world on construction, so it has to exist before the call
    // whose messages a test wants to catch.
    PostedReasons() { makeCurrentMessageWorld(); }
    bool isValid(EntityHandle entity) override { return entity.isValid(); }
    bool hasHumanPlayer(EntityHandle) override { return true; }
    bool experienceAllowed() override { return true; }
    void debugMessage(EntityHandle, const WideString& text) override
    {
        // Only lines that begin with the prefix are recorded, and the rest of such a line is the
        // key. Searching backwards from position 0 is a plain "starts with" test.
        const std::string line = text.toUtf8();
        const std::string prefix = "No localised message set for ";
        if (line.rfind(prefix, 0) == 0)
            posted.push_back(Posted{line.substr(prefix.size()), 0});
    }
    void gainExperience(EntityHandle, int32_t amount) override
    {
        // The total counts every grant, even one that arrives before any key. Such a grant is tied
        // to no key, while later ones are added to the last key posted.
        granted += amount;
        if (!posted.empty())
            posted.back().experience += amount;
    }
    std::vector<std::string> keys() const
    {
        std::vector<std::string> all;
        for (const Posted& p : posted)
            all.push_back(p.key);
        return all;
    }

    std::vector<Posted> posted;
    int32_t granted = 0;
};

// Percentiles (1..100) of a skill roll's two draws.
struct Roll {
    // The first percentile is held against the chance, and the second settles whether the outcome
    // is critical.
    int32_t first = 50;
    int32_t second = 100;
};
// For chances 50..999 with no critical bonus: an ordinary success, a critical success (chance 11 and above),
// an ordinary failure and a critical failure.
constexpr Roll kSuccess{50, 100};
// For skill 100 the tests below also rely on {1, 2} to {1, 7} being critical and on {50, 30} to
// {50, 90} being ordinary successes.
constexpr Roll kCriticalSuccess{1, 1};
constexpr Roll kFailure{100, 100};
constexpr Roll kCriticalFailure{100, 1};

// A test makes a user, hands it a kit, makes a patient, seeds the roll and then applies the skill
// to the patient. Seeding comes last, so that nothing in the preparation can use up the chosen
// draws. Kits from carryKit write to one shared list of uses, which tests that count uses clear
// before each case.
class ActorSkillsTest : public CombatTest {
protected:
    // A patient of the race ("KYV" a human, "RobotHumanoid" a machine) with the hit points of the maximum.
    SkillActor& addPatient(const char* race, int32_t hitPoints, int32_t maxHitPoints)
    {
        SkillActor& actor = add<SkillActor>();
        actor.itemType_ = WideString(race);
        actor.attributes_.final.derived.values[Derived::MaxHitPoints] = maxHitPoints;
        actor.attributes_.final.derived.values[Derived::MaxCarryWeight] = 100;
        actor.status_.hitPoints = hitPoints;
        actor.posture_ = WideString("Stand");
        // Healer and patient stand on the same spot, so distance plays no part in the outcome.
        actor.position = halcyx::Vector3(10.0f, 0.0f, 10.0f);
        return actor;
    }
    // A healer with the first aid, doctor and repair skills.
    SkillActor& addUser(int32_t firstAid, int32_t doctor, int32_t repair)
    {
        // The healer is a sound human with 30 of 30 hit points, differing from a patient only in
        // its skills.
        SkillActor& user = addPatient("KYV", 30, 30);
        user.attributes_.final.skills.values[Skills::FirstAid] = firstAid;
        user.attributes_.final.skills.values[Skills::Doctor] = doctor;
        user.attributes_.final.skills.values[Skills::Repair] = repair;
        return user;
    }
    // A kit of the units and uses in the user's inventory, noting its uses in `uses`; the stack's handle.
    EntityHandle carryKit(SkillActor& user, int32_t count, int32_t usesLeft)
    {
        TestKit& kit = TestKit::make(count, usesLeft);
        kit.log = &uses;
        EntityHandle stack;
        // The handle comes from the inventory through `stack`, and the tests use that one rather
        // than the handle of the kit passed in. An empty Reason means that the item was taken.
        EXPECT_TRUE(user.addItem(kit.handle(), stack, count, true).isEmpty());
        return stack;
    }
    // Seeds the world generator for the roll.
    void seedRoll(Roll roll) { seedDraws({percentileIs(roll.first), percentileIs(roll.second)}); }

    std::vector<TestKit::Use> uses;
};

TEST_F(ActorSkillsTest, RefusalsTakeNoDrawAndSpendNoKitWhileMarkedPatientsAreTreated)
{
    struct Case {
        const char* what;
        const char* race;
        const char* skill;
        int32_t hitPoints; // of 30
        int32_t bandage;
        bool unconscious;
        int32_t injured; // a body location, 0 none
        bool kit;
        int32_t flags;
        const char* key;
        int32_t draws;
    };
    // The first eleven rows are turned away before the roll: no draw, no use of the kit. The last
    // three get past the same full-health check because of one mark each, and then fail the seeded
    // roll with two draws. Some refusals carry a message key, while a dead patient and a skill
    // that does not fit carry only a flag.
    const Case cases[] = {
        {"a dead patient", "KYV", "firstAid", 0, 0, false, 0, true, Reason::InvalidTarget, "", 0},
        {"first aid at full health", "KYV", "firstAid", 30, 0, false, 0, true, 0x1, "healDoesntNeed", 0},
        {"first aid on full bandages", "KYV", "firstAid", 10, 3, false, 0, true, 0x1, "healBandaged", 0},
        {"first aid without a kit", "KYV", "firstAid", 10, 0, false, 0, false, 0x1, "healRequiresFirstAid", 0},
        {"doctor at full health, unmarked", "KYV", "doctor", 30, 0, false, 0, true, 0x1, "healDoesntNeed", 0},
        {"doctor without a kit", "KYV", "doctor", 10, 0, false, 0, false, 0x1, "healRequiresDoctor", 0},
        {"repair without a kit", "RobotHumanoid", "repair", 10, 0, false, 0, false, 0x1, "repairRequiresItem", 0},
        {"first aid on a machine", "RobotHumanoid", "firstAid", 10, 0, false, 0, true, Reason::DoesNothing, "", 0},
        {"doctor on a machine", "RobotHumanoid", "doctor", 10, 0, false, 0, true, Reason::DoesNothing, "", 0},
        {"repair on a human", "KYV", "repair", 10, 0, false, 0, true, Reason::DoesNothing, "", 0},
        {"another skill", "KYV", "lockpick", 10, 0, false, 0, true, Reason::DoesNothing, "", 0},
        // Full health is no refusal for a doctor while the patient is bandaged, unconscious or injured.
        {"doctor at full health, bandaged", "KYV", "doctor", 30, 1, false, 0, true, 0x1, "healFail", 2},
        {"doctor at full health, unconscious", "KYV", "doctor", 30, 0, true, 0, true, 0x1, "healFail", 2},
        {"doctor at full health, injured", "KYV", "doctor", 30, 0, false, 7, true, 0x1, "healFail", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uses.clear();
        // With the three skills at 100, no refusal can be put down to a lack of skill.
        SkillActor& user = addUser(100, 100, 100);
        const EntityHandle kit = c.kit ? carryKit(user, 1, 5) : EntityHandle();
        SkillActor& patient = addPatient(c.race, c.hitPoints, 30);
        patient.status_.bandageLevel = c.bandage;
        patient.unconscious_ = c.unconscious ? 1 : 0;
        // Location 0 stands for no injury: it writes a 0 into slot 0 and leaves the patient sound.
        patient.injured_[static_cast<size_t>(c.injured)] = c.injured != 0 ? 1 : 0;
        // The failing roll is seeded for the refusals too. A treatment that went ahead would show
        // as two draws and "healFail" instead of the expected refusal.
        seedRoll(kFailure);
        Reason result;
        const int32_t draws =
            drawsTakenBy(rng(), [&] { result = patient.applySkill(WideString(c.skill), user.handle(), kit); });
        EXPECT_EQ(result.flags, c.flags);
        EXPECT_EQ(result.key.toUtf8(), c.key);
        // The patient is named in the result for refusals as well as for treatments.
        EXPECT_EQ(result.thing, patient.handle());
        EXPECT_EQ(draws, c.draws);
        // Two draws go with exactly one use, and no draw goes with none.
        EXPECT_EQ(uses.size(), c.draws != 0 ? 1u : 0u) << "the kit is spent only once treatment starts";
    }
}

TEST_F(ActorSkillsTest, TheHealAsksForItsBoundsDoubledOnlyOnACriticalFirstAid)
{
    struct Case {
        const char* skill;
        int32_t healerRank;
        bool critical;
        int32_t bandage;
        int32_t low;
        int32_t high;
    };
    // Skill 100: the healing base is 35.
    const Case cases[] = {
        {"firstAid", 0, false, 0, 26, 43},
        {"firstAid", 0, true, 0, 52, 86},
        {"firstAid", 2, false, 0, 34, 51},
        {"doctor", 0, false, 0, 35, 58},
        {"doctor", 1, false, 0, 39, 62},
        // A critical doctor on a bandaged patient heals the ordinary way.
        {"doctor", 0, true, 1, 35, 58},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.skill) + " healer " + std::to_string(c.healerRank) +
                     (c.critical ? " critical" : ""));
        SkillActor& user = addUser(100, 100, 0);
        user.attributes_.final.perks.ranks[PerkIndex::Healer] = c.healerRank;
        // A hundred uses outlast the seven treatments made with the same kit.
        const EntityHandle kit = carryKit(user, 1, 100);
        // 400 missing hit points leave room for the largest amount, 86, so the maximum does not
        // cut the heal short and hide a wrong bound.
        SkillActor& patient = addPatient("KYV", 100, 500);
        // The mirror gets its hit points straight from the random status call with the expected
        // bounds. Being a twin of the patient, it must gain the same amount when it starts from
        // the same generator state.
        SkillActor& mirror = addPatient("KYV", 100, 500);
        // Several draws for the amount: a bound off by one changes most of them.
        for (int32_t second = 1; second <= 7; ++second) {
            // The second percentile varies the seed, and with it the amount, without changing the
            // outcome: 1 to 7 stay critical after a first of 1, and 30 to 90 stay ordinary after a
            // first of 50.
            seedRoll(c.critical ? Roll{1, second} : Roll{50, 20 + 10 * second});
            // This copy is moved past the two draws of the roll, which leaves it where the amount
            // will be drawn.
            halcyx::Random afterRoll = rng();
            afterRoll.next();
            afterRoll.next();
            // The mirror draws from the world's generator as well, so the seed is kept and put
            // back afterwards. Without that the treatment would start from a later state and make
            // a different roll.
            const uint32_t seed = rng().seed;
            rng().seed = afterRoll.seed;
            mirror.status_.hitPoints = 100;
            const int32_t expected = mirror.addStatusRandom(WideString("hitPoints"), c.low, c.high);
            rng().seed = seed;

            // Hit points and bandages are reset for each pass, because the previous treatment
            // changed both.
            patient.status_.hitPoints = 100;
            patient.status_.bandageLevel = c.bandage;
            Reason result;
            const int32_t draws =
                drawsTakenBy(rng(), [&] { result = patient.applySkill(WideString(c.skill), user.handle(), kit); });
            EXPECT_EQ(result.flags, 0);
            EXPECT_EQ(result.key.toUtf8(), "heal");
            EXPECT_EQ(result.amount, expected) << "second roll " << second;
            EXPECT_EQ(patient.status_.hitPoints, 100 + expected);
            EXPECT_EQ(draws, 4) << "two for the roll, two for the amount";
            // A successful first aid adds one bandage level. A doctor leaves none: level 1 goes to
            // 0 in the critical row, and 0 stays 0 in the others.
            EXPECT_EQ(patient.status_.bandageLevel, std::string(c.skill) == "firstAid" ? c.bandage + 1 : 0);
        }
    }
}

TEST_F(ActorSkillsTest, ExperienceStaysWithin15And150)
{
    struct Case {
        const char* what;
        const char* skill;
        int32_t value;
        Roll roll;
        int32_t hitPoints; // of 500
        int32_t bandage;
        const char* key;
        int32_t experience; // -1: the amount healed
    };
    // With 5 points missing at most 5 can be healed, so the experience is raised to 15. An
    // ordinary first aid of skill 100 heals 26 to 43, which lies inside the limits and counts as
    // it is. The critical one of skill 400 is held at 150, and the critical doctor earns 30
    // although 490 points are restored.
    const Case cases[] = {
        {"first aid with 5 missing", "firstAid", 100, kSuccess, 495, 0, "healFull", 15},
        {"first aid with much missing", "firstAid", 100, kSuccess, 100, 0, "heal", -1},
        {"a critical first aid of skill 400", "firstAid", 400, kCriticalSuccess, 10, 0, "heal", 150},
        {"doctor with nothing missing", "doctor", 100, kSuccess, 500, 1, "healFull", 15},
        {"a critical doctor on an unmarked patient", "doctor", 100, kCriticalSuccess, 10, 0, "healFull", 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SkillActor& user = addUser(c.value, c.value, 0);
        const EntityHandle kit = carryKit(user, 1, 5);
        SkillActor& patient = addPatient("KYV", c.hitPoints, 500);
        patient.status_.bandageLevel = c.bandage;
        seedRoll(c.roll);
        const Reason result = patient.applySkill(WideString(c.skill), user.handle(), kit);
        EXPECT_EQ(result.flags, 0);
        EXPECT_EQ(result.key.toUtf8(), c.key);
        // An expected value of -1 is replaced by the amount actually healed, which depends on the
        // draws.
        EXPECT_EQ(result.experience, c.experience >= 0 ? c.experience : result.amount);
        EXPECT_GE(result.experience, 15);
        EXPECT_LE(result.experience, 150);
    }
    // The critical doctor heals fully and takes off a bandage level (none left to take here).
    SkillActor& user = addUser(0, 100, 0);
    // 490 points are missing, far more than the ordinary 35 to 58 could restore, so full health
    // can only come from the critical result.
    SkillActor& patient = addPatient("KYV", 10, 500);
    const EntityHandle kit = carryKit(user, 1, 5);
    seedRoll(kCriticalSuccess);
    patient.applySkill(WideString("doctor"), user.handle(), kit);
    EXPECT_EQ(patient.status_.hitPoints, 500);
    // Taking off a level from a patient with none must not go below 0.
    EXPECT_EQ(patient.status_.bandageLevel, 0);
}

TEST_F(ActorSkillsTest, ADoctorAbove50WakesTheUnconsciousWhateverTheRoll)
{
    struct Case {
        int32_t doctor;
        bool stayDown;
        const char* fallen;
        bool wakes;
        const char* getsUp; // empty: stays lying
    };
    // 50 and 51 pin the threshold. The fallen action picks the matching way of getting up, forward
    // or back. A patient who must stay down still regains consciousness, but no action is started.
    const Case cases[] = {
        {51, false, "Fallenforward", true, "Getupforward"},
        {51, false, "Fallenback", true, "Getupback"},
        {51, true, "Fallenforward", true, ""},
        {50, false, "Fallenforward", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.doctor) + " " + c.fallen + (c.stayDown ? " must stay down" : ""));
        SkillActor& user = addUser(0, c.doctor, 0);
        SkillActor& patient = addPatient("KYV", 30, 30);
        // Being unconscious is also what lets a doctor treat this patient at 30 of 30 hit points.
        patient.unconscious_ = 1;
        patient.unconsciousTime_ = 25.0f;
        patient.currentAction_ = WideString(c.fallen);
        patient.stayDown = c.stayDown;
        // Actions recorded while the patient was prepared are dropped, so the list holds only what
        // the treatment starts.
        patient.actions.clear();
        const EntityHandle kit = carryKit(user, 1, 5);
        seedRoll(kFailure);
        const Reason result = patient.applySkill(WideString("doctor"), user.handle(), kit);
        EXPECT_EQ(result.key.toUtf8(), "healFail") << "the roll failed";
        EXPECT_EQ(patient.isUnconscious(), !c.wakes);
        // Waking earns 15 even though the result reports a failed heal; without it a failure earns
        // nothing.
        EXPECT_EQ(result.experience, c.wakes ? 15 : 0);
        if (c.wakes) {
            EXPECT_EQ(patient.unconsciousTime_, 0.0f);
        }
        std::vector<WideString> expected;
        if (*c.getsUp != '\0')
            expected.emplace_back(c.getsUp);
        // The whole list is compared, so a patient expected to stay lying must have started no
        // action at all.
        EXPECT_EQ(patient.actions, expected);
    }
}

TEST_F(ActorSkillsTest, AnOrdinaryDoctorHealsTheLowestLimbACriticalHealsAllAndTheExperienceIsGrantedOnce)
{
    for (const bool critical : {false, true}) {
        SCOPED_TRACE(critical ? "critical" : "ordinary");
        // A new recorder for each pass keeps the keys and the granted total of the two passes
        // apart.
        PostedReasons posted;
        SkillActor& user = addUser(0, 100, 0);
        SkillActor& patient = addPatient("KYV", 20, 30);
        int32_t extra = 0;
        // The higher location is injured first. Healing location 2 therefore shows that the lowest
        // number goes first, not the oldest injury.
        ASSERT_TRUE(patient.injure(7, extra).isEmpty());
        ASSERT_TRUE(patient.injure(2, extra).isEmpty());
        // Makes sure that the head injury has lowered perception, so that the later 0 shows the
        // modifier being taken back.
        ASSERT_EQ(patient.attributeBlocks().modifiers.stats.values[Stats::Perception], -2);
        const EntityHandle kit = carryKit(user, 1, 5);
        seedRoll(critical ? kCriticalSuccess : kSuccess);
        const Reason result = patient.applySkill(WideString("doctor"), user.handle(), kit);

        EXPECT_EQ(patient.injured_[2], 0) << "the head, the lower-numbered limb";
        EXPECT_EQ(patient.injured_[7], critical ? 0 : 1);
        EXPECT_EQ(patient.attributeBlocks().modifiers.stats.values[Stats::Perception], 0)
            << "the head injury's modifiers are gone";
        // One key is expected during the treatment in either pass: the critical one reports its
        // two limbs together and not one by one. The hit points are told only through the returned
        // Reason.
        ASSERT_EQ(posted.keys(), std::vector<std::string>{critical ? "healAllCripples" : "healLocation"})
            << "the limbs are told at once";
        EXPECT_EQ(result.flags, 0);
        // Ten points are missing and even an ordinary doctor of skill 100 heals at least 35, so
        // both passes end at full health.
        EXPECT_EQ(result.key.toUtf8(), "healFull") << "the hit points are healed after the limbs";
        const int32_t limbs = critical ? 2 : 1;
        // 15 for each healed limb and 15 for the hit points: 15 + 15 = 30 for the ordinary pass,
        // 30 + 15 = 45 for the critical one.
        EXPECT_EQ(result.experience, 15 * limbs + 15);
        // Posting the Reason returned grants the whole experience; the message about the limbs granted none.
        Reason shown = result;
        shown.post(user.handle());
        // The total spans the message about the limbs and this one, so experience granted twice
        // would push it above the expected sum.
        EXPECT_EQ(posted.granted, 15 * limbs + 15);
    }
}

TEST_F(ActorSkillsTest, RepairTreatsMachinesByTheDoctorsRulesHalvedByTightNuts)
{
    // The trait belongs to the machine, not to the one repairing it: skill 100 then counts as 50,
    // and the base falls from 35 to 17.
    for (const bool tightNuts : {false, true}) {
        SCOPED_TRACE(tightNuts ? "tightNuts" : "plain");
        SkillActor& user = addUser(0, 0, 100);
        // 400 missing points keep the maximum from cutting the amount, so the two ranges, which do
        // not overlap, tell the passes apart.
        SkillActor& robot = addPatient("RobotHumanoid", 100, 500);
        robot.attributes_.final.otraits.flags[OTraits::TightNuts] = tightNuts ? 1 : 0;
        // The only injured limb, so an ordinary success is enough to mend it, with or without the
        // trait.
        robot.injured_[4] = 1;
        const EntityHandle kit = carryKit(user, 1, 5);
        seedRoll(kSuccess); // a success for skill 50 as well
        const Reason result = robot.applySkill(WideString("repair"), user.handle(), kit);
        EXPECT_EQ(result.flags, 0);
        EXPECT_EQ(robot.injured_[4], 0);
        // Base 35 (or 17 for skill 50): 35..58 (17..28).
        EXPECT_GE(result.amount, tightNuts ? 17 : 35);
        EXPECT_LE(result.amount, tightNuts ? 28 : 58);
    }
}

TEST_F(ActorSkillsTest, AKitSpendsOneUseBeforeTheRollAndGoesWithItsLastUse)
{
    struct Case {
        const char* what;
        int32_t count;
        int32_t usesLeft;
        int32_t unitsLeft;  // in the user's inventory afterwards
        int32_t usesOfKept; // of the kit left, -1: none left
    };
    // Five kits with one use each become four that still have one use. A single kit with its last
    // use disappears, and one with two uses stays with one.
    const Case cases[] = {
        {"a stack of 5 single-use kits", 5, 1, 4, 1},
        {"a single kit with its last use", 1, 1, 0, -1},
        {"a single kit with two uses", 1, 2, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The list is shared by the kits of the whole test, so without clearing it the count of
        // one use would fail from the second case on.
        uses.clear();
        SkillActor& user = addUser(100, 0, 0);
        const EntityHandle kit = carryKit(user, c.count, c.usesLeft);
        SkillActor& patient = addPatient("KYV", 10, 30);
        seedRoll(kFailure); // spent whatever the roll gives
        const Reason result = patient.applySkill(WideString("firstAid"), user.handle(), kit);
        EXPECT_EQ(result.key.toUtf8(), "healFail");
        ASSERT_EQ(uses.size(), 1u);
        // The kit is told who uses it and on whom, but is given no skill name.
        EXPECT_TRUE(uses[0].skill.isEmpty());
        EXPECT_EQ(uses[0].user, user.handle());
        EXPECT_EQ(uses[0].patient, patient.handle());
        std::vector<EntityHandle> carried;
        user.listItems(carried);
        int32_t units = 0;
        for (EntityHandle item : carried)
            units += item.get()->getQuantity();
        EXPECT_EQ(units, c.unitsLeft);
        if (c.usesOfKept < 0) {
            // The handle is looked at only when the last unit is gone; otherwise the kit still
            // carried is examined.
            EXPECT_FALSE(kit.isValid()) << "the spent kit is destroyed";
        } else {
            ASSERT_EQ(carried.size(), 1u);
            // A kit reports its remaining uses as its loaded ammo count.
            EXPECT_EQ(carried[0].get()->getLoadedAmmoCount(), c.usesOfKept);
        }
    }
}

TEST_F(ActorSkillsTest, CriticalFailuresInjureOrHurtThePatient)
{
    // First aid: a third draw picks a location 1..7 to injure.
    auto location4 = [](uint32_t r) {
        // Scales the raw draw to the range from 1 to 8, whose whole part is the location. A raw
        // draw of 16384 gives about 1 + 0.5 * 7 = 4.5, which is location 4.
        const float drawn = 1.0f + static_cast<float>(r) * 0.000030518f * 7.0f;
        // The window keeps clear of 4 and 5, so a small rounding difference in the game's own sum
        // cannot tip the draw into a neighbouring location.
        return drawn > 4.2f && drawn < 4.8f;
    };
    for (const bool alreadyInjured : {false, true}) {
        SCOPED_TRACE(alreadyInjured ? "already injured" : "sound");
        SkillActor& user = addUser(100, 0, 0);
        SkillActor& patient = addPatient("KYV", 10, 30);
        patient.injured_[4] = alreadyInjured ? 1 : 0;
        const EntityHandle kit = carryKit(user, 1, 5);
        // The three conditions apply to consecutive draws: the roll fails, the failure is
        // critical, and the location is 4.
        seedDraws({percentileIs(100), percentileIs(1), location4});
        Reason result;
        const int32_t draws =
            drawsTakenBy(rng(), [&] { result = patient.applySkill(WideString("firstAid"), user.handle(), kit); });
        EXPECT_EQ(draws, 3);
        EXPECT_EQ(result.flags, 0x1);
        // Drawing a location that is already injured adds nothing, so the result falls back to the
        // ordinary failure and names no location (-1). The third draw is spent all the same.
        EXPECT_EQ(result.key.toUtf8(), alreadyInjured ? "healFail" : "healCriticalFail");
        EXPECT_EQ(result.location, alreadyInjured ? -1 : 4);
        EXPECT_EQ(patient.injured_[4], 1);
        // The botched first aid costs no hit points and leaves no bandage; the injury is its only
        // effect.
        EXPECT_EQ(patient.status_.hitPoints, 10);
        EXPECT_EQ(patient.status_.bandageLevel, 0);
    }
    // Doctor: 1 + the third draw mod 9 points of damage.
    SkillActor& user = addUser(0, 100, 0);
    SkillActor& patient = addPatient("KYV", 20, 30);
    const EntityHandle kit = carryKit(user, 1, 5);
    // A remainder of 4 gives 1 + 4 = 5 points of damage, which takes the patient from 20 to 15.
    seedDraws({percentileIs(100), percentileIs(1), [](uint32_t r) { return r % 9 == 4; }});
    const Reason result = patient.applySkill(WideString("doctor"), user.handle(), kit);
    EXPECT_EQ(result.flags, 0x1);
    EXPECT_EQ(result.key.toUtf8(), "tookDamage");
    EXPECT_EQ(result.amount, 5);
    EXPECT_EQ(patient.status_.hitPoints, 15);
}

TEST_F(ActorSkillsTest, ASkillAppliesOnlyWhereItWouldDoSomething)
{
    struct Case {
        const char* race;
        const char* skill;
        int32_t hitPoints; // of 30
        int32_t bandage;
        bool unconscious;
        int32_t injured;
        bool applies;
    };
    // This question is looser than the treatment itself: first aid on bandage level 3 counts as
    // applicable here, although applying it is refused. Full health rules first aid out even when
    // the patient is bandaged, unconscious and injured, while a doctor needs just one of these.
    // Stealing fits humans and machines at full health, but nothing in the table fits the dead.
    const Case cases[] = {
        {"KYV", "firstAid", 10, 0, false, 0, true},
        {"KYV", "firstAid", 30, 0, false, 0, false},
        {"KYV", "firstAid", 10, 3, false, 0, true},
        {"KYV", "firstAid", 30, 1, true, 7, false},
        {"KYV", "doctor", 10, 0, false, 0, true},
        {"KYV", "doctor", 30, 0, false, 0, false},
        {"KYV", "doctor", 30, 1, false, 0, true},
        {"KYV", "doctor", 30, 0, true, 0, true},
        {"KYV", "doctor", 30, 0, false, 8, true},
        {"KYV", "repair", 10, 0, false, 0, false},
        {"RobotHumanoid", "repair", 10, 0, false, 0, true},
        {"RobotHumanoid", "repair", 30, 0, false, 0, false},
        {"RobotHumanoid", "repair", 30, 0, false, 5, true},
        {"RobotHumanoid", "firstAid", 10, 0, false, 0, false},
        {"RobotHumanoid", "doctor", 10, 0, false, 0, false},
        {"KYV", "steal", 30, 0, false, 0, true},
        {"RobotHumanoid", "steal", 30, 0, false, 0, true},
        {"KYV", "steal", 0, 0, false, 0, false},
        {"KYV", "firstAid", 0, 0, false, 0, false},
        {"KYV", "lockpick", 10, 0, false, 0, false},
    };
    for (const Case& c : cases) {
        // Neither a user nor a kit takes part: the answer depends on the patient's own state and
        // the skill's name.
        SkillActor& patient = addPatient(c.race, c.hitPoints, 30);
        patient.status_.bandageLevel = c.bandage;
        patient.unconscious_ = c.unconscious ? 1 : 0;
        patient.injured_[static_cast<size_t>(c.injured)] = c.injured != 0 ? 1 : 0;
        WideString skill(c.skill);
        // No text of the failure names the row by number, so the message spells out its values.
        EXPECT_EQ(patient.getApplicableSkill(skill), c.applies)
            << c.race << " " << c.skill << " hp " << c.hitPoints << " bandage " << c.bandage << " unconscious "
            << c.unconscious << " injured " << c.injured;
    }
}

TEST_F(ActorSkillsTest, TheActiveSkillIsSneakingThenThePendingSkill)
{
    SkillActor& actor = addPatient("KYV", 30, 30);
    SkillActor& target = addPatient("KYV", 30, 30);
    EXPECT_TRUE(actor.getActiveSkillName().isEmpty()) << "nothing pending";

    actor.reachTarget_ = target.handle();
    // The pending skill is read from two members together: the target says that a skill is
    // pending, and the parameter says which one.
    actor.reachParam_ = Skills::Doctor;
    EXPECT_EQ(actor.getActiveSkillName().toUtf8(), "doctor");
    // The count lies one past the last skill, so it stands for a parameter outside the valid
    // indices.
    actor.reachParam_ = Skills::Count;
    EXPECT_TRUE(actor.getActiveSkillName().isEmpty()) << "no skill of that index";

    // A pending pick-up of 7 units shares the parameter, but no skill target is set.
    actor.reachTarget_ = EntityHandle();
    actor.reachCompanion_ = target.handle();
    // 7 is set with a companion but no target, so the name must stay empty whatever the number
    // would mean as an index.
    actor.reachParam_ = 7;
    EXPECT_TRUE(actor.getActiveSkillName().isEmpty());

    // A skill is made pending again before the sneak link is set, so the next check shows that
    // sneaking comes first.
    actor.reachTarget_ = target.handle();
    actor.reachParam_ = Skills::FirstAid;
    Entity& marker = add<Entity>();
    actor.sneakLink_ = marker.handle();
    EXPECT_EQ(actor.getActiveSkillName().toUtf8(), "sneak");
    // The link itself is left set. Only the entity behind it goes, so the handle has to be tested
    // for validity before the pending skill can show again.
    marker.destroy();
    EXPECT_EQ(actor.getActiveSkillName().toUtf8(), "firstAid") << "a gone marker no longer counts";
}

} // namespace
} // namespace kyv::test
