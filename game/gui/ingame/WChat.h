#pragma once
// The chat bar of a network game: a strip with a label telling how the line
// goes out (to all players, to the own team or as a whisper) and a one-line
// entry. Enter sends and closes the bar, Tab sends and keeps it open for the
// next line; a press outside the bar closes it.
#include <cstdint>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/gui/WPicture.h"

namespace halcyx {
class TextChangedEvent;
} // namespace halcyx

namespace kyv {

class Client;
class WKYVEditBox;
class WMapWindow;

class WChat : public halcyx::WPicture {
public:
    // Over the background "gui/back/chat_bar"; team chat falls back to all players without a team.
    WChat(halcyx::WWindow* parent, bool teamChat, bool whisper, Client* client, WMapWindow* mapView);
    ~WChat() override;

    // The entry's text event: sends a non-empty line; Enter closes, Tab empties the entry and goes on.
    void onTextEntered(const halcyx::TextChangedEvent& event);
    // A press outside the bar closes it (false); inside, true.
    uint8_t onMousePress(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;

    // The mode word of the label's key: "team", "whisper" or "chat".
    const char* modeWord() const;
    bool isTeamChat() const { return teamChat_ != 0; }
    bool isWhisper() const { return whisper_ != 0; }
    WKYVEditBox* entry() const { return entry_; }
    halcyx::WWindow* label() const { return label_; }

private:
    Client* client_ = nullptr;
    WMapWindow* mapView_ = nullptr;
    uint8_t teamChat_ = 0;
    uint8_t whisper_ = 0;
    WKYVEditBox* entry_ = nullptr;
    halcyx::WWindow* label_ = nullptr;
};

} // namespace kyv
