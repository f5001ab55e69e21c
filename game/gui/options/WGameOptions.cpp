/*
 * Lays out the game settings as knobs built from small tables of key names and connects each knob
 * to a handler. A handler reads the new value from the knob that sent the event and writes it
 * straight into the global options, so there is no separate apply step. Values are positions in a
 * knob's list of choices, and on/off settings are turned into 0 or 1 and back. Default goes the
 * other way: it resets the options first and then copies them to the knobs.
 */
#include "game/gui/options/WGameOptions.h"

#include <string>
#include <vector>

#include "common/Language.h"
#include "common/Options.h"
#include "common/WKYVButton.h"
#include "game/gui/WRadioButton.h"
#include "halcyx/window/WindowEvent.h"

namespace kyv {

using namespace halcyx;

namespace {
WideString gameText(const std::string& key)
{
    return language.text(WideString(key.c_str()));
}

// One knob of the page: where it stands, the setting's key name and its choices' key names.
struct KnobKeys {
    Point at;
    // Part of the text keys: "runMode" with the choice "walk" gives optionsGame_runMode and
    // optionsGame_runMode_walk, and the same pair under optionsGameHelp_ for the help texts.
    const char* name;
    // A choice's position is the value stored for it, so reordering the list changes what an
    // already stored number means.
    std::vector<const char*> choices;
};

// Here walk is 0, smart 1 and run 2. The knobs stand in two columns, at x 25 and 355, with 100
// pixels between rows.
const KnobKeys kRunMode{{355, 50}, "runMode", {"walk", "smart", "run"}};
const KnobKeys kFormation{{355, 150}, "formationMode", {"off", "on"}};
const KnobKeys kDifficulty{{25, 50}, "gameDifficulty", {"easy", "normal", "hard", "insane"}};
const KnobKeys kTurnMode{{355, 250}, "turnBased", {"off", "on", "team"}};
const KnobKeys kMessageFlow{{25, 150}, "messageFlow", {"1", "2", "3", "4"}};
const KnobKeys kLanguageFilter{{25, 250}, "languageFilter", {"off", "on"}};
const KnobKeys kViolence{{25, 350}, "violenceLevel", {"1", "2", "3", "4"}};
const KnobKeys kFastTurns{{355, 350}, "fastTB", {"off", "on"}};

// Finds the knob through the event's source, so the handlers need not know which knob called. An
// event that is no window event, or whose source is no radio knob, gives 0, the first choice.
int32_t valueOf(const Event& event)
{
    const auto* window = dynamic_cast<const WindowEvent*>(&event);
    const auto* knob = window ? dynamic_cast<const WRadioButton*>(window->source) : nullptr;
    return knob ? knob->value() : 0;
}
} // namespace

WGameOptions::WGameOptions(WWindow* parent) : WPicture(parent, Point{0, 57}, WideString("gui/back/options_game"))
{
    // Labels and help texts are filled in the same loop, which keeps both at the same index as the
    // choice they belong to.
    auto makeKnob = [this](const KnobKeys& keys, int32_t value, void (WGameOptions::*callback)(const Event&)) {
        const std::string name = keys.name;
        std::vector<WideString> labels, helps;
        for (const char* choice : keys.choices) {
            labels.push_back(gameText("optionsGame_" + name + "_" + choice));
            helps.push_back(gameText("optionsGameHelp_" + name + "_" + choice));
        }
        return new WRadioButton(this, keys.at, gameText("optionsGame_" + name), gameText("optionsGameHelp_" + name),
                                value, labels, helps, EventCallback(this, callback));
    };
    const GameOptions& rules = options.gameOptions;
    runMode_ = makeKnob(kRunMode, options.runMode, &WGameOptions::onRunMode);
    formation_ = makeKnob(kFormation, options.formationMode, &WGameOptions::onFormationMode);
    difficulty_ = makeKnob(kDifficulty, rules.difficulty, &WGameOptions::onDifficulty);
    turnMode_ = makeKnob(kTurnMode, rules.turnBasedSingle, &WGameOptions::onTurnBased);
    messageFlow_ = makeKnob(kMessageFlow, options.messageFlow, &WGameOptions::onMessageFlow);
    languageFilter_ = makeKnob(kLanguageFilter, options.languageFilter ? 1 : 0, &WGameOptions::onLanguageFilter);
    // While the level is locked no knob is made and violence_ stays null, so code that uses it has
    // to test it first.
    if (!options.violenceLocked)
        violence_ = makeKnob(kViolence, rules.violenceLevel, &WGameOptions::onViolenceLevel);
    fastTurns_ = makeKnob(kFastTurns, rules.fastTurnBased ? 1 : 0, &WGameOptions::onFastTurnBased);

    auto* button = new WKYVButton(this, Point{30, 448}, EventCallback(this, &WGameOptions::onDefault),
                                  gameText("optionsMenu_default"), WKYVButton::Medium);
    button->setToolTip(gameText("optionsGameHelp_default"));
}

WGameOptions::~WGameOptions() = default;

void WGameOptions::onRunMode(const Event& event)
{
    options.runMode = valueOf(event);
}

void WGameOptions::onFormationMode(const Event& event)
{
    options.formationMode = valueOf(event);
}

void WGameOptions::onDifficulty(const Event& event)
{
    options.gameOptions.difficulty = valueOf(event);
}

void WGameOptions::onMessageFlow(const Event& event)
{
    options.messageFlow = valueOf(event);
}

void WGameOptions::onTurnBased(const Event& event)
{
    options.gameOptions.turnBasedSingle = valueOf(event);
}

void WGameOptions::onLanguageFilter(const Event& event)
{
    options.languageFilter = valueOf(event) != 0;
    // A null word list switches the filter off; the flag is stored first because it decides which
    // of the two is passed.
    language.setFilter(options.languageFilter ? &language.badWords() : nullptr);
}

void WGameOptions::onViolenceLevel(const Event& event)
{
    options.gameOptions.violenceLevel = valueOf(event);
}

void WGameOptions::onFastTurnBased(const Event& event)
{
    options.gameOptions.fastTurnBased = valueOf(event) != 0;
}

void WGameOptions::onDefault(const Event&)
{
    options.setGamePreferenceDefaults();
    // Both resets come before the lock is enforced, so a locked level ends at 0 whatever
    // setDefaults() put there, and the knobs are updated only after that.
    options.gameOptions.setDefaults();
    // The lock holds the level at its lowest, as the settings file's loader does.
    if (options.violenceLocked)
        options.gameOptions.violenceLevel = 0;
    showSettings();
}

// Uses the same conversions as the constructor, so a setting whose stored form changes must be
// changed in both places.
void WGameOptions::showSettings()
{
    const GameOptions& rules = options.gameOptions;
    runMode_->setValue(options.runMode);
    formation_->setValue(options.formationMode);
    difficulty_->setValue(rules.difficulty);
    messageFlow_->setValue(options.messageFlow);
    turnMode_->setValue(rules.turnBasedSingle);
    languageFilter_->setValue(options.languageFilter ? 1 : 0);
    if (violence_)
        violence_->setValue(rules.violenceLevel);
    fastTurns_->setValue(rules.fastTurnBased ? 1 : 0);
}

} // namespace kyv
