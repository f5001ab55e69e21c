#pragma once
// The multiplayer front screen: the player's name, an optional host address,
// the sessions the network finds (refreshed every second), and joining the
// selected one, hosting a new one, making or editing a character for network
// games, or going back. Runs modally: 4 once the client has joined or hosted
// a session, 16 when the player goes back or hosting failed beyond recovery.
#include <cstdint>

#include "halcyx/gui/WPicture.h"
#include "halcyx/string/WideString.h"
#include "halcyx/time/Timer.h"

namespace halcyx {
class Event;
class WButton;
class WListBox;
} // namespace halcyx

namespace kyv {

class Client;
class EntityHandle;
class WGameItem;
class WKYVEditBox;

class WMultiSetup : public halcyx::WPicture {
public:
    // Milliseconds between two refreshes of the session list.
    static constexpr int32_t RefreshPeriod = 1000;
    // Most characters of the name box.
    static constexpr int32_t MaxNameLength = 30;

    // The screen centred in the parent, on the client's network.
    WMultiSetup(halcyx::WWindow* parent, Client* client);
    ~WMultiSetup() override;

    // Lists the network's sessions again, keeping the selected session selected.
    void refreshServerList();
    // The refresh timer's tick.
    void onRefresh(const halcyx::Event& event);
    void onServerSelected(const halcyx::Event& event);
    void onServerActivated(const halcyx::Event& event);
    void onNameChanged(const halcyx::Event& event);
    void onAddressChanged(const halcyx::Event& event);
    void onJoin(const halcyx::Event& event);
    void onHost(const halcyx::Event& event);
    void onBack(const halcyx::Event& event);
    void onCreateCharacter(const halcyx::Event& event);
    void onEditCharacter(const halcyx::Event& event);
    // What the handlers do.
    void join();
    void host();
    void editCharacter();

    // The picture, then the rule under the column titles.
    void draw(halcyx::DrawContext& context) override;
    // Keeps the screen centred in the parent.
    void onParentResized(const halcyx::Point& size) override;

    halcyx::WListBox* serverList() const { return serverList_; }
    WKYVEditBox* addressBox() const { return addressBox_; }
    WKYVEditBox* nameBox() const { return nameBox_; }
    halcyx::WButton* joinButton() const { return joinButton_; }
    const halcyx::WideString& address() const { return address_; }
    bool refreshEnabled() const { return refreshEnabled_ != 0; }

private:
    WGameItem* selectedRow() const;
    // The client's lobby name: the first 31 characters of the screen's name as 8-bit text.
    void nameClient();
    // The review and equipment screens for the character until equipping ends or review is left.
    void reviewAndEquip(const EntityHandle& character);

    Client* client_ = nullptr;
    halcyx::Timer refreshTimer_;
    halcyx::WListBox* serverList_ = nullptr;
    WKYVEditBox* addressBox_ = nullptr;
    WKYVEditBox* nameBox_ = nullptr;
    halcyx::WButton* joinButton_ = nullptr;
    halcyx::WideString address_;
    halcyx::WideString name_;
    uint8_t refreshEnabled_ = 0;
};

} // namespace kyv
