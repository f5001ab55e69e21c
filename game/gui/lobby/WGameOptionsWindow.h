#pragma once
// The server options dialog: the host sets the rules of the network game on
// a working copy of the server's options. Done hands the copy to the server
// (which clears the other players' ready marks and broadcasts it) and to the
// settings; Cancel drops it; Default resets the copy and the controls. Both
// Done and Cancel close with 16.
#include <cstdint>

#include "common/GameOptions.h"
#include "halcyx/gui/WPicture.h"

namespace halcyx {
class Event;
class WWindow;
} // namespace halcyx

namespace kyv {

class Server;
class WGameSetup;
class WKYVCheckBox;
class WKYVFloatBox;
class WKYVIntBox;
class WKYVLiteText;
class WKYVMediumText;
class WKYVPullDownList;
class WKYVSlider;
class WRadioButton;

class WGameOptionsWindow : public halcyx::WPicture {
public:
    // Bounds of the numbers the dialog takes.
    static constexpr int32_t MinSquadMembers = 1, MaxSquadMembers = 6;
    static constexpr int32_t MinGames = 1, MaxGames = 100;
    static constexpr int32_t MinPointsLimit = 1, MaxPointsLimit = 100;
    static constexpr int32_t MinRespawnDelay = 30, MaxRespawnDelay = 600;
    static constexpr int32_t MinTurnTime = 5, MaxTurnTime = 120;
    static constexpr float MinGameTime = 60.0f, MaxGameTime = 1800.0f;
    static constexpr int32_t MinSquadTime = 0, MaxSquadTime = 10000;
    // The bandwidth knob's stored values, by choice.
    static constexpr int32_t BandwidthValues[4] = {16, 8, 4, 2};
    // The stored hours of the time-of-day list's entries.
    static constexpr float TimeOfDayHours[6] = {-1.0f, 0.0f, 6.0f, 12.0f, 17.0f, 24.0f};

    // The dialog centred in the lobby, on a copy of the server's options; the flag shows the points limit.
    WGameOptionsWindow(WGameSetup* lobby, Server* server, bool teamGame);
    ~WGameOptionsWindow() override;

    // Shows and captions the controls by the working copy.
    void refresh();

    // ---- Buttons
    void onDone(const halcyx::Event& event);
    void onCancel(const halcyx::Event& event);
    void onDefault(const halcyx::Event& event);
    // What they do.
    void done();
    void setDefaults();

    // ---- Change callbacks
    void onTurnBasedChanged(const halcyx::Event& event);
    void onBandwidthChanged(const halcyx::Event& event);
    void onLineOfSightChanged(const halcyx::Event& event);
    void onViolenceLevelChanged(const halcyx::Event& event);
    void onGamePointsChanged(const halcyx::Event& event);
    void onTimeOfDayChanged(const halcyx::Event& event);
    void onFriendlyFireChanged(const halcyx::Event& event);
    void onCtbSpeedChanged(const halcyx::Event& event);
    void onTeamObserverChanged(const halcyx::Event& event);
    void onAllowXPChanged(const halcyx::Event& event);
    void onCustomCharsChanged(const halcyx::Event& event);
    void onRespawningChanged(const halcyx::Event& event);
    void onTurnTimeLimitOnChanged(const halcyx::Event& event);
    void onGameTimeLimitOnChanged(const halcyx::Event& event);
    void onMaxMembersChanged(const halcyx::Event& event);
    void onNumGamesChanged(const halcyx::Event& event);
    void onPointsLimitChanged(const halcyx::Event& event);
    void onRespawnDelayChanged(const halcyx::Event& event);
    void onTurnTimeLimitChanged(const halcyx::Event& event);
    void onGameTimeLimitChanged(const halcyx::Event& event);
    void onSquadTimeLimitChanged(const halcyx::Event& event);

    // Both sliders' knobs at the working copy's values.
    void placeSliders();
    // Both sliders' positions into the working copy and their value texts.
    void readSliders();
    // The bandwidth for a knob choice (0..3); other choices leave it as it is.
    void chooseBandwidth(int32_t choice);

