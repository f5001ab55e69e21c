// The combat display: which keys build the main line, the critical and
// location phrases, extra and death lines, pop-ups, the levels and channels
// the lines go to, the turret word, and names that look like markup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/CombatMessage.h"
#include "halcyx/memory/ErrorReport.h"
#include "tests/game/core/MessageWorldFake.h"

namespace kyv {
namespace {

using halcyx::WideString;
using test::FakeMessageWorld;
using test::fill;
using Lines = std::vector<std::string>;

// Each test starts with a fresh fake world that holds the message templates and two entities. A
// test adjusts the world or the message, calls show, and then compares both the returned lines and
// world.shown, where the fake records what was sent to which channel, in order.
class CombatDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A sink that does nothing takes the error reports while a test runs. TearDown removes it
        // again, so that it does not stay in place for later tests.
        halcyx::setReportSink([](const char*) {});
        // The templates start with different words, such as "hit1", "crit" or "miss", so the
        // finished line reveals which key was chosen. The _Size entry gives the number of numbered
        // variants, which start at 1.
        fill(world.combat,
             {{"CombatHitTarget_1", "hit1 <attacker> <target> <amount_string><critical_string>"},
              {"CombatHitTarget_2", "hit2 <attacker> <target> <amount_string>"},
              {"CombatHitTarget_Size", "2"},
              {"CombatCriticalHitTargetLocation", "crit <attacker> <target> <location_string>: <critical_string>"},
              {"CombatCriticalMissSelf", "fumble <attacker>: <critical_string>"},
              {"CombatMissTarget", "miss <attacker> <target>"},
              {"CombatAmountNoDamage", "nothing"},
              {"CombatAmountSingleDamage", "one"},
              {"CombatAmountMultipleDamage", "<amount> points"},
              {"CombatLocationHumanoid03", "eyes"},
              {"CriticalHitMultiple", " + "},
              {"CriticalHitKnockOver", "down"},
              {"CriticalHitKnockout", "out"},
              {"CriticalMissHitSelf", "<sex1_he> hit <sex1_himself>"},
              {"ExtraHumanoid01", "<person> torso"},
              {"ExtraHumanoid02", "<person> head"},
              {"ExtraHumanoid09", "<person> <amount_string> more"},
              {"ExtraHumanoidDeathRiddled", "<person> riddled"},
              {"POPUP_knockOut", "KO!"},
              {"POPUP_injuryTorso", "Torso!"},
              {"POPUP_injuryHead", "Head!"}});
        // Adds the 18 sex words, for example CombatSexMaleHe as "he". All genders get the same
        // word, so a "he" in a line does not tell whose gender was looked up.
        for (const char* gender : {"Male", "Female", "Thing"})
            for (const char* word : {"He", "Him", "Himself", "His", "Other1", "Other2"}) {
                std::string lower(word);
                // Lowers the first letter by its ASCII distance, which relies on every word in the
                // list starting with a capital.
                lower[0] = static_cast<char>(lower[0] - 'A' + 'a');
                world.combat.insert(WideString((std::string("CombatSex") + gender + word).c_str()),
                                    WideString(lower.c_str()));
            }
        test::FakeEntity a = test::fake("Male", "Ardo");
        // The two owners differ, so by default attacker and target belong to different players.
        // The attacker is added first and gets index 1, the target index 2; the expected log
        // entries depend on that order.
        a.owner = 1;
        attacker = world.add(a);
        test::FakeEntity t = test::fake("Female", "Bea");
        t.owner = 2;
        target = world.add(t);
    }
    void TearDown() override { halcyx::setReportSink(nullptr); }

    CombatMessage message(int32_t hits, int32_t damage)
    {
        CombatMessage m;
        m.attacker = attacker;
        m.target = target;
        m.hits = hits;
        m.damage = damage;
        return m;
    }
    // The message is taken by non-const reference because display may change it, as the death bit
    // in effects.extra shows.
    std::vector<std::string> show(CombatMessage& m)
    {
        std::vector<WideString> lines;
        m.display(lines);
        std::vector<std::string> out;
        for (const WideString& line : lines)
            out.push_back(line.toUtf8());
        return out;
    }

    FakeMessageWorld world;
    EntityHandle attacker;
    EntityHandle target;
};

