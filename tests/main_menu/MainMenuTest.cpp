// The title screen: its entries and texts, its keys, and the screens its
// entries open while those are not built yet.
#include "tests/main_menu/MenuTestSupport.h"

#include <memory>

#include "common/WKYVText.h"
#include "common/WMovieWindow.h"
#include "common/WPopupHelp.h"
#include "halcyx/window/WindowEvent.h"
#include "game/gui/options/WOptionsWindow.h"
#include "halcyx/gui/WPicture.h"
#include "halcyx/window/ExitCode.h"
#include "common/ApplicationTexts.h"
#include "tests/support/window/WindowLifeline.h"
#include "tests/support/KeyCodes.h"

namespace menutest {
namespace {

using testkeys::kKeyEscape;

class MainMenuTest : public FrontEndTest {
protected:
    MainMenuTest()
    {
        writeLocale("{mainMenu_intro} = {Intro}\n{mainMenu_singlePlayer} = {Single}\n"
                    "{mainMenu_multiplayer} = {Multi}\n{mainMenu_options} = {Options}\n"
                    "{mainMenu_credits} = {Credits}\n{mainMenu_exit} = {Exit}\n"
                    "{frontEnd_notAvailable} = {Not available yet.}\n"
                    "{quickSave_noFile} = {No quick save yet.}\n",
                    "{mission_quickSaveFile} = {quick}\n");
        applicationTitle = WideString("Title");
        applicationVersion = WideString("v1.0");
        applicationDate = WideString("Dec 13 2026");
        applicationNotice = WideString("Notice");
        startFrontEnd();
        title = dynamic_cast<WMainMenu*>(menuManager->firstChild());
        titleLife = std::make_unique<WindowLifeline>(title);
    }
    ~MainMenuTest() override
    {
        applicationTitle = applicationVersion = applicationDate = applicationNotice = WideString();
    }

    std::vector<WKYVButton*> entries() const
    {
        std::vector<WKYVButton*> found;
        for (WWindow* c = title->firstChild(); c; c = c->nextSibling())
            if (auto* button = dynamic_cast<WKYVButton*>(c))
                found.push_back(button);
        return found;
    }
    // The screen point in the middle of an entry.
    Point middleOf(const WKYVButton* entry) const
    {
        const Point at = entry->getScreenPosition();
        return Point{at.x + entry->width() / 2, at.y + entry->height() / 2};
    }

    // Whether the menu manager still shows the first title screen, and
    // whether it shows another one, the first being deleted. An address alone
    // would not tell them apart: a new title screen may be placed where the
    // deleted one was.
    bool firstTitleShown() const { return titleLife->alive() && menuManager->firstChild() == title; }
    bool newTitleShown() const { return !titleLife->alive() && screenKind() == "main"; }

    WMainMenu* title = nullptr;
    std::unique_ptr<WindowLifeline> titleLife;
};

TEST_F(MainMenuTest, BuildsTheBackgroundTitleTextsToolTipAndSixEntries)
{
    ASSERT_NE(title, nullptr);
    EXPECT_NE(dynamic_cast<WPopupHelp*>(bed.manager().toolTipWindow()), nullptr);
    auto* background = dynamic_cast<WPicture*>(title->firstChild());
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->topLeft(), (Point{0, 0}));

    std::vector<WKYVText*> texts;
    for (WWindow* c = title->firstChild(); c; c = c->nextSibling())
        if (auto* text = dynamic_cast<WKYVText*>(c))
            texts.push_back(text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->rect(), (Rect{10, 568, 790, 580}));
    EXPECT_EQ(narrow(texts[0]->text()), "Title.  v1.0, Dec 13 2026");
    EXPECT_EQ(texts[1]->rect(), (Rect{10, 580, 790, 592}));
    EXPECT_EQ(narrow(texts[1]->text()), "Notice");
    for (WKYVText* text : texts) {
        EXPECT_EQ(text->labelFont(), style->consoleFont());
        EXPECT_EQ(text->color().toColor32().value(), 0xFFFFFFFFu);
    }

    const std::vector<WKYVButton*> buttons = entries();
    ASSERT_EQ(buttons.size(), 6u);
    const char* captions[] = {"Intro", "Single", "Multi", "Options", "Credits", "Exit"};
    const int32_t h = kBigButtonHeight;
    const int32_t tops[] = {50, 56 + h, 62 + 2 * h, 68 + 3 * h, 74 + 4 * h, 80 + 5 * h};
    for (size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(captions[i]);
        EXPECT_EQ(buttons[i]->height(), h);
        EXPECT_EQ(buttons[i]->topLeft(), (Point{550, tops[i]}));
        EXPECT_EQ(buttons[i]->buttonSize(), WKYVButton::Big);
        EXPECT_EQ(narrow(buttons[i]->captionLabel()->text()), std::string("~ZQWPPP") + captions[i]);
    }
}

TEST_F(MainMenuTest, AltLWithoutQuickSaveShowsTheErrorPlainLDoesNothingAndKeysAreConsumed)
{
    EXPECT_TRUE(title->onKeyPress('L', 'l', 0));
    EXPECT_TRUE(title->onKeyPress('X', 'x', kModShift));
    EXPECT_EQ(bed.manager().modalTop(), nullptr) << "no box";

    bed.input().key('L', 'l', kModAlt | kModLeftAlt);
    answerNextBox();
    bed.play(2);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "No quick save yet.") << "the gui text, not the key";
    EXPECT_EQ(boxes[0].screen, "main");
    EXPECT_TRUE(firstTitleShown()) << "the title screen stays";
    EXPECT_EQ(playedPath(), "");

