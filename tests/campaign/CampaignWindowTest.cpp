// The campaign's world-map screen, its world menu and the client's campaign
// loop, run in the window test bed: the exit protocol, the calendar, the
// quick save's and quick load's guards, the mission rows, the held encounter
// sequence, and the loop's ends.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "game/campaign/CampaignData.h"
#include "campaign/map/WCampaignWindow.h"
#include "campaign/map/WWorldMenu.h"
#include "common/WKYVMessageBox.h"
#include "common/WKYVSpinnerSmall.h"
#include "game/net/Client.h"
#include "game/world/World.h"
#include "halcyx/event/KeyCodes.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/sound/SoundManager.h"
#include "halcyx/time/TimeManager.h"
#include "halcyx/time/TimerTickEvent.h"
#include "game/campaign/GameTime.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/window/ExitCode.h"
#include "main_menu/FrontEnd.h"
#include "game/gui/saveload/QuickSaveFile.h"
#include "game/gui/saveload/WSaveLoad.h"
#include "tests/campaign/OpenMap.h"
#include "tests/support/TestFiles.h"
#include "tests/support/window/WindowTestBed.h"

namespace kyv::test {
namespace {

using halcyx::WideString;

// Plays scripted input against the world map, its menu and the client's campaign loop. A test
// queues keys, waits and callbacks on the bed's input; they run once runModal or runMode is
// pumping, and the callbacks inspect or close whichever window is on top. The code a window closes
// with becomes runModal's result, while the wider outcome is read from the globals campaignData
// and pendingSaveGame. The fixture resets those globals around each test. The loop tests build on
// the same fixture and count how often the client asks for a map.
constexpr uint8_t kEscape = 11;

class CampaignWindowTest : public ::testing::Test {
protected:
    CampaignWindowTest()
    {
        folder_ = halcyx::test::scratchFolder();
        halcyx::fileManager.setCreated(true);
        halcyx::fileManager.create();
        // Only the scratch folder is searched, so a save or campaign file exists here only when
        // the test has produced it.
        halcyx::fileManager.setSearchPath(WideString::fromUtf8(folder_.string().c_str()));
        halcyx::timeManager.setCreated(true);
        halcyx::timeManager.create();
        // The save folder is made but the current-game folder is not. The failed quick save
        // depends on that gap, and the successful one creates the folder itself.
        std::filesystem::create_directories(folder_ / "user" / "save");
        World::current = std::make_unique<World>();
        campaignData = std::make_unique<CampaignData>();
        CampaignData& data = *campaignData;
        makeOpenMap(data);
        data.coreMissions.resize(2);
        data.coreMissions[0].name = WideString("fort");
        data.coreMissions[0].missionFile = WideString("missions/fort.mis");
        // The position is what the party's destination is compared with when this mission's row is
        // selected.
        data.coreMissions[0].x = 250;
        data.coreMissions[0].y = 200;
        data.coreMissions[0].colour = halcyx::Vector3{1.0f, 0.0f, 0.0f};
        data.coreMissions[0].vehicleMission = true; // its display name is its name
        data.coreMissions[1].name = WideString("mill");
        data.coreMissions[1].vehicleMission = true;
        // The middle name belongs to no core mission, which gives the list a row without text
        // between two known ones.
        data.visitedMissions = {WideString("fort"), WideString("nowhere"), WideString("mill")};
        data.completedMissions = {WideString("mill")};
        // This global and the static schedule below outlive a test, so values left by an earlier
        // one are cleared before the client is made.
        pendingSaveGame = WideString();
        WWorldWindow::encounterSchedule = 0;
        client_ = std::make_unique<Client>(&bed_.manager());
    }
    ~CampaignWindowTest() override
    {
        // The client goes first, while the campaign, the world and the time manager are still
        // there.
        client_.reset();
        campaignData.reset();
        World::current.reset();
        pendingSaveGame = WideString();
        halcyx::timeManager.destroy();
        halcyx::timeManager.setCreated(false);
        halcyx::fileManager.setSearchPath(WideString());
    }

