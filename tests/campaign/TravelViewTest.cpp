// The world travel view with its clock and generator in the test's hands:
// travel steps (a destination on the party, leaving the grid, blocked
// terrain, the pathfinder, arrival without snapping), the encounter rolls and
// their schedule, the blinking sequence with the avoid question, the confirm
// text, the landscape choice and the scroll latch.
#include <gtest/gtest.h>

#include <memory>

#include "game/campaign/CampaignData.h"
#include "campaign/map/WWorldWindow.h"
#include "common/WKYVMessageBox.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/image/FilterManager.h"
#include "halcyx/image/Image32.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/window/ExitCode.h"
#include "tests/campaign/OpenMap.h"
#include "tests/support/TestFiles.h"
#include "tests/support/window/WindowTestBed.h"

namespace kyv::test {
namespace {

using halcyx::WideString;

// One call of enterMission, with the name as UTF-8 so that tests can compare it with a plain
// literal.
struct Entered {
    std::string name;
    int32_t kind;
};

// Given to the view as its owner. Its enterMission just appends to the list, so no mission is
// loaded and the tests can check how many were entered and which.
struct RecordingOwner : WorldWindowOwner {
    std::vector<Entered> entered;
    void enterMission(const WideString& name, int32_t kind) override { entered.push_back({name.toUtf8(), kind}); }
};

// Runs a real view over global state: the file manager, campaignData and the static
// encounterSchedule. The constructor sets all three anew for the test, and view_ points at the
// view opened last.
class TravelViewTest : public ::testing::Test {
protected:
    TravelViewTest()
    {
        folder_ = halcyx::test::scratchFolder();
        halcyx::fileManager.setCreated(true);
        halcyx::fileManager.create();
        halcyx::fileManager.setSearchPath(WideString::fromUtf8(folder_.string().c_str()));
        campaignData = std::make_unique<CampaignData>();
        CampaignData& data = *campaignData;
        // Weights in a cell pair with these lists by index: forceWeights {50, 0} favours raiders,
        // landscapeWeights {3, 0} favours sand. Reordering the lists changes what the tests
        // expect.
        data.randomForces.resize(2);
        data.randomForces[0].name = WideString("raiders");
        data.randomForces[1].name = WideString("traders");
        data.randomForces[1].alignment = WideString("good");
        data.landscapes = {WideString("sand"), WideString("rock")};
        makeOpenMap(data);
        // The schedule is static and outlives a view. Without this reset a time left by an earlier
        // test would decide whether the first check rolls.
        WWorldWindow::encounterSchedule = 0;
    }
    ~TravelViewTest() override
    {
        campaignData.reset();
        // The search path is global, so it must not keep pointing into this test's folder.
        halcyx::fileManager.setSearchPath(WideString());
    }

    // Opens a view on the test's clock. The lambda reads time_ at every call, so adding to time_
    // moves a view that is already open. Tests that open several views close the former one before
    // the next call.
    WWorldWindow& open()
    {
        view_ = new WWorldWindow(&bed_.manager(), halcyx::Rect{0, 0, 200, 200}, false, &owner_, nullptr,
                                 [this] { return time_; });
        // A fixed seed makes the rolls repeat from run to run.
        view_->random().seed = 12345;
        return *view_;
    }
    // One update after the clock moved on.
    void step(uint64_t ms = 50)
    {
        // The clock has to move before travel(), because the distance covered comes from the time
        // since the last step.
        time_ += ms;
        view_->travel();
    }
    CampaignData& data() { return *campaignData; }
    // Takes map coordinates. One pixel covers 2 by 2 map units, so x 100 and 101 share pixel 50.
    // The red channel sets the speed as a share of 255: red 128 gives 128/255.
    void setTerrain(int32_t x, int32_t y, uint8_t red)
    {
        data().mapImage->setPixel(halcyx::Point{x / 2, y / 2}, halcyx::Color32::rgb(red, 0, 0));
    }
    // The next question box on top answered with the button.
    void answer(int32_t button)
    {
        // Queued input, not an immediate click: it runs while the box waits. If something else or
        // nothing is on top, questions_ stays unchanged, so the count also proves that a question
        // was shown.
        bed_.input().idle(1).then([this, button] {
            if (auto* box = dynamic_cast<WKYVMessageBox*>(bed_.manager().modalTop())) {
                ++questions_;
                box->requestClose(button);
            }
        });
    }