TEST_F(CombatDisplay, TheKeysOfTheMainLine)
{
    struct Case {
        const char* what;
        int32_t hits;
        int32_t damage;
        uint16_t criticalHit;
        uint8_t criticalMiss;
        int32_t location;
        bool self;
        const char* line;
        int32_t level;
    };
    // The damage picks the variant: 0 gives the first at level 3, and 80 gives the last at level
    // 2. The mask 0x044 holds two critical effects, whose phrases are joined by
    // CriticalHitMultiple into "down + out". A critical hit or a critical miss also goes out at
    // level 2.
    const Case cases[] = {
        {"a hit for 0: the first variant", 1, 0, 0, 0, 0, false, "hit1 Ardo Bea nothing", 3},
        {"80 damage: the strongest", 1, 80, 0, 0, 0, false, "hit2 Ardo Bea 80 points", 2},
        {"a location without a critical is dropped", 1, 0, 0, 0, 3, false, "hit1 Ardo Bea nothing", 3},
        {"a critical keeps its location", 1, 5, 0x044, 0, 3, false, "crit Ardo Bea eyes: down + out", 2},
        {"a critical miss at oneself", 0, 0, 0, 0x20, 0, true, "fumble Ardo: he hit himself", 2},
        {"a plain miss", 0, 0, 0, 0, 0, false, "miss Ardo Bea", 3},
    };
    for (const Case& c : cases) {
        // The fake keeps collecting, so the entries of the previous row have to be removed.
        world.shown.clear();
        CombatMessage m = message(c.hits, c.damage);
        m.effects.criticalHit = c.criticalHit;
        m.effects.criticalMiss = c.criticalMiss;
        m.location = c.location;
        if (c.self)
            m.target = attacker;
        EXPECT_EQ(show(m), Lines{c.line}) << c.what;
        const std::string level = std::to_string(c.level);
        const std::string about = std::to_string(m.target.index());
        // Different players: the line goes to the target's log and then to the attacker's.
        Lines expected = {"log|" + about + "|" + level + "|" + c.line};
        // An attacker who is also the target gets the line once, not twice.
        if (!c.self)
            expected.push_back("log|1|" + level + "|" + c.line);
        // The pop-up is sent before the log lines, hence the insertion at the front.
        if (c.criticalHit & CombatMessage::HitKnockout)
            expected.insert(expected.begin(), "float|2|-1|KO!");
        EXPECT_EQ(world.shown, expected) << c.what;
    }
}

TEST_F(CombatDisplay, FriendsReadTheLineOnceAndNothingIsShownWithoutAnAttacker)
{
    // With the same owner on both sides, only the target's log receives the line.
    world.at(target).owner = 1;
    CombatMessage m = message(1, 0);
    show(m);
    EXPECT_EQ(world.shown, (Lines{"log|2|3|hit1 Ardo Bea nothing"}));

    world.shown.clear();
    // No entity was added under this index, so the handle leads to nobody. Display then returns no
    // lines and sends nothing.
    m.attacker = EntityHandle(40, 1);
    EXPECT_TRUE(show(m).empty());
    EXPECT_TRUE(world.shown.empty());
}

TEST_F(CombatDisplay, ExtraLinesAndTheDeathLineGoToTheMessageListOnly)
{
    world.at(target).alive = false;
    // The action word completes the key of the death line, here ExtraHumanoidDeathRiddled.
    world.at(target).action = "Riddled";
    CombatMessage m = message(1, 0);
    // Bits 0 and 1 bring ExtraHumanoid01 and ExtraHumanoid02, and 0x100 brings ExtraHumanoid09
    // with the amount "one". Display then adds 0x01000000 for the death, which gives 0x01000103.
    m.effects.extra = 0x00000103; // torso, head, one more point
    const Lines lines = {"hit1 Ardo Bea nothing", "Bea torso", "Bea head", "Bea one more", "Bea riddled"};
    EXPECT_EQ(show(m), lines);
    EXPECT_EQ(m.effects.extra, 0x01000103u) << "the death bit is set";
    Lines expected;
    for (const std::string& line : lines)
        expected.push_back("list|0|1|" + line);
    EXPECT_EQ(world.shown, expected) << "no pop-ups over the dead, no unit messages";
}

