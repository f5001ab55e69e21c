// The world-map screen, its menu and the campaign editor as the built-in
// content dresses them: the calendar's counters stand on the readout's
// screen, and every label and plain button holds its text.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "campaign/editor/WCampaignMain.h"
#include "campaign/map/WCampaignWindow.h"
#include "campaign/map/WWorldMenu.h"
#include "common/Language.h"
#include "common/WKYVSpinnerSmall.h"
#include "game/campaign/CampaignData.h"
#include "game/net/Client.h"
#include "game/world/World.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/image/Image.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/time/TimeManager.h"
#include "tests/campaign/OpenMap.h"
#include "tests/support/TestFiles.h"
#include "tests/support/window/TextFit.h"
#include "tests/support/window/WindowTestBed.h"
#include "tests/support/TestPaths.h"

namespace kyv::test {
namespace {

using halcyx::Point;
using halcyx::WideString;

// Opens the campaign's screens with the built-in pictures, fonts and language, and measures what
// they show. The constructor brings up the managers and the search path, then the world, the
// campaign and the client; the destructor releases the client first, while the rest still stands.
// Tests open windows on that client and delete them before they end. Layout is checked against the
// pixels of the backing picture, text widths through the lists of labels wider than their boxes,
// and the encounter question by scanning its letters.
class CampaignTextFitTest : public ::testing::Test {
protected:
    CampaignTextFitTest()
    {
        folder_ = halcyx::test::scratchFolder();
        halcyx::fileManager.setCreated(true);
        halcyx::fileManager.create();
        // The destructor leaves this manager alone, so a later test in the same process can find
        // it already created.
        if (!halcyx::imageFormatManager.isCreated()) {
            halcyx::imageFormatManager.setCreated(true);
            halcyx::imageFormatManager.create();
        }
        // Pictures cached under another test's search path could otherwise be served here. The
        // destructor clears the cache again for the same reason.
        halcyx::imageProxyCache.clear();
        halcyx::fileManager.setSearchPath(WideString::fromUtf8((windowtest::scratchUserFolder(folder_).string() + ";" + KYV_DATA_DIR + "/core").c_str()));
        language.load(WideString("locale"));
        windowtest::useStyleFileFonts(bed_.style());
        halcyx::timeManager.setCreated(true);
        halcyx::timeManager.create();
        World::current = std::make_unique<World>();
        campaignData = std::make_unique<CampaignData>();
        makeOpenMap(*campaignData);
        campaignData->coreMissions.resize(1);
        campaignData->coreMissions[0].name = WideString("Underground Workshop");
        campaignData->coreMissions[0].vehicleMission = true; // its display name is its name
        // Visited missions refer to core missions by name, so this must match the name above
        // exactly for the list to show its text.
        campaignData->visitedMissions = {WideString("Underground Workshop")};
        client_ = std::make_unique<Client>(&bed_.manager());
    }
    ~CampaignTextFitTest() override
    {
        client_.reset();
        campaignData.reset();
        World::current.reset();
        halcyx::timeManager.destroy();
        halcyx::timeManager.setCreated(false);
        halcyx::imageProxyCache.clear();
        halcyx::fileManager.setSearchPath(WideString());
    }

    WCampaignWindow* open() { return new WCampaignWindow(client_.get(), client_->server()); }

