// Reasons posted in a running world: the generated texts reach the in-game
// screen's log and floating-text hooks for a human player's unit, with the
// unit's name, and nothing reaches it for a computer player's unit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Language.h"
#include "game/core/Reason.h"
#include "game/entity/Entity.h"
#include "game/world/WorldHandler.h"
#include "halcyx/file/FileManager.h"
#include "tests/game/world/WorldFixture.h"
#include "tests/support/TestPaths.h"

namespace kyv {
namespace {

using halcyx::WideString;

// A unit with a name of its own that adds up the experience granted to it, so a grant made twice
// would show in the total.
class Soldier : public Entity {
public:
    explicit Soldier(const char* name) { customName_ = WideString(name); }
    bool isMale() override { return true; }
    bool isAlive() override { return true; }
    bool gainExperience(int32_t amount) override
    {
        experience += amount;
        return true;
    }
    int32_t experience = 0;
};

// Writes both hooks into one list, so a test checks their order as well as their contents.
class RecordingHandler : public WorldHandler {
public:
    void floatText(EntityHandle unit, const WideString& text, halcyx::Color32 colour) override
    {
        shown.push_back("float " + std::to_string(unit.index()) + " " + std::to_string(colour.value()) + " " +
                        text.toUtf8());
    }
    void unitLogMessage(EntityHandle unit, int32_t level, const WideString& text, int32_t value1,
                        int32_t value2) override
    {
        // The second value is printed unsigned: -1 reads 4294967295 in the expected lines.
        shown.push_back("log " + std::to_string(unit.index()) + " " + std::to_string(level) + " " +
                        std::to_string(value1) + " " + std::to_string(static_cast<uint32_t>(value2)) + " " +
                        text.toUtf8());
    }
    std::vector<std::string> shown;
};

class WorldMessagesTest : public test::WorldFixture {
protected:
    void SetUp() override
    {
        // The base must run first, since world() dereferences the current world that it creates.
        WorldFixture::SetUp();
        halcyx::fileManager.create();
        // The search path has to point at the test data before the language loads its texts from
        // there.
        halcyx::fileManager.setSearchPath(WideString::fromUtf8((KYV_DATA_DIR + "/core").c_str()));
        language.load(WideString("locale"));
        world().setHandler(&handler);
        addPlayer(0, 0);
        // The index comes from the size of the player list, so it is kept here instead of being
        // assumed by the tests.
        human = addPlayer(1, 2);
        computer = addPlayer(2, 1);
    }
    void TearDown() override
    {
        // Detached while the world still exists, as the base tear-down destroys it and world()
        // would then dereference null.
        world().setHandler(nullptr);
        // The file manager is global, so the path is emptied lest it carry over into later tests.
        halcyx::fileManager.setSearchPath(WideString());
        WorldFixture::TearDown();
    }
    Soldier* add(const char* name, int32_t player)
    {
        // The entity table owns the soldier; the returned pointer is only borrowed.
        auto* soldier = static_cast<Soldier*>(world().entities().addEntity(std::make_unique<Soldier>(name)));
        soldier->setPlayerIndex(player);
        return soldier;
    }

    RecordingHandler handler;
    int32_t human = 0;
    int32_t computer = 0;
};

TEST_F(WorldMessagesTest, AHumanPlayersUnitIsToldAndGainsExperience)
{
    Soldier* ardo = add("Ardo <the> Bold", human);
    Reason reason(Reason::NoAmmoLeft);
    reason.experience = 15;
    reason.post(ardo->handle());
    const std::string unit = std::to_string(ardo->handle().index());
    // One post gives three lines in this order: the reason's log text, its floating text, then the
    // experience notice. A "<" in the unit's name comes out doubled in the log, while ">" stays as
    // it is.
    EXPECT_EQ(handler.shown,
              (std::vector<std::string>{"log " + unit + " 1 0 4294967295 Ardo <<the> Bold has no ammunition left.",
                                        "float " + unit + " 4294967295 Out of ammunition!",
                                        "log " + unit + " 1 0 4294967295 Ardo <<the> Bold earns 15 experience."}));
    EXPECT_EQ(ardo->experience, 15);
}

TEST_F(WorldMessagesTest, AMultiplayerGameGrantsExperienceOnlyWithAllowXP)
{
    Soldier* ardo = add("Ardo", human);
    world().multiplayer = 1;
    Reason reason;
    reason.key = WideString("none");
    reason.experience = 15;
    reason.post(ardo->handle());
    // The multiplayer grant is held back while allowXP is unset; posting the same reason again
    // after setting it grants the 15.
    EXPECT_EQ(ardo->experience, 0);
    world().options.allowXP = true;
    reason.post(ardo->handle());
    EXPECT_EQ(ardo->experience, 15);
}

TEST_F(WorldMessagesTest, AwardedExperienceReachesEveryMemberAndIsAnnouncedOnceForTheFirst)
{
    Soldier* ardo = add("Ardo", human);
    Soldier* bren = add("Bren", human);
    Player& player = world().players[static_cast<size_t>(human)];
    // The order matters: the notice names the first member, Ardo.
    player.members = {ardo->handle(), bren->handle()};
    // The fraction is dropped, not carried over: 14.5 grants 14 to each member, undivided, and
    // leaves 0 pending.
    player.pendingExperience = 14.5f;
    player.awardExperience();
    EXPECT_EQ(ardo->experience, 14);
    EXPECT_EQ(bren->experience, 14) << "the notice grants nothing more";
    const std::string unit = std::to_string(ardo->handle().index());
    EXPECT_EQ(handler.shown,
              (std::vector<std::string>{"log " + unit + " 1 0 4294967295 Ardo gains 14 experience.",
                                        "float " + unit + " 4294967295 +14 XP"}));
    EXPECT_EQ(player.pendingExperience, 0.0f);
}

TEST_F(WorldMessagesTest, AComputerPlayersUnitIsNotTold)
{
    Soldier* raider = add("Raider", computer);
    Reason reason(Reason::NoAmmoLeft);
    reason.experience = 15;
    reason.post(raider->handle());
    // The same reason as in the human player's test, so only the owning player makes the
    // difference: no lines and no experience.
    EXPECT_TRUE(handler.shown.empty());
    EXPECT_EQ(raider->experience, 0);
}

} // namespace
} // namespace kyv
