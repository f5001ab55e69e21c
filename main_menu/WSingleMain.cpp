#include "main_menu/WSingleMain.h"

#include "main_menu/FrontEnd.h"
#include "main_menu/WMainMenu.h"
#include "main_menu/WMenuManager.h"

namespace kyv {

// The single-player menu and its entries are built here.
WSingleMain::WSingleMain(halcyx::WWindow* parent) : WNotAvailableScreen(parent, halcyx::Rect{0, 0, 800, 600})
{
}

WSingleMain::~WSingleMain() = default;

void WSingleMain::leave()
{
    if (menuManager)
        new WMainMenu(menuManager); // the manager closes this screen and keeps the menu
    else
        WNotAvailableScreen::leave();
}

} // namespace kyv
