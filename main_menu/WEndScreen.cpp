/*
 * Shows a full-screen picture and leaves it on one of two signals: music that was heard has
 * stopped, or a press arrives after the input delay. Both signals arm the same short close timer,
 * whose callback calls requestClose(), and that opens the next menu under the menu manager.
 */
#include "main_menu/WEndScreen.h"

#include "halcyx/image/ImageZAR.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/sound/SoundManager.h"
#include "halcyx/window/WWindowManager.h"
#include "main_menu/FrontEnd.h"
#include "main_menu/WMainMenu.h"
#include "main_menu/WMenuManager.h"
#include "main_menu/WSingleMain.h"
#include "main_menu/WTutMain.h"

namespace kyv {

using halcyx::EventCallback;

WEndScreen::WEndScreen(halcyx::WWindow* parent, const halcyx::WideString& pictureName, bool toSinglePlayerMenu,
                       bool toTutorialMenu)
    : WWindow(parent, halcyx::Rect{0, 0, 800, 600}),
      pictureName_(pictureName),
      toTutorialMenu_(toTutorialMenu),
      toSinglePlayerMenu_(toSinglePlayerMenu)
{
    acceptsInput_ = false;
    setFocus();
    captureMouse();
    picture_ = halcyx::imageProxyCache.getProxy(pictureName, 0);
    if (halcyx::WWindowManager* windows = manager())
        windows->showCursor(false);
    waitingForMusic_ = true;
}

WEndScreen::~WEndScreen() = default;

void WEndScreen::draw(halcyx::DrawContext& context)
{
    if (picture_) {
        context.drawImage(*picture_, halcyx::Point{0, 0});
        halcyx::ImageZAR::resetDrawState();
    }
    // A draw while the timer runs leaves it alone, so frequent redraws cannot push the moment
    // back. Firing again later would only set a flag that is already true.
    if (!inputTimer_.isRunning())
        inputTimer_.start(EventCallback(this, &WEndScreen::onInputTimer), inputDelayMs, false);
}

void WEndScreen::onInputTimer(const halcyx::Event&)
{
    acceptsInput_ = true;
}

void WEndScreen::onCloseTimer(const halcyx::Event&)
{
    requestClose(0);
}

// Closing through a timer lets the press or update handler return before the next menu replaces
// this screen.
void WEndScreen::closeSoon()
{
    closeTimer_.start(EventCallback(this, &WEndScreen::onCloseTimer), closeDelayMs, false);
}

void WEndScreen::onUpdate()
{
    // Only music that has played can end: without sound, or with the music off, the picture stays until a
    // key or a button.
    if (halcyx::soundManager.isMusicPlaying()) {
        musicHeard_ = true;
        return;
    }
    // The flag is cleared so that the end of the music arms the timer once, not on every later
    // update.
    if (waitingForMusic_ && musicHeard_) {
        waitingForMusic_ = false;
        closeSoon();
    }
}

uint8_t WEndScreen::onMousePress(const halcyx::Point&, uint8_t, halcyx::KeyModifiers)
{
    if (acceptsInput_)
        closeSoon();
    return 1;
}

bool WEndScreen::onKeyPress(uint8_t, uint8_t, halcyx::KeyModifiers)
{
    if (acceptsInput_)
        closeSoon();
    return true;
}

void WEndScreen::requestClose(int32_t)
{
    if (halcyx::soundManager.isMusicPlaying())
        halcyx::soundManager.stopMusic(true);
    // Undoes the hiding done in the constructor, since the cursor belongs to the window manager
    // and outlives this screen.
    if (halcyx::WWindowManager* windows = manager())
        windows->showCursor(true);
    // The new screen under the menu manager closes this one.
    if (!menuManager)
        return;
    // With both flags set the single player menu wins; with neither the title screen opens.
    if (toSinglePlayerMenu_)
        new WSingleMain(menuManager);
    else if (toTutorialMenu_)
        new WTutMain(menuManager);
    else
        new WMainMenu(menuManager);
}

} // namespace kyv
