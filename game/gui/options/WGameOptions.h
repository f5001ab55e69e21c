#pragma once
// The game page of the options screen: one knob per game setting (run mode,
// formations, difficulty, turn mode, message flow, language filter, violence
// level unless it is locked, fast turns), each storing its value into the
// settings when turned, and Default.
#include <cstdint>

#include "halcyx/gui/WPicture.h"

namespace kyv {

class WRadioButton;

class WGameOptions : public halcyx::WPicture {
public:
    // The page at (0, 57) of the options window, sized from its picture, the knobs showing the settings.
    explicit WGameOptions(halcyx::WWindow* parent);
    ~WGameOptions() override;

    // Knob callbacks: each stores its knob's value.
    void onRunMode(const halcyx::Event& event);
    void onFormationMode(const halcyx::Event& event);
    void onDifficulty(const halcyx::Event& event);
    void onMessageFlow(const halcyx::Event& event);
    void onTurnBased(const halcyx::Event& event);
    // Also filters the text tables at once (or stops filtering them).
    void onLanguageFilter(const halcyx::Event& event);
    void onViolenceLevel(const halcyx::Event& event);
    void onFastTurnBased(const halcyx::Event& event);
    // The preferences and the rules back to their defaults (violence 0 while locked), shown on the knobs.
    void onDefault(const halcyx::Event& event);

    WRadioButton* runModeKnob() const { return runMode_; }
    WRadioButton* formationKnob() const { return formation_; }
    WRadioButton* difficultyKnob() const { return difficulty_; }
    WRadioButton* messageFlowKnob() const { return messageFlow_; }
    WRadioButton* turnModeKnob() const { return turnMode_; }
    WRadioButton* languageFilterKnob() const { return languageFilter_; }
    // Null while the violence level is locked.
    WRadioButton* violenceKnob() const { return violence_; }
    WRadioButton* fastTurnsKnob() const { return fastTurns_; }

private:
    // Shows every stored value on its knob (no callbacks).
    void showSettings();

    WRadioButton* runMode_ = nullptr;
    WRadioButton* formation_ = nullptr;
    WRadioButton* difficulty_ = nullptr;
    WRadioButton* messageFlow_ = nullptr;
    WRadioButton* turnMode_ = nullptr;
    WRadioButton* languageFilter_ = nullptr;
    WRadioButton* violence_ = nullptr;
    WRadioButton* fastTurns_ = nullptr;
};

} // namespace kyv
