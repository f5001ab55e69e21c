// Switches: the relay to the tag-mates with its refusals, the key, the brain
// extractor and the machine sounds; science switches worked by the skill,
// and broken by a death their sprite shows.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/entity/usable/Door.h"
#include "game/entity/usable/ScienceSwitch.h"
#include "game/entity/usable/Switch.h"
#include "game/entity/usable/UseRelay.h"
#include "halcyx/memory/ErrorReport.h"
#include "tests/game/entity/usable/UsableFixture.h"

namespace kyv::test {
namespace {

using halcyx::Vector3;
using halcyx::WideString;

// Any entity with a use: notes who used it, with what, and whether a switch's relay was under way.
class UseLog : public Entity {
public:
    // The relay state is read while the call is still running, because the relay ends when the
    // switch's own use returns; asked afterwards, isRelayFrom could not tell a relayed use from a
    // direct one. The default UseResult refuses nothing, so the mate never stands in the way of
    // the switch.
    UseResult use(EntityHandle user, EntityHandle second) override
    {
        uses.push_back({user, second, UseRelay::isRelayFrom(second)});
        return UseResult();
    }
    struct Use {
        EntityHandle user;
        EntityHandle second;
        bool relayed = false;
    };
    std::vector<Use> uses;
};

// A key that notes a use too, so the test sees the switch pass it over.
class UsedKey : public TestKey {
public:
    // Both handles are ignored, since the test needs only the count, and that has to stay at zero.
    UseResult use(EntityHandle, EntityHandle) override
    {
        ++uses;
        return UseResult();
    }
    int32_t uses = 0;
};

// A switch of a machine type.
class TypedSwitch : public Switch {
public:
    // Writes the item type directly, since the switch builds the names of its sounds from it.
    void setType(const char* type) { itemType_ = WideString(type); }
};

// A science switch whose sprite has the listed sequences.
class SpriteScienceSwitch : public ScienceSwitch {
public:
    // The name is noted before the lookup, so a refused sequence shows up in the list too. A name
    // that is not in the set returns false and leaves sequenceName_ as it was, which is how the
    // switch learns that its sprite lacks a sequence.
    bool setSequence(const WideString& name) override
    {
        shown.push_back(name.toUtf8());
        if (sequences.count(name.toUtf8()) == 0)
            return false;
        sequenceName_ = name;
        return true;
    }
    // No death sequence is listed here; a test that wants the switch to break has to insert one
    // first.
    std::set<std::string> sequences{"default", "off", "Opening", "Closing", "Opened", "Closed"};
    std::vector<std::string> shown;
};

// The sink is a free function with no test object to write to, so the lines are kept at namespace
// scope. They outlive a single test, and a test must clear them before it installs the sink.
std::vector<std::string> switchReports;
void keepSwitchReport(const char* line)
{
    switchReports.emplace_back(line);
}

class SwitchTest : public UsableTest {};

TEST_F(SwitchTest, AUseIsRelayedToEveryTagMateButKeysAndItself)
{
    FixtureActor& user = addUser(kUserAt);
    Switch& lever = addFixture<Switch>(kNearAt, "pump");
    UseLog& first = addFixture<UseLog>(kFarAt, "pump");
    // The key carries the same tag and is added between the two mates, so passing it over must not
    // end the relay before the second mate. It is added by hand, without the placing and postLoad
    // of addFixture.
    auto* key = static_cast<UsedKey*>(world().entities().addEntity(std::make_unique<UsedKey>()));
    key->setTagName(WideString("pump"));
    UseLog& second = addFixture<UseLog>(kFarAt, "pump");
    UseLog& other = addFixture<UseLog>(kFarAt, "well");

    const Reason reply = lever.use(user.handle(), EntityHandle());
    EXPECT_TRUE(reply.isEmpty());
    for (UseLog* mate : {&first, &second}) {
        ASSERT_EQ(mate->uses.size(), 1u);
        EXPECT_EQ(mate->uses[0].user, user.handle());
        // The user handed the switch an empty second; the mates get the switch itself there, which
        // is what isRelayFrom is asked about.
        EXPECT_EQ(mate->uses[0].second, lever.handle());
        EXPECT_TRUE(mate->uses[0].relayed);
    }
    EXPECT_TRUE(other.uses.empty());
    EXPECT_EQ(key->uses, 0);
    EXPECT_FALSE(UseRelay::isUnderWay()) << "the relay ends with the use";
    EXPECT_TRUE(lever.isActive());
    EXPECT_EQ(lever.sequenceName(), WideString()) << "no sprite: nothing shown, still toggled";
    // Each successful use toggles: the first turned the lever on, this one turns it off again.
    lever.use(user.handle(), EntityHandle());
    EXPECT_FALSE(lever.isActive());
}

TEST_F(SwitchTest, RefusalsLeaveTheSwitchAsItWas)
{
    FixtureActor& user = addUser(kUserAt);
    FixtureActor& far = addUser(kFarAt);
    Switch& untagged = addFixture<Switch>(kNearAt);
    // Two refusals could apply here, the missing tag and the missing key. The expected DoesNothing
    // fixes the order: the tag is looked at before the key.
    untagged.keyTagName = WideString("card");
    EXPECT_EQ(untagged.use(user.handle(), EntityHandle()).flags, Reason::DoesNothing) << "even when it needs a key";

    // No other entity carries this tag, so the relay finds no mate. The use is refused with
    // InvalidTarget, one warning is reported and the switch stays off.
    Switch& lonely = addFixture<Switch>(kNearAt, "nothing");
    switchReports.clear();
    halcyx::setReportSink(keepSwitchReport);
    EXPECT_EQ(lonely.use(user.handle(), EntityHandle()).flags, Reason::InvalidTarget);
    // The sink is taken out before the ASSERT below, because a failing ASSERT leaves the test at
    // once and would leave the sink installed for later tests.
    halcyx::setReportSink(nullptr);
    ASSERT_EQ(switchReports.size(), 1u);
    EXPECT_NE(switchReports[0].find("game/entity/usable/switch(63)"), std::string::npos) << switchReports[0];
    EXPECT_NE(switchReports[0].find("Found nothing to activate"), std::string::npos);
    EXPECT_FALSE(lonely.isActive());

    // This switch has a mate to relay to, so only the reach or the key can refuse the uses below.
    Switch& locked = addFixture<Switch>(kNearAt, "pump");
    UseLog& mate = addFixture<UseLog>(kFarAt, "pump");
    locked.keyTagName = WideString("card");
    // The far user has no key either, yet gets the reach refusal: the distance is checked before
    // the key.
    EXPECT_EQ(locked.use(far.handle(), EntityHandle()).flags, Reason::BadReachRange);
    Reason reply = locked.use(user.handle(), EntityHandle());
    EXPECT_EQ(reply.flags, 0x001);
    EXPECT_EQ(keyOf(reply), "needKey");
    EXPECT_TRUE(mate.uses.empty());
    EXPECT_FALSE(locked.isActive());
    // The key's tag equals keyTagName. Nothing else changes between the refused use and the
    // accepted one, and the mate's count of 1 shows that the refused uses relayed nothing.
    giveKey(user, "card");
    EXPECT_TRUE(locked.use(user.handle(), EntityHandle()).isEmpty());
    EXPECT_EQ(mate.uses.size(), 1u);
}

TEST_F(SwitchTest, TwoSwitchesSharingATagDoNotCallEachOtherForever)
{
    FixtureActor& user = addUser(kUserAt);
    Switch& a = addFixture<Switch>(kNearAt, "twin");
    // Stands 1.5 units from the user, just as the first switch does, so distance cannot be the
    // reason it stays off.
    Switch& b = addFixture<Switch>(Vector3(10.0f, 0.0f, 11.5f), "twin");
    // The door is 20 units from the user and opens all the same: a relayed use is not held to the
    // user's reach.
    Door& door = addFixture<Door>(kFarAt, "twin");
    EXPECT_TRUE(a.use(user.handle(), EntityHandle()).isEmpty());
    EXPECT_TRUE(a.isActive());
    EXPECT_FALSE(b.isActive()) << "a switch reached by a relay does not relay again";
    EXPECT_EQ(door.getCurrentAction(), WideString("Opening"));
}

TEST_F(SwitchTest, ABrainExtractorMarksItsUser)
{
    FixtureActor& user = addUser(kUserAt);
    Switch& lever = addFixture<Switch>(kNearAt, "jar");
    // The mate only gives the relay a target; without one the use would be refused and would not
    // serve this test.
    addFixture<UseLog>(kFarAt, "jar");
    lever.brainExtractor = true;
    lever.use(user.handle(), EntityHandle());
    EXPECT_EQ(world().brainExtractionSubject, user.handle());
}

TEST_F(SwitchTest, TheMachineTypeNamesTheSounds)
{
    FixtureActor& user = addUser(kUserAt);
    TypedSwitch& lever = addFixture<TypedSwitch>(kNearAt, "fan");
    addFixture<UseLog>(kFarAt, "fan");
    // The lever starts switched off, so the first name expected in a row belongs to switching on
    // and the second to switching off. A type without sounds expects an empty list.
    const struct {
        const char* type;
        std::vector<std::string> heard;
    } cases[] = {
        {"Generator", {"GeneratorOpen", "GeneratorClose"}},
        {"terminalAccess", {"terminalAccessGranted", "terminalAccessDenied"}},
        {"none", {}},
        {"", {}},
    };
    // Two uses per row bring the lever back to off, so every row starts from the same state.
    for (const auto& c : cases) {
        // The recorder lives as long as the test, so the sounds of the row before have to go
        // first.
        sounds.played.clear();
        lever.setType(c.type);
        lever.use(user.handle(), EntityHandle());
        lever.use(user.handle(), EntityHandle());
        // The stems are the bare names: "sound/game/GeneratorOpen.wav" has 28 characters, and
        // dropping the 11 in front and the 4 at the end leaves the 13 of "GeneratorOpen".
        EXPECT_EQ(sounds.stems(), c.heard) << c.type;
        for (const RecordingSounds::Played& played : sounds.played)
            EXPECT_EQ(played.owner, lever.tableIndex());
    }
}

class ScienceSwitchTest : public UsableTest {
protected:
    // The sequence is set after addFixture has run postLoad, so each test starts from "default"
    // whatever the load showed. That call also puts "default" into the list of shown names.
    SpriteScienceSwitch& addScience(const char* tag, int32_t difficulty)
    {
        SpriteScienceSwitch& lab = addFixture<SpriteScienceSwitch>(kNearAt, tag);
        lab.scienceDifficulty = difficulty;
        lab.setSequence(WideString("default"));
        return lab;
    }
    // The skill is written straight into the final attributes, so the number given is the one the
    // switch's check reads.
    FixtureActor& addScientist(int32_t science)
    {
        FixtureActor& user = addUser(kUserAt);
        user.attributes_.final.skills.values[Skills::Science] = science;
        return user;
    }
};

TEST_F(ScienceSwitchTest, OnlyScienceWorksItAndASuccessRelaysAndPays)
{
    FixtureActor& user = addScientist(60);
    SpriteScienceSwitch& lab = addScience("lab", 40);
    UseLog& mate = addFixture<UseLog>(kFarAt, "lab");
    ASSERT_TRUE(lab.isAlive());
    // Unlike a plain switch, a science switch starts switched on, so the first success turns it
    // off.
    ASSERT_TRUE(lab.isActive());

    // A plain use is refused even though the user has skill enough; the switch has to be worked
    // through applySkill.
    Reason reply = lab.use(user.handle(), EntityHandle());
    EXPECT_EQ(keyOf(reply), "needsScience");
    EXPECT_EQ(reply.flags, 0x001);
    EXPECT_TRUE(mate.uses.empty());

    // Science 60 against difficulty 40 leaves a chance above zero, and a first draw of 1, the
    // lowest percentile, falls within it. The draws are seeded again before the second attempt
    // because the first one uses them up.
    seedDraws({percentileIs(1), percentileIs(100)});
    reply = lab.applySkill(WideString("science"), user.handle(), EntityHandle());
    EXPECT_EQ(reply.flags, 0);
    EXPECT_EQ(keyOf(reply), "usedScience");
    EXPECT_EQ(reply.experience, 15) << "the first success pays only the skill's own award";
    EXPECT_EQ(mate.uses.size(), 1u);
    EXPECT_FALSE(lab.isActive());
    EXPECT_EQ(lab.sequenceName(), WideString("off"));
    // The flag must not stay raised once applySkill returns, or a success would still count for a
    // later plain use.
    EXPECT_FALSE(lab.scienceApplied);

    seedDraws({percentileIs(1), percentileIs(100)});
    reply = lab.applySkill(WideString("science"), user.handle(), EntityHandle());
    // The second success turns the switch back on and pays 55, which is 40 more than the first.
    EXPECT_EQ(reply.experience, 40 + 15);
    EXPECT_EQ(lab.sequenceName(), WideString("default"));
    EXPECT_EQ(lab.applySkill(WideString("lockpick"), user.handle(), EntityHandle()).flags, Reason::DoesNothing);
}

TEST_F(ScienceSwitchTest, AChanceOfZeroOrLessAlwaysFails)
{
    FixtureActor& user = addScientist(40);
    SpriteScienceSwitch& lab = addScience("lab", 40);
    UseLog& mate = addFixture<UseLog>(kFarAt, "lab");
    // Science 40 against difficulty 40 leaves a chance of 0. Even the lowest possible draw must
    // then fail, and the failure neither relays nor toggles.
    seedDraws({percentileIs(1), percentileIs(1)});
    const Reason reply = lab.applySkill(WideString("science"), user.handle(), EntityHandle());
    EXPECT_EQ(keyOf(reply), "failedScience");
    EXPECT_TRUE(mate.uses.empty());
    EXPECT_TRUE(lab.isActive());
}

TEST_F(ScienceSwitchTest, ADeathTheSpriteShowsBreaksItForGood)
{
    // Science 90 against difficulty 10 and a mate with the same tag leave the broken state as the
    // only reason for the refusals below.
    FixtureActor& user = addScientist(90);
    SpriteScienceSwitch& lab = addScience("lab", 10);
    addFixture<UseLog>(kFarAt, "lab");

    lab.killOutright(WideString("Explode"));
    EXPECT_TRUE(lab.isAlive()) << "no DeathExplode in the sprite: it survives";
    // Refused names are recorded too, so "default" in last place shows that the switch did not
    // stop at a death sequence its sprite lacks.
    EXPECT_EQ(lab.shown.back(), "default");

    // With the sequence present the same kill now takes effect: the outcome hangs on the sprite
    // alone.
    lab.sequences.insert("DeathExplode");
    lab.killOutright(WideString("Explode"));
    EXPECT_FALSE(lab.isAlive());
    EXPECT_FALSE(lab.isActive());
    // applySkill turns a broken switch away with DoesNothing, so the flag is raised by hand to see
    // what use itself answers. It is lowered again so that the applySkill check below does not
    // start with it raised.
    lab.scienceApplied = true;
    EXPECT_EQ(keyOf(lab.use(user.handle(), EntityHandle())), "brokenScience");
    lab.scienceApplied = false;
    EXPECT_EQ(lab.applySkill(WideString("science"), user.handle(), EntityHandle()).flags, Reason::DoesNothing);
    WideString science("science");
    EXPECT_FALSE(lab.getApplicableSkill(science));
    lab.setActive(true);
    EXPECT_FALSE(lab.isActive()) << "a broken switch cannot be switched on";
}

} // namespace
} // namespace kyv::test
