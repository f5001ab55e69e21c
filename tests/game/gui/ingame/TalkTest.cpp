// The dialogue panel and the tutor pop-up: service buttons per speaker and
// none in a network game, the recruit button restoring the selection once,
// the current actor and the marked speaker put back once, each window's pause
// released once; the pop-up's place, keys and replacement, and the debrief
// voices 500 ms apart.
#include <cstdint>
#include <memory>
#include <string>

#include "common/WKYVButton.h"
#include "game/gui/ingame/WSpeech.h"
#include "game/gui/ingame/WTutor.h"
#include "halcyx/gui/WidgetEvents.h"
#include "tests/game/gui/ingame/InGameFixture.h"

namespace ingametest {
namespace {

// A speaker offering the services the test sets.
class Speaker : public TestUnit {
public:
    bool canBarter() override { return barters; }
    bool canGamble() override { return gambles; }
    bool isRecruitMaster() override { return recruits; }
    bool barters = false;
    bool gambles = false;
    bool recruits = false;
};

const halcyx::ButtonPressEvent kPress(nullptr, halcyx::Point{0, 0});

class TalkTest : public InGameFixture {
protected:
    TalkTest() { screen = &openMain(); }

    TestUnit* member(bool selected)
    {
        TestUnit* unit = addUnit(Local);
        unit->position = halcyx::Vector3(10.0f, 0.0f, 5.0f);
        if (selected)
            unit->setSelected(true, 1);
        return unit;
    }
    Speaker* speaker()
    {
        auto* unit = static_cast<Speaker*>(world().entities().addEntity(std::make_unique<Speaker>()));
        unit->setOwner(Other);
        unit->footprint = halcyx::MapObject::Footprint{1, 1, 2, 2};
        unit->position = halcyx::Vector3(50.0f, 0.0f, 9.0f);
        return unit;
    }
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
        world().multiplayer = 0;
        WSpeech& panel = talk(unit, other);
        world().multiplayer = row.network;
        panel.setSpeaker(WideString("again"), unit->handle(), other->handle());
        EXPECT_EQ(panel.barterButton()->isVisible(), row.barterShown);
        EXPECT_EQ(panel.gambleButton()->isVisible(), row.gambleShown);
        EXPECT_EQ(panel.recruitButton()->isVisible(), row.recruitShown);
        EXPECT_EQ(panel.barterButton()->rect(), panel.recruitButton()->rect());
        world().multiplayer = 0;
        screen->setMode(WGameMain::ModeNone);
    }
    // A stale speaker answers as the empty entity: no service.
    Speaker* gone = speaker();
    gone->barters = true;
    WSpeech& panel = talk(unit, gone);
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
    panel.onRecruit(kPress);
    EXPECT_EQ(screen->mode(), WGameMain::ModeRecruit);
    EXPECT_EQ(screen->recruiter(), master->handle());
    EXPECT_TRUE(first->isSelected());
    EXPECT_FALSE(second->isSelected());
    EXPECT_FALSE(master->isSelected()) << "the marked speaker is unmarked";
    // The recruiting panel changes the selection: the closed dialogue does not restore it again.
    second->setSelected(true, 3);
    bed.frames(2);
    EXPECT_TRUE(second->isSelected());
}

TEST_F(TalkTest, ClosingPutsBackTheActorTheMarkAndThePauseOnce)
{
    TestUnit* first = member(true);
    Speaker* other = speaker();
    world().setPaused(true); // someone else's pause
    talk(first, other);
    EXPECT_EQ(player(Local).currentActor, other->handle());
    // The saved current actor is gone: the first selected becomes current.
    player(Local).currentActor = EntityHandle();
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
    world().setPaused(false);
}

TEST_F(TalkTest, TheTutorSitsAboveTheMiddleAndCloses)
{
    WTutor* tutor = showTutor(screen, WideString("first"));
    EXPECT_EQ(WTutor::active, tutor);
    EXPECT_EQ(world().paused, 1);
    EXPECT_EQ(tutor->rect().left, (screen->width() - tutor->width()) / 2);
    EXPECT_EQ(tutor->rect().top, (screen->height() - tutor->height()) / 2 - 65);
    EXPECT_TRUE(screen->isTextShowing());

    struct Key {
        uint8_t code;
        bool closes;
    };
    for (const Key key : {Key{65, false}, Key{10, true}, Key{11, true}, Key{32, true}}) {
        SCOPED_TRACE(key.code);
        WTutor* open = showTutor(screen, WideString("text"));
        world().setTextWindowClosed(false);
        EXPECT_TRUE(open->onKeyPress(key.code, 0, 0)) << "every key is taken";
        EXPECT_EQ(open->isClosing(), key.closes);
        EXPECT_EQ(world().textWindowClosed(), key.closes);
    }
    if (WTutor::active != nullptr)
        WTutor::active->close(16);
    bed.frames(2);
    EXPECT_EQ(world().paused, 0) << "each pop-up released its own pause once";
}

TEST_F(TalkTest, AReplacedTutorLeavesTheOpenStateToItsSuccessor)
{
    WTutor* first = showTutor(screen, WideString("first"));
    // A trigger shows its text: it clears the flag, then opens the pop-up, and waits for the flag.
    world().setTextWindowClosed(false);
    WTutor* second = showTutor(screen, WideString("second"));
    EXPECT_TRUE(first->isClosing());
    bed.frames(2);
    EXPECT_EQ(WTutor::active, second);
    EXPECT_FALSE(world().textWindowClosed()) << "the trigger still waits for the second text";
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
    bed.app().setFrameMs(100);
    WTutor* tutor = showTutor(screen, WideString("debrief"));
    screen->setDebriefVoicePosition(0);
    EXPECT_EQ(tutor->voiceIndex, 0);
    bed.frames(1);
    EXPECT_TRUE(tutor->voiceTimer().isRunning()) << "armed for 500 ms";
    bed.frames(3);
    EXPECT_EQ(tutor->voiceIndex, 0) << "not before 500 ms";
    bed.frames(3);
    EXPECT_EQ(tutor->voiceIndex, 1);
    // The next line: again no sooner than 500 ms (five frames) later.
    int32_t waited = 0;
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
    bed.frames(10);
    EXPECT_EQ(tutor->voiceIndex, 0);
    EXPECT_FALSE(tutor->voiceTimer().isRunning());
    tutor->close(16);
}

} // namespace
} // namespace ingametest
