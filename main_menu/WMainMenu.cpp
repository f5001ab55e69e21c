#include "main_menu/WMainMenu.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/campaign/CampaignData.h"
#include "common/FileProcessor.h"
#include "common/InstallMedia.h"
#include "common/Language.h"
#include "common/Options.h"
#include "common/WKYVButton.h"
#include "common/WKYVMessageBox.h"
#include "halcyx/window/ExitCode.h"
#include "common/WKYVText.h"
#include "common/WMovieWindow.h"
#include "common/WLog.h"
#include "common/WPopupHelp.h"
#include "game/gui/NotAvailable.h"
#include "game/gui/options/WOptionsWindow.h"
#include "game/gui/saveload/WSaveLoad.h"
#include "game/world/World.h"
#include "halcyx/app/Application.h"
#include "halcyx/event/KeyCodes.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/gui/WFileDialog.h"
#include "halcyx/gui/WPicture.h"
#include "halcyx/gui/WStatus.h"
#include "halcyx/math/ColorVector.h"
#include "halcyx/sound/SoundManager.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/WWindowManager.h"
#include "halcyx/window/WindowEvent.h"
#include "common/ApplicationTexts.h"
#include "main_menu/ConvertPngFile.h"
#include "main_menu/FrontEnd.h"
#include "main_menu/WContentTools.h"
#include "main_menu/WCreditsRoller.h"
#include "main_menu/WGrapher.h"
#include "main_menu/WMenuManager.h"
#include "main_menu/WQuotesRoller.h"
#include "main_menu/WSingleMain.h"

