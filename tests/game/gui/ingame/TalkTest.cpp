// The dialogue panel and the tutor pop-up: service buttons per speaker and
// none in a network game, the recruit button restoring the selection once,
// the current actor and the marked speaker put back once, each window's pause
// released once; the pop-up's place, keys and replacement, and the debrief
// voices 500 ms apart.
#include <cstdint>
#include <memory>
#include <string>

#include "common/WKYVButton.h"
#include "game/gui/ingame/WKadlet.h"
#include "game/gui/ingame/WSpeech.h"
#include "game/gui/ingame/WTutor.h"
#include "game/world/MinimapObjective.h"
#include "halcyx/gui/FormattedText.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WTextList.h"
#include "halcyx/gui/WidgetEvents.h"
#include "tests/game/gui/ingame/InGameFixture.h"
#include "tests/support/window/TestFont.h"

namespace ingametest {
namespace {

// A speaker offering the services the test sets.
class Speaker : public TestUnit {
public:
    // One switch answers both canBarter and canBarterNow, so a speaker that trades at all is ready
    // to trade at once; gambling works the same way.
    bool canBarter() override { return barters; }
    bool canGamble() override { return gambles; }
    bool canBarterNow() override { return barters; }
    bool canGambleNow() override { return gambles; }
    bool isRecruitMaster() override { return recruits; }
    bool barters = false;
    bool gambles = false;
    bool recruits = false;
};

// A press without a sender, for calling button handlers directly. The wrist computer tests further
// down share it.
const halcyx::ButtonPressEvent kPress(nullptr, halcyx::Point{0, 0});

class TalkTest : public InGameFixture {
protected:
    // The window is opened in the constructor, so screen is valid from the first line of each
    // test.
    TalkTest() { screen = &openMain(); }

    TestUnit* member(bool selected)
    {
        TestUnit* unit = addUnit(Local);
        unit->position = halcyx::Vector3(10.0f, 0.0f, 5.0f);
        if (selected)
            unit->setSelected(true, 1);
        return unit;
    }
    // The speaker belongs to the other player, so it is not among the units that member adds for
    // the local one. The world's entity list owns it.
    Speaker* speaker()
    {
        auto* unit = static_cast<Speaker*>(world().entities().addEntity(std::make_unique<Speaker>()));
        unit->setOwner(Other);
        unit->footprint = halcyx::MapObject::Footprint{1, 1, 2, 2};
        unit->position = halcyx::Vector3(50.0f, 0.0f, 9.0f);
        return unit;
    }
    // openDialogue takes the speaker first and the unit second, while setSpeaker takes the unit
    // before the speaker. The mode is checked with EXPECT because ASSERT returns without a value
    // and cannot be used in a function that returns a reference.
    WSpeech& talk(TestUnit* unit, Speaker* other)
    {
        screen->openDialogue(other->handle(), unit->handle(), WideString("Well met."));
        EXPECT_EQ(screen->mode(), WGameMain::ModeDialogue);
        return *screen->dialoguePanel();
    }

