// A shootout between two squads generated from a seed, armed with the test
// weapon, in a fresh world: who falls, who is credited, what the log says,
// and that a second run writes the very same text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Language.h"
#include "game/core/CombatText.h"
#include "game/world/WorldHandler.h"
#include "halcyx/file/FileManager.h"
#include "tests/game/core/combat/RulesFixture.h"
#include "tests/support/TestPaths.h"

namespace kyv::test {
namespace {

using halcyx::Integer3;
using halcyx::Vector3;
using halcyx::WideString;

class SquadMember : public Actor {
public:
    using Actor::attributes_;
    using Actor::currentHand_;
    using Actor::equipped_;
    using Actor::itemType_;
    using Actor::posture_;
    using Actor::status_;

    WideString getCustomName() override { return callSign; }
    WideString callSign;
};

// The in-game screen's stand-in: writes every message and unit log line as text.
class LogWriter : public WorldHandler {
public:
    void message(const WideString& line, int32_t level, bool onScreen) override
    {
        if (!onScreen)
            listed.push_back(line.toUtf8().c_str());
        text += "message " + std::to_string(level) + (onScreen ? " screen " : " list ") + line.toUtf8().c_str() + "\n";
    }
    void unitLogMessage(EntityHandle unit, int32_t level, const WideString& line, int32_t, int32_t) override
    {
        text +=
            "unit " + std::to_string(unit.index()) + " " + std::to_string(level) + " " + line.toUtf8().c_str() + "\n";
        ++unitLines;
    }
    std::string text;
    std::vector<std::string> listed; // the lines of the message list only
    int32_t unitLines = 0;
};

struct ShootoutResult {
    std::string log;                 // everything written, in order
    int32_t unitLines = 0;           // unit log lines among it
    std::vector<std::string> listed; // the lines of the message list
    std::vector<int32_t> alive;      // the living members per squad
    std::vector<int32_t> kills;      // kills credited per squad
    std::vector<int32_t> died;       // deaths per squad
    int32_t rounds = 0;              // rounds fought until one squad was gone
};

class ActorShootoutTest : public CombatTest {
protected:
    static constexpr int32_t SquadSize = 4;

    void addPlayer(uint16_t team)
    {
        Player player;
        player.playerIndex = static_cast<int32_t>(world().players.size());
        player.info.team = team;
        world().players.push_back(player);
        world().players.back().setControlType(Player::ControlComputer);
    }

    // A member of the squad drawn from the generator: its hit points, its aim and its place in the line.
    SquadMember& recruit(halcyx::Random& generator, int32_t squad, int32_t slot)
    {
        SquadMember& member = add<SquadMember>();
        member.itemType_ = WideString("KYV");
        member.callSign =
            WideString::fromUtf8((std::string(squad == 0 ? "Red" : "Blue") + std::to_string(slot)).c_str());
        auto& derived = member.attributes_.final.derived.values;
        derived[Derived::MaxHitPoints] = 15 + static_cast<int32_t>(generator.next() % 16);
        derived[Derived::MaxActionPoints] = 100;
        derived[Derived::MaxCarryWeight] = 100;
        member.attributes_.final.skills.values[Skills::SmallGuns] = 40 + static_cast<int32_t>(generator.next() % 60);
        member.attributes_.final.stats.values[Stats::Luck] = 5;
        member.attributes_.final.stats.values[Stats::Perception] = 6;
        member.status_.hitPoints = derived[Derived::MaxHitPoints];
        member.status_.actionPoints = 100.0f;
        member.posture_ = WideString("Stand");
        const float across = 10.0f + 3.0f * static_cast<float>(slot) + static_cast<float>(generator.next() % 3);
        place(member, Vector3(across, 0.0f, squad == 0 ? 10.0f : 22.0f));
        member.setPlayerIndex(squad + 1);
        world().players[static_cast<size_t>(squad + 1)].members.push_back(member.handle());
        TestWeapon& weapon = add<TestWeapon>();
        weapon.mode.spread = WideString("None");
        weapon.rounds = 1000;
        weapon.mode.accuracyBonus = 40;
        weapon.minDamage = 6;
        weapon.maxDamage = 14;
        member.equipped_[0] = weapon.handle();
        member.currentHand_ = 0;
        return member;
    }

    // The first living member of the squad, or null.
    static SquadMember* firstAlive(std::vector<SquadMember*>& squad)
    {
        for (SquadMember* member : squad)
            if (member->isAlive())
                return member;
        return nullptr;
    }