    // Declared before client_, which is built on the bed's manager: members are destroyed in
    // reverse order, so the bed outlives the client.
    windowtest::WindowTestBed bed_;
    halcyx::test::fs::path folder_;
    std::unique_ptr<Client> client_;
};

TEST_F(CampaignTextFitTest, TheCalendarsCountersStandInsideTheReadoutsScreen)
{
    WCampaignWindow* window = open();
    halcyx::RefPtr<halcyx::Image> backing = halcyx::imageProxyCache.getProxy(WideString("gui/back/WorldMap"), 0);
    ASSERT_TRUE(backing);
    // Equal widths let the counters' window coordinates be used directly as pixel positions in the
    // picture.
    ASSERT_EQ(backing->width(), window->width());
    // The screen's glass is the same along a row; its rim and the plate beyond are not.
    for (WKYVSpinnerSmall* counter : {window->daySpinner(), window->yearSpinner(), window->clockSpinner()}) {
        const halcyx::Rect at = counter->rect();
        SCOPED_TRACE(std::to_string(at.left) + ".." + std::to_string(at.right));
        ASSERT_GT(at.width(), 0) << "the counter has its digits";
        // Rows are taken at the top, the middle and the last line. The bottom edge is exclusive: a
        // counter from 10 to 22 is checked at rows 10, 16 and 21.
        for (const int32_t y : {at.top, at.top + at.height() / 2, at.bottom - 1}) {
            // The pixel at the counter's left edge is the row's reference. Each column that
            // differs from it counts as off the glass.
            const halcyx::Color32 glass = backing->getPixel(Point{at.left, y});
            int32_t off = 0;
            for (int32_t x = at.left; x < at.right; ++x)
                off += !(backing->getPixel(Point{x, y}) == glass);
            EXPECT_EQ(off, 0) << "columns of row " << y << " off the screen";
        }
    }
    delete window;
}

TEST_F(CampaignTextFitTest, EveryTextOfTheWorldMapItsMenuAndTheCampaignEditorFitsItsBox)
{
    std::vector<std::string> wide;
    // Each finding is listed once per screen. The editor is measured again in every mode, and a
    // label seen in several modes would otherwise repeat.
    auto add = [&wide](const char* screen, const std::vector<std::string>& lines) {
        for (const std::string& line : lines)
            if (std::find(wide.begin(), wide.end(), std::string(screen) + ": " + line) == wide.end())
                wide.push_back(std::string(screen) + ": " + line);
    };
    WCampaignWindow* window = open();
    bed_.frames(1);
    add("world map", windowtest::labelsWiderThanTheirBoxes(*window));
    auto* menu = new WWorldMenu(window, window->travelView(), client_.get());
    bed_.frames(1);
    add("world menu", windowtest::labelsWiderThanTheirBoxes(*menu));
    // The menu was built on the window and its travel view, so it goes first.
    delete menu;
    delete window;

    auto* editor = new WCampaignMain(&bed_.manager());
    for (int32_t mode = 0; mode < WCampaignMain::ModeCount; ++mode) {
        editor->setMode(mode);
        bed_.frames(1);
        add("campaign editor", windowtest::labelsWiderThanTheirBoxes(*editor));
    }
    delete editor;
    // The mode boxes' captions are centred across their 100-pixel boxes: "Landscape" reaches two pixels into the
    // tick's columns.
    EXPECT_EQ(windowtest::differences(wide, {"campaign editor: check box \"Landscape\": 72 pixels in 68"}), "");
}

// The question the world map asks before an encounter, for one force and for two: each sentence begins
// with a capital, and the question says what each answer does.
TEST_F(CampaignTextFitTest, TheEncounterQuestionSaysWhatEachAnswerDoesInWholeSentences)
{
    WCampaignWindow* window = open();
    const std::vector<std::vector<const char*>> picks = {{"yakhorns"}, {"raiders", "yakhorns"}, {"empty_landscape"}};
    for (const std::vector<const char*>& pick : picks) {
        // The question is built from the forces held at the moment of the call, so one window
        // serves all three picks once the list is refilled.
        campaignData->encounterForces.clear();
        for (const char* force : pick)
            campaignData->encounterForces.push_back(WideString(force));
        const std::string text = window->travelView()->encounterConfirmText().toUtf8();
        SCOPED_TRACE(text);
        EXPECT_NE(text.find("Yes"), std::string::npos) << "what Yes does";
        EXPECT_NE(text.find("No"), std::string::npos) << "what No does";
        // After a sentence's end or a line feed the next letter is a capital.
        for (size_t i = 0; i + 1 < text.size(); ++i) {
            // A line feed is a break by itself. A full stop or semicolon counts only with a space
            // after it, so the point in a number such as 2.5 is no break. The loop's bound i + 1 <
            // size keeps text[i + 1] in range and also holds for an empty text, where size() - 1
            // would wrap around.
            const bool breaks = text[i] == '\n' || ((text[i] == '.' || text[i] == ';') && text[i + 1] == ' ');
            if (!breaks)
                continue;
            size_t next = i + 1;
            while (next < text.size() && text[next] == ' ')
                ++next;
            // Spaces up to the end of the text leave no letter to check.
            if (next < text.size()) {
                EXPECT_TRUE(text[next] >= 'A' && text[next] <= 'Z') << "a lower-case start at " << next;
            }
        }
    }
    delete window;
}

} // namespace
} // namespace kyv::test