    WGameMain* screen = nullptr;
};

TEST_F(TalkTest, TheServiceButtonsFollowTheSpeakerAndNeverShowInANetworkGame)
{
    TestUnit* unit = member(true);
    struct Row {
        const char* name;
        bool barters, gambles, recruits;
        uint8_t network;
        bool barterShown, gambleShown, recruitShown;
    };
    const Row rows[] = {
        {"a plain speaker", false, false, false, 0, false, false, false},
        {"a trader who gambles", true, true, false, 0, true, true, false},
        {"barter and recruit share one place", true, false, true, 0, true, false, true},
        {"a network game offers nothing", true, true, true, 1, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Speaker* other = speaker();
        other->barters = row.barters;
        other->gambles = row.gambles;
        other->recruits = row.recruits;
        // The dialogue is opened as in a single-player game, and the row's network value is set
        // only afterwards. The buttons are then judged by what setSpeaker makes of that value.
        world().multiplayer = 0;
        WSpeech& panel = talk(unit, other);
        world().multiplayer = row.network;
        panel.setSpeaker(WideString("again"), unit->handle(), other->handle());
        EXPECT_EQ(panel.barterButton()->isVisible(), row.barterShown);
        EXPECT_EQ(panel.gambleButton()->isVisible(), row.gambleShown);
        EXPECT_EQ(panel.recruitButton()->isVisible(), row.recruitShown);
        // The two rectangles are equal in each row, including the third, where both buttons are
        // visible at the same time.
        EXPECT_EQ(panel.barterButton()->rect(), panel.recruitButton()->rect());
        world().multiplayer = 0;
        // Leaving the dialogue here lets the next row open a new one with its own speaker.
        screen->setMode(WGameMain::ModeNone);
    }
    // A stale speaker answers as the empty entity: no service.
    Speaker* gone = speaker();
    gone->barters = true;
    WSpeech& panel = talk(unit, gone);
    // The handle is copied before the entity is destroyed, because gone must not be dereferenced
    // after that.
    const EntityHandle stale = gone->handle();
    world().entities().destroyEntity(stale);
    panel.setSpeaker(WideString("..."), unit->handle(), stale);
    EXPECT_FALSE(panel.barterButton()->isVisible());
}

TEST_F(TalkTest, RecruitRestoresTheSelectionOnceBeforeItsPanelOpens)
{
    TestUnit* first = member(true);
    TestUnit* second = member(false);
    Speaker* master = speaker();
    master->recruits = true;
    WSpeech& panel = talk(first, master);
    EXPECT_TRUE(master->isSelected()) << "the speaker shows as selected";
    // The conversation changed the selection; recruit puts the player's own back, then opens mode 8.
    first->setSelected(false, 2);
    second->setSelected(true, 2);
    // At this point second is selected and first is not, the reverse of the state when the
    // dialogue opened, so the checks below can only pass if the saved selection is put back.
    panel.onRecruit(kPress);
    EXPECT_EQ(screen->mode(), WGameMain::ModeRecruit);
    EXPECT_EQ(screen->recruiter(), master->handle());
    EXPECT_TRUE(first->isSelected());
    EXPECT_FALSE(second->isSelected());
    EXPECT_FALSE(master->isSelected()) << "the marked speaker is unmarked";
    // The recruiting panel changes the selection: the closed dialogue does not restore it again.
    second->setSelected(true, 3);
    // The frames give the closed dialogue time to finish. A second restoring would deselect second
    // again, since it was not in the saved selection.
    bed.frames(2);
    EXPECT_TRUE(second->isSelected());
}

TEST_F(TalkTest, ClosingPutsBackTheActorTheMarkAndThePauseOnce)
{
    TestUnit* first = member(true);
    Speaker* other = speaker();
    // The dialogue adds its own pause to this one, so after closing exactly one must remain.
    // Releasing twice would leave 0 and not releasing would leave 2.
    world().setPaused(true); // someone else's pause
    talk(first, other);
    EXPECT_EQ(player(Local).currentActor, other->handle());
    // The saved current actor is gone: the first selected becomes current.
    player(Local).currentActor = EntityHandle();
    // With two units selected, the expected result shows that the earlier one is chosen and not
    // simply whichever is selected.
    TestUnit* second = member(true);
    (void)second;
    screen->dialoguePanel()->onDone(kPress);
    EXPECT_EQ(screen->mode(), WGameMain::ModeNone);
    bed.frames(2);
    EXPECT_EQ(player(Local).currentActor, first->handle());
    EXPECT_EQ(player(Local).dialoguePartner, EntityHandle());
    EXPECT_FALSE(screen->dialogueMarkedSpeaker().isValid()) << "the mark is forgotten once undone";
    EXPECT_EQ(world().paused, 1) << "only the dialogue's own pause went";

    // A later dialogue with a speaker already selected never deselects the old one.
    other->setSelected(true, 5);
    Speaker* selectedSpeaker = speaker();
    selectedSpeaker->setSelected(true, 5);
    talk(first, selectedSpeaker);
    screen->setMode(WGameMain::ModeNone);
    bed.frames(1);
    EXPECT_TRUE(other->isSelected());
    EXPECT_TRUE(selectedSpeaker->isSelected());
    // Releases the pause taken at the start of the test.
    world().setPaused(false);
}

TEST_F(TalkTest, TheTutorSitsAboveTheMiddleAndCloses)
{
    WTutor* tutor = showTutor(screen, WideString("first"));
    EXPECT_EQ(WTutor::active, tutor);
    EXPECT_EQ(world().paused, 1);
    EXPECT_EQ(tutor->rect().left, (screen->width() - tutor->width()) / 2);
    // The pop-up is centred across the screen, but its top lies 65 pixels higher than vertical
    // centring would put it.
    EXPECT_EQ(tutor->rect().top, (screen->height() - tutor->height()) / 2 - 65);
    EXPECT_TRUE(screen->isTextShowing());

    struct Key {
        uint8_t code;
        bool closes;
    };
    // Each key gets a newly shown pop-up, which replaces the one before it. Code 65 is taken but
    // leaves its pop-up open, while 10, 11 and 32 close theirs.
    for (const Key key : {Key{65, false}, Key{10, true}, Key{11, true}, Key{32, true}}) {
        SCOPED_TRACE(key.code);
        WTutor* open = showTutor(screen, WideString("text"));
        // Cleared after the pop-up is shown, so the value checked below comes from this key press
        // alone.
        world().setTextWindowClosed(false);
        EXPECT_TRUE(open->onKeyPress(key.code, 0, 0)) << "every key is taken";
        EXPECT_EQ(open->isClosing(), key.closes);
        EXPECT_EQ(world().textWindowClosed(), key.closes);
    }
    if (WTutor::active != nullptr)
        WTutor::active->close(16);
    // Five pop-ups were shown in all, some closed by a key and others replaced. The pause count
    // returns to 0 only if each gave back exactly what it took.
    bed.frames(2);
    EXPECT_EQ(world().paused, 0) << "each pop-up released its own pause once";
}

TEST_F(TalkTest, AReplacedTutorLeavesTheOpenStateToItsSuccessor)
{
    WTutor* first = showTutor(screen, WideString("first"));
    // A trigger shows its text: it clears the flag, then opens the pop-up, and waits for the flag.
    world().setTextWindowClosed(false);
    WTutor* second = showTutor(screen, WideString("second"));
    // Replacement starts closing the first pop-up at once, but it finishes during the frames that
    // follow. That late end must neither clear WTutor::active, which now names the second, nor set
    // the closed flag.
    EXPECT_TRUE(first->isClosing());
    bed.frames(2);
    EXPECT_EQ(WTutor::active, second);
    EXPECT_FALSE(world().textWindowClosed()) << "the trigger still waits for the second text";
    // One pause is left, the second pop-up's own; the first has released its pause.
    EXPECT_EQ(world().paused, 1);
    second->onDone(kPress);
    bed.frames(2);
    EXPECT_EQ(WTutor::active, nullptr);
    EXPECT_TRUE(world().textWindowClosed());
    EXPECT_EQ(world().paused, 0);
}

TEST_F(TalkTest, DebriefVoicesFollowEachOtherHalfASecondApart)
{
    world().header.speechFile = WideString("missions/demo/speech.txt");
    world().debriefLines = {DebriefLine{1, WideString("debrief_a")}, DebriefLine{2, WideString("debrief_b")}};
    // At 100 ms a frame, the 500 ms gap between voices is five frames, the unit in which the steps
    // below count.
    bed.app().setFrameMs(100);
    WTutor* tutor = showTutor(screen, WideString("debrief"));
    screen->setDebriefVoicePosition(0);
    EXPECT_EQ(tutor->voiceIndex, 0);
    bed.frames(1);
    EXPECT_TRUE(tutor->voiceTimer().isRunning()) << "armed for 500 ms";
    // Together with the frame above this makes four frames, 400 ms at most, so the first line must
    // still be current. Three more pass the limit and move on to the second.
    bed.frames(3);
    EXPECT_EQ(tutor->voiceIndex, 0) << "not before 500 ms";
    bed.frames(3);
    EXPECT_EQ(tutor->voiceIndex, 1);
    // The next line: again no sooner than 500 ms (five frames) later.
    int32_t waited = 0;
    // The bound of 20 frames ends the loop if the index never moves, so a fault shows up as a
    // failed check and not as a hang.
    while (tutor->voiceIndex == 1 && waited < 20) {
        bed.frames(1);
        ++waited;
    }
    EXPECT_GE(waited, 5);
    bed.frames(1);
    EXPECT_EQ(tutor->voiceIndex, -1) << "the last line played, the sequence ends";

    // Without a speech file the sequence waits.
    world().header.speechFile = WideString();
    tutor->voiceIndex = 0;
    // Ten frames are 1000 ms, twice the usual gap, so an index still at 0 means that the sequence
    // is held and not merely slow.
    bed.frames(10);
    EXPECT_EQ(tutor->voiceIndex, 0);
    EXPECT_FALSE(tutor->voiceTimer().isRunning());
    tutor->close(16);
}

} // namespace
} // namespace ingametest

namespace ingametest {
namespace {

class KadletTest : public InGameFixture {
protected:
    // Prepares the locale before a window is opened. The other tables hold just one dummy entry
    // each, and only the interface table gets the two captions that the bottom button is checked
    // for. The entries are added in a fixed order: index 0 is the briefing and index 1 the talk.
    KadletTest()
    {
        const std::string sentinel = "sentinel = !\r\n";
        for (const char* table : {"gui/help_text.txt", "game/combat.txt", "game/ammo.txt", "game/weapon.txt",
                                  "game/taunts.txt", "game/items.txt", "game/characters.txt", "game/reason.txt"})
            writeFile(std::string("locale/") + table, sentinel);
        writeFile("locale/gui/gui_text.txt", sentinel + "kadlet_startMission = {Start}\r\nkadlet_back = {Back}\r\n");
        language.load(WideString("locale"));
        bed.style().setFont(halcyx::Style::ConsoleFont, font.get());
        world().addKadletEntry(WideString("Briefing"), WideString("Find the well."));
        world().addKadletEntry(WideString("Talk"), WideString("The smith said hello."));
    }
    // Finds the open panel by its type and gives null when there is none. Changing the mode can
    // replace the panel, so the tests ask again after a change and do not keep the old pointer.
    WKadlet* kadlet() const
    {
        for (const PanelRecord& record : main->panels())
            if (auto* found = dynamic_cast<WKadlet*>(record.window))
                return found;
        return nullptr;
    }
    halcyx::RefPtr<windowtest::TestFont> font = halcyx::makeRef<windowtest::TestFont>();
    // Joins the lines with nothing in between, so the line breaks in the expected strings come
    // from the text itself.
    static std::string shown(halcyx::WTextList* list)
    {
        WideString text;
        for (const halcyx::FormattedLine& line : list->formattedText().lines())
            text += line.text;
        return text.toUtf8();
    }
};

TEST_F(KadletTest, AMissionStartShowsTheBriefingThenTheListWithBack)
{
    // The path is a static member of World, set here before the window opens. It must be empty
    // after the first drawn frame, or the voice would start again.
    World::briefingSoundPath = WideString("missions/demo/demo_BRIEF.mp3");
    WGameMain& screen = openMain();
    ASSERT_EQ(screen.mode(), WGameMain::ModeKadlet);
    WKadlet* open = kadlet();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(world().paused, 1);
    EXPECT_EQ(shown(open->entryText()), "Find the well.\n\n");
    EXPECT_TRUE(open->bottomButton()->isVisible());
    EXPECT_EQ(open->bottomButton()->text().toUtf8(), "Start");
    bed.frames(1);
    EXPECT_TRUE(World::briefingSoundPath.isEmpty()) << "the briefing voice plays once, at the first drawing";

    open->onBottomButton(kPress);
    EXPECT_EQ(screen.mode(), WGameMain::ModeNone);
    // The pause is checked only after a frame has let the closed panel finish.
    bed.frames(1);
    EXPECT_EQ(world().paused, 0);
    screen.setMode(WGameMain::ModeKadlet);
    open = kadlet();
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->entryList()->isVisible()) << "the next opening shows the list";
    EXPECT_EQ(open->entryList()->getItems().size(), 2u);
    EXPECT_EQ(open->bottomButton()->text().toUtf8(), "Back");
    // An entry, then back to the list.
    open->entryList()->selectIndex(1, false);
    open->showEntry();
    EXPECT_EQ(shown(open->entryText()), "The smith said hello.\n\n");
    // From an entry opened out of the list the button goes back to the list and keeps the mode,
    // whereas on the opening briefing the same button closed the panel.
    open->onBottomButton(kPress);
    EXPECT_TRUE(open->entryList()->isVisible());
    EXPECT_EQ(screen.mode(), WGameMain::ModeKadlet);
}

TEST_F(KadletTest, TheLastPageComesBack)
{
    WGameMain& screen = openMain();
    // The page is remembered in the main window's kadletState, not in the panel, so it survives
    // closing and opening again.
    kadlet()->showMap();
    screen.setMode(WGameMain::ModeNone);
    screen.setMode(WGameMain::ModeKadlet);
    EXPECT_EQ(screen.kadletState().page, WKadlet::Map);
    EXPECT_TRUE(kadlet()->markerText()->isVisible());
    EXPECT_FALSE(kadlet()->entryList()->isVisible());
}

TEST_F(KadletTest, AFiledPageOpensTheWristComputerOnItsTextForTheLocalReaderOnly)
{
    WGameMain& screen = openMain();
    screen.setMode(WGameMain::ModeNone);
    Player* local = screen.localPlayer();
    ASSERT_NE(local, nullptr);
    // A player object other than the local one: the same page index must do nothing for it and
    // open the panel for the local player.
    Player other;
    screen.openKadletPage(&other, 1);
    EXPECT_EQ(screen.mode(), WGameMain::ModeNone) << "another machine's reader opens nothing here";
    screen.openKadletPage(local, 1);
    ASSERT_EQ(screen.mode(), WGameMain::ModeKadlet);
    EXPECT_EQ(screen.kadletState().page, WKadlet::Topics);
    EXPECT_EQ(shown(kadlet()->entryText()), "The smith said hello.\n\n");
}

TEST(KadletMarkers, HitsRadiiAndTitles)
{
    std::vector<MinimapObjective> markers(3);
    markers[0].x = 100; // large, radius 30, centre (350, 160)
    markers[0].y = 100;
    markers[0].size = 2;
    markers[1].x = 130; // medium, radius 20, centre (380, 160), overlapping the first
    markers[1].y = 100;
    markers[1].size = 1;
    markers[2].x = 0; // small, radius 10, at the map's corner
    markers[2].y = 0;
    markers[2].size = 0;
    struct Hit {
        const char* name;
        halcyx::Point at;
        int32_t marker;
    };
    // The map's top left is at (250, 60) on the screen. The point (370, 160) is 20 from the first
    // centre and 10 from the second, inside both, so order decides. The point (380, 160) is
    // exactly 30 from the first and misses it, and (400, 160) is exactly 20 from the second and
    // misses that too.
    const Hit hits[] = {
        {"the earlier of two overlapping markers wins", {370, 160}, 0},
        {"a distance equal to the radius misses the first", {380, 160}, 1},
        {"and the second", {400, 160}, -1},
        {"the map's corner can be hit", {250, 60}, 2},
        {"left of the map", {249, 60}, -1},
        {"x 760 is outside", {760, 100}, -1},
        {"y 390 is outside", {300, 390}, -1},
    };
    markers.push_back(MinimapObjective{});
    // The centre falls on 250 + 509 = 759 and 60 + 329 = 389, the last column and row that still
    // count as the map.
    markers.back().x = 509;
    markers.back().y = 329;
    for (const Hit& hit : hits) {
        SCOPED_TRACE(hit.name);
        EXPECT_EQ(WKadlet::markerAt(markers, hit.at), hit.marker);
    }
    EXPECT_EQ(WKadlet::markerAt(markers, {759, 389}), 3) << "the last pixel inside";
    // A title is centred on its marker and then kept within 250 to 760. Here 750 - 20 = 730 would
    // end at 770, so it moves to 720. For 255 the start of 235 is raised to 250, and for 400 the
    // plain 380 stands.
    EXPECT_EQ(WKadlet::titleLeft(750, 40), 720) << "a title near the right edge ends at 760";
    EXPECT_EQ(WKadlet::titleLeft(255, 40), 250) << "and never starts left of the map";
    EXPECT_EQ(WKadlet::titleLeft(400, 40), 380);
}

TEST_F(KadletTest, ObjectivesAreGreenWhileOpenAndGreyOnceDone)
{
    world().speechText.insert(WideString("obj_well"), WideString("Find the well"));
    world().speechText.insert(WideString("obj_smith"), WideString("Meet the smith"));
    // The first list holds the objectives and the second those already done. The well is in both
    // and turns grey, while the smith is only in the first and stays green. The texts come from
    // speechText under the same keys.
    world().missionStringsA = {WideString("obj_well"), WideString("obj_smith")};
    world().missionStringsB = {WideString("obj_well")};
    EXPECT_EQ(WKadlet::objectivesText(world()).toUtf8(),
              "\n\n<rgb:128,128,128>Find the well\n\n<rgb:0,255,0>Meet the smith");
}

} // namespace
} // namespace ingametest
