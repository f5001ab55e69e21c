#pragma once
// The host box: the name, password and maximum number of clients of a game
// session, for hosting a new one or changing the one hosted. The owner reads
// the boxes after a run that returned 4 (Ok); 16 (Cancel) changes nothing.
// The password is drawn as stars.
#include "halcyx/gui/WPicture.h"

namespace halcyx {
class Event;
} // namespace halcyx

namespace kyv {

class WKYVEditBox;
class WKYVIntBox;

class WCreateServerBox : public halcyx::WPicture {
public:
    // Lowest and highest maximum number of clients.
    static constexpr int32_t MinClients = 2;
    static constexpr int32_t MaxClients = 32;

    // The box centred in the parent, with the start name, the start password (drawn as stars; empty for a
    // new session) and the settings' maximum.
    WCreateServerBox(halcyx::WWindow* parent, const halcyx::WideString& startName,
                     const halcyx::WideString& startPassword = halcyx::WideString());
    ~WCreateServerBox() override;

    // The maximum was edited: clamped to 2..32, stored in the settings and shown.
    void onMaxClientsChanged(const halcyx::Event& event);
    // The name and password boxes need nothing until the box is closed.
    void onTextChanged(const halcyx::Event& event);

    WKYVEditBox* nameBox = nullptr;
    WKYVEditBox* passwordBox = nullptr;
    WKYVIntBox* maxClientsBox = nullptr;
};

} // namespace kyv
