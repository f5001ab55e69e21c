/*
 * Holds one front-end screen at a time by acting when a child is linked: a window built under the
 * manager arrives in addChild, which closes the old screen and centres the new one. Close requests
 * travel the other way, down to that screen, which decides how to leave.
 */
#include "main_menu/WMenuManager.h"

#include "halcyx/math/Color32.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/window/ExitCode.h"
#include "main_menu/WMainMenu.h"

namespace kyv {

using halcyx::Point;
using halcyx::Rect;
using halcyx::WWindow;

WMenuManager::WMenuManager(WWindow* parent)
    : WWindow(parent, Rect{0, 0, parent ? parent->width() : 0, parent ? parent->height() : 0})
{
    new WMainMenu(this); // the first screen; the tree owns it
    setFocus();
}

WMenuManager::~WMenuManager() = default;

void WMenuManager::draw(halcyx::DrawContext& context)
{
    context.rect(Rect{0, 0, width(), height()}, halcyx::Color32::black, true);
}

void WMenuManager::requestClose(int32_t)
{
    if (WWindow* screen = firstChild()) {
        screen->requestClose(halcyx::kExitCancel);
        return;
    }
    // Part of the report format: this source name, not __FILE__.
    halcyx::reportErrorAt(halcyx::fatalChannel, "main_menu", __LINE__, "Menu did not exit correctly!!");
}

void WMenuManager::addChild(WWindow* child, bool atBottom)
{
    if (!child)
        return;
    // Looked up before linking, while firstChild still gives the old screen; linking the current
    // screen again must not close it.
    if (WWindow* previous = firstChild(); previous && previous != child)
        previous->close(halcyx::kExitCancel);
    WWindow::addChild(child, atBottom);
    centreScreen();
}

void WMenuManager::centreScreen()
{
    WWindow* screen = firstChild();
    if (!screen)
        return;
    // A 1024 x 768 manager puts an 800 x 600 screen at (112, 84); a screen larger than the manager
    // gets negative offsets.
    screen->moveTo(Point{(width() - screen->width()) / 2, (height() - screen->height()) / 2});
    invalidate();
}

void WMenuManager::onParentResized(const Point& size)
{
    setSize(size);
    centreScreen();
}

} // namespace kyv