TEST_F(CombatDisplay, PopUpsOnlyOverLivingActors)
{
    struct Case {
        const char* what;
        bool alive;
        bool actor;
        size_t floats;
    };
    const Case cases[] = {{"a living actor", true, true, 3}, {"scenery", true, false, 0}, {"the dead", false, true, 0}};
    for (const Case& c : cases) {
        world.shown.clear();
        world.at(target).alive = c.alive;
        world.at(target).actor = c.actor;
        CombatMessage m = message(1, 0);
        m.effects.criticalHit = CombatMessage::HitKnockout;
        m.effects.extra = 0x03;
        show(m);
        Lines floats;
        // The log entries share the same record, so only the pop-ups are picked out before
        // comparing.
        for (const std::string& line : world.shown)
            if (line.rfind("float|", 0) == 0)
                floats.push_back(line);
        const Lines all = {"float|2|-1|KO!", "float|2|-1|Torso!", "float|2|-1|Head!"};
        EXPECT_EQ(floats, c.floats > 0 ? all : Lines{}) << c.what << ": knock-out first, then the injuries";
    }
}

TEST_F(CombatDisplay, AnAttackerWithoutANameIsTheBombWord)
{
    world.at(attacker).name = "";
    CombatMessage m = message(1, 0);
    std::vector<WideString> lines;
    // Display is called directly because the expected word is built from wide characters and is
    // compared without the UTF-8 step of show.
    m.display(lines);
    const char16_t bomb[] = {0xD5, 0xA8, 0xB5, 0xAF, 0};
    EXPECT_EQ(lines.at(0), WideString("hit1 ") + WideString(bomb) + WideString(" Bea nothing"));
}

TEST_F(CombatDisplay, TheTurretWordReplacesTheFirstTurretInLinesOfAnyLength)
{
    world.at(attacker).name = "Turret Turret";
    const std::string tail(150000, 'x'); // longer than any fixed scratch line
    world.at(target).name = tail;
    CombatMessage m = message(1, 0);
    std::vector<WideString> lines;
    m.display(lines);
    ASSERT_EQ(lines.size(), 1u);
    const WideString& line = lines[0];
    const std::string plain = "hit1 Turret Turret " + tail + " nothing";
    // The six letters of the first "Turret" become four characters, so the line is two shorter
    // than the plain text.
    EXPECT_EQ(line.length(), plain.size() - 2);
    const char16_t turret[] = {0xC5, 0xDA, 0xCB, 0xFE, 0};
    // The first 16 characters are 5 for "hit1 ", 4 for the word and 7 for " Turret", which shows
    // that the second occurrence stays.
    EXPECT_EQ(line.substr(0, 16), WideString("hit1 ") + WideString(turret) + WideString(" Turret"));
    // The last letter of "nothing" proves that the long line was not cut off.
    EXPECT_EQ(line[line.length() - 1], u'g');
}

// A "<" inside a name is doubled before the name enters the line. Otherwise the attacker's name
// "<target>" would itself be filled in with the target's name.
TEST_F(CombatDisplay, NamesThatLookLikeTokensOrMarkupStayNames)
{
    world.at(attacker).name = "<target>";
    world.at(target).name = "Bea <sex1_he>";
    CombatMessage m = message(1, 0);
    EXPECT_EQ(show(m), Lines{"hit1 <<target> Bea <<sex1_he> nothing"});
    for (const std::string& line : world.shown)
        EXPECT_EQ(line.rfind("debug|", 0), std::string::npos) << "escaped markup is no unfilled token: " << line;

    world.shown.clear();
    // Without a target the key is CombatMiss instead of CombatMissTarget. The token that nobody
    // fills stays in the line as written, and a debug entry goes out ahead of the line itself.
    world.combat.insert(WideString("CombatMiss"), WideString("miss <attacker> <unknown>"));
    CombatMessage miss = message(0, 0);
    miss.target = EntityHandle(); // a shot at a point: the subject is nobody
    EXPECT_EQ(show(miss), Lines{"miss <<target> <unknown>"});
    EXPECT_EQ(world.shown.at(0), "debug|0|0|Error, didnt replace tokens in string.");
}

} // namespace
} // namespace kyv
