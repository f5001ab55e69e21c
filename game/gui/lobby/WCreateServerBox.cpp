/*
 * Builds the dialog for a session's name, password and client limit. The name and password stay in
 * their boxes until the owner reads them, while each edit of the client limit is clamped and
 * written straight to the shared options, which also supply its start value.
 */
#include "game/gui/lobby/WCreateServerBox.h"

#include <algorithm>

#include "common/Language.h"
#include "common/Options.h"
#include "common/WKYVButton.h"
#include "common/WKYVEditBox.h"
#include "common/WKYVIntBox.h"
#include "common/WKYVLargeText.h"
#include "common/WKYVMediumText.h"
#include "game/gui/lobby/LobbyWidgets.h"
#include "halcyx/style/Style.h"

namespace kyv {

using namespace halcyx;

WCreateServerBox::WCreateServerBox(WWindow* parent, const WideString& startName, const WideString& startPassword)
    : WPicture(parent, Point{0, 0}, WideString("gui/back/createServer"))
{
    // Both text boxes share this callback, whose handler is empty.
    const EventCallback none(this, &WCreateServerBox::onTextChanged);
    new WKYVLargeText(this, Rect{46, 22, 280, 49}, lobbygui::text("multiplayerHostTitle"), Style::AlignCenter);
    new WKYVMediumText(this, Rect{24, 70, 306, 92}, lobbygui::text("multiplayerHostName"), Style::AlignLeft);
    nameBox = new WKYVEditBox(this, Rect{28, 98, 298, 112}, startName, none);
    new WKYVMediumText(this, Rect{24, 142, 306, 164}, lobbygui::text("multiplayerHostPassword"), Style::AlignLeft);
    passwordBox = new WKYVEditBox(this, Rect{28, 171, 298, 185}, startPassword, none);
    passwordBox->setMasked(true);
    new WKYVMediumText(this, Rect{26, 214, 308, 236}, lobbygui::text("multiplayerHostMaxClients"), Style::AlignLeft);
    maxClientsBox = new WKYVIntBox(this, Rect{28, 244, 298, 258}, options.maxClients,
                                   EventCallback(this, &WCreateServerBox::onMaxClientsChanged));
    maxClientsBox->setToolTip(lobbygui::text("multiplayerHostMaxClientsHelp"));
    // The buttons are placed from the bottom edge, so they follow the box's height.
    const int32_t h = height();
    new WKYVButton(this, Point{30, h - 48}, EventCallback(this, &WWindow::closeOk), lobbygui::text("genericGui_ok"),
                   lobbygui::smallButton);
    new WKYVButton(this, Point{176, h - 48}, EventCallback(this, &WWindow::closeCancel), lobbygui::text("genericGui_cancel"),
                   lobbygui::smallButton);
    // Without a parent the box stays at (0, 0). A box 330 wide in a parent 800 wide starts at 400
    // - 165 = 235.
    if (parent != nullptr)
        moveTo(Point{parent->width() / 2 - width() / 2, parent->height() / 2 - height() / 2});
}

WCreateServerBox::~WCreateServerBox() = default;

void WCreateServerBox::onMaxClientsChanged(const Event&)
{
    // An entry of 50 becomes 32, 0 becomes 2 and 20 stays.
    const int32_t value = std::max(std::min(maxClientsBox->getValue(), MaxClients), MinClients);
    options.maxClients = value;
    // Written back so that the box shows the value that was stored.
    maxClientsBox->setValue(value);
}

void WCreateServerBox::onTextChanged(const Event&)
{
}

} // namespace kyv
