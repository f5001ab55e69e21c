/*
 * Hands a typed line to Client::sendChat with a team number, 0 standing for everybody, and with
 * the selected actor when whispering. The mode is settled in the constructor and also picks the
 * label's text key. From then on the reason of the entry's text event decides whether a line is
 * ignored, sent with the bar kept, or sent before the bar closes.
 */
#include "game/gui/ingame/WChat.h"

#include "common/Language.h"
#include "common/WKYVEditBox.h"
#include "common/WKYVMediumText.h"
#include "game/gui/ingame/WMapWindow.h"
#include "game/net/Client.h"
#include "game/world/Player.h"
#include "halcyx/event/EventCallback.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/math/Rect.h"
#include "halcyx/window/ExitCode.h"
#include "game/net/ChatMessage.h"

namespace kyv {

namespace {

// Centred, as the themed labels count their alignments.
constexpr int32_t kChatCentred = 2;

// The gui text of the key, or the key itself when the table lacks it.
halcyx::WideString chatText(const halcyx::WideString& key)
{
    const halcyx::WideString text = language.text(key);
    return text.isEmpty() ? key : text;
}

} // namespace

WChat::WChat(halcyx::WWindow* parent, bool teamChat, bool whisper, Client* client, WMapWindow* mapView)
    : WPicture(parent, halcyx::Point{0, 0}, halcyx::WideString("gui/back/chat_bar")),
      client_(client),
      mapView_(mapView),
      teamChat_(teamChat ? 1 : 0),
      whisper_(whisper ? 1 : 0)
{
    // Without a team the team chat goes to everybody.
    Player* local = mapView_ != nullptr ? mapView_->localPlayer() : nullptr;
    // This must come before the label is made, because modeWord reads teamChat_ to build its key.
    if (local == nullptr || local->info.team == 0)
        teamChat_ = 0;
    label_ =
        new WKYVMediumText(this, halcyx::Rect{13, 10, 126, 32},
                           chatText(halcyx::WideString("chatWindow_") + halcyx::WideString(modeWord())), kChatCentred);
    entry_ = new WKYVEditBox(this, halcyx::Rect{245, 13, 785, 25}, halcyx::WideString(),
                             halcyx::EventCallback(this, &WChat::onTextEntered));
    // The entry stops at the message's own line limit, so a typed line fits into it.
    entry_->setMaxLength(static_cast<int32_t>(ChatMessage::maxLineLength));
    entry_->beginEdit();
    setFocus();
    entry_->setFocus();
}

WChat::~WChat() = default;

const char* WChat::modeWord() const
{
    // Team wins when both flags are set: the label says team, though the selected actor still goes
    // along with the line.
    if (teamChat_ != 0)
        return "team";
    return whisper_ != 0 ? "whisper" : "chat";
}

void WChat::onTextEntered(const halcyx::TextChangedEvent& event)
{
    if (event.reason == halcyx::TextChangedEvent::ReasonOther)
        return;
    if (!event.text.isEmpty() && client_ != nullptr) {
        const EntityHandle unit = whisper_ != 0 && mapView_ != nullptr ? mapView_->selectedActor() : EntityHandle();
        if (teamChat_ != 0) {
            // The team is the one of the moment; without a local player nothing goes out.
            if (Player* local = mapView_ != nullptr ? mapView_->localPlayer() : nullptr)
                client_->sendChat(event.text, local->info.team, unit);
        } else {
            client_->sendChat(event.text, 0, unit);
        }
    }
    if (event.reason == halcyx::TextChangedEvent::ReasonTab) {
        entry_->setText(halcyx::WideString());
        entry_->beginEdit();
        return;
    }
    // An empty line gets here too, so Enter on an empty entry sends nothing and just closes the
    // bar.
    requestClose(halcyx::kExitCancel);
}

uint8_t WChat::onMousePress(const halcyx::Point& point, uint8_t /*button*/, halcyx::KeyModifiers /*modifiers*/)
{
    if (!hitTest(point)) {
        requestClose(halcyx::kExitCancel);
        // The bar closes, but the press is reported as not taken.
        return 0;
    }
    return 1;
}

} // namespace kyv
