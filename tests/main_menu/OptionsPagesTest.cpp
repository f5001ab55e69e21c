// The options screen's sound and display pages: the volume needle's mapping,
// presses and drags, the provider list, own music, the mode list and its
// filter, refused switches, the back-buffer check, Default and the cursor knob.
#include "common/WKYVCheckBox.h"
#include "game/gui/WRadioButton.h"
#include "halcyx/display/DisplayMode.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WListItem.h"
#include "halcyx/event/InputEvents.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/gui/WidgetSound.h"
#include "halcyx/image/Image32.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/window/WindowEvent.h"
#include "game/gui/options/WDisplayOptions.h"
#include "game/gui/options/WSoundOptions.h"
#include "game/gui/options/WVolumeSlider.h"
#include "platform/VideoModes.h"
#include "tests/main_menu/MenuTestSupport.h"

namespace menutest {
namespace {

// A display with a mode list of its own.
class ModeDisplay : public windowtest::MemoryDisplay {
public:
    void getModes(std::vector<DisplayMode*>& list) override
    {
        // The caller gets pointers into this object's own vector. They stay good until modes is
        // reassigned or resized, so the list is set before a page reads it.
        list.clear();
        for (DisplayMode& mode : modes)
            list.push_back(&mode);
    }
    std::vector<DisplayMode> modes;
};

// The application's display side: records the switches asked and refuses the sizes named.
class FakeHost : public DisplayHost {
public:
    explicit FakeHost(WWindowManager* windows) : windows_(windows) {}
    bool setDisplayMode(int32_t width, int32_t height, int32_t bpp) override
    {
        // The request is recorded before the answer is formed, so a refused switch shows up in the
        // list as well. Refusal looks at the width alone; height and depth do not matter.
        switches.push_back({width, height, bpp});
        return width != refusedWidth;
    }
    WWindowManager* windowManager() const override { return windows_; }

    std::vector<std::array<int32_t, 3>> switches;
    // No test asks for a width of -1, so the host accepts every switch until a test names a width.
    int32_t refusedWidth = -1;

private:
    WWindowManager* windows_;
};

// Kept outside the fixture because the channel is given a plain function, which cannot carry a
// pointer to the test. The fixture's constructor empties it, so a test sees just its own lines.
std::vector<std::string> warnings;
int32_t keepWarning(const char* line)
{
    warnings.emplace_back(line);
    return 0;
}

// Builds the name in the form the mode list tests compare against, so 800, 600, 32 gives "800 x
// 600 x 32". The windowed flag does not show in the name.
DisplayMode mode(int32_t width, int32_t height, int32_t bpp, bool windowed = false)
{
    DisplayMode m;
    m.name = wide(std::to_string(width) + " x " + std::to_string(height) + " x " + std::to_string(bpp));
    m.flags = windowed ? DisplayMode::kWindowedFlag : 0;
    m.width = width;
    m.height = height;
    m.bitsPerPixel = bpp;
    return m;
}

// Redirects widget sounds and warnings into lists for the length of one test and puts the former
// receivers back afterwards. Sound, display and render settings start from their defaults, so a
// test needs to set just what it wants different.
class OptionsPagesTest : public FrontEndTest {
protected:
    OptionsPagesTest()
    {
        // Setting a player hands back the one it replaces. The lambda holds this fixture's
        // address, so it must be taken out again before the fixture is gone.
        before = setWidgetSoundPlayer([this](const WideString& sound) { sounds.push_back(narrow(sound)); });
        // The old handler has to be read before the next line replaces it.
        savedHandler = warningChannel.handler;
        warningChannel.setHandler(&keepWarning);
        warnings.clear();
        options.setSoundDefaults();
        options.setDisplayDefaults();
        options.setRenderDefaults();
        // The pages take their size from their pictures.
        writePicture("gui/back/options_sound.zar", 800, 483);
        writePicture("gui/back/options_display.zar", 800, 483);
    }
    ~OptionsPagesTest() override
    {
        warningChannel.setHandler(savedHandler);
        setWidgetSoundPlayer(before);
        // A test that called useModes left the manager with the replacement display. The bed's
        // display returns here, while the modeDisplay member still holds the other one.
        if (modeDisplay)
            bed.manager().attachDisplay(&bed.display());
        imageProxyCache.clear();
        // The own music test sets this flag to 1 to stand for a running game. Clearing it here
        // covers a test that stops early.
        World::current->sessionFlag = 0;
    }