    windowtest::WindowTestBed bed_;
    halcyx::test::fs::path folder_;
    uint64_t time_ = 1000000000; // a clock counted from long ago
    RecordingOwner owner_;
    WWorldWindow* view_ = nullptr;
    int32_t questions_ = 0;
};

TEST_F(TravelViewTest, ADestinationOnThePartyArrivesOnTheSecondStepWithoutMoving)
{
    WWorldWindow& view = open();
    view.setDestination(100.0f, 100.0f);
    EXPECT_EQ(view.terrainFactor(), 0.0f);
    step();
    EXPECT_TRUE(view.moving()) << "the first step has length 0 and only reads the terrain";
    EXPECT_EQ(view.terrainFactor(), 1.0f);
    step();
    EXPECT_FALSE(view.moving());
    EXPECT_EQ(data().partyX, 100.0f);
}

TEST_F(TravelViewTest, StepsFollowTerrainAndSquadAndArriveWithoutSnapping)
{
    // The first step has length 0, so the whole distance comes from the second: 2.625 units in 50
    // ms. A pathfinder makes it a quarter longer, 2.625 x 1.25 = 3.28125. From 299 the step would
    // reach 301.625, off the grid, so the party stays and travel stops. With the destination at
    // 101 the party ends at 102.625 and is not pulled back.
    const struct {
        const char* what;
        float startX;
        float destinationX;
        uint8_t red;
        bool pathfinder;
        float afterTwoSteps; // party x after two steps of 50 ms
        bool moving;
    } cases[] = {
        {"plain", 100.0f, 200.0f, 255, false, 102.625f, true},
        {"pathfinder", 100.0f, 200.0f, 255, true, 103.28125f, true},
        {"slow ground", 100.0f, 200.0f, 128, false, 100.0f + 2.625f * 128.0f / 255.0f, true},
        {"blocked below 13", 100.0f, 200.0f, 12, false, 100.0f, false},
        {"leaving the grid", 299.0f, 400.0f, 255, false, 299.0f, false},
        {"arrives past it", 100.0f, 101.0f, 255, false, 102.625f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The campaign outlives the view, so the position reached in the previous case must be
        // overwritten.
        data().partyX = c.startX;
        data().hasPathfinder = c.pathfinder ? 1 : 0;
        // Steps of 2 touch each pixel of the row once. The whole row is repainted, so no red value
        // remains from the case before.
        for (int32_t x = 0; x < 300; x += 2)
            setTerrain(x, 100, c.red);
        WWorldWindow& view = open();
        view.setDestination(c.destinationX, 100.0f);
        step();
        step();
        EXPECT_FLOAT_EQ(data().partyX, c.afterTwoSteps);
        EXPECT_EQ(view.moving(), c.moving);
        view_->close(halcyx::kExitCancel);
    }
}

TEST_F(TravelViewTest, SpecialAndForceRollsFollowTheCellWeights)
{
    WWorldWindow& view = open();
    data().specialMissions.resize(1);
    data().specialMissions[0].missionFile = WideString("campaigns/specials/ruin.mis");
    CampaignTile& tile = data().cell(1, 1);

    tile.specialWeights = {100000};
    time_ += 1000;
    view.checkEncounter(1.0f);
    EXPECT_FALSE(view.encounterTimer().isRunning()) << "the first check only starts the schedule";
    // The first check set the schedule just ahead of the clock; 100 ms is enough to make one roll
    // due.
    time_ += 100;
    view.checkEncounter(1000.0f);
    EXPECT_EQ(view.specialCandidate(), &data().specialMissions[0]);
    EXPECT_EQ(view.encounterTicks(), 1);
    EXPECT_TRUE(view.encounterTimer().isRunning());
    view_->close(halcyx::kExitCancel);

    // With the special weight at 0 the special mission cannot win, which leaves the roll to the
    // forces.
    tile.specialWeights = {0};
    tile.forceWeights = {50, 0};
    WWorldWindow& second = open();
    // No starting check is needed for this view: the schedule is static and still runs from the
    // first one, so its first check already rolls.
    time_ += 100;
    second.checkEncounter(1000.0f);
    // How many forces are picked depends on the generator, so the test holds just the bounds, 1 to
    // 5.
    EXPECT_GE(data().encounterForces.size(), 1u) << "a sure first chance picks";
    EXPECT_LE(data().encounterForces.size(), 5u);
    for (const WideString& force : data().encounterForces)
        EXPECT_EQ(force, WideString("raiders")) << "a weight of 0 is never picked";
    view_->close(halcyx::kExitCancel);

    tile.forceWeights = {0, 0};
    WWorldWindow& third = open();
    time_ += 100;
    third.checkEncounter(1000.0f);
    // The previous roll had filled this list, so finding it empty shows that the raiders are not
    // carried over.
    EXPECT_TRUE(data().encounterForces.empty());
    EXPECT_EQ(third.encounterTicks(), 0);
}

TEST_F(TravelViewTest, TheScheduleNeverLagsMoreThanOnePeriod)
{
    WWorldWindow& view = open();
    data().cell(1, 1).specialWeights = {100000};
    data().specialMissions.resize(1);
    view.checkEncounter(1000.0f); // starts the schedule
    time_ += 10 * 60 * 1000;      // a long pause
    view.checkEncounter(1000.0f); // one roll
    ASSERT_EQ(view.encounterTicks(), 1);
    const uint64_t schedule = WWorldWindow::encounterSchedule;
    // Had the schedule moved on by just one period, it would still lie almost ten minutes back and
    // the following checks would roll one after another until it caught up.
    EXPECT_GE(schedule, time_) << "the schedule caught up at once";
}

TEST_F(TravelViewTest, TheEighthTickEntersTheLandscapeAndTheAvoidQuestionCanStopIt)
{
    // Only the first landscape has a weight, and its running total reaches every roll.
    data().cell(1, 1).landscapeWeights = {3, 0};
    data().encounterForces = {WideString("traders")};
    // A skill of 0 never wins the avoid roll, so the landscape is entered without a question. A
    // skill of 1000 lies far above the roll range of 50 or 100, so the question is sure to come;
    // Yes enters and No avoids.
    const struct {
        int32_t outdoorsman;
        int32_t answer; // 0: no question expected
        const char* entered;
    } cases[] = {{0, 0, "sand"}, {1000, halcyx::kExitYes, "sand"}, {1000, halcyx::kExitNo, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outdoorsman);
        owner_.entered.clear();
        questions_ = 0;
        data().bestOutdoorsman = c.outdoorsman;
        WWorldWindow& view = open();
        for (int32_t tick = 1; tick <= 7; ++tick) {
            // Ticks are called directly, so the sequence advances without the timer or the clock.
            view.encounterTick();
            EXPECT_EQ(view.encounterTicks(), tick);
        }
        EXPECT_TRUE(owner_.entered.empty()) << "nothing before the eighth tick";
        // Must be queued before the eighth tick: the box opens and waits inside that call, and
        // questions_ is checked right after it returns.
        if (c.answer != 0)
            answer(c.answer);
        view.encounterTick();
        EXPECT_EQ(questions_, c.answer != 0 ? 1 : 0);
        if (c.entered != nullptr) {
            ASSERT_EQ(owner_.entered.size(), 1u);
            EXPECT_EQ(owner_.entered[0].name, c.entered);
            EXPECT_EQ(owner_.entered[0].kind, MissionEncounter);
        } else {
            EXPECT_TRUE(owner_.entered.empty());
            EXPECT_TRUE(view.moving()) << "avoided: travel goes on";
            EXPECT_EQ(view.encounterTicks(), 0);
        }
        view_->close(halcyx::kExitCancel);
    }
}

TEST_F(TravelViewTest, ASequenceThatEntersNothingLetsThePartyTravelAgain)
{
    // With no landscapes the eighth tick has nothing to enter. The sequence must still reset its
    // count to 0, or the party would stay stuck.
    data().landscapes.clear();
    WWorldWindow& view = open();
    for (int32_t tick = 0; tick < 8; ++tick)
        view.encounterTick();
    EXPECT_TRUE(owner_.entered.empty());
    EXPECT_EQ(view.encounterTicks(), 0);
    view.setDestination(150.0f, 100.0f);
    EXPECT_TRUE(view.moving());
}

TEST_F(TravelViewTest, TheConfirmTextNamesEachForceOnceAndTheAvoidRangeFollowsAlignment)
{
    // The closing question mark expected below is in none of these texts; the view adds it after
    // the last force.
    halcyx::test::writeBytes(folder_ / "locale/game/encounters.txt",
                             "encounter_confirm = {Meet them}\nencounter_forceSeperator = {, }\n"
                             "raiders = {armed raiders}\ntraders = {a caravan}\n");
    WWorldWindow& view = open();
    data().encounterForces = {WideString("raiders"), WideString("raiders"), WideString("traders")};
    EXPECT_EQ(view.encounterConfirmText().toUtf8(), "Meet them\narmed raiders, a caravan?");
    // One force that is not good is enough for the range of 100, even beside the good traders.
    // Only good forces, or none, give 50.
    EXPECT_EQ(view.avoidRollRange(), 100);
    data().encounterForces = {WideString("traders")};
    EXPECT_EQ(view.avoidRollRange(), 50);
    data().encounterForces.clear();
    EXPECT_EQ(view.avoidRollRange(), 50);
}

TEST_F(TravelViewTest, AKeyTappedBetweenTicksScrollsOneStep)
{
    // A larger grid leaves the 200 by 200 view room to scroll; resizeGrid makes the cells match
    // the new counts.
    data().gridColumns = data().gridRows = 20;
    data().resizeGrid();
    WWorldWindow& view = open();
    view.setViewOrigin(0.0f, 0.0f);
    view.setScrollKeyDown(true);
    // Released before any scrollStep ran. The press is remembered, so one step of 50 still
    // follows.
    view.setScrollKeyDown(false);
    EXPECT_TRUE(view.scrollTimer().isRunning());
    view.scrollStep();
    EXPECT_EQ(view.viewY(), 50.0f);
    EXPECT_FALSE(view.scrollTimer().isRunning()) << "the latch is spent";
    view.scrollStep();
    EXPECT_EQ(view.viewY(), 50.0f);
}

TEST_F(TravelViewTest, ThePreviewIsAnOpaquePictureOfTheMap)
{
    WWorldWindow& view = open();
    halcyx::RefPtr<halcyx::Image32> preview = view.renderPreview();
    ASSERT_TRUE(preview);
    // The size is the preview's own, not the 200 by 200 of the view.
    EXPECT_EQ(preview->width(), 600);
    EXPECT_EQ(preview->height(), 375);
    EXPECT_EQ(preview->getPixel(halcyx::Point{10, 10}).a, 255);
}

TEST_F(TravelViewTest, AWorldMapSaveTakesThePreviewAndTheSquadTheCampaignKept)
{
    // The image managers are global and may already have been set up by an earlier test in the
    // same run.
    if (!halcyx::imageFormatManager.isCreated()) {
        halcyx::imageFormatManager.setCreated(true);
        halcyx::imageFormatManager.create();
    }
    if (halcyx::filterManager.find(WideString("triangle")) == nullptr)
        halcyx::filterManager.registerDefaults();
    {
        auto picture = halcyx::makeRef<halcyx::Image32>(halcyx::Size{40, 50});
        for (int32_t y = 0; y < 50; ++y)
            for (int32_t x = 0; x < 40; ++x)
                picture->setPixel(halcyx::Point{x, y}, halcyx::Color32::rgb(90, 120, 60));
        halcyx::test::fs::create_directories(folder_ / "gui/char");
        halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(WideString("gui/char/Ash.zar"), halcyx::openWrite);
        halcyx::BOStream out(file.get(), true);
        halcyx::ImageZAR::constructFromImage(picture.get(), 0)->write(out);
        out.clearLookahead();
    }
    // Names are stored without the extension; the first finds the Ash.zar written above, the
    // second has no file.
    data().portraitFiles[0] = WideString("gui/char/Ash");
    data().portraitFiles[1] = WideString("gui/char/Nobody");
    data().portraitHitPoints = {12.0f, -3.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    data().leaderName = WideString("Ash");
    data().gameTime = 3600000;
    WWorldWindow& view = open();
    EXPECT_TRUE(view.isWorldMap());
    SaveHeader header;
    // A name set beforehand shows that filling the header clears it.
    header.name = WideString("old");
    view.fillSaveHeader(header);
    ASSERT_TRUE(header.preview);
    EXPECT_EQ(header.preview->width(), 280);
    EXPECT_EQ(header.preview->height(), 165);
    ASSERT_TRUE(header.thumbnail);
    EXPECT_EQ(header.thumbnail->width(), 128);
    ASSERT_TRUE(header.portraits[0]);
    // The stored portrait is 40 wide, so it was scaled down for the header.
    EXPECT_EQ(header.portraits[0]->width(), 25);
    EXPECT_FALSE(header.portraits[1]) << "a missing picture leaves its slot";
    // Hit points below zero are passed on unclamped, and they are kept even though this slot has
    // no picture.
    EXPECT_EQ(header.portraitHitPoints[1], -3.0f);
    EXPECT_TRUE(header.name.isEmpty());
    EXPECT_EQ(header.leaderName, WideString("Ash"));
    EXPECT_FALSE(header.date.isEmpty());
}

} // namespace
} // namespace kyv::test
