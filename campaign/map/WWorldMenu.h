#pragma once
// The world map's menu, centred on the campaign window: Save, Load, Options,
// Exit and Done (also Escape). Load and Exit end the campaign window with 16;
// Save and Options come back to the menu. An encounter sequence of the travel
// view is held while the menu is open and goes on 180 ms after it closes,
// unless the menu left the campaign window.
#include "halcyx/gui/WPicture.h"

namespace halcyx {
class WButton;
} // namespace halcyx

namespace kyv {

class Client;
class WCampaignWindow;
class WWorldWindow;

class WWorldMenu : public halcyx::WPicture {
public:
    // The menu on the campaign window; holds the travel view's encounter sequence.
    WWorldMenu(WCampaignWindow* campaignWindow, WWorldWindow* travelView, Client* client);
    // Restarts a held encounter sequence (next tick 180 ms from now).
    ~WWorldMenu() override;

    void onSave(const halcyx::Event& event);
    void onLoad(const halcyx::Event& event);
    void onOptions(const halcyx::Event& event);
    void onExit(const halcyx::Event& event);
    void onDone(const halcyx::Event& event);
    // Escape does what Done does; every press is consumed.
    bool onKeyPress(uint8_t keyCode, uint8_t character, halcyx::KeyModifiers modifiers) override;

    bool resumeEncounter() const { return resumeEncounter_; }
    halcyx::WButton* saveButton() const { return saveButton_; }

private:
    WCampaignWindow* campaignWindow_ = nullptr;
    WWorldWindow* travelView_ = nullptr;
    Client* client_ = nullptr;
    bool resumeEncounter_ = false;
    halcyx::WButton* saveButton_ = nullptr;
};

} // namespace kyv
