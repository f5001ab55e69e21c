/*
 * Asks for one line of masked text and closes through the window's own Ok or Cancel; nothing here
 * checks or stores the password, so the text stays in passwordBox for the owner to read.
 */
#include "game/gui/lobby/WPassBox.h"

#include "common/Language.h"
#include "common/WKYVButton.h"
#include "common/WKYVEditBox.h"
#include "common/WKYVLargeText.h"
#include "common/WKYVMediumText.h"
#include "game/gui/lobby/LobbyWidgets.h"
#include "halcyx/style/Style.h"

namespace kyv {

using namespace halcyx;

WPassBox::WPassBox(WWindow* parent) : WPicture(parent, Point{250, 250}, WideString("gui/back/input_single"))
{
    new WKYVLargeText(this, Rect{46, 22, 280, 49}, lobbygui::text("multiplayerJoinTitle"), Style::AlignCenter);
    new WKYVMediumText(this, Rect{24, 70, 306, 92}, lobbygui::text("multiplayerJoinPassword"), Style::AlignLeft);
    passwordBox =
        new WKYVEditBox(this, Rect{28, 98, 298, 112}, WideString(), EventCallback(this, &WPassBox::onTextChanged));
    passwordBox->setMasked(true);
    // Both buttons are placed from the bottom edge, so they follow the box's height: at a height
    // of 200 they would stand at y 160.
    const int32_t h = height();
    new WKYVButton(this, Point{30, h - 40}, EventCallback(this, &WWindow::closeOk), lobbygui::text("genericGui_ok"),
                   lobbygui::smallButton);
    new WKYVButton(this, Point{176, h - 40}, EventCallback(this, &WWindow::closeCancel), lobbygui::text("genericGui_cancel"),
                   lobbygui::smallButton);
}

WPassBox::~WPassBox() = default;

void WPassBox::onTextChanged(const Event&)
{
}

} // namespace kyv