    // The game's own texts, so that the log reads as in a mission.
    void SetUp() override
    {
        CombatTest::SetUp();
        halcyx::fileManager.create();
        halcyx::fileManager.setSearchPath(WideString::fromUtf8((KYV_DATA_DIR + "/core").c_str()));
        language.load(WideString("locale"));
    }

    ShootoutResult fight(uint32_t seed)
    {
        // The wording variants come from their own generator; a mission's log is compared from the same seed.
        seedCombatTextGenerator(0);
        World::clearMessageQueue();
        World::current = std::make_unique<World>();
        world().reset();
        world().map().buildGrid(halcyx::IntegerBox{{0, -256, 0}, {1024, 256, 1024}});
        LogWriter writer;
        world().setHandler(&writer);
        world().players.resize(1);
        addPlayer(1);
        addPlayer(2);
        world().alignment.cells[1][2] = world().alignment.cells[2][1] = -50;

        halcyx::Random generator;
        generator.seed = seed;
        std::vector<std::vector<SquadMember*>> squads(2);
        for (int32_t slot = 0; slot < SquadSize; ++slot)
            for (int32_t squad = 0; squad < 2; ++squad)
                squads[static_cast<size_t>(squad)].push_back(&recruit(generator, squad, slot));
        rng().seed = seed;

        ShootoutResult result;
        while (result.rounds < 50 && firstAlive(squads[0]) != nullptr && firstAlive(squads[1]) != nullptr) {
            ++result.rounds;
            for (int32_t slot = 0; slot < SquadSize; ++slot) {
                for (size_t squad = 0; squad < 2; ++squad) {
                    SquadMember* shooter = squads[squad][static_cast<size_t>(slot)];
                    SquadMember* target = firstAlive(squads[1 - squad]);
                    if (!shooter->isAlive() || target == nullptr)
                        continue;
                    shooter->status_.actionPoints = 100.0f;
                    const AttackCheck check = shooter->requestAttack(target->handle(), 0, false);
                    if (check.failureFlags == 0)
                        shooter->attack(Integer3(0, 4, 1));
                }
            }
        }
        for (std::vector<SquadMember*>& squad : squads) {
            int32_t alive = 0;
            int32_t kills = 0;
            for (SquadMember* member : squad) {
                alive += member->isAlive() ? 1 : 0;
                kills += static_cast<int32_t>(member->killPositions().size());
            }
            result.alive.push_back(alive);
            result.kills.push_back(kills);
            result.died.push_back(SquadSize - alive);
        }
        world().setHandler(nullptr);
        result.log = writer.text;
        result.unitLines = writer.unitLines;
        result.listed = writer.listed;
        return result;
    }
};

TEST_F(ActorShootoutTest, OneSquadFallsEveryDeathIsCreditedAndTwoRunsWriteTheSameText)
{
    const ShootoutResult first = fight(20261214u);
    const ShootoutResult second = fight(20261214u);
    ASSERT_FALSE(first.log.empty());
    EXPECT_EQ(first.log, second.log);
    EXPECT_EQ(first.rounds, second.rounds);

    // One squad is gone, the other still stands, within the rounds allowed.
    ASSERT_LT(first.rounds, 50) << first.log;
    EXPECT_TRUE((first.alive[0] == 0) != (first.alive[1] == 0)) << first.log;
    // Every death is the other squad's kill.
    EXPECT_EQ(first.kills[0], first.died[1]);
    EXPECT_EQ(first.kills[1], first.died[0]);
    EXPECT_GT(first.unitLines, 0);

    // This seed: the red squad shoots the blue one down in 15 rounds; each death reaches the list as the killing
    // hit and the death notice.
    EXPECT_EQ(first.rounds, 15);
    EXPECT_EQ(first.alive, (std::vector<int32_t>{4, 0}));
    EXPECT_EQ(first.kills, (std::vector<int32_t>{4, 0}));
    const std::vector<std::string> deaths = {
        "Red1 grazes Blue0 for 13 points of damage.", "Blue0 is dead.",
        "Red2 grazes Blue1 for 8 points of damage.",  "Blue1 is dead.",
        "Red3 grazes Blue2 for 7 points of damage.",  "Blue2 is dead.",
        "Red1 grazes Blue3 for 13 points of damage.", "Blue3 is dead.",
    };
    EXPECT_EQ(first.listed, deaths);
}

} // namespace
} // namespace kyv::test
