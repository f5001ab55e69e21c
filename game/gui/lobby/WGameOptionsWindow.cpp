/*
 * Edits the options of a multiplayer game in a working copy and hands the copy over only when Done
 * is pressed. The constructor takes the copy from the server, if there is one, and builds the
 * controls from it; their callbacks write changes back, and those that affect texts or visibility
 * call refresh(). For the two sliders the knob positions are the source: refresh() reads them into
 * the copy, so placeSliders() has to run first whenever the copy was changed from elsewhere.
 * Cancel just closes, and the copy is dropped.
 */
#include "game/gui/lobby/WGameOptionsWindow.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/Language.h"
#include "common/Options.h"
#include "common/WKYVButton.h"
#include "common/WKYVCheckBox.h"
#include "common/WKYVFloatBox.h"
#include "common/WKYVIntBox.h"
#include "common/WKYVLargeText.h"
#include "common/WKYVLiteText.h"
#include "common/WKYVMediumText.h"
#include "common/WKYVPullDownList.h"
#include "common/WKYVSlider.h"
#include "game/gui/WRadioButton.h"
#include "game/gui/lobby/WGameSetup.h"
#include "game/gui/lobby/WSetupItem.h"
#include "game/net/LobbyRules.h"
#include "game/net/Server.h"
#include "game/gui/lobby/LobbyWidgets.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/ExitCode.h"