    // With the quick-save file in place, Alt+L plays it (it holds no mission: the client's box).
    writeFile("user/save/quick.sav", std::string("not a header"));
    bed.input().key('L', 'l', kModAlt | kModRightAlt);
    answerNextBox();
    bed.play(2);
    EXPECT_EQ(playedPath(), "user/save/quick.sav");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(newTitleShown()) << "a new title screen after the game";
    EXPECT_EQ(bed.app().exitCode(), 0);
}

TEST_F(MainMenuTest, EscapeAndTheExitEntryBothEndTheGame)
{
    bed.input().key(kKeyEscape, 27);
    bed.play(1);
    EXPECT_EQ(bed.app().exitCode(), 1);
    EXPECT_FALSE(title->isClosing()) << "the title screen is not closed first";

    bed.app().setExitCode(0);
    bed.input().click(middleOf(entries()[5]));
    bed.play(2);
    EXPECT_EQ(bed.app().exitCode(), 1);
    EXPECT_FALSE(title->isClosing());
    EXPECT_TRUE(firstTitleShown());
}

TEST_F(MainMenuTest, OptionsRunOverTheTitleScreenUntilDoneSinglePlayerOpensItsMenu)
{
    // Options: over the title screen, which stays; Done ends the run with 16.
    bed.input().click(middleOf(entries()[3]));
    int32_t code = -1;
    bed.input().idle(2).then([&] {
        if (auto* options = dynamic_cast<WOptionsWindow*>(bed.manager().modalTop())) {
            EXPECT_EQ(options->parent(), menuManager->firstChild());
            options->onDone(halcyx::WindowEvent(options));
            code = options->exitCode();
        }
    });
    bed.play(3);
    EXPECT_EQ(code, halcyx::kExitCancel);
    EXPECT_TRUE(firstTitleShown());
    EXPECT_EQ(bed.manager().modalTop(), nullptr) << "the options screen's run has ended";

    // Single player: its menu replaces the title screen.
    bed.input().click(middleOf(entries()[1]));
    bed.play(2);
    EXPECT_EQ(screenKind(), "single");
    EXPECT_FALSE(titleLife->alive());
    EXPECT_EQ(bed.app().exitCode(), 0);
}

TEST_F(MainMenuTest, MultiplayerRunsTheClientInModeOne)
{
    // The multiplayer front screen is not built yet: the client shows the box.
    bed.input().click(middleOf(entries()[2]));
    answerNextBox();
    bed.play(2);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Not available yet.");
    EXPECT_EQ(boxes[0].screen, "blank") << "inside the client's window";
    EXPECT_EQ(screenKind(), "main");
}

TEST_F(MainMenuTest, IntroEntryPlaysBothMoviesWithTheSoundPausedUnlessTheDiscPromptIsCancelled)
{
    ASSERT_TRUE(soundStarted);
    struct MovieSeen {
        std::vector<std::string> names;
        Rect rect;
        WWindow* parent;
        bool musicOn;
    };
    std::vector<MovieSeen> movies;
    // The last movie window noted, and whether it still exists: a new one may
    // be placed where a deleted one was.
    WWindow* lastMovie = nullptr;
    std::unique_ptr<WindowLifeline> lastMovieLife;
    // At each of the next polls: notes a new movie window on top of the modal
    // stack, and cancels a disc prompt.
    auto watchForMovies = [&](int32_t polls) {
        for (int32_t i = 0; i < polls; ++i)
            bed.input().then([&] {
                cancelBoxOnTop();
                auto* movie = dynamic_cast<WMovieWindow*>(bed.manager().modalTop());
                if (!movie || (lastMovieLife && lastMovieLife->alive() && movie == lastMovie))
                    return;
                lastMovie = movie;
                lastMovieLife = std::make_unique<WindowLifeline>(movie);
                std::vector<std::string> names;
                for (const WideString& name : movie->movieNames())
                    names.push_back(narrow(name));
                movies.push_back(MovieSeen{names, movie->rect(), movie->parent(), soundManager.isMusicOn()});
            });
    };
    soundManager.playMusic(WideString("battle/MX_END_DTH.MP3"), 1, 0);
    ASSERT_TRUE(soundManager.isMusicPlaying());

    // A full install: the intro, then the screenshots movie, over the whole title screen.
    bed.input().click(middleOf(entries()[0]));
    watchForMovies(5);
    bed.play(1);
    EXPECT_TRUE(boxes.empty()) << "a full install asks for no disc";
    ASSERT_EQ(movies.size(), 1u);
    EXPECT_EQ(movies[0].names, (std::vector<std::string>{"movie/intro.bik", "movie/ss00.bik"}));
    EXPECT_EQ(movies[0].rect, (Rect{0, 0, 800, 600}));
    EXPECT_EQ(movies[0].parent, title);
    EXPECT_FALSE(movies[0].musicOn) << "all sound is paused while the movies play";
    EXPECT_TRUE(soundManager.isMusicOn()) << "the music is switched back on";
    EXPECT_TRUE(firstTitleShown());

    // A partial install without the disc: the prompt, cancelled; no movie and the sound is left alone.
    installWithoutIntroDisc();
    movies.clear();
    bed.input().click(middleOf(entries()[0]));
    watchForMovies(5);
    bed.play(1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].screen, "disc");
    EXPECT_TRUE(movies.empty());
    EXPECT_TRUE(soundManager.isMusicOn());
    EXPECT_NE(soundManager.fadeState(), 2) << "the music is not faded out";
    EXPECT_TRUE(firstTitleShown());
}

} // namespace
} // namespace menutest
