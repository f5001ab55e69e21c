// The actor's sounds: the names composed for each event and kind of actor,
// the variants that never repeat, and the footsteps' screen and volume rules.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/core/WeaponMode.h"
#include "game/entity/FixtureSound.h"
#include "halcyx/map/MapEntity.h"
#include "halcyx/sound/SoundManager.h"
#include "tests/game/entity/actor/ActorFixture.h"

namespace kyv::test {
namespace {

using halcyx::WideString;

// Every sound played, with its type, owner and loop flag, and every volume set.
class SoundLog : public FixtureSound::Sink {
public:
    // Owner and type are kept exactly as the sink received them. The owner turns out to be the
    // actor's table index, which the release check in the steps test relies on.
    struct Played {
        std::string file;
        int32_t owner = 0;
        int32_t type = 0;
        bool loop = false;
    };
    // Registers itself for as long as it lives and clears the sink when destroyed, so no later
    // sound can reach a dead log. Only one log can listen at a time, since a second would replace
    // the first.
    SoundLog() { FixtureSound::setSink(this); }
    ~SoundLog() override { FixtureSound::setSink(nullptr); }
    void play(int32_t owner, const WideString& file, const halcyx::Vector3&) override
    {
        // The untyped call is stored with type 0, so a row that expects type 6 also fails when the
        // right file is played through the wrong call.
        played.push_back({file.toUtf8(), owner, 0, false});
    }
    void playTyped(int32_t owner, const WideString& file, const halcyx::Vector3&, int32_t type, bool loop) override
    {
        played.push_back({file.toUtf8(), owner, type, loop});
    }
    void setVolume(int32_t owner, int32_t percent) override { volumes.push_back({owner, percent}); }
    void release(int32_t owner) override { released.push_back(owner); }

    std::vector<Played> played;
    std::vector<std::pair<int32_t, int32_t>> volumes;
    std::vector<int32_t> released;
};

// A weapon of an impact kind, animation name and type.
class TestWeapon : public Entity {
public:
    WideString getImpactSound() override { return WideString(impact.c_str()); }
    // Points into the weapon itself, so a test may still change the mode after the weapon has been
    // added to the world.
    const WeaponMode* getWeaponMode() override { return &mode; }
    std::string impact;
    WeaponMode mode;
};

// The using lines open the actor's inner state, so a test can set the cause of a sound directly
// instead of acting out a walk or a death.
class SoundActor : public ProbeActor {
public:
    using Actor::attackRecord_;
    using Actor::currentAction_;
    using Actor::deathType_;
    using Actor::itemType_;
    using Actor::lastMessage_;
    using Actor::rustleSoundName_;
    using Actor::sneakLink_;
    using Actor::voicePending_;
    // Movement is answered from a plain flag, because these tests never really move the actor
    // along a path.
    bool isMoving() override { return moving; }
    bool moving = false;
};

class ActorSoundTest : public ActorTest {
protected:
    void SetUp() override
    {
        ActorTest::SetUp();
        // A fixed seed makes the choice of variants the same on every run. The expected names
        // still mask the variant digit, so they do not depend on this particular seed.
        halcyx::soundManager.soundRandom().seed = 1234;
    }

    SoundActor& addSoundActor(const char* race, int32_t sex = Traits::Male)
    {
        auto* actor = static_cast<SoundActor*>(world().entities().addEntity(std::make_unique<SoundActor>()));
        // The fields below are set after init(), so whatever it fills in cannot replace the race,
        // sex and hit points the test asked for.
        actor->init();
        actor->itemType_ = WideString(race);
        actor->attributes_.final.traits.values[Traits::Sex] = sex;
        actor->status_.hitPoints = 20;
        return *actor;
    }

