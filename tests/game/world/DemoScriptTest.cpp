// The built-in mission script as the generator stored it: the demo mission's
// start trigger, run by the game screen and carried on by the world's ticks;
// the texts that the triggers and the game client show; and the stock
// multiplayer characters that the client lists.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "common/Language.h"
#include "game/core/ActorAttributes.h"
#include "game/core/AttributeChanges.h"
#include "game/core/CharacterProfile.h"
#include "game/core/GameData.h"
#include "game/entity/CharacterRecords.h"
#include "game/net/Client.h"
#include "game/world/WorldHandler.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "halcyx/window/ExitCode.h"
#include "game/script/ActionDisplayWorldText.h"
#include "game/script/TriggerManager.h"
#include "game/script/TriggerWorld.h"
#include "tests/game/world/BuiltContentFixture.h"

namespace kyv::test {
namespace {

using halcyx::WideString;

// Keeps the texts the triggers ask the in-game screen to show. Closing its
// text window at once, it lets a trigger that waits for the player go on.
class TextWindowHandler : public WorldHandler {
public:
    void showText(const WideString& title, const WideString& text) override
    {
        shown.emplace_back(title.toUtf8(), text.toUtf8());
        if (closeAtOnce)
            TriggerWorld::current()->setTextWindowClosed(true);
    }
    bool closeAtOnce = true;
    std::vector<std::pair<std::string, std::string>> shown;
};

class DemoScriptTest : public BuiltContentFixture {
protected:
    void SetUp() override
    {
        BuiltContentFixture::SetUp();
        world().openMission(WideString("missions/demo/demo.mis"), true, nullptr);
        world().setHandler(&handler);
    }
    void TearDown() override
    {
        world().setHandler(nullptr);
        world().setTextWindowClosed(true);
        BuiltContentFixture::TearDown();
    }

    std::string missionText(const char* key) { return world().missionText(WideString(key)).toUtf8(); }
    // Runs ticks as the frame driver does until the game time has passed the seconds.
    void runFor(float seconds)
    {
        runTicks(static_cast<int32_t>(seconds / world().tickLength) + 2);
    }