    // A slider at (0, 0) of the screen holding the value.
    WVolumeSlider* slider(int32_t value) { return new WVolumeSlider(&bed.manager(), Point{0, 0}, value, EventCallback()); }
    // The track's hit picture: opaque except for a clear column at x 100..109.
    void writeHitPicture()
    {
        RefPtr<Image32> image = makeRef<Image32>(Size{WVolumeSlider::Width, WVolumeSlider::Height});
        for (int32_t y = 0; y < image->height(); ++y)
            for (int32_t x = 0; x < image->width(); ++x)
                image->writePixel(Point{x, y}, Color32::rgb(200, 150, 50, x >= 100 && x < 110 ? 0 : 255), nullptr);
        // The picture lies under the test's folder at the path of the track's picture. It has to
        // be written before the slider under test is built and pressed.
        const fs::path path = folder / "gui/misc/volume_bright_back.zar";
        fs::create_directories(path.parent_path());
        RefPtr<File> file = fileManager.openNative(wide(path.string()), openWrite);
        // A failed ASSERT returns from this helper but not from the test that called it, and it
        // needs a function returning void.
        ASSERT_TRUE(file);
        BOStream out(file.get(), true);
        ASSERT_TRUE(ImageZAR::constructFromImage(image.get(), 0)->write(out));
    }
    // Replaces the display by one listing the modes (full screen or not).
    void useModes(std::vector<DisplayMode> modes, bool fullscreen)
    {
        // The member keeps the display alive while the manager uses it. Tests call this before
        // they build the page, so that the page finds these modes and this screen state from its
        // start.
        modeDisplay = makeRef<ModeDisplay>();
        modeDisplay->modes = std::move(modes);
        modeDisplay->fullscreen = fullscreen;
        bed.manager().attachDisplay(modeDisplay.get());
    }
    static std::vector<std::string> rowTexts(const WListBox& list)
    {
        std::vector<std::string> texts;
        for (WListItem* item : list.getItems())
            texts.push_back(narrow(item->text()));
        return texts;
    }
    void clickRow(WListBox& list, int32_t row)
    {
        // The row must exist before its position is read. The click lands 5 pixels inside the
        // row's corner, so it goes through the same input path as a player's press.
        WListItem* item = list.itemAt(row);
        ASSERT_NE(item, nullptr);
        const Point at = item->getScreenPosition();
        bed.input().click(Point{at.x + 5, at.y + 5});
        bed.play(2);
    }

