/*
 * Shows the world map's menu and holds an encounter sequence while it is open. The constructor
 * stops the travel view's encounter timer and notes this in resumeEncounter_; the destructor
 * starts the timer again if the flag is still set. The handlers that leave the campaign clear the
 * flag first, so no tick is started for a window that is closing, and a load passes its file
 * through pendingSaveGame.
 */
#include "campaign/map/WWorldMenu.h"

#include "game/campaign/CampaignData.h"
#include "campaign/map/WCampaignWindow.h"
#include "campaign/map/WWorldWindow.h"
#include "common/Language.h"
#include "common/WKYVButton.h"
#include "common/WKYVLargeText.h"
#include "common/WKYVMessageBox.h"
#include "game/gui/options/WOptionsWindow.h"
#include "halcyx/window/ExitCode.h"
#include "main_menu/FrontEnd.h"
#include "game/gui/saveload/WSaveLoad.h"

namespace kyv {

using halcyx::WideString;

namespace {

constexpr uint8_t kMenuEscapeKey = 11;
const char* const kMenuMarker = "~ZQWPPP";

WideString menuText(const char* key)
{
    return language.text(WideString(key));
}

WideString menuCaption(const char* key)
{
    // The buttons and the title carry the marker; message boxes use menuText without it.
    return WideString(kMenuMarker) + menuText(key);
}

bool campaignIsToughGuy()
{
    return campaignData && campaignData->isToughGuy();
}

} // namespace

WWorldMenu::WWorldMenu(WCampaignWindow* campaignWindow, WWorldWindow* travelView, Client* client)
    : WPicture(campaignWindow, halcyx::Point{0, 0}, WideString("gui/back/menu")), campaignWindow_(campaignWindow),
      travelView_(travelView), client_(client)
{
    moveTo(halcyx::Point{(campaignWindow->width() - width()) / 2, (campaignWindow->height() - height()) / 2});
    const int32_t x = (width() - 240) / 2;
    saveButton_ = new WKYVButton(this, halcyx::Point{x, 100}, halcyx::EventCallback(this, &WWorldMenu::onSave),
                                 menuCaption("gameMenu_saveGame"), WKYVButton::Big);
    new WKYVButton(this, halcyx::Point{x, 150}, halcyx::EventCallback(this, &WWorldMenu::onLoad),
                   menuCaption("gameMenu_loadGame"), WKYVButton::Big);
    new WKYVButton(this, halcyx::Point{x, 200}, halcyx::EventCallback(this, &WWorldMenu::onOptions),
                   menuCaption("gameMenu_options"), WKYVButton::Big);
    new WKYVButton(this, halcyx::Point{x, 250}, halcyx::EventCallback(this, &WWorldMenu::onExit),
                   menuCaption("gameMenu_exit"), WKYVButton::Big);
    new WKYVButton(this, halcyx::Point{x, 300}, halcyx::EventCallback(this, &WWorldMenu::onDone),
                   menuCaption("gameMenu_done"), WKYVButton::Big);
    new WKYVLargeText(this, halcyx::Rect{83, 16, 232, 42}, menuCaption("mainMenu_menu"), 2);
    // This has to come before the timer is stopped below, since canSave tests that same timer and
    // would then allow saving in the middle of a sequence.
    if (!campaignWindow->canSave() || campaignIsToughGuy())
        saveButton_->setEnabled(false);
    if (travelView_->encounterTimer().isRunning()) {
        resumeEncounter_ = true;
        travelView_->encounterTimer().stop();
    }
}

WWorldMenu::~WWorldMenu()
{
    // The travel view keeps its tick count, so the sequence goes on from the tick it had reached.
    // The view must still exist here when the flag is set.
    if (resumeEncounter_)
        travelView_->encounterTimer().start(halcyx::EventCallback(travelView_, &WWorldWindow::onEncounterTick),
                                            WWorldWindow::EncounterTickMs, true);
}

void WWorldMenu::onSave(const halcyx::Event&)
{
    // The button is disabled for such a campaign, so this covers a call that comes some other way.
    if (campaignIsToughGuy()) {
        WKYVMessageBox::showError(campaignWindow_, menuText("toughguyError"));
        return;
    }
    auto* screen = new WSaveLoad(campaignWindow_, true, travelView_, campaignWindow_->saveLink());
    screen->runModal();
}

void WWorldMenu::onLoad(const halcyx::Event&)
{
    if (WKYVMessageBox::ask(campaignWindow_, menuText("menu_load"), halcyx::kExitOk | halcyx::kExitCancel) ==
        halcyx::kExitCancel)
        return;
    auto* screen = new WSaveLoad(campaignWindow_, false);
    if (screen->runModal() != halcyx::kExitOk)
        return;
    // Reached only after a file was chosen; declining the question or leaving the load screen
    // returns to the menu with the encounter still held.
    pendingSaveGame = screen->chosenPath;
    resumeEncounter_ = false;
    campaignWindow_->close(halcyx::kExitCancel);
}

void WWorldMenu::onOptions(const halcyx::Event&)
{
    auto* options = new WOptionsWindow(campaignWindow_);
    options->runModal();
}

void WWorldMenu::onExit(const halcyx::Event&)
{
    if (WKYVMessageBox::ask(campaignWindow_, menuText("menu_quit"), halcyx::kExitYes | halcyx::kExitNo) !=
        halcyx::kExitYes)
        return;
    resumeEncounter_ = false;
    campaignWindow_->requestClose(halcyx::kExitCancel);
}

void WWorldMenu::onDone(const halcyx::Event&)
{
    // Closes only the menu; openWorldMenu does not read the code, so kExitCancel does not end the
    // campaign here.
    requestClose(halcyx::kExitCancel);
}

bool WWorldMenu::onKeyPress(uint8_t keyCode, uint8_t /*character*/, halcyx::KeyModifiers /*modifiers*/)
{
    if (keyCode == kMenuEscapeKey)
        requestClose(halcyx::kExitCancel);
    return true;
}

} // namespace kyv
