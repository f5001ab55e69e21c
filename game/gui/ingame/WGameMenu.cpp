/*
 * Builds the in-game menu panel and turns its buttons into screens, questions and mode changes of
 * the current main window. The constructor pauses the world and remembers which one; closing and
 * destruction both end in releasePause, which works only the first time. Saving runs modally on
 * top of the menu. Loading only records the chosen path and closes the main window, so the running
 * game has to end before the file is used.
 */
#include "game/gui/ingame/WGameMenu.h"

#include "common/Language.h"
#include "common/WKYVButton.h"
#include "common/WKYVLargeText.h"
#include "common/WKYVMessageBox.h"
#include "game/gui/saveload/WSaveLoad.h"
#include "game/gui/ingame/WGameMain.h"
#include "game/world/World.h"
#include "halcyx/event/EventCallback.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/ExitCode.h"
#include "game/gui/saveload/PendingSaveGame.h"

namespace kyv {

using halcyx::WideString;

namespace {

// Drawn and measured without itself: the font's marker mode for the captions.
const char* const kMarker = "~ZQWPPP";

WideString caption(const char* key)
{
    return WideString(kMarker) + language.text(WideString(key));
}

// Whether the tough-guy option forbids saving in this mission.
bool saveRefused()
{
    return WGameMain::current != nullptr && WGameMain::toughGuyRefusesSave();
}

} // namespace

WGameMenu::WGameMenu(WGameMain* parent)
    : WPicture(parent, halcyx::Point{0, 0}, WideString("gui/back/menu")), main_(parent)
{
    new WKYVLargeText(this, halcyx::Rect{83, 16, 232, 42}, caption("mainMenu_menu"), halcyx::Style::AlignCenter);
    struct Row {
        const char* key;
        void (WGameMenu::*callback)(const halcyx::Event&);
    };
    // The order of this table is the order on screen. The tops run 80, 130, 180, 230, 280 and 330,
    // so a further row would start at 380 and needs room in the picture.
    const Row rows[] = {
        {"gameMenu_keysHelp", &WGameMenu::onKeysHelp}, {"gameMenu_saveGame", &WGameMenu::onSaveGame},
        {"gameMenu_loadGame", &WGameMenu::onLoadGame}, {"gameMenu_options", &WGameMenu::onOptions},
        {"gameMenu_exit", &WGameMenu::onExit},         {"gameMenu_done", &WGameMenu::onDone},
    };
    const int32_t x = (width() - ButtonWidth) / 2;
    int32_t y = FirstButtonY;
    for (const Row& row : rows) {
        new WKYVButton(this, halcyx::Point{x, y}, halcyx::EventCallback(this, row.callback), caption(row.key),
                       WKYVButton::Big);
        y += ButtonStep;
    }
    // With no world, pausedWorld_ stays null, and releasePause then has nothing to give back.
    if (World* world = World::current.get()) {
        world->setPaused(true);
        pausedWorld_ = world;
    }
}

WGameMenu::~WGameMenu()
{
    releasePause();
}

void WGameMenu::onClose()
{
    releasePause();
    WPicture::onClose();
}

void WGameMenu::releasePause()
{
    // The pointer is cleared before anything else, so the destructor's call after onClose finds
    // null and cannot lower the pause count twice.
    World* world = pausedWorld_;
    pausedWorld_ = nullptr;
    // A load may have replaced the world meanwhile: its pause belongs to whoever took it there.
    if (world != nullptr && World::current.get() == world && world->handler == main_)
        world->setPaused(false);
}

void WGameMenu::onKeysHelp(const halcyx::Event& /*event*/)
{
    if (WGameMain::current != nullptr)
        WGameMain::current->showHelp();
}

void WGameMenu::onSaveGame(const halcyx::Event& /*event*/)
{
    if (WGameMain::refuseNetworkSaveLoad())
        return;
    if (saveRefused()) {
        WKYVMessageBox::showError(this, language.text(WideString("toughguyError")));
        return;
    }
    // The menu stays open underneath.
    WGameMain* main = WGameMain::current;
    // The view and the save link come from the main window; without one the screen is opened with
    // null for both.
    auto* screen = new WSaveLoad(parent(), true, main != nullptr ? main->view() : nullptr,
                                 main != nullptr ? main->saveLink() : nullptr);
    screen->runModal();
}

void WGameMenu::onLoadGame(const halcyx::Event& /*event*/)
{
    WGameMain* main = WGameMain::current;
    if (main == nullptr || WGameMain::refuseNetworkSaveLoad())
        return;
    const int32_t answer = WKYVMessageBox::ask(main, language.text(WideString("menu_load")),
                                               halcyx::kExitOk | halcyx::kExitCancel, halcyx::Point{0, -64});
    // Any answer other than OK, on the question or on the load screen after it, leaves the running
    // game untouched.
    if (answer != halcyx::kExitOk)
        return;
    auto* screen = new WSaveLoad(main, false);
    if (screen->runModal() != halcyx::kExitOk)
        return;
    // The front end loads it once the game has ended.
    pendingSaveGame = screen->chosenPath;
    // The path is stored before this call, so it is already there for whatever the closing sets
    // off.
    main->close(halcyx::kExitCancel);
}

void WGameMenu::onOptions(const halcyx::Event& /*event*/)
{
    if (WGameMain::current != nullptr)
        WGameMain::current->setMode(WGameMain::ModeOptions);
}

void WGameMenu::onExit(const halcyx::Event& /*event*/)
{
    if (WGameMain::current != nullptr)
        WGameMain::current->setMode(WGameMain::ModeQuit);
}

void WGameMenu::onDone(const halcyx::Event& /*event*/)
{
    if (WGameMain::current != nullptr)
        WGameMain::current->setMode(WGameMain::ModeNone);
}

} // namespace kyv