    // A member of the fixture, so each test starts with an empty log that is already listening
    // before SetUp() runs.
    SoundLog log;
};

// The file stem of a played sound with a trailing variant digit written as '#'.
std::string pattern(const std::string& file, bool variant)
{
    // Both cuts go by length: the folder in front, then four characters of extension at the end. A
    // file "sound/game/rico3" plus its extension becomes "rico3", and with variant set "rico#".
    std::string stem = file.substr(std::string("sound/game/").size());
    stem = stem.substr(0, stem.size() - 4);
    // The cast matters because isdigit() is undefined for negative values, which a plain char may
    // hold.
    if (variant && !stem.empty() && std::isdigit(static_cast<unsigned char>(stem.back())))
        stem.back() = '#';
    return stem;
}

TEST_F(ActorSoundTest, ComposedNamesFollowTheirRules)
{
    struct Row {
        const char* rule;
        const char* race;
        int32_t sex;
        const char* action; // current action ("" none)
        const char* posture;
        const char* deathType;
        int32_t event;
        int32_t calls; // events raised in a row; the last one's sound is checked
        const char* expected; // '#': a variant digit; "" nothing plays
        int32_t type;
    };
    // Event 0 takes its sound from the current action or the posture, so those rows vary the
    // action, posture and death type while the event stays the same.
    const Row rows[] = {
        {"rustle of a wooden thing", "KYV", Traits::Male, "", "Stand", "", 11, 1, "rustle_WoodRustle#", 6},
        {"ricochet", "KYV", Traits::Male, "", "Stand", "", 12, 1, "rico#", 2},
        {"get-up", "KYV", Traits::Male, "", "Stand", "", 6, 1, "Humangetup", 4},
        {"humanoid fall: body fall", "KYV", Traits::Male, "", "Stand", "", 7, 1, "bfall_Normal_Cloth#", 4},
        {"heavy humanoid fall", "RaiderLarge", Traits::Male, "", "Stand", "", 7, 1, "bfall_Heavy_Leath#", 4},
        {"critter fall", "Rat", Traits::Male, "", "Stand", "", 7, 1, "RatHit1", 4},
        {"robot fall", "RobotPacification", Traits::Male, "", "Stand", "", 7, 1, "RBTPacfall", 4},
        {"magic of a creature", "Rat", Traits::Male, "Magic", "Stand", "", 0, 1, "RatMagic", 6},
        {"magic of a humanoid rustles its clothing", "Raider", Traits::Male, "Magic", "Stand", "", 0, 1,
         "rustle_LeathRustle#", 6},
        {"pick-up", "Dog", Traits::Male, "Pickup", "Stand", "", 0, 1, "DogPickup", 6},
        {"dodge", "Dog", Traits::Male, "DodgeTwo", "Stand", "", 0, 1, "DogDodge", 6},
        {"arming of a turret", "GunTurret01", Traits::Male, "Arming", "Stand", "", 0, 1, "TurretArming", 6},
        {"burrowing", "RobotScurry", Traits::Male, "BurrowIn", "Stand", "", 0, 1, "RbtScurBurrIn", 6},
        {"death overlay of a humanoid", "KYV", Traits::Male, "", "Death", "Bighole", 0, 1, "HumanBighole", 6},
        {"death voice: Bighole says Cutinhalf", "KYV", Traits::Male, "", "Death", "Bighole", 0, 2,
         "NormalM?Cutinhalf#", 1},
        {"death overlay of a critter", "Rat", Traits::Male, "", "Death", "Bighole", 0, 1, "OvrLyMNSTExplode", 6},
        {"death overlay of a robot", "RobotPacification", Traits::Male, "", "Death", "Melt", 0, 1, "OvrLyRBTFire", 6},
        {"robot death voice", "RobotPacification", Traits::Male, "", "Death", "Electrify", 0, 2, "RBTPacDeath3", 1},
        {"creature death voice of an empty kind", "Dog", Traits::Male, "", "Death", "", 0, 2, "DogDeath1", 1},
        {"creature walk", "Rat", Traits::Male, "Walk", "Stand", "", 4, 1, "RatWalk", 8},
        {"creature steps only at the start of a move", "Rat", Traits::Male, "Walk", "Stand", "", -40, 1, "", 0},
        {"humanoid steps", "KYV", Traits::Male, "Walk", "Stand", "", -40, 1, "StandNormalGravel#", 8},
        {"armoured heavy steps", "RaiderLarge", Traits::Male, "Walk", "Stand", "", -40, 1, "StandHeavyLeathGravel#", 8},
        {"light weight walks as normal", "KYVClerk", Traits::Male, "Walk", "Prone", "", -40, 1, "ProneNormalGravel#",
         8},
        {"second attack cue is silent", "KYV", Traits::Male, "Attack", "Stand", "", -41, 1, "", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.rule);
        // A new actor for each row, because an actor remembers earlier events: the two KYV Bighole
        // rows differ only in calls, and the first event gives the overlay while the second gives
        // the voice.
        SoundActor& actor = addSoundActor(r.race, r.sex);
        actor.currentAction_ = WideString(r.action);
        actor.posture_ = WideString(r.posture);
        actor.deathType_ = WideString(r.deathType);
        // The same word is set on every row. The humanoid magic row still expects LeathRustle,
        // which shows that clothing rustles do not come from this word.
        actor.rustleSoundName_ = WideString("Wood");
        actor.moving = std::string(r.action) == "Walk";
        // Steps are silent for an actor that is not shown, so without this flag the walking rows
        // would find an empty log.
        actor.drawingFlags |= halcyx::MapEntity::DrawingShown;
        // Cleared just before the events, so sounds made while the actor was set up are not
        // counted.
        log.played.clear();
        for (int32_t i = 0; i < r.calls; ++i)
            actor.playSound(r.event);
        if (*r.expected == 0) {
            EXPECT_TRUE(log.played.empty());
            continue;
        }
        // Must stop the test here, since back() on an empty vector is undefined.
        ASSERT_FALSE(log.played.empty());
        const SoundLog::Played& last = log.played.back();
        // The digit is masked only where the expected name ends in '#'. Names such as "RatHit1"
        // and "RBTPacDeath3" are compared with their digit.
        std::string got = pattern(last.file, std::string(r.expected).back() == '#');
        // '?': the voice number, fixed by the table index.
        const size_t unknown = std::string(r.expected).find('?');
        // "NormalM3Cutinhalf2" has already become "NormalM3Cutinhalf#", and index 7 is now
        // overwritten to give "NormalM?Cutinhalf#". The length check lets a name that is too short
        // fail the comparison instead of being written past its end.
        if (unknown != std::string::npos && unknown < got.size())
            got[unknown] = '?';
        EXPECT_EQ(got, r.expected);
        EXPECT_EQ(last.type, r.type);
    }
}

TEST_F(ActorSoundTest, VoicesKeepTheirNumberAndSexLetter)
{
    struct Row {
        const char* race;
        int32_t sex;
        const char* prefix;
        int32_t count; // voice numbers 1..count
    };
    // The letter does not always follow the sex: a female Hulker still speaks as HulkerM. A count
    // of 0 marks a race whose voice has no number.
    const Row rows[] = {
        {"KYV", Traits::Male, "NormalM", 8},       {"KYV", Traits::Female, "NormalF", 4},
        {"RaiderLarge", Traits::Female, "HeavyF", 1}, {"RaiderLarge", Traits::Male, "HeavyM", 6},
        {"Hulker", Traits::Female, "HulkerM", 2},  {"KYVClerk", Traits::Female, "LightF", 3},
        {"Dog", Traits::Male, "Dog", 0},
    };
    for (const Row& r : rows) {
        SoundActor& actor = addSoundActor(r.race, r.sex);
        const std::string voice = actor.voiceName().toUtf8();
        // Handled first, because a count of 0 would divide by zero in the modulo below.
        if (r.count == 0) {
            EXPECT_EQ(voice, r.prefix);
            continue;
        }
        // rfind() at position 0 is a starts-with test. It has to hold before the rest of the name
        // is read as a number.
        ASSERT_EQ(voice.rfind(r.prefix, 0), 0u) << voice;
        // The number follows from the actor's place in the entity table, so it stays the same for
        // life: index 10 with 8 voices gives 10 % 8 + 1 = 3.
        EXPECT_EQ(std::stoi(voice.substr(std::string(r.prefix).size())), actor.tableIndex() % r.count + 1) << voice;
    }
}

TEST_F(ActorSoundTest, NoVariantComesTwiceInARow)
{
    SoundActor& actor = addSoundActor("KYV");
    actor.rustleSoundName_ = WideString("Wood");
    for (int32_t i = 0; i < 10; ++i)
        actor.playSound(11);
    ASSERT_EQ(log.played.size(), 10u);
    // Only neighbours are compared, as a variant may return after another has been played.
    for (size_t i = 1; i < log.played.size(); ++i)
        EXPECT_NE(log.played[i].file, log.played[i - 1].file);

    // Without a thing used, nothing rustles.
    log.played.clear();
    actor.rustleSoundName_ = WideString();
    actor.playSound(11);
    EXPECT_TRUE(log.played.empty());
}

TEST_F(ActorSoundTest, StepsAreHeardOnlyOnScreenAndSoftlyWhenSneaking)
{
    SoundActor& actor = addSoundActor("KYV");
    actor.currentAction_ = WideString("Walk");
    actor.moving = true;
    // The actor already walks and moves here, so the missing DrawingShown flag is the only thing
    // that keeps the step silent.
    actor.playSound(4);
    EXPECT_TRUE(log.played.empty()) << "an actor off screen walks silently";

    actor.drawingFlags |= halcyx::MapEntity::DrawingShown;
    actor.playSound(4);
    ASSERT_EQ(log.played.size(), 1u);
    ASSERT_EQ(log.volumes.size(), 1u);
    EXPECT_EQ(log.volumes.back().second, 75);

    // Sneaking is told from this link alone in the test, and the actor's own handle will do. The
    // step volume then falls from 75 to 40.
    actor.sneakLink_ = actor.handle(); // any live marker
    actor.playSound(4);
    EXPECT_EQ(log.volumes.back().second, 40);

    actor.playSound(5);
    // Comparing the whole list also proves that nothing was released by the steps before event 5.
    EXPECT_EQ(log.released, std::vector<int32_t>{static_cast<int32_t>(actor.tableIndex())});
}

TEST_F(ActorSoundTest, ImpactsNameTheAmmunitionAndFireBurstsApart)
{
    struct Row {
        const char* impact;
        const char* animation;
        const char* expected;
    };
    // Shotgun shares the bullet sound, and a Burst animation adds its own suffix. The last two
    // kinds play nothing on impact.
    const Row rows[] = {
        {"bullet", "Single", "Flesh_bullet#"},
        {"shotgun", "Single", "Flesh_bullet#"},
        {"bullet", "Burst", "Flesh_bullet_Burst#"},
        {"grenadeExplode", "Single", ""},
        {"none", "Single", ""},
    };
    for (const Row& r : rows) {
        SoundActor& actor = addSoundActor("KYV");
        auto* weapon = static_cast<TestWeapon*>(world().entities().addEntity(std::make_unique<TestWeapon>()));
        weapon->impact = r.impact;
        weapon->mode.animationName = WideString(r.animation);
        // The impact is named after the weapon in the actor's last message, so the handle must be
        // in place before event 10.
        actor.lastMessage_.weapon = weapon->handle();
        log.played.clear();
        actor.playSound(10);
        if (*r.expected == 0) {
            EXPECT_TRUE(log.played.empty()) << r.impact;
            continue;
        }
        ASSERT_EQ(log.played.size(), 1u);
        EXPECT_EQ(pattern(log.played[0].file, true), r.expected);
    }
}

TEST_F(ActorSoundTest, RicochetsWaitEightThinksAndNamesLeavingTheFolderPlayNothing)
{
    for (int32_t queued : {0, 3}) {
        SoundActor& actor = addSoundActor("KYV");
        log.played.clear();
        actor.queueRicochetSounds(queued);
        std::vector<int32_t> heardAt;
        for (int32_t think = 1; think <= 14; ++think) {
            // The log size before each think separates the sounds of that think from earlier ones.
            // The search for "rico" then leaves out anything else a thinking actor may play.
            const size_t before = log.played.size();
            actor.think();
            for (size_t i = before; i < log.played.size(); ++i)
                if (log.played[i].file.find("rico") != std::string::npos)
                    heardAt.push_back(think);
        }
        if (queued == 0)
            EXPECT_TRUE(heardAt.empty());
        else
            EXPECT_EQ(heardAt, (std::vector<int32_t>{9, 10, 11}));
    }
    SoundActor& actor = addSoundActor("KYV");

    // A rustle word from shared data that is not a plain stem is a missing file.
    log.played.clear();
    // The same event played for "Wood" in the variant test, so the silence here comes from the
    // word alone.
    actor.rustleSoundName_ = WideString("../../etc");
    actor.playSound(11);
    EXPECT_TRUE(log.played.empty());
}

} // namespace
} // namespace kyv::test
