/*
 * Shows a column of tutorial entries and runs the chosen mission. Each tutorial entry is bound to
 * an onTutorial instance that passes its index to startTutorial. That method checks for the disc,
 * plays the mission through a local Client and hands control to the front end with the error text,
 * if there was one. Escape goes through requestClose, which puts the single-player menu in this
 * menu's place.
 */
#include "main_menu/WTutMain.h"

#include "common/InstallMedia.h"
#include "game/net/Client.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/string/Exception.h"
#include "halcyx/window/ExitCode.h"
#include "main_menu/FrontEnd.h"
#include "main_menu/MenuColumn.h"
#include "main_menu/WMainMenu.h"
#include "main_menu/WMenuManager.h"
#include "main_menu/WSingleMain.h"

namespace kyv {

using halcyx::EventCallback;
using halcyx::WideString;

WTutMain::WTutMain(halcyx::WWindow* parent) : WWindow(parent, halcyx::Rect{0, 0, 800, 600})
{
    buildMenuColumn(this,
                    {
                        {"demoMenu_tut1", EventCallback(this, &WTutMain::onTutorial<0>)},
                        {"demoMenu_tut2a", EventCallback(this, &WTutMain::onTutorial<1>)},
                        {"demoMenu_tut2b", EventCallback(this, &WTutMain::onTutorial<2>)},
                        {"demoMenu_tut2c", EventCallback(this, &WTutMain::onTutorial<3>)},
                        {"genericGui_back", EventCallback(this, &WWindow::closeCancel)},
                    });
}

WTutMain::~WTutMain() = default;

const char* WTutMain::missionFile(int32_t index)
{
    static const char* const files[kTutorialCount] = {
        "campaigns/missions/tutorials/tut1.mis",
        "campaigns/missions/tutorials/tut2a.mis",
        "campaigns/missions/tutorials/tut2b.mis",
        "campaigns/missions/tutorials/tut2c.mis",
    };
    // An index outside 0 to 3 gives null, which startTutorial takes as nothing to play.
    return index >= 0 && index < kTutorialCount ? files[index] : nullptr;
}

void WTutMain::requestClose(int32_t)
{
    // While canClose refuses, no new menu is made and this one stays.
    if (canClose())
        new WSingleMain(menuManager); // replaces this menu
}

bool WTutMain::onKeyPress(uint8_t keyCode, uint8_t, halcyx::KeyModifiers modifiers)
{
    if (keyCode == WMainMenu::escapeKey)
        requestClose(halcyx::kExitCancel);
    else if (keyCode == 'L' && (modifiers & halcyx::kModAlt) != 0)
        quickLoadGame(this);
    return true;
}

void WTutMain::startTutorial(int32_t index)
{
    const char* file = missionFile(index);
    if (!file)
        return;
    const WideString path(file);
    WideString name;
    halcyx::splitPath(path, nullptr, &name, nullptr);
    // On a refusal the method ends before a client exists, and returnToFrontEnd is not called.
    if (!InstallMedia::requireMissionDisc(this, name, false))
        return;
    // Declared outside the block because the text must outlive the client, which is destroyed
    // before the front end returns.
    WideString errorText;
    {
        Client client(menuManager);
        try {
            client.startLocalGame(path);
        } catch (const halcyx::XRuntime& error) {
            // Only the message is kept, so a mission that fails to start takes the same way back
            // as one that was played; after a normal run the text is empty.
            errorText = error.message();
        }
    }
    returnToFrontEnd(menuManager, errorText, false, true);
}

} // namespace kyv
