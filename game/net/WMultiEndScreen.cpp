/*
 * Shows the outcome of a multiplayer game. The constructor lays out title, column heads, score
 * list and close button once, taking the rows from buildScoreRows in its end-screen form; they are
 * not refreshed afterwards. Drawing puts the picture and a dark panel behind the list.
 */
#include "game/net/WMultiEndScreen.h"

#include "common/WKYVButton.h"
#include "common/WKYVLargeText.h"
#include "common/WKYVMediumText.h"
#include "game/net/Client.h"
#include "game/net/PlayerListRows.h"
#include "game/net/WPlayerList.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"

namespace kyv {

WMultiEndScreen::WMultiEndScreen(halcyx::WWindow* parent, const halcyx::WideString& picturePath, bool victory,
                                 Client* client)
    : WWindow(parent, halcyx::Rect{0, 0, 800, 600}), picturePath_(picturePath), client_(client)
{
    // The proxy may give no picture; draw then leaves it out and paints the panel alone.
    picture_ = halcyx::imageProxyCache.getProxy(picturePath, 0);
    new WKYVLargeText(this, halcyx::Rect{0, 50, 800, 75}, listText(victory ? "misc_victory" : "misc_failure"),
                      halcyx::Style::AlignCenter);
    new WKYVMediumText(this, halcyx::Rect{135, 165, 425, 185}, listText("scoreList_teams"), halcyx::Style::AlignLeft);
    new WKYVMediumText(this, halcyx::Rect{455, 165, 555, 185}, listText("scoreList_numGamesWon"),
                       halcyx::Style::AlignLeft);
    new WKYVMediumText(this, halcyx::Rect{555, 165, 655, 185}, listText("scoreList_frags"), halcyx::Style::AlignLeft);
    listBox_ = new halcyx::WListBox(this, halcyx::Rect{125, 200, 675, 530});
    // The list must not paint its own background, or it would cover the panel from draw.
    listBox_->setOpaque(false);
    // Without a client the list stays empty, as the rows need one to tell the local player.
    if (client_ != nullptr)
        listBox_->setItems(buildScoreRows(*client_, true));
    new WKYVButton(this, halcyx::Point{280, 540}, halcyx::EventCallback(this, &WMultiEndScreen::onClose),
                   listText("genericGui_close"), 0);
    centerInParent();
}

WMultiEndScreen::~WMultiEndScreen() = default;

void WMultiEndScreen::draw(halcyx::DrawContext& context)
{
    if (picture_) {
        context.drawImage(*picture_, halcyx::Point{0, 0});
        halcyx::ImageZAR::resetDrawState();
    }
    // Same rectangle as the list box, so the two must be changed together; it comes after the
    // picture to darken it.
    context.rect(halcyx::Rect{125, 200, 675, 530}, halcyx::Color32::rgb(0, 0, 0, 150), true);
}

void WMultiEndScreen::onParentResized(const halcyx::Point&)
{
    centerInParent();
}

void WMultiEndScreen::onClose(const halcyx::Event&)
{
    close(0);
}

} // namespace kyv