namespace kyv {

using halcyx::EventCallback;
using halcyx::Point;
using halcyx::Rect;
using halcyx::WideString;

namespace {

// The marker in front of every entry's caption; the font does not draw it.
constexpr const char16_t* entryMarker = u"~ZQWPPP";

const WideString introMission("A");

// Screens that replace the title screen go under the menu manager; without
// one (a title screen on its own) under the title screen's parent.
halcyx::WWindow* screenParent(halcyx::WWindow* title)
{
    return menuManager ? static_cast<halcyx::WWindow*>(menuManager) : title->parent();
}

// The root window's area, which the full-screen tools cover.
Rect rootArea(const halcyx::WWindow* title)
{
    const halcyx::WWindow* root = title->manager();
    return root ? Rect{0, 0, root->width(), root->height()} : Rect{0, 0, title->width(), title->height()};
}

} // namespace

WMainMenu::WMainMenu(halcyx::WWindow* parent) : WWindow(parent, Rect{0, 0, 800, 600})
{
    recreateWorld();
    if (campaignData)
        campaignData->reset();
    if (World::current) {
        World::current->sessionFlag = 0;
        World::current->editorFlag = 0;
    }
    if (introShown)
        buildMenu();
    else
        // The next poll after this millisecond plays the intro and builds the menu.
        startTimer.start(EventCallback(this, &WMainMenu::quickLoad), 1, false);
}

WMainMenu::~WMainMenu() = default;

void WMainMenu::buildMenu()
{
    if (halcyx::WWindowManager* windows = manager())
        windows->setToolTipWindow(std::make_unique<WPopupHelp>(style()));

    new halcyx::WPicture(this, Point{0, 0}, WideString("gui/back/title_screen.jpg")); // children: the tree owns them
    addTitleTexts(style());

    struct Entry {
        const char* key;
        void (WMainMenu::*action)(const halcyx::Event&);
    };
    const Entry entries[] = {
        {"mainMenu_intro", &WMainMenu::playIntro},
        {"mainMenu_singlePlayer", &WMainMenu::openSinglePlayer},
        {"mainMenu_multiplayer", &WMainMenu::openMultiplayer},
        {"mainMenu_options", &WMainMenu::openOptions},
        {"mainMenu_credits", &WMainMenu::openCredits},
        {"mainMenu_exit", nullptr},
    };
    int32_t top = firstEntryTop;
    for (const Entry& entry : entries) {
        const EventCallback callback =
            entry.action ? EventCallback(this, entry.action) : EventCallback(this, &WWindow::closeCancel);
        const WideString caption = WideString(entryMarker) + language.text(WideString(entry.key));
        auto* button = new WKYVButton(this, Point{entryLeft, top}, callback, caption, WKYVButton::Big);
        top += button->height() + entryGap;
    }
    tellSettingsNotices();
}

void WMainMenu::tellSettingsNotices()
{
    // The first title screen of the run tells what the settings file could not give; the log has it too.
    const std::vector<WideString> notices = options.takeSettingsNotices();
    if (notices.empty())
        return;
    WideString text;
    for (const WideString& notice : notices) {
        if (!text.isEmpty())
            text += u"\n";
        text += notice;
    }
    WKYVMessageBox::create(this, text, halcyx::kExitOk); // the window tree owns it; its button closes it
}

void WMainMenu::addTitleTexts(halcyx::Style* style)
{
    const int32_t h = height();
    const WideString title = applicationTitle + u".  " + applicationVersion + u", " + applicationDate;
    auto* upper = new WKYVText(this, Rect{10, h - 32, 790, h - 20}, title, 0);
    auto* lower = new WKYVText(this, Rect{10, h - 20, 790, h - 8}, applicationNotice, 0);
    for (WKYVText* line : {upper, lower}) {
        if (style)
            line->setFont(style->consoleFont());
        line->setColor(halcyx::ColorVector(1.0f, 1.0f, 1.0f));
    }
}

void WMainMenu::requestClose(int32_t)
{
    if (!canClose())
        return;
    // Leaving the title screen leaves the game: every running loop ends, the
    // manager's run returns and the front end deletes the manager.
    halcyx::WWindowManager* windows = menuManager ? menuManager->manager() : manager();
    if (windows && windows->application())
        windows->application()->quit();
}

bool WMainMenu::onKeyPress(uint8_t keyCode, uint8_t, halcyx::KeyModifiers modifiers)
{
    if (keyCode == escapeKey)
        closeCancel(halcyx::WindowEvent(this));
    else if (keyCode == 'L' && (modifiers & halcyx::kModAlt) != 0)
        quickLoad(halcyx::WindowEvent(this));
    else if (keyCode == 'T' && (modifiers & halcyx::kModAlt) != 0)
        openContentTools(halcyx::WindowEvent(this));
    return true;
}

void WMainMenu::quickLoad(const halcyx::Event&)
{
    if (!introShown) {
        playFirstIntro();
        return;
    }
    quickLoadGame(this);
}

void WMainMenu::playIntroMovies()
{
    halcyx::soundManager.pauseAll();
    auto* movies = new WMovieWindow(this, Rect{0, 0, width(), height()}); // closes itself; the tree deletes it
    movies->playMovies({WideString("movie/intro.bik"), WideString("movie/ss00.bik")});
    movies->runModal();
    halcyx::soundManager.setMusicOn(true);
}

void WMainMenu::playFirstIntro()
{
    // After the first start a missing disc skips the intro without a prompt.
    if (InstallMedia::requireMissionDisc(this, introMission, options.playedIntro))
        playIntroMovies();
    buildMenu();
    options.playedIntro = true;
    introShown = true;
}

void WMainMenu::playIntro(const halcyx::Event&)
{
    if (InstallMedia::requireMissionDisc(this, introMission, false))
        playIntroMovies();
}

void WMainMenu::openSinglePlayer(const halcyx::Event&)
{
    new WSingleMain(menuManager); // replaces the title screen
}

void WMainMenu::openMultiplayer(const halcyx::Event&)
{
    runClientMode(Client::kMultiplayer);
}

void WMainMenu::openOptions(const halcyx::Event&)
{
    auto* optionsWindow = new WOptionsWindow(this); // the menu stays under it
    optionsWindow->runModal();
}

void WMainMenu::openCredits(const halcyx::Event&)
{
    using halcyx::keyStateTable;
    const bool shift = keyStateTable[WQuotesRoller::leftShiftKey] || keyStateTable[WQuotesRoller::rightShiftKey];
    const bool control =
        keyStateTable[WCreditsRoller::leftControlKey] || keyStateTable[WCreditsRoller::rightControlKey];
    if (shift) {
        (new WQuotesRoller(this))->runModal();
    } else if (control) {
        (new WCreditsRoller(this, WideString("gui/back/trainstation.jpg"),
                            WideString("gui/back/screenshot_captions.txt"), options.languageFilter))
            ->runModal();
        (new WCreditsRoller(this, WideString("gui/back/render3.jpg"), WideString("gui/back/render_captions.txt"),
                            options.languageFilter))
            ->runModal();
    } else {
        (new WCreditsRoller(this, WideString("gui/back/render1.jpg"), WideString("locale/gui/credits.txt"), false))
            ->runModal();
    }
}

void WMainMenu::openContentTools(const halcyx::Event&)
{
    WContentTools::run(*this);
}

void WMainMenu::startGameSetup(const halcyx::Event&)
{
    runClientMode(Client::kHostGame);
}

void WMainMenu::startWorldEditor(const halcyx::Event&)
{
    runClientMode(Client::kWorldEditor);
}

std::function<void(halcyx::WWindow*, std::function<void()>)> WMainMenu::campaignEditorStarter;

void WMainMenu::startCampaignEditor(const halcyx::Event&)
{
    if (!campaignEditorStarter) {
        showNotAvailable(this);
        return;
    }
    // The editor replaces the title screen; closing it brings a new title screen back.
    halcyx::WWindow* parent = screenParent(this);
    campaignEditorStarter(parent, [parent] { new WMainMenu(menuManager ? menuManager : parent); });
}

WMainMenu::EditorStarter WMainMenu::spriteEditorStarter;
WMainMenu::EditorStarter WMainMenu::tileEditorStarter;
WMainMenu::EditorStarter WMainMenu::entityEditorStarter;

void WMainMenu::startSpriteEditor(const halcyx::Event&)
{
    if (!spriteEditorStarter) {
        showNotAvailable(this);
        return;
    }
    std::function<void()> backToTitle;
    if (menuManager)
        backToTitle = [] { new WMainMenu(menuManager); }; // replaces the editor
    spriteEditorStarter(screenParent(this), rootArea(this), std::move(backToTitle)); // replaces the title screen
}

void WMainMenu::startTileEditor(const halcyx::Event&)
{
    if (!tileEditorStarter) {
        showNotAvailable(this);
        return;
    }
    std::function<void()> backToTitle;
    if (menuManager)
        backToTitle = [] { new WMainMenu(menuManager); }; // replaces the editor
    tileEditorStarter(screenParent(this), rootArea(this), std::move(backToTitle)); // replaces the title screen
}

void WMainMenu::startEntityEditor(const halcyx::Event&)
{
    if (!entityEditorStarter) {
        showNotAvailable(this);
        return;
    }
    // Entities made and read in the editor keep their template values.
    if (World::current)
        World::current->editorFlag = 1;
    halcyx::WWindow* parent = screenParent(this);
    std::function<void()> backToTitle;
    if (menuManager)
        backToTitle = [] { new WMainMenu(menuManager); }; // replaces the editor
    entityEditorStarter(parent, rootArea(this), std::move(backToTitle)); // replaces the title screen
}

void WMainMenu::startGrapher(const halcyx::Event&)
{
    new WGrapher(screenParent(this), rootArea(this)); // replaces the title screen
}

void WMainMenu::openLog(const halcyx::Event&)
{
    new WLog(this); // the window tree owns it
}

void WMainMenu::loadGameFromList(const halcyx::Event&)
{
    auto* screen = new WSaveLoad(this, false);
    if (screen->runModal() != halcyx::kExitOk)
        return;
    loadSavedGame(menuManager, screen->chosenPath, false, false);
}

void WMainMenu::convertPngToZar(const halcyx::Event&)
{
    WideString path(".png");
    if (!halcyx::WFileDialog::askOpen(this, path, WideString("Open png to convert")))
        return;
    // A conversion says nothing on the screen: its failures are warnings in the log.
    if (!convertWholeFolder) {
        convertPngFile(path);
        return;
    }
    WideString folder;
    halcyx::splitPath(path, &folder, nullptr, nullptr);
    FileProcessor files(folder, WideString("png"), convertSubFolders);
    auto* status = new halcyx::WStatus(this); // the window tree owns it; finish ends it
    files.run(convertPngFile, *status);
    status->finish();
}

} // namespace kyv