    // The player that was set before this test, put back by the destructor.
    WidgetSoundPlayer before;
    ReportHandler savedHandler = nullptr;
    std::vector<std::string> sounds;
    RefPtr<ModeDisplay> modeDisplay;
};

TEST_F(OptionsPagesTest, VolumeNeedleMapsValuesToPositionsAndBack)
{
    // The needle has 372 steps for 100 percent and both conversions drop the fraction. 60 gives 60
    // * 372 / 100 = 223.2, so 223, and back 223 * 100 / 372 = 59.9, so 59. Values outside 0 to 100
    // are held at the ends: -5 stands at 0 and 150 at 372.
    const struct {
        int32_t value, position, readBack;
    } cases[] = {{60, 223, 59}, {0, 0, 0}, {100, 372, 100}, {-5, 0, 0}, {150, 372, 100}};
    for (const auto& c : cases) {
        WVolumeSlider* s = slider(c.value);
        EXPECT_EQ(s->position(), c.position) << c.value;
        EXPECT_EQ(s->getValue(), c.readBack) << c.value;
        delete s;
    }
}

TEST_F(OptionsPagesTest, PressesAndDragsMoveTheNeedleWithinTheTrackAndOnlyOnTheLeftButton)
{
    writeHitPicture();
    WVolumeSlider* s = slider(60);
    // The needle for 60 stands at 223, and x 234 is a point on it. Reading 59 afterwards means the
    // needle ended between 220 and 223, the positions that convert to 59.
    bed.input().click(Point{234, 10});
    bed.play();
    EXPECT_EQ(s->getValue(), 59) << "a press where the needle stands";
    EXPECT_EQ(sounds, std::vector<std::string>{WVolumeSlider::PressSound});

    // The button stays down across this play, so the capture can be checked in the middle of the
    // drag. The target x of -40 lies outside the slider and still reaches it through that capture.
    bed.input().mouseDown(Point{200, 10}).move(Point{-40, 10});
    bed.play();
    EXPECT_TRUE(s->hasCapture());
    EXPECT_EQ(s->position(), 0) << "dragged past the left end";
    // The same drag goes on from the left end to far beyond the right one, and the release happens
    // outside the slider too. Capture must end there all the same.
    bed.input().move(Point{900, 12}).mouseUp(Point{900, 12});
    bed.play();
    EXPECT_EQ(s->position(), WVolumeSlider::Range) << "dragged past the right end";
    EXPECT_FALSE(s->hasCapture());
    EXPECT_EQ(sounds.size(), 2u) << "a drag sounds once, at its press";

    // The needle now rests at the right end, so a press at x 50 that was wrongly accepted would
    // move it visibly.
    bed.input().click(Point{50, 10}, kMouseRight);
    bed.play();
    EXPECT_EQ(s->position(), WVolumeSlider::Range) << "the right button does nothing";
    // x 105 lies in the clear column from 100 to 109 that writeHitPicture left.
    bed.input().click(Point{105, 10});
    bed.play();
    EXPECT_EQ(s->position(), WVolumeSlider::Range) << "a clear pixel of the track picture does nothing";
    // Two sounds were already counted, one for the first click and one for the drag. The two
    // ignored presses must add none.
    EXPECT_EQ(sounds.size(), 2u);
}

TEST_F(OptionsPagesTest, SoundPageStartsFromTheManagerAndStoresWhatTheManagerHolds)
{
    ASSERT_TRUE(soundStarted);
    // These four volumes survive the needle's rounding: 25 becomes position 93 and 50 becomes 186,
    // and both convert back exactly. The sliders can therefore be compared with the plain numbers.
    soundManager.setMasterVolume(0);
    soundManager.setSfxVolume(25);
    soundManager.setMusicVolume(50);
    soundManager.setSpeechVolume(100);
    // Differs from the manager's 0 on purpose, so the master slider reveals which of the two the
    // page read.
    options.sound.masterVolume = 99;
    auto* page = new WSoundOptions(&bed.manager());
    EXPECT_EQ(page->masterSlider()->getValue(), 0) << "the manager's volumes, not the settings'";
    EXPECT_EQ(page->sfxSlider()->getValue(), 25);
    EXPECT_EQ(page->musicSlider()->getValue(), 50);
    EXPECT_EQ(page->speechSlider()->getValue(), 100);

    page->musicSlider()->setValue(60);
    // The event is handed to the page directly, with 223 as the position for 60. Manager and
    // settings must both end at 59, the value the needle can show, not the 60 that was asked for.
    page->onMusicVolume(SliderChangedEvent(page->musicSlider(), 223, WVolumeSlider::Range));
    EXPECT_EQ(soundManager.getMusicVolume(), 59);
    EXPECT_EQ(options.sound.musicVolume, 59);

    // The provider list: "No 3D Sound" first; picking it closes the provider and is stored.
    const std::vector<std::string> rows = rowTexts(*page->providerList());
    // Rows 0 and 1 are used below, so the test stops here if the list has another length.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], "No 3D Sound");
    clickRow(*page->providerList(), 1);
    EXPECT_TRUE(soundManager.isProviderOpen());
    EXPECT_EQ(narrow(options.sound.provider), rows[1]);
    // Going back to the first row shows that closing works from an open provider, not just from
    // the state at the start.
    clickRow(*page->providerList(), 0);
    EXPECT_FALSE(soundManager.isProviderOpen());
    EXPECT_EQ(narrow(options.sound.provider), "No 3D Sound");
}

TEST_F(OptionsPagesTest, DefaultKeepsTheProviderNameWhenItCannotOpen)
{
    auto* page = new WSoundOptions(&bed.manager());
    // Provider and music volume are set away from their defaults, so that a Default that did
    // nothing would be noticed.
    options.sound.provider = wide("No 3D Sound");
    options.sound.musicVolume = 5;
    // Without the sound output no provider opens.
    soundManager.uninit();
    soundStarted = false;
    page->onDefault(WindowEvent(page));
    Options defaults;
    defaults.setSoundDefaults();
    // Without this difference the next check would pass even if Default left the provider name
    // untouched.
    ASSERT_NE(narrow(defaults.sound.provider), "No 3D Sound");
    EXPECT_EQ(narrow(options.sound.provider), narrow(defaults.sound.provider)) << "the default provider's name stays";
    EXPECT_EQ(page->providerList()->getSelectedIndex(), 0) << "the list shows No 3D Sound";
    EXPECT_EQ(page->musicSlider()->getValue(), 59) << "the default 60 as the needle can show it";
    // The settings keep the full 60 although the slider reads 59, so the stored default is not
    // taken back from the needle.
    EXPECT_EQ(options.sound.musicVolume, 60);
}

TEST_F(OptionsPagesTest, OwnMusicOffRestartsThePlaylistOnlyOutsideARunningGame)
{
    for (const bool inMission : {true, false}) {
        SCOPED_TRACE(inMission ? "in a mission" : "in the menu");
        options.sound.randomMp3 = true;
        // Together with the playlist mode switched off below, this decides the outcome: with the
        // flag at 1 the playlist must stay off, with 0 it must come on again.
        World::current->sessionFlag = inMission ? 1 : 0;
        soundManager.setPlaylistMode(false);
        auto* page = new WSoundOptions(&bed.manager());
        page->ownMusicBox()->setChecked(false, true);
        bed.frames(2);
        EXPECT_FALSE(options.sound.randomMp3);
        EXPECT_FALSE(soundManager.isRandomMusic());
        EXPECT_EQ(soundManager.isPlaylistMode(), !inMission);
        // The page goes before the next pass, which sets the settings anew and builds its own page
        // from them.
        delete page;
    }
}

TEST_F(OptionsPagesTest, ModeFilterOffersTheFourFullScreenModesInTheDisplaysOrder)
{
    // Four sizes in three depths make twelve modes. Four of them may stay: 800 x 600 and 1024 x
    // 768, each in 16 and 32 bits. The sizes around them and the 8 bit modes must drop out.
    std::vector<DisplayMode> modes;
    for (const auto& [w, h] : {std::pair{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}})
        for (const int32_t bpp : {8, 16, 32})
            modes.push_back(mode(w, h, bpp));
    // Same size and depth as an offered mode, so the windowed flag alone can exclude it.
    modes.push_back(mode(1024, 768, 32, true));
    useModes(modes, true);
    auto* page = new WDisplayOptions(&bed.manager(), nullptr, nullptr);
    EXPECT_EQ(rowTexts(*page->modeList()), (std::vector<std::string>{"800 x 600 x 16", "800 x 600 x 32",
                                                                      "1024 x 768 x 16", "1024 x 768 x 32"}));
    EXPECT_FALSE(WDisplayOptions::isModeOffered(mode(1024, 768, 32, true))) << "a windowed mode";

    // Runs the same filter over the platform layer's list instead of the made-up one. If that list
    // lost one of the four modes, the count would fall below 4.
    int32_t offered = 0;
    for (const platform::VideoMode& m : platform::offeredVideoModes())
        offered += WDisplayOptions::isModeOffered(mode(m.width, m.height, m.layout.bitsPerPixel)) ? 1 : 0;
    EXPECT_EQ(offered, 4) << "the layer's own list keeps all four";
}

TEST_F(OptionsPagesTest, ARefusedSwitchKeepsTheSettingsAndReturnsToTheStoredMode)
{
    useModes({mode(800, 600, 32), mode(1024, 768, 32)}, true);
    FakeHost host(&bed.manager());
    // Refuses 1024 x 768 and lets 800 x 600 through, so the way back to the stored mode succeeds.
    host.refusedWidth = 1024;
    auto* page = new WDisplayOptions(&bed.manager(), &host, nullptr);
    EXPECT_EQ(page->modeList()->getSelectedIndex(), 0) << "the stored 800 x 600 x 32";
    clickRow(*page->modeList(), 1);
    EXPECT_EQ(options.display.width, 800);
    EXPECT_EQ(options.display.bpp, 32);
    // The first entry is the refused request for 1024 x 768, the second the return to 800 x 600 x
    // 32. The size is asserted because the next line reads index 1.
    ASSERT_EQ(host.switches.size(), 2u);
    EXPECT_EQ(host.switches[1], (std::array<int32_t, 3>{800, 600, 32})) << "back to the stored mode";

    // With the refusal lifted, the same row must now be stored. The row is selected and the
    // handler called by hand, without a click.
    host.refusedWidth = -1;
    page->modeList()->selectIndex(1, false);
    page->onModeSelected(WindowEvent(page));
    EXPECT_EQ(options.display.width, 1024);
    EXPECT_EQ(options.display.height, 768);
}

TEST_F(OptionsPagesTest, AWindowedGameReportsTheDepthAndSelectsNoRow)
{
    // The one mode listed equals the stored size and depth, so a missing selection comes from the
    // display not being full screen and not from a mode that failed to match.
    useModes({mode(800, 600, 32)}, false);
    options.display.bpp = 32;
    auto* page = new WDisplayOptions(&bed.manager(), nullptr, nullptr);
    EXPECT_EQ(page->modeList()->getSelectedIndex(), -1);
    // Calling back() on an empty vector is undefined, so the test has to stop here when no warning
    // came.
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings.back().find("game/gui/woptions_menu"), std::string::npos);
    EXPECT_NE(warnings.back().find("back buffer bpp inconsistent with display options"), std::string::npos);
    EXPECT_EQ(options.display.bpp, 32) << "the settings are not corrected";
}

TEST_F(OptionsPagesTest, DefaultChecksBothBoxesAndThreadedCursorStepsToSoftware)
{
    options.render.aaTiles = false;
    // This mode is neither of the knob's two choices, software at 0 and hardware at 1. It shows as
    // 2, one past the last.
    options.display.cursorMode = wide("threaded");
    useModes({mode(800, 600, 32)}, true);
    FakeHost host(&bed.manager());
    auto* page = new WDisplayOptions(&bed.manager(), &host, nullptr);
    EXPECT_FALSE(page->tilesBox()->isChecked());
    EXPECT_EQ(page->cursorKnob()->value(), 2) << "no label and no picture for threaded";
    const Point knob = page->cursorKnob()->getScreenPosition();
    // Presses the knob itself, not a label. From the outside value 2 a knob with two choices steps
    // to 0, which is software.
    bed.input().click(Point{knob.x + WRadioButton::Width / 2, knob.y + 62});
    bed.play(2);
    EXPECT_EQ(page->cursorKnob()->value(), 0);
    EXPECT_EQ(narrow(options.display.cursorMode), "software");
    EXPECT_EQ(narrow(bed.manager().cursorModeName()), "software");

    // The cursor is on software and the tiles box is clear at this point, so Default has to change
    // both, in the settings and on the page.
    page->onDefault(WindowEvent(page));
    bed.frames(2);
    EXPECT_TRUE(options.render.aaTiles);
    EXPECT_TRUE(options.render.aaSprites);
    EXPECT_TRUE(page->tilesBox()->isChecked());
    EXPECT_TRUE(page->spritesBox()->isChecked());
    EXPECT_EQ(narrow(options.display.cursorMode), "hardware");
    EXPECT_EQ(page->cursorKnob()->value(), 1);
    // Default asks the host for the default mode even though 800 x 600 x 32 was already stored.
    // The list must hold an entry before back() may be read.
    ASSERT_FALSE(host.switches.empty());
    EXPECT_EQ(host.switches.back(), (std::array<int32_t, 3>{800, 600, 32}));
}

} // namespace
} // namespace menutest