    TextWindowHandler handler;
};

TEST_F(DemoScriptTest, TheGameScreenStartsTheBriefingOnceAndTheTicksBringTheHintAfterIt)
{
    const std::vector<Trigger*> triggers = world().triggers.triggerList();
    ASSERT_EQ(triggers.size(), 1u) << "the mission file carries its trigger";
    EXPECT_EQ(triggers[0]->getName(), WideString(TriggerManager::BeforeFirstTick));
    ASSERT_EQ(triggers[0]->actionList().size(), 3u);
    ASSERT_FALSE(missionText("DEMO_INTRO").empty());
    ASSERT_FALSE(missionText("DEMO_HINT").empty());

    // Without a window manager the game screen goes at once, after the start.
    Client client(nullptr);
    EXPECT_EQ(client.runGameScreen(), halcyx::kExitCancel);
    ASSERT_EQ(handler.shown.size(), 1u) << "the briefing is shown before the first tick";
    EXPECT_EQ(handler.shown[0], std::make_pair(missionText("title_DEMO_INTRO"), missionText("DEMO_INTRO")));

    // The hint waits ten seconds of game time after the briefing was closed.
    runFor(5.0f);
    EXPECT_EQ(handler.shown.size(), 1u);
    runFor(6.0f);
    ASSERT_EQ(handler.shown.size(), 2u);
    EXPECT_EQ(handler.shown[1], std::make_pair(missionText("title_DEMO_HINT"), missionText("DEMO_HINT")));
    // Done, the single-player trigger is dropped and never runs again.
    runFor(2.0f);
    EXPECT_TRUE(world().triggers.triggerList().empty());
    EXPECT_EQ(handler.shown.size(), 2u);
}

TEST_F(DemoScriptTest, WhileTheBriefingIsOpenTheRestOfTheScriptWaits)
{
    handler.closeAtOnce = false;
    world().triggers.startMission();
    runFor(15.0f);
    EXPECT_EQ(handler.shown.size(), 1u);
    world().setTextWindowClosed(true);
    runFor(11.0f);
    EXPECT_EQ(handler.shown.size(), 2u);
}

TEST_F(DemoScriptTest, EveryDeathTextHasItsWordsAndTheFailureTitle)
{
    for (int64_t seconds = 0; seconds < 8; ++seconds) {
        const WideString key = TriggerManager::deathTextForSeed(seconds);
        EXPECT_FALSE(world().missionText(key).isEmpty()) << key.toUtf8();
        EXPECT_EQ(ActionDisplayWorldText::titleFor(key).toUtf8(), missionText("title_failure")) << key.toUtf8();
    }
    for (const char* key : {"failure01", "failure02", "failure03", "failure04", "title_failure", "title_success"})
        EXPECT_FALSE(missionText(key).empty()) << key;
}

TEST_F(DemoScriptTest, EveryKeyTheClientShowsHasItsText)
{
    // Errors and ends of a network game, from the error tables.
    for (const char* key : {"net_CnoNetwork", "net_incorrectVersion", "net_tooViolent", "net_badMission", "net_kicked",
                            "net_lostSession", "net_playerLeft", "net_playersReady", "gen_Cparams", "mission_spawnpl"})
        EXPECT_NE(language.errorText(WideString(key)).toUtf8(), key);
    // Chat, out of sync and the outcome, from the gui table.
    for (const char* key : {"chatWindow_team", "out_of_sync", "my_out_of_sync", "misc_victory", "misc_failure",
                            "default_Player_Name", "frontEnd_notAvailable"})
        EXPECT_FALSE(language.text(WideString(key)).isEmpty()) << key;
}

// The error box shows the error table's words, never the bare key.
TEST_F(DemoScriptTest, TheClientsErrorBoxShowsTheWordsOfTheErrorTable)
{
    Client client(nullptr);
    client.sessionLost();
    ASSERT_EQ(client.shownMessages().size(), 1u);
    EXPECT_EQ(client.shownMessages()[0].toUtf8(), language.errorText(WideString("net_lostSession")).toUtf8());
    EXPECT_NE(client.shownMessages()[0].toUtf8(), "net_lostSession");
}

// The list as the client reads it; each file a character record whose change
// list rebuilds, every step checked, the character the player would recruit.
TEST_F(DemoScriptTest, EveryStockCharacterOfTheClientsListRebuildsFromItsChangeList)
{
    Client client(nullptr);
    const std::vector<WideString>& files = client.recruitFiles();
    ASSERT_EQ(files.size(), 4u);
    std::vector<std::string> names;
    for (const WideString& file : files) {
        halcyx::RefPtr<halcyx::File> opened = halcyx::fileManager.open(file, halcyx::openRead);
        ASSERT_TRUE(opened) << file.toUtf8();
        halcyx::BIStream in(opened.get(), true);
        halcyx::TaggedHeader header;
        halcyx::readTaggedHeader(header, in);
        EXPECT_EQ(header.tag, halcyx::String(CharacterRecordTag)) << file.toUtf8();
        EXPECT_EQ(in.readByte(), CharacterChangeListForm) << file.toUtf8();
        AttributeChanges changes;
        ASSERT_TRUE(changes.readDelta(in)) << file.toUtf8();
        EXPECT_TRUE(changes.startsWithNewCharacter()) << file.toUtf8();
        CharacterProfile profile;
        ActorAttributes rebuilt;
        ASSERT_TRUE(changes.replay(&profile, rebuilt, true)) << file.toUtf8();
        // The hand slots and the carried items follow, read bounded.
        const uint32_t paths = in.readUInt();
        ASSERT_TRUE(in.fits(paths));
        for (uint32_t i = 0; i < paths; ++i) {
            WideString path;
            in.readWideString(path);
        }
        EXPECT_EQ(in.readUInt(), paths) << file.toUtf8();
        EXPECT_FALSE(in.failed()) << file.toUtf8();
        names.push_back(profile.displayName.toUtf8());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Tamsin Ashgrove", "Oskar Brandt", "Mara Kestrel", "Ivo Voss"}));
}

} // namespace
} // namespace kyv::test