namespace kyv {

using namespace halcyx;

namespace {

// Seconds to minutes and back, as the dialog converts them.
constexpr float kMinutesPerSecond = 0.016666668f;
// The continuous-time speed's slider: speed = 0.25 + 1.75 x fraction.
constexpr float kSpeedBase = 0.25f;
constexpr float kSpeedSpan = 1.75f;
// The reciprocal of kSpeedSpan, which turns a speed back into a fraction: (1.125 - 0.25) x
// 0.5714286 = 0.5.
constexpr float kSpeedScale = 0.5714286f;

WideString percentText(float value)
{
    // The added 0.5 is for rounding: 1.125 becomes 112.5 + 0.5 = 113 and shows as "113%".
    WideString text;
    text.format("%d%%", static_cast<int>(toIntChecked(static_cast<double>(value * 100.0f + 0.5f))));
    return text;
}

WideString numberText(int32_t value)
{
    WideString text;
    text.format("%d", static_cast<int>(value));
    return text;
}

// The help text of a text key: "optionsNet_x" has its help under "optionsNetHelp_x".
WideString helpText(const char* key)
{
    std::string help(key);
    // The insertion goes before the first underscore, so "optionsGame_turnBased_off" becomes
    // "optionsGameHelp_turnBased_off". A key without an underscore would make insert() throw
    // std::out_of_range, so each key passed here needs one.
    help.insert(help.find('_'), "Help");
    return lobbygui::text(help.c_str());
}

// The two values the sliders publish at a knob position.
float friendlyFireAt(int32_t position)
{
    return static_cast<float>(position) / static_cast<float>(WKYVSlider::kLength);
}

float ctbSpeedAt(int32_t position)
{
    // The track's start gives 0.25, its middle 0.5 x 1.75 + 0.25 = 1.125 and its end 2.0.
    return static_cast<float>(position) / static_cast<float>(WKYVSlider::kLength) * kSpeedSpan + kSpeedBase;
}

// How far a stored value may lie from the value of its step: the settings file keeps six digits after
// the point, and the speed's scale is not exact in floating point.
constexpr float kStoredSlack = 1e-5f;

// The knob position of a stored value: the fraction's share of the track, cut toward zero. A value the
// slider published itself, as the settings file gave it back, stands at its own step when the cut falls
// just short of it, so that the value does not drop a step each time the dialog opens, game after game.
int32_t sliderPosition(float fraction, float stored, float (*valueAt)(int32_t))
{
    int32_t position = fractionOfLength(fraction, WKYVSlider::kLength);
    // If the track had 100 steps, a stored 0.29 could come out just below 29 and be cut to 28;
    // step 29 then matches the stored value and is taken. A stored 0.285 stays at 28, as 0.29 is
    // too far away. The first test keeps the next step on the track.
    if (position < WKYVSlider::kLength && std::fabs(valueAt(position + 1) - stored) <= kStoredSlack)
        ++position;
    return position;
}

void showIf(WWindow* window, bool visible)
{
    if (window != nullptr)
        window->setVisible(visible);
}

} // namespace

WGameOptionsWindow::WGameOptionsWindow(WGameSetup* lobby, Server* server, bool teamGame)
    : WPicture(lobby, Point{100, 100}, WideString("gui/back/server_options")), teamGame_(teamGame), server_(server)
{
    // Without a lobby the window stays at (100, 100).
    if (lobby != nullptr)
        moveTo(Point{lobby->width() / 2 - width() / 2, lobby->height() / 2 - height() / 2});
    // Without a server the copy keeps the values it was constructed with.
    if (server_ != nullptr)
        working_ = server_->options;
    const int32_t w = width();
    new WKYVLargeText(this, Rect{0, 33, w, 53}, lobbygui::text("mainMenu_options"), Style::AlignCenter);

    // The knobs: a title and help key, the start value, and a text and help key per choice.
    const auto knob = [this](int32_t y, const char* title, int32_t value, std::initializer_list<const char*> choices,
                             void (WGameOptionsWindow::*callback)(const Event&)) {
        // Both lists are filled in the same order, so a choice and its help share one index.
        std::vector<WideString> labels;
        std::vector<WideString> helps;
        for (const char* choice : choices) {
            labels.push_back(lobbygui::text(choice));
            helps.push_back(helpText(choice));
        }
        return new WRadioButton(this, Point{-20, y}, lobbygui::text(title), helpText(title), value, std::move(labels),
                                std::move(helps), EventCallback(this, callback));
    };
    turnBasedKnob_ = knob(90, "optionsGame_turnBased", working_.turnBasedMulti,
                          {"optionsGame_turnBased_off", "optionsGame_turnBased_on", "optionsGame_turnBased_team"},
                          &WGameOptionsWindow::onTurnBasedChanged);
    // The copy holds the bandwidth itself, not the choice. bandwidthChoice() finds the knob
    // position for it, and chooseBandwidth() goes the other way through BandwidthValues, so the
    // order of these four texts must fit that table.
    bandwidthKnob_ = knob(200, "optionsNet_bandwidth", lobby::bandwidthChoice(working_.bandwidth),
                          {"optionsNet_bandwidth_slo", "optionsNet_bandwidth_lo", "optionsNet_bandwidth_med",
                           "optionsNet_bandwidth_hi"},
                          &WGameOptionsWindow::onBandwidthChanged);
    lineOfSightKnob_ = knob(310, "optionsNet_LOS", working_.lineOfSightType,
                            {"optionsNet_LOS_squad", "optionsNet_LOS_team", "optionsNet_LOS_all"},
                            &WGameOptionsWindow::onLineOfSightChanged);
    // With the violence lock on, this knob is not built, so code that uses violenceKnob_ has to
    // test it for null.
    if (!options.violenceLocked)
        violenceKnob_ = knob(420, "optionsGame_violenceLevel", working_.violenceLevel,
                             {"optionsGame_violenceLevel_1", "optionsGame_violenceLevel_2", "optionsGame_violenceLevel_3",
                              "optionsGame_violenceLevel_4"},
                             &WGameOptionsWindow::onViolenceLevelChanged);

    const auto label = [this](const char* key, const Rect& rect) {
        return new WKYVMediumText(this, rect, lobbygui::text(key), Style::AlignLeft);
    };
    const auto tip = [](WWindow* window, const char* key) { window->setToolTip(lobbygui::text(key)); };

    label("optionsNet_gamePoints", Rect{310, 100, 610, 120});
    gamePointsList_ =
        new WKYVPullDownList(this, Rect{340, 126, 440, 140}, EventCallback(this, &WGameOptionsWindow::onGamePointsChanged),
                             true);
    std::vector<WideString> points;
    // The entries keep the table's order, because onGamePointsChanged() uses the selected index to
    // look up the same table.
    for (int32_t value : GameOptions::gamePointsTable)
        points.push_back(numberText(value));
    gamePointsList_->setEntries(points);
    // Selected by its text, so the number must be formatted the same way as the entries.
    gamePointsList_->setSelectedText(numberText(working_.gamePoints));
    tip(gamePointsList_, "optionsNetHelp_gamePoints");

    label("optionsNet_timeOfDay", Rect{310, 150, 610, 170});
    timeOfDayList_ =
        new WKYVPullDownList(this, Rect{340, 176, 440, 190}, EventCallback(this, &WGameOptionsWindow::onTimeOfDayChanged),
                             true);
    // The order has to match TimeOfDayHours, which onTimeOfDayChanged() reads by index. The
    // selection itself is set by refresh().
    timeOfDayList_->setEntries({lobbygui::text("tod_random"), lobbygui::text("tod_default"), lobbygui::text("tod_predawn"), lobbygui::text("tod_day"),
                                lobbygui::text("tod_evening"), lobbygui::text("tod_night")});
    tip(timeOfDayList_, "optionsNetHelp_timeOfDay");

    label("optionsNet_friendlyFire", Rect{310, 200, 610, 220});
    friendlyFireSlider_ = new WKYVSlider(this, Point{340, 225}, working_.friendlyFire,
                                         EventCallback(this, &WGameOptionsWindow::onFriendlyFireChanged));
    // Left empty here; readSliders() fills it in during the refresh() at the end of the
    // constructor.
    friendlyFireText_ = new WKYVLiteText(this, Rect{450, 225, 530, 235}, WideString(), Style::AlignLeft);
    tip(friendlyFireSlider_, "optionsNetHelp_friendlyFire");

    // This label is kept in a member, unlike most others, because refresh() hides it together with
    // its slider.
    ctbSpeedLabel_ = label("optionsNet_ctbSpeed", Rect{310, 250, 610, 270});
    ctbSpeedSlider_ = new WKYVSlider(this, Point{340, 275}, (working_.ctbSpeed - kSpeedBase) * kSpeedScale,
                                     EventCallback(this, &WGameOptionsWindow::onCtbSpeedChanged));
    ctbSpeedText_ = new WKYVLiteText(this, Rect{450, 275, 530, 285}, WideString(), Style::AlignLeft);
    tip(ctbSpeedSlider_, "optionsNetHelp_ctbSpeed");

    label("optionsNet_teamObserver", Rect{310, 300, 610, 320});
    teamObserverBox_ = new WKYVCheckBox(this, Point{340, 325}, EventCallback(this, &WGameOptionsWindow::onTeamObserverChanged),
                                        WideString(), working_.spectateAlliesOnly);
    tip(teamObserverBox_, "optionsNetHelp_teamObserver");
    label("optionsNet_allowXP", Rect{310, 350, 610, 370});
    allowXPBox_ = new WKYVCheckBox(this, Point{340, 375}, EventCallback(this, &WGameOptionsWindow::onAllowXPChanged),
                                   WideString(), working_.allowXP);
    tip(allowXPBox_, "optionsNetHelp_allowXP");
    label("optionsNet_customChars", Rect{310, 400, 610, 420});
    customCharsBox_ = new WKYVCheckBox(this, Point{340, 425}, EventCallback(this, &WGameOptionsWindow::onCustomCharsChanged),
                                       WideString(), working_.customChars);
    tip(customCharsBox_, "optionsNetHelp_customChars");
    label("optionsNet_maxMembers", Rect{310, 450, 610, 470});
    maxMembersBox_ = new WKYVIntBox(this, Rect{340, 476, 386, 490}, working_.maxSquadMembers,
                                    EventCallback(this, &WGameOptionsWindow::onMaxMembersChanged));
    tip(maxMembersBox_, "optionsNetHelp_maxMembers");

    label("optionsNet_numGames", Rect{570, 100, 870, 120});
    numGamesBox_ = new WKYVIntBox(this, Rect{600, 126, 646, 140}, working_.numGames,
                                  EventCallback(this, &WGameOptionsWindow::onNumGamesChanged));
    tip(numGamesBox_, "optionsNetHelp_numGames");
    label("optionsNet_respawning", Rect{570, 150, 870, 170});
    respawningBox_ = new WKYVCheckBox(this, Point{600, 175}, EventCallback(this, &WGameOptionsWindow::onRespawningChanged),
                                      WideString(), working_.respawning);
    tip(respawningBox_, "optionsNetHelp_respawning");
    // The respawn delay's label, box and unit lie partly over the respawning option, and refresh()
    // keeps them hidden. The box must still exist, because setDefaults() writes to it.
    respawnDelayLabel_ = label("optionsNet_respawnDelay", Rect{600, 150, 900, 170});
    respawnDelayBox_ = new WKYVIntBox(this, Rect{630, 175, 676, 189}, working_.respawnDelay,
                                      EventCallback(this, &WGameOptionsWindow::onRespawnDelayChanged));
    tip(respawnDelayBox_, "optionsNetHelp_respawnDelay");
    respawnDelayUnit_ = new WKYVLiteText(this, Rect{696, 176, 776, 190}, lobbygui::text("abrev_seconds"), Style::AlignLeft);

    pointsLimitLabel_ = label("optionsNet_pointsLimit", Rect{570, 200, 870, 220});
    pointsLimitBox_ = new WKYVIntBox(this, Rect{600, 226, 646, 240}, working_.pointsLimit,
                                     EventCallback(this, &WGameOptionsWindow::onPointsLimitChanged));
    tip(pointsLimitBox_, "optionsNetHelp_pointsLimit");
    // Stands in for the mission header when there is no lobby, so that the unit text can still be
    // formed.
    const MissionHeader emptyHeader;
    pointsLimitUnit_ = new WKYVLiteText(this, Rect{666, 226, 746, 240},
                                        lobby::pointsLimitText(lobby != nullptr ? lobby->header() : emptyHeader,
                                                               lobbyMissionTextRaw),
                                        Style::AlignLeft);

    turnTimeLabel_ = label("optionsNet_turnTimeLimitOn", Rect{570, 250, 870, 270});
    turnTimeCheck_ = new WKYVCheckBox(this, Point{600, 275}, EventCallback(this, &WGameOptionsWindow::onTurnTimeLimitOnChanged),
                                      WideString(), working_.turnTimeLimitOn);
    tip(turnTimeCheck_, "optionsNetHelp_turnTimeLimitOn");
    turnTimeBox_ = new WKYVIntBox(this, Rect{630, 301, 676, 315}, working_.turnTimeLimit,
                                  EventCallback(this, &WGameOptionsWindow::onTurnTimeLimitChanged));
    tip(turnTimeBox_, "optionsNetHelp_turnTimeLimit");
    turnTimeUnit_ = new WKYVLiteText(this, Rect{696, 301, 776, 315}, lobbygui::text("abrev_seconds"), Style::AlignLeft);

    label("optionsNet_gameTimeLimitOn", Rect{570, 320, 870, 340});
    gameTimeCheck_ = new WKYVCheckBox(this, Point{600, 345}, EventCallback(this, &WGameOptionsWindow::onGameTimeLimitOnChanged),
                                      WideString(), working_.gameTimeLimitOn);
    tip(gameTimeCheck_, "optionsNetHelp_gameTimeLimitOn");
    // The copy counts seconds and the box minutes: 1800 seconds show as 30.
    gameTimeBox_ = new WKYVFloatBox(this, Rect{630, 371, 676, 385}, working_.gameTimeLimit * kMinutesPerSecond,
                                    EventCallback(this, &WGameOptionsWindow::onGameTimeLimitChanged));
    tip(gameTimeBox_, "optionsNetHelp_gameTimeLimit");
    gameTimeUnit_ = new WKYVLiteText(this, Rect{696, 371, 776, 385}, lobbygui::text("abrev_minutes"), Style::AlignLeft);

    label("optionsNet_squadTimeLimit", Rect{570, 390, 870, 410});
    squadTimeBox_ = new WKYVIntBox(this, Rect{600, 421, 646, 435}, working_.squadSelectTime,
                                   EventCallback(this, &WGameOptionsWindow::onSquadTimeLimitChanged));
    tip(squadTimeBox_, "optionsNetHelp_squadTimeLimit");
    new WKYVLiteText(this, Rect{666, 421, 746, 435}, lobbygui::text("abrev_seconds"), Style::AlignLeft);

    // The knobs must stand at the stored values before refresh(), which reads them back into the
    // copy. In the other order the copy would take on whatever positions the sliders were created
    // with, and the correction in sliderPosition() would be lost.
    placeSliders();
    refresh();

    // The three buttons stand 230 pixels apart, placed from the middle of the window.
    const int32_t half = w / 2;
    new WKYVButton(this, Point{half - 305, 554}, EventCallback(this, &WGameOptionsWindow::onDone),
                   lobbygui::text("genericGui_done"), lobbygui::mediumButton);
    new WKYVButton(this, Point{half - 75, 554}, EventCallback(this, &WGameOptionsWindow::onCancel),
                   lobbygui::text("genericGui_cancel"), lobbygui::mediumButton);
    new WKYVButton(this, Point{half + 155, 554}, EventCallback(this, &WGameOptionsWindow::onDefault),
                   lobbygui::text("optionsMenu_default"), lobbygui::mediumButton);
}

WGameOptionsWindow::~WGameOptionsWindow() = default;

void WGameOptionsWindow::refresh()
{
    const WideString on = lobbygui::text("optionsNet_on");
    const WideString off = lobbygui::text("optionsNet_off");
    // The check boxes were created without a text; their on or off is written here, which is why
    // their callbacks end in refresh().
    teamObserverBox_->setText(working_.spectateAlliesOnly ? on : off);
    allowXPBox_->setText(working_.allowXP ? on : off);
    customCharsBox_->setText(working_.customChars ? on : off);
    // Each mode other than 0 counts as turn based. The speed slider and the turn time controls
    // exclude each other: one group shows while the other is hidden.
    const bool turnBased = working_.turnBasedMulti != 0;
    showIf(ctbSpeedLabel_, !turnBased);
    showIf(ctbSpeedText_, !turnBased);
    showIf(ctbSpeedSlider_, !turnBased);
    showIf(turnTimeLabel_, turnBased);
    showIf(turnTimeCheck_, turnBased);
    showIf(turnTimeUnit_, turnBased);
    showIf(turnTimeBox_, turnBased);
    // The points limit shows for team games only. This was fixed when the window was created, so
    // no callback changes it.
    showIf(pointsLimitBox_, teamGame_);
    showIf(pointsLimitLabel_, teamGame_);
    showIf(pointsLimitUnit_, teamGame_);
    respawningBox_->setText(working_.respawning ? on : off);
    // Narrows the visibility set above: the box and its unit also need the limit to be switched
    // on. The check box itself stays visible in a turn-based game, or the limit could not be
    // switched on again.
    const bool turnTime = working_.turnTimeLimitOn && turnBased;
    showIf(turnTimeUnit_, turnTime);
    showIf(turnTimeBox_, turnTime);
    turnTimeCheck_->setText(turnTime ? on : off);
    showIf(gameTimeUnit_, working_.gameTimeLimitOn);
    showIf(gameTimeBox_, working_.gameTimeLimitOn);
    gameTimeCheck_->setText(working_.gameTimeLimitOn ? on : off);
    // A negative time means random and takes entry 0. Other times step by 5 from entry 1: 0 gives
    // 0 x 0.2 + 1 = 1, 5 gives 2 and 20 gives 5, the last entry.
    const int32_t timeEntry =
        working_.timeOfDay < 0.0f ? 0 : toIntChecked(static_cast<double>(working_.timeOfDay * 0.2f + 1.0f));
    timeOfDayList_->setSelectedIndex(timeEntry);
    // This writes to the copy as well as to the texts, so refresh() is more than a display update.
    readSliders();
    // The respawn delay is never offered.
    showIf(respawnDelayLabel_, false);
    showIf(respawnDelayBox_, false);
    showIf(respawnDelayUnit_, false);
}

// ---- Buttons

void WGameOptionsWindow::onDone(const Event&)
{
    done();
}

void WGameOptionsWindow::done()
{
    // Without a server the options go to the settings only.
    if (server_ != nullptr) {
        server_->setFrameInterval(working_.bandwidth);
        server_->options = working_;
        // Comes after the assignment, so that the lobby is sent out with the new options in place.
        server_->broadcastLobby(true);
    }
    options.gameOptions = working_;
    // Done closes with the same code as Cancel, so the exit code does not tell the owner which
    // button was pressed; the difference is what was stored before.
    requestClose(kExitCancel);
}

void WGameOptionsWindow::onCancel(const Event&)
{
    requestClose(kExitCancel);
}

void WGameOptionsWindow::onDefault(const Event&)
{
    setDefaults();
}

void WGameOptionsWindow::setDefaults()
{
    // The violence lock stays: a locked game keeps its level.
    const int32_t violence = working_.violenceLevel;
    // Only the working copy is reset. The server and the settings keep their values until done(),
    // so Cancel still undoes this.
    working_.setDefaults();
    if (options.violenceLocked)
        working_.violenceLevel = violence;
    // The controls hold values of their own and do not follow the copy, so each one is set by
    // hand. An option added to the window needs its line here too, or its control would keep
    // showing the old value after a reset.
    bandwidthKnob_->setValue(lobby::bandwidthChoice(working_.bandwidth));
    turnBasedKnob_->setValue(working_.turnBasedMulti);
    lineOfSightKnob_->setValue(working_.lineOfSightType);
    // Null when the violence lock kept the constructor from building the knob.
    if (violenceKnob_ != nullptr)
        violenceKnob_->setValue(working_.violenceLevel);
    gamePointsList_->setSelectedText(numberText(working_.gamePoints));
    maxMembersBox_->setValue(working_.maxSquadMembers);
    teamObserverBox_->setChecked(working_.spectateAlliesOnly, true);
    allowXPBox_->setChecked(working_.allowXP, true);
    customCharsBox_->setChecked(working_.customChars, true);
    respawningBox_->setChecked(working_.respawning, true);
    turnTimeCheck_->setChecked(working_.turnTimeLimitOn, true);
    gameTimeCheck_->setChecked(working_.gameTimeLimitOn, true);
    respawnDelayBox_->setValue(working_.respawnDelay);
    pointsLimitBox_->setValue(working_.pointsLimit);
    numGamesBox_->setValue(working_.numGames);
    turnTimeBox_->setValue(working_.turnTimeLimit);
    squadTimeBox_->setValue(working_.squadSelectTime);
    // The knobs move to the defaults before the refresh() below reads them back; otherwise their
    // old positions would replace the default friendly fire and speed.
    placeSliders();
    gameTimeBox_->setValue(working_.gameTimeLimit * kMinutesPerSecond);
    refresh();
}

// ---- Change callbacks

void WGameOptionsWindow::onTurnBasedChanged(const Event&)
{
    // The mode decides which controls are visible, so the window is brought up to date at once.
    working_.turnBasedMulti = turnBasedKnob_->value();
    refresh();
}

void WGameOptionsWindow::chooseBandwidth(int32_t choice)
{
    // A choice outside 0 to 3 leaves the bandwidth as it was and keeps the table access in range.
    if (choice >= 0 && choice < 4)
        working_.bandwidth = BandwidthValues[choice];
}

void WGameOptionsWindow::onBandwidthChanged(const Event&)
{
    chooseBandwidth(bandwidthKnob_->value());
}

void WGameOptionsWindow::onLineOfSightChanged(const Event&)
{
    // Nothing else in the window depends on this value, so no refresh() is needed.
    working_.lineOfSightType = lineOfSightKnob_->value();
}

void WGameOptionsWindow::onViolenceLevelChanged(const Event&)
{
    if (violenceKnob_ != nullptr)
        working_.violenceLevel = violenceKnob_->value();
}

void WGameOptionsWindow::onGamePointsChanged(const Event&)
{
    const int32_t index = gamePointsList_->getSelectedIndex();
    // An index outside the table leaves the old game points in place.
    if (index >= 0 && index < static_cast<int32_t>(GameOptions::gamePointsTable.size()))
        working_.gamePoints = GameOptions::gamePointsTable[static_cast<size_t>(index)];
}

void WGameOptionsWindow::onTimeOfDayChanged(const Event&)
{
    const int32_t index = timeOfDayList_->getSelectedIndex();
    // Here a bad index does not keep the old value but falls back to 0, which refresh() shows as
    // entry 1, the default time.
    working_.timeOfDay = index >= 0 && index < 6 ? TimeOfDayHours[index] : 0.0f;
}

void WGameOptionsWindow::placeSliders()
{
    // Friendly fire is stored as a fraction already, so the same number serves as the position and
    // as the value to compare with.
    friendlyFireSlider_->setValue(sliderPosition(working_.friendlyFire, working_.friendlyFire, friendlyFireAt));
    // The speed is first turned into a fraction, 2.0 becoming (2.0 - 0.25) x 0.5714286 = 1, the
    // end of the track. The comparison uses the stored speed itself, since ctbSpeedAt() returns
    // speeds.
    ctbSpeedSlider_->setValue(
        sliderPosition((working_.ctbSpeed - kSpeedBase) * kSpeedScale, working_.ctbSpeed, ctbSpeedAt));
}

void WGameOptionsWindow::readSliders()
{
    // The knobs' positions are the values: a stored value off the slider's grid moves onto it.
    working_.friendlyFire = friendlyFireAt(friendlyFireSlider_->value());
    // Formatted from the value just stored, so the percentage shown and the option agree.
    friendlyFireText_->setText(percentText(working_.friendlyFire));
    working_.ctbSpeed = ctbSpeedAt(ctbSpeedSlider_->value());
    ctbSpeedText_->setText(percentText(working_.ctbSpeed));
}

void WGameOptionsWindow::onFriendlyFireChanged(const Event&)
{
    // Both sliders are read again; the one that was not moved gives the same value as before.
    readSliders();
}

void WGameOptionsWindow::onCtbSpeedChanged(const Event&)
{
    readSliders();
}

void WGameOptionsWindow::onTeamObserverChanged(const Event&)
{
    working_.spectateAlliesOnly = teamObserverBox_->isChecked();
    refresh();
}

void WGameOptionsWindow::onAllowXPChanged(const Event&)
{
    working_.allowXP = allowXPBox_->isChecked();
    refresh();
}

void WGameOptionsWindow::onCustomCharsChanged(const Event&)
{
    working_.customChars = customCharsBox_->isChecked();
    refresh();
}

void WGameOptionsWindow::onRespawningChanged(const Event&)
{
    working_.respawning = respawningBox_->isChecked();
    refresh();
}

void WGameOptionsWindow::onTurnTimeLimitOnChanged(const Event&)
{
    // Besides the on or off text, this switches the seconds box and its unit, which refresh()
    // shows only while the limit is on.
    working_.turnTimeLimitOn = turnTimeCheck_->isChecked();
    refresh();
}

void WGameOptionsWindow::onGameTimeLimitOnChanged(const Event&)
{
    // The time box and its unit appear or vanish with this option.
    working_.gameTimeLimitOn = gameTimeCheck_->isChecked();
    refresh();
}

int32_t WGameOptionsWindow::clampBox(WKYVIntBox* box, int32_t low, int32_t high)
{
    // With limits 1 and 8, an entry of 12 becomes 8 and 0 becomes 1. The lower limit is applied
    // last, so it would win if the two were ever swapped.
    const int32_t value = std::max(std::min(box->getValue(), high), low);
    // The box gets the clamped number back, so what the user sees is what the caller stores.
    box->setValue(value);
    return value;
}

void WGameOptionsWindow::onMaxMembersChanged(const Event&)
{
    working_.maxSquadMembers = clampBox(maxMembersBox_, MinSquadMembers, MaxSquadMembers);
}

void WGameOptionsWindow::onNumGamesChanged(const Event&)
{
    working_.numGames = clampBox(numGamesBox_, MinGames, MaxGames);
}

void WGameOptionsWindow::onPointsLimitChanged(const Event&)
{
    // The limit is clamped and stored whatever the game type; teamGame_ affects only whether the
    // box shows.
    working_.pointsLimit = clampBox(pointsLimitBox_, MinPointsLimit, MaxPointsLimit);
}

void WGameOptionsWindow::onRespawnDelayChanged(const Event&)
{
    working_.respawnDelay = clampBox(respawnDelayBox_, MinRespawnDelay, MaxRespawnDelay);
}

void WGameOptionsWindow::onTurnTimeLimitChanged(const Event&)
{
    working_.turnTimeLimit = clampBox(turnTimeBox_, MinTurnTime, MaxTurnTime);
    refresh();
}

void WGameOptionsWindow::onGameTimeLimitChanged(const Event&)
{
    // The entry is turned into seconds first, because the limits are in seconds. An entry of 0.5
    // gives 30 seconds, which is then held between MinGameTime and MaxGameTime.
    const float seconds = std::max(std::min(gameTimeBox_->getValue() * 60.0f, MaxGameTime), MinGameTime);
    working_.gameTimeLimit = seconds;
    // Shown again in minutes from the clamped seconds, so an entry beyond a limit jumps to that
    // limit.
    gameTimeBox_->setValue(seconds * kMinutesPerSecond);
}

void WGameOptionsWindow::onSquadTimeLimitChanged(const Event&)
{
    // Only the copy changes here, as in the other callbacks; the server gets the new time with
    // done().
    working_.squadSelectTime = clampBox(squadTimeBox_, MinSquadTime, MaxSquadTime);
}

} // namespace kyv
