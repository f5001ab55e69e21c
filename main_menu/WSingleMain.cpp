/*
 * Tutorials, a new campaign and going back leave this menu by building the next screen under
 * menuManager, whose addChild then closes this one. A new campaign follows a fixed order: data
 * object, file read, start, character selection. Loading first runs a modal list and goes on only
 * when that ends with Ok.
 */
#include "main_menu/WSingleMain.h"

#include <memory>

#include "game/campaign/CampaignData.h"
#include "common/WKYVMessageBox.h"
#include "common/WKYVStatus.h"
#include "game/gui/saveload/WSaveLoad.h"
#include "halcyx/window/ExitCode.h"
#include "halcyx/window/WindowEvent.h"
#include "main_menu/FrontEnd.h"
#include "main_menu/WCharacterSelection.h"
#include "main_menu/MenuColumn.h"
#include "main_menu/WMainMenu.h"
#include "main_menu/WMenuManager.h"
#include "main_menu/WTutMain.h"

namespace kyv {

using halcyx::EventCallback;
using halcyx::WideString;

WSingleMain::WSingleMain(halcyx::WWindow* parent) : WWindow(parent, halcyx::Rect{0, 0, 800, 600})
{
    buildMenuColumn(this,
                    {
                        {"demoMenu_tutorials", EventCallback(this, &WSingleMain::onTutorials)},
                        {"mainMenu_new", EventCallback(this, &WSingleMain::onNewCampaign)},
                        {"mainMenu_load", EventCallback(this, &WSingleMain::onLoad)},
                        {"singleMenu_back", EventCallback(this, &WWindow::closeCancel)},
                    });
}

WSingleMain::~WSingleMain() = default;

void WSingleMain::requestClose(int32_t)
{
    // When canClose refuses, the menu stays. Otherwise the new screen's linking closes this one,
    // so no member is used after it.
    if (canClose())
        new WMainMenu(menuManager); // replaces this menu
}

bool WSingleMain::onKeyPress(uint8_t keyCode, uint8_t, halcyx::KeyModifiers modifiers)
{
    if (keyCode == WMainMenu::escapeKey)
        requestClose(halcyx::kExitCancel);
    else if (keyCode == 'L' && (modifiers & halcyx::kModAlt) != 0)
        quickLoadGame(this);
    return true;
}

void WSingleMain::onTutorials(const halcyx::Event&)
{
    new WTutMain(menuManager); // replaces this menu
}

void WSingleMain::onNewCampaign(const halcyx::Event&)
{
    startNewCampaign();
}

void WSingleMain::startNewCampaign()
{
    // The title screen resets campaign data only if it exists, so it may have to be made here.
    if (!campaignData)
        campaignData = std::make_unique<CampaignData>();
    bool read = false;
    {
        // The inner block destroys the status window before the error box or the next screen
        // appears.
        WKYVStatus wait(this); // off the screen once the file is read
        read = campaignData->readFromFile(WideString("campaigns/kyv.cam"), &wait, false, false, true);
    }
    if (!read) {
        // The campaign reader has logged why; the box looks the key up in the error tables.
        WKYVMessageBox::showError(this, WideString("campaign_nostandard"));
        return;
    }
    // Reached only after a successful read, and before character selection is built, so that
    // screen opens on a started campaign.
    campaignData->startNew();
    new WCharacterSelection(menuManager); // replaces this menu
}

void WSingleMain::onLoad(const halcyx::Event&)
{
    auto* screen = new WSaveLoad(this, false);
    if (screen->runModal() != halcyx::kExitOk)
        return;
    // A copy, so the path does not depend on the load screen, a child of this menu, while the game
    // loads.
    const WideString path = screen->chosenPath;
    loadSavedGame(menuManager, path, true, false);
}

} // namespace kyv
