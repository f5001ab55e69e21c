#include "main_menu/WTutMain.h"

#include "main_menu/FrontEnd.h"
#include "main_menu/WMainMenu.h"
#include "main_menu/WMenuManager.h"

namespace kyv {

// The tutorial menu and its entries are built here.
WTutMain::WTutMain(halcyx::WWindow* parent) : WNotAvailableScreen(parent, halcyx::Rect{0, 0, 800, 600})
{
}

WTutMain::~WTutMain() = default;

void WTutMain::leave()
{
    if (menuManager)
        new WMainMenu(menuManager); // the manager closes this screen and keeps the menu
    else
        WNotAvailableScreen::leave();
}

} // namespace kyv