    const GameOptions& working() const { return working_; }
    GameOptions& working() { return working_; }
    WRadioButton* turnBasedKnob() const { return turnBasedKnob_; }
    WRadioButton* bandwidthKnob() const { return bandwidthKnob_; }
    WRadioButton* violenceKnob() const { return violenceKnob_; }
    WRadioButton* lineOfSightKnob() const { return lineOfSightKnob_; }
    WKYVPullDownList* gamePointsList() const { return gamePointsList_; }
    WKYVPullDownList* timeOfDayList() const { return timeOfDayList_; }
    WKYVSlider* friendlyFireSlider() const { return friendlyFireSlider_; }
    WKYVSlider* ctbSpeedSlider() const { return ctbSpeedSlider_; }
    WKYVLiteText* friendlyFireText() const { return friendlyFireText_; }
    WKYVLiteText* ctbSpeedText() const { return ctbSpeedText_; }
    WKYVIntBox* maxMembersBox() const { return maxMembersBox_; }
    WKYVIntBox* numGamesBox() const { return numGamesBox_; }
    WKYVIntBox* pointsLimitBox() const { return pointsLimitBox_; }
    WKYVIntBox* respawnDelayBox() const { return respawnDelayBox_; }
    WKYVIntBox* turnTimeBox() const { return turnTimeBox_; }
    WKYVFloatBox* gameTimeBox() const { return gameTimeBox_; }
    WKYVIntBox* squadTimeBox() const { return squadTimeBox_; }
    WKYVCheckBox* teamObserverBox() const { return teamObserverBox_; }
    WKYVCheckBox* respawningBox() const { return respawningBox_; }
    WKYVCheckBox* turnTimeCheck() const { return turnTimeCheck_; }
    WKYVCheckBox* gameTimeCheck() const { return gameTimeCheck_; }
    WKYVMediumText* pointsLimitLabel() const { return pointsLimitLabel_; }
    WKYVMediumText* ctbSpeedLabel() const { return ctbSpeedLabel_; }
    WKYVMediumText* turnTimeLabel() const { return turnTimeLabel_; }

private:
    // Clamps the box's value (upper bound first), writes it back and answers it.
    static int32_t clampBox(WKYVIntBox* box, int32_t low, int32_t high);

    bool teamGame_ = false;
    Server* server_ = nullptr;
    GameOptions working_;
    WRadioButton* turnBasedKnob_ = nullptr;
    WRadioButton* bandwidthKnob_ = nullptr;
    WRadioButton* violenceKnob_ = nullptr;
    WRadioButton* lineOfSightKnob_ = nullptr;
    WKYVPullDownList* timeOfDayList_ = nullptr;
    WKYVMediumText* ctbSpeedLabel_ = nullptr;
    WKYVLiteText* ctbSpeedText_ = nullptr;
    WKYVLiteText* friendlyFireText_ = nullptr;
    WKYVPullDownList* gamePointsList_ = nullptr;
    WKYVIntBox* maxMembersBox_ = nullptr;
    WKYVCheckBox* teamObserverBox_ = nullptr;
    WKYVCheckBox* allowXPBox_ = nullptr;
    WKYVIntBox* respawnDelayBox_ = nullptr;
    WKYVSlider* friendlyFireSlider_ = nullptr;
    WKYVFloatBox* gameTimeBox_ = nullptr;
    WKYVSlider* ctbSpeedSlider_ = nullptr;
    WKYVIntBox* turnTimeBox_ = nullptr;
    WKYVIntBox* squadTimeBox_ = nullptr;
    WKYVMediumText* respawnDelayLabel_ = nullptr;
    WKYVLiteText* respawnDelayUnit_ = nullptr;
    WKYVMediumText* pointsLimitLabel_ = nullptr;
    WKYVLiteText* pointsLimitUnit_ = nullptr;
    WKYVCheckBox* respawningBox_ = nullptr;
    WKYVMediumText* turnTimeLabel_ = nullptr;
    WKYVLiteText* turnTimeUnit_ = nullptr;
    WKYVCheckBox* turnTimeCheck_ = nullptr;
    WKYVLiteText* gameTimeUnit_ = nullptr;
    WKYVCheckBox* gameTimeCheck_ = nullptr;
    WKYVCheckBox* customCharsBox_ = nullptr;
    WKYVIntBox* numGamesBox_ = nullptr;
    WKYVIntBox* pointsLimitBox_ = nullptr;
};

} // namespace kyv
