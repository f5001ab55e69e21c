#pragma once
// The campaign's world-map screen, 800 x 600: the travel view, the visited
// missions (a row sends the party there), the calendar (day, year, clock, the
// month's picture and the hour dial) and the button of the world menu. The
// client's campaign loop runs it modally; it closes with 4 when a mission is
// to be played (the campaign's pending mission and kind are set) and with 16
// to leave the campaign (the front end loads pendingSaveGame when it is set).
// The clock advances one step when the screen opens and thirty a second of
// travel. Alt+S and Alt+L quick-save and quick-load, Ctrl+S and Ctrl+L open
// the save and load screen, the arrows scroll, Escape opens the world menu.
#include <array>
#include <cstdint>

#include "campaign/map/WWorldWindow.h"
#include "game/net/Client.h"
#include "halcyx/gui/WStdItem.h"
#include "halcyx/image/Image.h"
#include "halcyx/math/Vector3.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/time/Timer.h"

namespace halcyx {
class WListBox;
} // namespace halcyx

namespace kyv {

class Server;
class SaveStateLink;
class SessionLink;
class WKYVSpinnerSmall;

// One visited mission of the list: the core mission's name in its colour, light grey when completed.
class WMissionItem : public halcyx::WStdItem {
public:
    WMissionItem(const halcyx::WideString& text, bool completed, const halcyx::Vector3& colour,
                 const halcyx::EventCallback& selectCallback);
    ~WMissionItem() override;
    void draw(halcyx::DrawContext& context) override;

    bool completed = false;
    halcyx::Vector3 colour{0.0f, 1.0f, 0.0f};
};

class WCampaignWindow : public Client::ClientWindow, public WorldWindowOwner {
public:
    // One calendar step, campaign milliseconds (20 calendar minutes).
    static constexpr int64_t CalendarStepMs = 400000;
    // Calendar steps per second of travel: the travel view's own rate of steps.
    static constexpr int64_t CalendarStepsPerSecond = 30;
    // The quick save's cooldown, milliseconds.
    static constexpr int32_t CooldownMs = 100;

    // The screen over the client's window, centred; advances the clock by one step.
    WCampaignWindow(Client* client, Server* server);
    ~WCampaignWindow() override;

    // Makes the client's campaign loop build this screen.
    static void registerWithClient();

    // ---- Leaving
    // Sets the campaign's pending mission and kind and closes with 4 (nothing for an empty name).
    void enterMission(const halcyx::WideString& name, int32_t kind) override;
    // The server starts a game: close with 4.
    void gameStarting() override;
    // False during a quick save.
    bool canClose() override;
    // True unless an encounter sequence runs.
    bool canSave();

    // ---- Actions
    // Pauses the travel view and runs the world menu.
    void openWorldMenu();
    void onMenuButton(const halcyx::Event& event);
    // Alt+S and Alt+L.
    void quickSave();
    void quickLoad();
    // Ctrl+S and Ctrl+L: the save and load screen.
    void openSaveScreen();
    void openLoadScreen();
    // Calendar steps (one by default) and the readout.
    void updateCalendar(int64_t steps = 1);
    // A row was selected: the party sets out for its mission; the selection is cleared.
    void onMissionSelected(const halcyx::Event& event);
    // The link that carries the session into a save.
    SaveStateLink* saveLink();

    // ---- Window
    void draw(halcyx::DrawContext& context) override;
    void onUpdate() override;
    uint8_t onMouseMove(const halcyx::Point& point, halcyx::KeyModifiers modifiers) override;
    bool onKeyPress(uint8_t keyCode, uint8_t character, halcyx::KeyModifiers modifiers) override;
    bool onKeyRelease(uint8_t keyCode, uint8_t character, halcyx::KeyModifiers modifiers) override;

    WWorldWindow* travelView() const { return travelView_; }
    halcyx::WListBox* missionList() const { return missionList_; }
    Client* client() const { return client_; }
    bool busy() const { return busy_; }
    halcyx::Timer& cooldown() { return cooldown_; }
    WKYVSpinnerSmall* daySpinner() const { return daySpinner_; }
    WKYVSpinnerSmall* yearSpinner() const { return yearSpinner_; }
    WKYVSpinnerSmall* clockSpinner() const { return clockSpinner_; }
    // The month picture and hour dial shown now (indexes into the picture lists; -1: none).
    int32_t shownMonth() const { return shownMonth_; }
    int32_t shownHour() const { return shownHour_; }
    // The travel view's frame hook: the calendar steps for the time the party travelled since the
    // last call (CalendarStepsPerSecond a second of travel), whatever the frame rate.
    void onCalendarTimer(const halcyx::Event& event);

private:
    void edgeScroll(const halcyx::Point& point);
    // An arrow key held or let go (other keys: nothing).
    void setScrollKey(uint8_t keyCode, bool held);

    Client* client_ = nullptr;
    Server* server_ = nullptr;
    bool busy_ = false;
    halcyx::Timer cooldown_;
    WKYVSpinnerSmall* daySpinner_ = nullptr;
    WKYVSpinnerSmall* yearSpinner_ = nullptr;
    WKYVSpinnerSmall* clockSpinner_ = nullptr;
    std::array<halcyx::RefPtr<halcyx::Image>, 12> monthImages_;
    std::array<halcyx::RefPtr<halcyx::Image>, 24> hourImages_;
    int32_t shownMonth_ = -1;
    int32_t shownHour_ = -1;
    halcyx::Timer calendarTimer_;
    int64_t calendarCarry_ = 0; // travelled time not yet a whole step (ms x steps per second)
    halcyx::RefPtr<halcyx::Image> background_;
    halcyx::WListBox* missionList_ = nullptr;
    WWorldWindow* travelView_ = nullptr;
    std::unique_ptr<SessionLink> link_;
};

} // namespace kyv