    WCampaignWindow* open() { return new WCampaignWindow(client_.get(), client_->server()); }
    // The next box on top is counted and closed with the button.
    void answerBox(int32_t button, int32_t polls = 1)
    {
        // This only queues the step; the look at the top window comes when the script gets there.
        // If something other than a message box is on top, nothing is counted or closed, so boxes_
        // tells how many queued answers really met a box.
        bed_.input().idle(polls).then([this, button] {
            if (auto* box = dynamic_cast<WKYVMessageBox*>(bed_.manager().modalTop())) {
                ++boxes_;
                box->requestClose(button);
            }
        });
    }
    // The scripted steps of one frame share its time: the clock moves by hand.
    void passTime(uint32_t ms)
    {
        // The two idle polls let the window run with the new time before the next scripted key
        // arrives.
        bed_.input().then([this, ms] { bed_.clock().advance(ms); }).idle(2);
    }
    // Writes an empty file at the path under the scratch folder.
    void touch(const WideString& path)
    {
        std::filesystem::path file = folder_ / path.toUtf8();
        // fopen creates no folders and would return null without this.
        std::filesystem::create_directories(file.parent_path());
        std::FILE* f = std::fopen(file.string().c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("x", f);
        std::fclose(f);
    }

    // Declared before client_, which is built on its manager, so the bed is destroyed after it.
    windowtest::WindowTestBed bed_;
    halcyx::test::fs::path folder_;
    std::unique_ptr<Client> client_;
    int32_t boxes_ = 0;
};

TEST_F(CampaignWindowTest, EnteringAMissionClosesWithOkAndSetsThePendingMission)
{
    WCampaignWindow* window = open();
    // An empty mission name must be refused: the window is still open two polls later to take the
    // second call.
    bed_.input().then([window] { window->enterMission(WideString(), 1); }).idle(2).then([window] {
        window->enterMission(WideString("missions/fort.mis"), 1);
    });
    // Without the second call the script would end and the window stay open.
    EXPECT_EQ(window->runModal(), halcyx::kExitOk);
    EXPECT_EQ(campaignData->pendingMission.toUtf8(), "missions/fort.mis");
    // The kind is the second argument of enterMission.
    EXPECT_EQ(campaignData->pendingKind, 1);
    EXPECT_EQ(campaignData->missionEntered, 1);
}

TEST_F(CampaignWindowTest, OpeningAdvancesOneStepAndTravelThirtyASecond)
{
    // Starting from 0 makes the clock equal to exactly the one step that opening adds.
    campaignData->gameTime = 0;
    WCampaignWindow* window = open();
    EXPECT_EQ(campaignData->gameTime, WCampaignWindow::CalendarStepMs) << "the clock moves even without travel";
    // January and hour 0 of the first day.
    GameTime time;
    time.setFromMilliseconds(campaignData->gameTime, true);
    time.toCalendar();
    // The picture index counts from 0 and the calendar's month from 1. The hour already counts
    // from 0 and is compared as it is.
    EXPECT_EQ(window->shownMonth(), time.month - 1);
    EXPECT_EQ(window->shownHour(), time.hours);
    EXPECT_EQ(window->daySpinner()->value(), static_cast<int32_t>(time.days));
    EXPECT_EQ(window->yearSpinner()->value(), time.year);

    halcyx::TimerTickEvent tick;
    window->onCalendarTimer(tick);
    EXPECT_EQ(campaignData->gameTime, WCampaignWindow::CalendarStepMs) << "a resting party keeps the clock";
    window->travelView()->setDestination(500.0f, 100.0f);
    // Steps come from time spent travelling and not from timer ticks: ten ticks with a destination
    // set, but no travel call, leave the clock alone.
    for (int i = 0; i < 10; ++i)
        window->onCalendarTimer(tick);
    EXPECT_EQ(campaignData->gameTime, WCampaignWindow::CalendarStepMs) << "frames without travelled time: no step";
    // A third of a second of travel: ten steps.
    bed_.clock().advance(1);
    window->travelView()->travel();
    bed_.clock().advance(100);
    window->travelView()->travel();
    bed_.clock().advance(100);
    window->travelView()->travel();
    bed_.clock().advance(100);
    window->travelView()->travel();
    bed_.clock().advance(34);
    window->travelView()->travel();
    // The travel calls cover 334 ms after the first one. At 30 steps a second that is 10.02, so
    // ten whole steps, all taken in this single tick. With the step from opening the clock stands
    // at 11.
    window->onCalendarTimer(tick);
    EXPECT_EQ(campaignData->gameTime, 11 * WCampaignWindow::CalendarStepMs) << "a third of a second, ten steps";
    window->travelView()->paused = true;
    // At the same rate these 100 ms would be worth three steps, so an unchanged clock shows that
    // the pause holds.
    bed_.clock().advance(100);
    window->travelView()->travel();
    window->onCalendarTimer(tick);
    EXPECT_EQ(campaignData->gameTime, 11 * WCampaignWindow::CalendarStepMs) << "paused: no step";
    window->close(halcyx::kExitCancel);
}

TEST_F(CampaignWindowTest, MonthAndHourPicturesFollowTheCalendar)
{
    // December at 23 o'clock: the last pictures of both lists.
    for (int64_t start = 0;; start += WCampaignWindow::CalendarStepMs) {
        GameTime time;
        // Opening the window advances the clock by one step. The moment looked for is therefore
        // start plus a step, while the campaign is given start itself.
        time.setFromMilliseconds(start + WCampaignWindow::CalendarStepMs, true);
        time.toCalendar();
        if (time.month == 12 && time.hours == 23) {
            campaignData->gameTime = start;
            break;
        }
        // Bounds the search, which has no end condition of its own: a calendar that never reached
        // this hour would fail the test instead of hanging it. The limit of 2 to the power of 40
        // milliseconds is about 34 years.
        ASSERT_LT(start, int64_t{1} << 40);
    }
    WCampaignWindow* window = open();
    EXPECT_EQ(window->shownMonth(), 11);
    EXPECT_EQ(window->shownHour(), 23);
    window->close(halcyx::kExitCancel);
}

TEST_F(CampaignWindowTest, RowsShowVisitedMissionsAndSelectingOneSendsTheParty)
{
    WCampaignWindow* window = open();
    halcyx::WListBox* list = window->missionList();
    // No fourth item: the list has one row for each visited name, including the unknown one.
    ASSERT_EQ(list->itemAt(3), nullptr);
    auto* fort = dynamic_cast<WMissionItem*>(list->itemAt(0));
    auto* unknown = dynamic_cast<WMissionItem*>(list->itemAt(1));
    auto* mill = dynamic_cast<WMissionItem*>(list->itemAt(2));
    ASSERT_TRUE(fort && unknown && mill);
    EXPECT_EQ(fort->text().toUtf8(), "fort");
    // The row takes over the colour of its core mission.
    EXPECT_EQ(fort->colour.x, 1.0f);
    EXPECT_FALSE(fort->completed);
    EXPECT_TRUE(unknown->text().isEmpty()) << "no core mission of that name";
    EXPECT_TRUE(mill->completed);

    // The unknown row is tried first, while the party still rests. After a valid row moving()
    // would be true anyway and prove nothing.
    list->itemAt(1)->select();
    bed_.frames(1);
    EXPECT_EQ(list->getSelectedIndex(), -1);
    EXPECT_FALSE(window->travelView()->moving()) << "an unknown row sends nobody";
    list->itemAt(0)->select();
    // The selection is handled in the frame that follows, which also puts the index back to -1.
    bed_.frames(1);
    EXPECT_EQ(list->getSelectedIndex(), -1) << "a row never stays selected";
    EXPECT_TRUE(window->travelView()->moving());
    EXPECT_EQ(window->travelView()->destinationX(), 250.0f);
    EXPECT_EQ(window->travelView()->destinationY(), 200.0f);
    window->close(halcyx::kExitCancel);
}

TEST_F(CampaignWindowTest, QuickLoadWaitsForTheCooldownThenLoadsOrSaysThereIsNone)
{
    WCampaignWindow* window = open();
    // At once: the cooldown holds it, no box.
    bed_.input().key('L', 'l', halcyx::kModAlt);
    // Moves the clock past the cooldown that swallowed the first key.
    passTime(150);
    // No quick save yet: the box.
    bed_.input().key('L', 'l', halcyx::kModAlt);
    answerBox(halcyx::kExitOk);
    // The file appears only now, between two presses of the same key, so the first finds no save
    // and the second does.
    bed_.input().then([this] { touch(quickSavePath()); });
    bed_.input().key('L', 'l', halcyx::kModAlt);
    // Loading does not happen in the window. It closes with the cancel code and leaves the path in
    // pendingSaveGame for whoever ran it.
    EXPECT_EQ(window->runModal(), halcyx::kExitCancel);
    EXPECT_EQ(boxes_, 1);
    EXPECT_EQ(pendingSaveGame.toUtf8(), quickSavePath().toUtf8());
}

TEST_F(CampaignWindowTest, CtrlLCancelledKeepsTheScreenAndAChosenFileLeavesWithIt)
{
    WCampaignWindow* window = open();
    bed_.input().key('L', 'l', halcyx::kModCtrl);
    bed_.input().idle(1).then([this] {
        // The cast proves that the load screen, and not a message box, came up on top. A failed
        // ASSERT leaves only this callback; the rest of the script goes on.
        auto* screen = dynamic_cast<WSaveLoad*>(bed_.manager().modalTop());
        ASSERT_NE(screen, nullptr);
        screen->requestClose(halcyx::kExitCancel);
    });
    // Cancelling must bring the map back as the top window, with nothing pending.
    bed_.input().idle(1).then([this, window] { EXPECT_EQ(bed_.manager().modalTop(), window); });
    bed_.input().key('L', 'l', halcyx::kModCtrl);
    bed_.input().idle(1).then([this] {
        auto* screen = dynamic_cast<WSaveLoad*>(bed_.manager().modalTop());
        ASSERT_NE(screen, nullptr);
        // Setting the path by hand takes the place of picking a row. No such file exists, which is
        // enough here because the window only passes the path on.
        screen->chosenPath = WideString("user/save/chosen.sav");
        screen->requestClose(halcyx::kExitOk);
    });
    EXPECT_EQ(window->runModal(), halcyx::kExitCancel);
    EXPECT_EQ(pendingSaveGame.toUtf8(), "user/save/chosen.sav");
}

TEST_F(CampaignWindowTest, QuickSaveRefusals)
{
    campaignData->toughGuy = 1;
    WCampaignWindow* window = open();
    // Without this the cooldown would swallow the key, and the refusal would never be reached.
    passTime(150);
    bed_.input().key('S', 's', halcyx::kModAlt);
    answerBox(halcyx::kExitOk);
    // During an encounter sequence Alt+S says nothing.
    bed_.input().then([window] { window->travelView()->encounterTimer().start(halcyx::EventCallback(), 100000, true); });
    // The encounter timer running is all that marks a sequence. It was started with an empty
    // callback and a period of 100000 ms, so it stays running without doing anything. No answer is
    // queued for this press: a box would stay on top of the map.
    bed_.input().key('S', 's', halcyx::kModAlt);
    bed_.input().idle(2);
    bed_.input().then([window] {
        // The timer is stopped before the close, so no sequence is left running on a closing
        // window.
        window->travelView()->encounterTimer().stop();
        window->requestClose(halcyx::kExitCancel);
    });
    EXPECT_EQ(window->runModal(), halcyx::kExitCancel);
    EXPECT_EQ(boxes_, 1) << "the tough-guy box only";
    EXPECT_FALSE(halcyx::fileManager.exists(quickSavePath()));
}

TEST_F(CampaignWindowTest, AFailedQuickSaveSaysSoAndRepeatsAreIgnored)
{
    // No campaign file and no current-game folder behind the data: the save cannot be written.
    WCampaignWindow* window = open();
    passTime(150);
    bed_.input().keyPress('S', 's', halcyx::kModAlt);
    // The answer waits two polls here instead of one before it looks for the failure box.
    answerBox(halcyx::kExitOk, 2);
    // Differs from the first press only by the added 0x2000 bit, which is what makes the window
    // treat it as a repeat and ignore it.
    bed_.input().keyPress('S', 's', static_cast<halcyx::KeyModifiers>(halcyx::kModAlt | 0x2000));
    bed_.input().idle(2);
    bed_.input().then([window] { window->requestClose(halcyx::kExitCancel); });
    EXPECT_EQ(window->runModal(), halcyx::kExitCancel);
    EXPECT_FALSE(halcyx::fileManager.exists(quickSavePath()));
    EXPECT_EQ(boxes_, 1) << "the failure box once: the repeat is ignored";
    // A failed save must give back both the busy state and the pause, just as a successful one
    // does; otherwise the map would stay halted.
    EXPECT_FALSE(window->busy());
    EXPECT_FALSE(window->travelView()->paused);
}

TEST_F(CampaignWindowTest, QuickSaveWritesTheSaveAndGivesThePauseBack)
{
    // This folder is what the failing case lacks: with it in place the same key writes a save.
    std::filesystem::create_directories(folder_ / "user" / "$$current$$");
    WCampaignWindow* window = open();
    passTime(150);
    bed_.input().key('S', 's', halcyx::kModAlt);
    // The wait window shows progress frames while the save runs.
    bed_.input().idle(20).then([window] {
        // Checked from inside the script while the window is still open, after enough polls for
        // the save to have finished.
        EXPECT_FALSE(window->busy());
        EXPECT_FALSE(window->travelView()->paused);
        window->requestClose(halcyx::kExitCancel);
    });
    EXPECT_EQ(window->runModal(), halcyx::kExitCancel);
    EXPECT_TRUE(halcyx::fileManager.exists(quickSavePath()));
    EXPECT_EQ(boxes_, 0);
}

TEST_F(CampaignWindowTest, EscapeOpensTheMenuWhoseEscapeClosesOnlyTheMenu)
{
    WCampaignWindow* window = open();
    bed_.input().key(kEscape);
    bed_.input().idle(1).then([this, window] {
        auto* menu = dynamic_cast<WWorldMenu*>(bed_.manager().modalTop());
        ASSERT_NE(menu, nullptr);
        // The menu pauses travel for as long as it is open.
        EXPECT_TRUE(window->travelView()->paused);
    });
    // The same key now goes to the menu, since that is the top window.
    bed_.input().key(kEscape);
    bed_.input().idle(1).then([this, window] {
        // Only the menu is gone: the map is on top again and its pause is lifted. The close
        // request is what ends the map.
        EXPECT_EQ(bed_.manager().modalTop(), window);
        EXPECT_FALSE(window->travelView()->paused);
        window->requestClose(halcyx::kExitCancel);
    });
    EXPECT_EQ(window->runModal(), halcyx::kExitCancel);
}

TEST_F(CampaignWindowTest, TheMenuHoldsAnEncounterAndResumesIt180MsAfterClosing)
{
    WCampaignWindow* window = open();
    halcyx::Timer& encounter = window->travelView()->encounterTimer();
    // Started with the window's real handler and period, so that the restart after the menu can be
    // compared with them.
    encounter.start(halcyx::EventCallback(window->travelView(), &WWorldWindow::onEncounterTick),
                    WWorldWindow::EncounterTickMs, true);
    // The scripted steps hold this by reference. That works because they run inside runModal
    // below, while the local is still alive.
    uint64_t closedAt = 0;
    bed_.input().key(kEscape);
    bed_.input().idle(1).then([this, &encounter] {
        auto* menu = dynamic_cast<WWorldMenu*>(bed_.manager().modalTop());
        ASSERT_NE(menu, nullptr);
        EXPECT_FALSE(encounter.isRunning()) << "held while the menu is open";
        EXPECT_FALSE(menu->saveButton()->isEnabled()) << "no save during an encounter";
    });
    // Exit answered No keeps both open.
    bed_.input().then([this] {
        // Calls the Exit button's handler directly with a made-up press event, which leads to the
        // question answered next.
        static_cast<WWorldMenu*>(bed_.manager().modalTop())->onExit(halcyx::ButtonPressEvent(nullptr, halcyx::Point{0, 0}));
    });
    answerBox(halcyx::kExitNo);
    bed_.input().idle(1).then([this, &encounter, &closedAt] {
        ASSERT_NE(dynamic_cast<WWorldMenu*>(bed_.manager().modalTop()), nullptr);
        EXPECT_FALSE(encounter.isRunning());
        // Closes the menu alone. The time is noted in the same step, so it can serve as the start
        // of the resumed wait.
        bed_.manager().modalTop()->requestClose(halcyx::kExitCancel);
        closedAt = bed_.clock().now();
    });
    bed_.input().idle(2).then([window, &encounter, &closedAt] {
        EXPECT_TRUE(encounter.isRunning());
        EXPECT_EQ(encounter.period(), WWorldWindow::EncounterTickMs);
        // The wait starts over with a full period when the menu closes; the rest of the old one is
        // not used up. With 180 ms and a close at 1000, the next tick is due at 1180 or later.
        EXPECT_GE(encounter.dueTime(), closedAt + WWorldWindow::EncounterTickMs);
        // Stopped before the window closes, so the resumed sequence does not run on.
        encounter.stop();
        window->requestClose(halcyx::kExitCancel);
    });
    EXPECT_EQ(window->runModal(), halcyx::kExitCancel);
    EXPECT_EQ(boxes_, 1);
}

TEST_F(CampaignWindowTest, ToughGuyDisablesSaveAndExitYesLeavesWithCancel)
{
    campaignData->toughGuy = 1;
    WCampaignWindow* window = open();
    bed_.input().key(kEscape);
    bed_.input().idle(1).then([this] {
        auto* menu = dynamic_cast<WWorldMenu*>(bed_.manager().modalTop());
        ASSERT_NE(menu, nullptr);
        EXPECT_FALSE(menu->saveButton()->isEnabled());
        menu->onExit(halcyx::ButtonPressEvent(nullptr, halcyx::Point{0, 0}));
    });
    // Yes takes down the menu and the map together: nothing later in the script closes the window,
    // yet runModal returns.
    answerBox(halcyx::kExitYes);
    EXPECT_EQ(window->runModal(), halcyx::kExitCancel);
    EXPECT_EQ(boxes_, 1);
}

TEST_F(CampaignWindowTest, OpeningWithoutCellPicturesRereadsTheMapFromTheCampaignFile)
{
    // The fixture does not set this manager up, but this test works with real pictures. It may
    // already exist from an earlier test and is made only once.
    if (!halcyx::imageFormatManager.isCreated()) {
        halcyx::imageFormatManager.setCreated(true);
        halcyx::imageFormatManager.create();
    }
    // One small picture is converted anew for each of the 4 by 4 cells, so every cell in the
    // written file has an image of its own.
    auto picture = halcyx::makeRef<halcyx::Image32>(halcyx::Size{4, 3});
    for (uint32_t c = 0; c < 4; ++c)
        for (uint32_t r = 0; r < 4; ++r)
            campaignData->cell(c, r).image = halcyx::ImageZAR::constructFromImage(picture.get(), 0);
    std::filesystem::create_directories(folder_ / "campaigns");
    // Must be written while the cells still have their pictures, because this file is the only
    // place they can come back from.
    ASSERT_TRUE(campaignData->writeToFile(WideString("campaigns/map.cam"), nullptr, false));
    campaignData->campaignFileName = WideString("campaigns/map.cam");
    // What a loaded saved game holds: the cells' state without their pictures.
    for (uint32_t c = 0; c < 4; ++c)
        for (uint32_t r = 0; r < 4; ++r)
            campaignData->cell(c, r).image = nullptr;
    // Changed after the file was written, so the file does not hold this value. If the reread took
    // over more than the pictures, the 2 would be lost.
    campaignData->cell(2, 1).visibility = 2;
    // Opening is what sets off the reread, since the cells are without pictures at this point.
    WCampaignWindow* window = open();
    EXPECT_TRUE(campaignData->cell(0, 0).image);
    EXPECT_TRUE(campaignData->cell(3, 3).image);
    EXPECT_EQ(campaignData->cell(2, 1).visibility, 2) << "the fog of the running campaign stays";
    EXPECT_EQ(campaignData->visitedMissions.size(), 3u);
    window->close(halcyx::kExitCancel);
}

// ---- The campaign loop

class CampaignLoopTest : public CampaignWindowTest {
protected:
    // The factory is static and outlives the test, and its lambda refers to a counter local to the
    // test body. Clearing it keeps a later campaign run from writing through a dead reference.
    ~CampaignLoopTest() override { Client::setCampaignScreenFactory({}); }
    // The loop builds the real world map; maps counts how often.
    static void countMaps(int& maps)
    {
        // The counter is held by reference, so it must stay alive until runMode has returned.
        Client::setCampaignScreenFactory([&maps](Client& client) -> Client::ClientWindow* {
            ++maps;
            return new WCampaignWindow(&client, client.server());
        });
    }
};

TEST_F(CampaignLoopTest, TheMapLeavingWithCancelEndsTheLoopAndResetsTheCampaign)
{
    int maps = 0;
    countMaps(maps);
    // Queued before runMode, which does not return until the loop ends. The two polls give the
    // loop time to put the map on top.
    bed_.input().idle(2).then([this] {
        ASSERT_NE(dynamic_cast<WCampaignWindow*>(bed_.manager().modalTop()), nullptr);
        bed_.manager().modalTop()->requestClose(halcyx::kExitCancel);
    });
    // Switched off first, so finding it on afterwards shows that the end of the loop turned it on.
    halcyx::soundManager.setPlaylistMode(false);
    client_->runMode(Client::kCampaign);
    EXPECT_EQ(maps, 1);
    EXPECT_TRUE(campaignData->isEmpty()) << "reset at the end";
    EXPECT_TRUE(halcyx::soundManager.isPlaylistMode()) << "the menus' music comes back";
}

TEST_F(CampaignLoopTest, APendingMissionSkipsTheMap)
{
    int maps = 0;
    countMaps(maps);
    // With a mission already pending, the loop goes straight to the setup, and the factory must
    // not be called.
    campaignData->pendingMission = WideString("missions/fort.mis");
    campaignData->pendingKind = MissionCore;
    // The setup screen comes straight away; leaving it with a kind set ends the loop.
    bed_.input().idle(2).then([this] {
        EXPECT_EQ(dynamic_cast<WCampaignWindow*>(bed_.manager().modalTop()), nullptr);
        bed_.manager().modalTop()->requestClose(halcyx::kExitCancel);
    });
    client_->runMode(Client::kCampaign);
    EXPECT_EQ(maps, 0);
    // The end of the loop clears the pending mission too, so the next run would start on the map.
    EXPECT_TRUE(campaignData->pendingMission.isEmpty());
}

TEST_F(CampaignLoopTest, AMissionLeftWithoutAKindReturnsToTheMap)
{
    int maps = 0;
    countMaps(maps);
    // The map enters a mission; the setup is left; the kind is cleared as a mission's exit to the map does.
    bed_.input().idle(2).then([this] {
        // Entering a mission closes the map with the OK code, which sends the loop on to the setup
        // instead of ending it.
        static_cast<WCampaignWindow*>(bed_.manager().modalTop())->enterMission(WideString("missions/fort.mis"), 2);
    });
    bed_.input().idle(2).then([this] {
        // Both fields are cleared before the setup closes, because the loop decides by them
        // afterwards. With the kind still set, as in the test before, it would end here instead of
        // opening the map again.
        campaignData->pendingMission = WideString();
        campaignData->pendingKind = MissionNone;
        bed_.manager().modalTop()->requestClose(halcyx::kExitCancel);
    });
    bed_.input().idle(2).then([this] {
        ASSERT_NE(dynamic_cast<WCampaignWindow*>(bed_.manager().modalTop()), nullptr);
        // Cancelling the second map, with nothing pending, is what ends the loop.
        bed_.manager().modalTop()->requestClose(halcyx::kExitCancel);
    });
    client_->runMode(Client::kCampaign);
    // One map before the mission and one after it.
    EXPECT_EQ(maps, 2);
}

} // namespace
} // namespace kyv::test
