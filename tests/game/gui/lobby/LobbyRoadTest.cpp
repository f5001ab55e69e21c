// What the host of a game meets in the lobby round after round: the rules
// dialog keeps the friendly fire the host set, however often it is opened,
// stored and read again, the session settings keep the password unless the
// host changes it, a click after a chat line only ends its edit,
// the host's leaving a game reaches the others at once, and the end screen's
// texts stand clear of the end pictures' own lettering.
#include <cstdio>
#include <cstdlib>

#include "common/EndScreenRequest.h"
#include "common/WKYVButton.h"
#include "common/WKYVEditBox.h"
#include "common/WKYVLiteText.h"
#include "common/WKYVText.h"
#include "game/gui/lobby/WCreateServerBox.h"
#include "game/gui/lobby/WGameOptionsWindow.h"
#include "game/gui/lobby/WGameSetup.h"
#include "game/net/WMultiEndScreen.h"
#include "halcyx/image/Image.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/window/WindowEvent.h"
#include "tests/game/gui/lobby/LobbyFixture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/window/TextFit.h"
#include "tests/support/window/WindowLifeline.h"
#include "tests/support/TestPaths.h"

namespace lobbytest {
namespace {

constexpr const char* kRoadMission = "missions/assault/uphill battle.mis";

class LobbyRoad : public LobbyFixture {
protected:
    // Hosts the game and opens the host's lobby.
    void open()
    {
        writeMission(kRoadMission, headerOf(MissionHeader::GameAssault, {{"Team 1", 1}, {"Team 2", 2}},
                                        {{"Attacker", 1, 1}, {"Defender", 2, 2}}));
        hostGame();
        hostLobby = new WGameSetup(host.get(), &server());
        pump();
    }
    // The built-in pictures beside the test's own files, so that buttons and screens get their size.
    void useBuiltInPictures()
    {
        if (!halcyx::imageFormatManager.isCreated()) {
            halcyx::imageFormatManager.setCreated(true);
            halcyx::imageFormatManager.create();
        }
        halcyx::fileManager.setSearchPath(wide(folder.string() + ";" + KYV_DATA_DIR + "/core"));
    }
    // The open session settings box below the window; null while none is open.
    static WCreateServerBox* settingsBox(halcyx::WWindow* under)
    {
        for (halcyx::WWindow* child = under->firstChild(); child != nullptr; child = child->nextSibling()) {
            if (auto* box = dynamic_cast<WCreateServerBox*>(child); box != nullptr && !box->isClosing())
                return box;
            if (WCreateServerBox* box = settingsBox(child))
                return box;
        }
        return nullptr;
    }
    WGameSetup* hostLobby = nullptr;
    halcyx::WindowEvent event{nullptr};
};

// The configuration file keeps a fraction with six digits after the point.
float asStored(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    return std::strtof(text, nullptr);
}

TEST_F(LobbyRoad, FriendlyFireKeepsItsPercentageAcrossGames)
{
    open();
    for (const float set : {0.25f, 0.5f, 0.1f, 1.0f}) {
        server().options.friendlyFire = set;
        for (int32_t game = 0; game < 4; ++game) {
            auto* dialog = new WGameOptionsWindow(hostLobby, &server(), false);
            char expected[16];
            std::snprintf(expected, sizeof expected, "%d%%", static_cast<int>(set * 100.0f + 0.5f));
            EXPECT_EQ(narrow(dialog->friendlyFireText()->text()), expected) << set << " in game " << game;
            dialog->done();
            server().options.friendlyFire = asStored(server().options.friendlyFire);
            pump();
        }
        // The knob's step below the set value (or at it), never further down.
        EXPECT_NEAR(server().options.friendlyFire, set, 1.0f / 105.0f) << set;
    }
}

TEST_F(LobbyRoad, SessionSettingsKeepThePasswordUnlessTheHostChangesIt)
{
    open();
    server().setSessionInfo(server().sessionName(), 8, wide("secret"));
    struct Case {
        const char* typed; // null: the password box is left alone
        const char* kept;
    };
    for (const Case& c : {Case{nullptr, "secret"}, Case{"other", "other"}, Case{"", ""}}) {
        bed.input().idle(2).then([this, &c] {
            WCreateServerBox* box = settingsBox(host.get());
            ASSERT_NE(box, nullptr);
            if (c.typed != nullptr)
                box->passwordBox->setText(wide(c.typed));
            box->close(halcyx::kExitOk);
        });
        hostLobby->onSessionSettings(event);
        EXPECT_EQ(narrow(server().password()), c.kept) << (c.typed ? c.typed : "untouched");
        bed.frames(1);
    }
}

// A chat line sent with return leaves the chat box editing, holding the mouse: the next click, on
// Leave Game, only ends that edit (the box keeps every click while it edits); a second click leaves.
TEST_F(LobbyRoad, AClickAfterAChatLineSentWithReturnOnlyEndsTheEdit)
{
    useBuiltInPictures();
    open();
    halcyx::WWindow* leave = nullptr;
    halcyx::WWindow* chat = nullptr;
    for (halcyx::WWindow* child = hostLobby->firstChild(); child != nullptr; child = child->nextSibling()) {
        if (dynamic_cast<WKYVButton*>(child) != nullptr && child->topLeft().x == 508 && child->topLeft().y == 538)
            leave = child;
        if (dynamic_cast<WKYVEditBox*>(child) != nullptr)
            chat = child;
    }
    ASSERT_NE(leave, nullptr);
    ASSERT_NE(chat, nullptr);
    ASSERT_GT(leave->width(), 0) << "the button takes its size from its picture";
    const auto middle = [](const halcyx::WWindow* window) {
        const halcyx::Point at = window->getScreenPosition();
        return halcyx::Point{at.x + window->width() / 2, at.y + window->height() / 2};
    };
    constexpr uint8_t kKeyReturn = 10;
    // Leave Game closes the lobby, and a closed window is deleted at the next frame.
    const windowtest::WindowLifeline lobbyAlive(hostLobby);
    bool editingAgain = false;
    bool openAfterFirstClick = false;
    bool editingAfterFirstClick = true;
    bed.input()
        .click(middle(chat))
        .key('H', 'h')
        .key('I', 'i')
        .key(kKeyReturn)
        .idle(2)
        .then([&] { editingAgain = bed.manager().captureWindow() != nullptr; })
        .click(middle(leave))
        .idle(2)
        .then([&] {
            openAfterFirstClick = lobbyAlive.alive() && !hostLobby->isClosing();
            editingAfterFirstClick = bed.manager().captureWindow() != nullptr;
        })
        .click(middle(leave))
        .idle(2);
    bed.play(2);
    EXPECT_TRUE(editingAgain) << "the chat box edits the next line";
    EXPECT_NE(narrow(host->chatLog()).find("hi"), std::string::npos) << "the line went out";
    EXPECT_TRUE(openAfterFirstClick) << "the click that ended the edit pressed nothing";
    EXPECT_FALSE(editingAfterFirstClick) << "the first click ended the edit";
    EXPECT_FALSE(lobbyAlive.alive()) << "the second click pressed Leave Game";
    if (!lobbyAlive.alive())
        hostLobby = nullptr;
}

TEST_F(LobbyRoad, TheHostsLeavingReachesTheJoinerWhileTheHostsEndScreenShows)
{
    writeMission(kRoadMission, headerOf(MissionHeader::GameAssault, {{"Team 1", 1}, {"Team 2", 2}},
                                    {{"Attacker", 1, 1}, {"Defender", 2, 2}}));
    hostGame();
    Client& guest = joinGuest("Guest");
    ASSERT_TRUE(guest.shownMessages().empty());
    showWinScreen = true;
    bool screenShown = false;
    bool guestTold = false;
    bed.input().idle(2).then([&] {
        for (int32_t round = 0; round < 4; ++round)
            guest.poll();
        guestTold = !guest.shownMessages().empty();
        for (halcyx::WWindow* child = host->firstChild(); child != nullptr; child = child->nextSibling())
            if (auto* screen = dynamic_cast<WMultiEndScreen*>(child); screen != nullptr && !screen->isClosing()) {
                screenShown = true;
                screen->close(halcyx::kExitOk);
            }
    });
    host->finishMultiplayerGame();
    EXPECT_TRUE(screenShown);
    EXPECT_TRUE(guestTold) << "the joiner learns that the session is gone before the host closes his end screen";
    EXPECT_FALSE(showWinScreen);
}

// With the built-in texts and the style file's fonts every text of the rules dialog fits its box, the
// time-of-day choice it opens on included.
TEST_F(LobbyRoad, TheBuiltInTextsFitTheRulesDialog)
{
    open();
    if (!halcyx::imageFormatManager.isCreated()) {
        halcyx::imageFormatManager.setCreated(true);
        halcyx::imageFormatManager.create();
    }
    halcyx::fileManager.setSearchPath(
        wide(windowtest::scratchUserFolder(halcyx::test::scratchFolder()).string() + ";" + KYV_DATA_DIR + "/core"));
    language.load(WideString("locale"));
    windowtest::useStyleFileFonts(*style);
    auto* dialog = new WGameOptionsWindow(hostLobby, &server(), true);
    EXPECT_EQ(windowtest::labelsWiderThanTheirBoxes(*dialog), std::vector<std::string>());
    dialog->done();
    pump();
}

// The end pictures carry a stencilled word of their own. The end screen writes its outcome and its
// column headings over the picture: no pixel of the word's colour lies under any of those texts,
// and the word is still on the picture.
TEST_F(LobbyRoad, TheEndScreensTextsStandClearOfThePicturesLettering)
{
    useBuiltInPictures();
    struct Picture {
        const char* path;
        uint32_t word; // the word's colour, 0xRRGGBB
    };
    for (const Picture& p : {Picture{"gui/back/winscreen.jpg", 0xfff0c0}, Picture{"gui/back/failscreenmale.jpg", 0xd8dde0},
                             Picture{"gui/back/failscreenfemale.jpg", 0xd8dde0},
                             Picture{"gui/back/deathscreen.jpg", 0xc83a2a}, Picture{"gui/back/deathscreen2.jpg", 0xc83a2a}}) {
        SCOPED_TRACE(p.path);
        auto* screen = new WMultiEndScreen(&bed.manager(), wide(p.path), true, nullptr);
        std::vector<halcyx::Rect> texts;
        for (halcyx::WWindow* child = screen->firstChild(); child != nullptr; child = child->nextSibling())
            if (dynamic_cast<WKYVText*>(child) != nullptr)
                texts.push_back(child->rect());
        EXPECT_EQ(texts.size(), 4u) << "the outcome and three column headings";
        halcyx::RefPtr<halcyx::Image> picture = halcyx::imageProxyCache.getProxy(wide(p.path), 0);
        ASSERT_TRUE(picture);
        const halcyx::Image::Access access(picture.get());
        ASSERT_TRUE(access.ok());
        const halcyx::Color32 word = halcyx::Color32::fromValue(p.word);
        int32_t onPicture = 0;
        int32_t underTexts = 0;
        for (int32_t y = 0; y < picture->height(); ++y)
            for (int32_t x = 0; x < picture->width(); ++x) {
                const halcyx::Color32 c = picture->getPixel(halcyx::Point{x, y});
                if (std::abs(c.r - word.r) > 24 || std::abs(c.g - word.g) > 24 || std::abs(c.b - word.b) > 24)
                    continue;
                ++onPicture;
                for (const halcyx::Rect& box : texts)
                    if (x >= box.left && x < box.right && y >= box.top && y < box.bottom)
                        ++underTexts;
            }
        EXPECT_EQ(underTexts, 0);
        EXPECT_GT(onPicture, 1000) << "the word is on the picture";
        screen->close(halcyx::kExitOk);
        bed.frames(1);
    }
}

} // namespace
} // namespace lobbytest
