// The character screen's statistics, status, skills and traits panels and
// the review tabs (perks, status, kills).
#include "common/Language.h"
#include "common/WKYVLargeText.h"
#include "common/WKYVListBox.h"
#include "common/WKYVSelectText.h"
#include "common/WKYVSelectTextLarge.h"
#include "common/WKYVSpinnerLarge.h"
#include "common/WKYVMessageBox.h"
#include "common/WTab.h"
#include "common/WTabGroup.h"
#include "game/core/Derived.h"
#include "game/core/Experience.h"
#include "game/entity/Entity.h"
#include "game/entity/actor/Actor.h"
#include "game/gui/WKadloDesc.h"
#include "game/gui/character/StatusWords.h"
#include "game/gui/character/WCharacter.h"
#include "game/core/PerkTable.h"
#include "game/world/World.h"
#include "halcyx/event/EventCallback.h"
#include "halcyx/event/KeyCodes.h"
#include "halcyx/gui/WImageButton.h"
#include "halcyx/gui/WImageCheckBox.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/WindowEvent.h"

namespace kyv {

using halcyx::ColorVector;
using halcyx::Point;
using halcyx::Rect;
using halcyx::WideString;
using namespace character;

namespace {
// The engine's key codes of the Shift and Ctrl keys.
constexpr uint8_t kLeftShiftKey = 16;
constexpr uint8_t kRightShiftKey = 17;
constexpr uint8_t kLeftCtrlKey = 18;
constexpr uint8_t kRightCtrlKey = 19;
// The derived values shown, in order, with their number form.
const struct {
    // Serves twice: buildStatusPanel puts "short_" before it to find the label text and uses it as
    // the description key, and refreshStatus looks the value up by it with Derived::indexOf. A
    // name that Derived does not know shows 0.
    const char* name;
    const char16_t* form;
} kDerivedShown[WCharacter::DerivedLines] = {
    {"armorClass", u"%d"},       {"meleeDamage", u"%d"},     {"bonusDamage", u"%d%%"},
    {"normalResist", u"%d%%"},   {"poisonResist", u"%d%%"},  {"radiationResist", u"%d%%"},
    {"maxActionPoints", u"%d"},  {"maxCarryWeight", u"%d"},  {"healRate", u"%d"},
    {"criticalChance", u"%d"},   {"skillPerLevel", u"%d"},   {"levelsPerPerk", u"%d"},
};

// The form must take exactly one integer, since only one argument is passed. With 45, u"%d%%"
// gives "45%"; with 7, u"stat_rate%d" gives the text key "stat_rate7".
WideString formatted(const char16_t* form, int32_t value)
{
    WideString text;
    text.formatInto(form, static_cast<int>(value));
    return text;
}

// The label's three colours: main, second (highlight) and value.
void paint(WKYVSelectText* label, const ColorVector& main, const ColorVector& second, const ColorVector& value)
{
    label->setColor(main);
    label->setHighlightColor(second);
    label->setSecondColor(value);
}
} // namespace

WStatusItem::~WStatusItem() = default;

// Holds one entry per label. A label that is already listed gets its key replaced, so the refresh
// methods can call this on every redraw without the list growing. An empty key keeps the entry but
// leaves it with nothing to describe.
void WCharacter::keyed(halcyx::WWindow* label, const WideString& key)
{
    for (auto& entry : labelKeys_)
        if (entry.first == label) {
            entry.second = key;
            return;
        }
    labelKeys_.emplace_back(label, key);
}

void WCharacter::describe(const WideString& key)
{
    if (descPanel_ != nullptr)
        descPanel_->setEntry(key);
}

// ---- Statistics

void WCharacter::buildStatsPanel()
{
    const halcyx::EventCallback button(this, &WCharacter::onButton);
    const halcyx::EventCallback widget(this, &WCharacter::onWidget);
    for (int32_t k = 0; k < Stats::Count; ++k) {
        // Each statistic takes a band of 32 pixels, and its widgets are placed relative to y. For
        // k = 2, y is 123, so the rating text spans 105 to 127 and the spinner starts at 104.
        const int32_t y = 59 + 32 * k;
        const WideString key(Stats::names.name(k));
        // Created without text because the rating depends on the value; refreshStats fills it in.
        auto* rating = new WKYVSelectText(this, Rect{StatsX + 78, y - 18, StatsX + 132, y + 4}, widget, WideString(),
                                          halcyx::Style::AlignLeft);
        keyed(rating, key);
        statRatings_[static_cast<size_t>(k)] = rating;
        auto* shortName = new WKYVSelectTextLarge(this, Rect{StatsX + 7, y - 22, StatsX + 36, y}, widget,
                                                  rules(WideString("short_") + key), halcyx::Style::AlignCenter);
        keyed(shortName, key);
        statSpinners_[static_cast<size_t>(k)] = new WKYVSpinnerLarge(this, Point{StatsX + 39, y - 19}, 2);
        // Without these buttons the statPlus_ and statMinus_ slots stay null, so callers of
        // statPlus() must expect null.
        if (widgets_.statButtons) {
            auto* plus = new halcyx::WImageButton(this, Point{StatsX + 135, y - 20}, button,
                                                  WideString("gui/btn/splus_up"), WideString("gui/btn/splus_dn"), true);
            auto* minus = new halcyx::WImageButton(this, Point{StatsX + 135, y - 8}, button,
                                                   WideString("gui/btn/sminus_up"), WideString("gui/btn/sminus_dn"),
                                                   true);
            plus->setPressSound(WideString("sound/game/BUTN_Number.wav"));
            minus->setPressSound(WideString("sound/game/BUTN_Number.wav"));
            statPlus_[static_cast<size_t>(k)] = plus;
            statMinus_[static_cast<size_t>(k)] = minus;
        }
    }
    // The points counter and the three level lines occupy the same strip below the statistics, so
    // just one of the two sets is built. refreshStats tests pointsSpinner_ and levelText_ for null
    // to learn which one it has to fill.
    if (widgets_.statButtons) {
        auto* label = new WKYVSelectTextLarge(this, Rect{StatsX + 5, 276, StatsX + 107, 301}, widget,
                                              rules(WideString("name_charPoints")), halcyx::Style::AlignCenter);
        keyed(label, WideString("charPoints"));
        pointsSpinner_ = new WKYVSpinnerLarge(this, Point{StatsX + 112, 278}, 2);
    } else {
        levelText_ = new WKYVSelectText(this, Rect{StatsX + 22, 272, StatsX + 142, 284}, widget, WideString(),
                                        halcyx::Style::AlignLeft);
        keyed(levelText_, WideString("level"));
        if (widgets_.levelUp) {
            levelUpButton_ = new halcyx::WImageButton(this, Point{StatsX + 127, 272}, button,
                                                      WideString("gui/btn/splus_up"), WideString("gui/btn/splus_dn"),
                                                      true);
            levelUpButton_->setPressSound(WideString("sound/game/BUTN_Number.wav"));
        }
        experienceText_ = new WKYVSelectText(this, Rect{StatsX + 22, 284, StatsX + 142, 296}, widget, WideString(),
                                             halcyx::Style::AlignLeft);
        keyed(experienceText_, WideString("experience"));
        nextLevelText_ = new WKYVSelectText(this, Rect{StatsX + 22, 296, StatsX + 142, 308}, widget, WideString(),
                                            halcyx::Style::AlignLeft);
        keyed(nextLevelText_, WideString("nextLevel"));
    }
}

// Draws from working_.final, withoutModifiers_ and raceLimits_ and computes none of them, so
// recompute() must have run after the last change to the base block or the old numbers are shown
// again.
void WCharacter::refreshStats()
{
    const Attributes& fin = working_.final;
    for (int32_t k = 0; k < Stats::Count; ++k) {
        const int32_t value = fin.stats.value(k);
        ColorVector colour = compareColour(value, withoutModifiers_.stats.value(k), colorDefault);
        // In creation a value outside the race limits takes the lowered colour whatever the
        // comparison with the unmodified block gave. With limits of 3 to 8, both 2 and 9 are
        // marked, while 3 and 8 are not.
        if (flags_.creation && (value < raceLimits_.minimum.value(k) || value > raceLimits_.maximum.value(k)))
            colour = colorLowered;
        WKYVSpinner* spinner = statSpinners_[static_cast<size_t>(k)];
        spinner->setValue(value);
        spinner->setColor(colour);
        // The lookup takes two steps: statRating turns the value into a rating number, then that
        // number completes the key of the game-data text.
        statRatings_[static_cast<size_t>(k)]->setText(rules(formatted(u"stat_rate%d", character::statRating(value))));
    }
    if (pointsSpinner_ != nullptr) {
        // The points left are read from the base block, unlike the statistics above, which are
        // shown with their modifiers from the final block.
        const int32_t points = working_.base.traits.value(Traits::StatsAvailable);
        pointsSpinner_->setValue(points);
        pointsSpinner_->setColor(counterColour(points));
    }
    if (levelText_ != nullptr) {
        const int32_t experience = fin.traits.value(Traits::Experience);
        // The level shown is worked out from the experience, not read from a field, so the level
        // line and the next-level line cannot disagree.
        const int32_t level = levelForExperience(experience);
        WideString line;
        line.formatInto(u"%s: %d", rules(WideString("name_level")).c_str(), static_cast<int>(level));
        levelText_->setText(line);
        const ExperienceLine shown = experienceLine(experience, experienceForLevel(level + 1));
        // One suffix character serves both the experience and the next-level number. A zero
        // character means there is none, and it becomes an empty string so that the same format
        // works in both cases.
        const WideString suffix = shown.suffix != 0 ? WideString(std::u16string(1, shown.suffix).c_str()) : WideString();
        WideString exp;
        exp.formatInto(u"%s: %d%s", rules(WideString("name_experience")).c_str(), static_cast<int>(shown.experience),
                       suffix.c_str());
        experienceText_->setText(exp);
        WideString next;
        next.formatInto(u"%s: %d%s", rules(WideString("name_nextLevel")).c_str(), static_cast<int>(shown.next),
                        suffix.c_str());
        nextLevelText_->setText(next);
    }
}

void WCharacter::onStatPlus(int32_t stat)
{
    // The result is not examined: the panels are redrawn from the working copy either way, so a
    // refused step simply shows the same values again. The check is left out when the flags say
    // unchecked.
    changes_.adjustStat(working_, stat, +1, !flags_.unchecked);
    // Has to come before the three refreshes, which read the final and unmodified blocks that it
    // rebuilds. Skills and status are redrawn along with the statistics because a change to one
    // statistic can move values in those panels too.
    recompute();
    refreshSkills();
    refreshStatus();
    refreshStats();
    describe(WideString(Stats::names.name(stat)));
}

void WCharacter::onStatMinus(int32_t stat)
{
    // The same path as onStatPlus with a step of -1; the order of recompute and refreshes matters
    // here for the same reason.
    changes_.adjustStat(working_, stat, -1, !flags_.unchecked);
    recompute();
    refreshSkills();
    refreshStatus();
    refreshStats();
    describe(WideString(Stats::names.name(stat)));
}

// ---- Status and derived values

void WCharacter::buildStatusPanel()
{
    const halcyx::EventCallback widget(this, &WCharacter::onWidget);
    // The nine lines have fixed roles in refreshStatus: 0 is hit points, 1 poison, 2 radiation,
    // and 3 to 8 the condition words. They are 12 pixels high, so the last ends at y = 155, just
    // above the derived values that start at 162.
    for (int32_t k = 0; k < StatusLines; ++k) {
        auto* line = new WKYVSelectText(this, Rect{StatsX + 170, 47 + 12 * k, StatsX + 288, 59 + 12 * k}, widget,
                                        WideString(), halcyx::Style::AlignLeft);
        statusLines_[static_cast<size_t>(k)] = line;
    }
    for (int32_t k = 0; k < DerivedLines; ++k) {
        const WideString key(kDerivedShown[k].name);
        auto* line = new WKYVSelectText(this, Rect{StatsX + 170, 162 + 12 * k, StatsX + 288, 174 + 12 * k}, widget,
                                        rules(WideString("short_") + key), halcyx::Style::AlignLeft);
        // In the style's light font, which holds a percentage of three digits ("140%") in the 31 pixels right of
        // the value column.
        if (style() != nullptr)
            line->setFont(style()->liteFont());
        // The line is 118 pixels wide (170 to 288), so a value column at 87 leaves those 31 pixels
        // for the number.
        line->secondColumn = 87;
        keyed(line, key);
        derivedLines_[static_cast<size_t>(k)] = line;
    }
}

void WCharacter::refreshStatus()
{
    const Attributes& fin = working_.final;
    const int32_t most = fin.derived.value(Derived::MaxHitPoints);
    // This refresh also changes state: a character being created is kept at full hit points, so
    // the current value follows the maximum whenever a statistic or trait moves it. Outside
    // creation the current value is left alone.
    if (flags_.creation)
        status_.hitPoints = most;
    WKYVSelectText* hp = statusLines_[0];
    keyed(hp, WideString("maxHitPoints"));
    hp->setText(rules(WideString("name_maxHitPoints")));
    hp->secondColumn = 60;
    WideString value;
    value.formatInto(u"%d/%d", static_cast<int>(status_.hitPoints), static_cast<int>(most));
    hp->setSecondText(value);
    // The colour judges the maximum only, against the maximum without modifiers. Being wounded
    // does not change it.
    hp->setSecondColor(compareColour(most, withoutModifiers_.derived.value(Derived::MaxHitPoints), colorValue));
    hp->show();

    auto conditionLine = [this](int32_t k, bool on, const char* key, const ColorVector& colour) {
        WKYVSelectText* line = statusLines_[static_cast<size_t>(k)];
        if (!on) {
            // The key is cleared along with hiding the line, so the line does not keep the key of
            // a condition that has ended.
            keyed(line, WideString());
            line->hide();
            return;
        }
        keyed(line, WideString(key));
        line->setText(rules(WideString("name_") + WideString(key)));
        line->setColor(colour);
        line->show();
    };
    // The red part grows with the poison: 1 point gives 0.21 and 30 points give 0.5, while green
    // and blue stay fixed.
    conditionLine(1, status_.poisonPoints >= 1, "poisoned",
                  ColorVector(0.2f + 0.01f * static_cast<float>(status_.poisonPoints), 60.0f / 255, 30.0f / 255));
    // Radiation uses a steeper scale because it counts levels: level 1 gives a red of 0.6 and
    // level 2 gives 0.8.
    conditionLine(2, status_.radLevel >= 1, "radiated",
                  ColorVector(0.4f + 0.2f * static_cast<float>(status_.radLevel), 60.0f / 255, 30.0f / 255));

    StatusWords::Words words;
    World* world = World::current.get();
    // The handle is tested first because entity() falls back to the table's first entry for a
    // stale one, which would list another entity's conditions here. In creation, or with no world,
    // words stays empty and the loop below hides all six lines.
    if (!flags_.creation && world != nullptr && character_.isValid())
        words = StatusWords::reviewConditions(StatusWords::ask(entity(), *world));
    for (int32_t k = 0; k < ConditionLines; ++k) {
        WKYVSelectText* line = statusLines_[static_cast<size_t>(3 + k)];
        if (static_cast<size_t>(k) < words.size()) {
            const WideString& word = words[static_cast<size_t>(k)];
            line->setColor(colorLowered);
            line->setHighlighted(false);
            keyed(line, word);
            line->setText(rules(WideString("name_") + word));
            line->show();
        } else {
            keyed(line, WideString());
            line->hide();
        }
    }
    for (int32_t k = 0; k < DerivedLines; ++k) {
        const int32_t index = Derived::indexOf(WideString(kDerivedShown[k].name));
        // An unknown name gives 0 for both the shown and the unmodified value, so a bad table
        // entry never indexes the derived block with a negative number.
        const int32_t shown = index >= 0 ? fin.derived.value(index) : 0;
        const int32_t bare = index >= 0 ? withoutModifiers_.derived.value(index) : 0;
        WKYVSelectText* line = derivedLines_[static_cast<size_t>(k)];
        line->setSecondText(formatted(kDerivedShown[k].form, shown));
        line->setSecondColor(compareColour(shown, bare, colorValue));
    }
}

// ---- Skills

void WCharacter::buildSkillsPanel()
{
    const halcyx::EventCallback button(this, &WCharacter::onButton);
    const halcyx::EventCallback widget(this, &WCharacter::onWidget);
    auto* title = new WKYVSelectTextLarge(this, Rect{SkillsX + 25, 36, SkillsX + 153, 63}, widget,
                                          rules(WideString("name_skills")), halcyx::Style::AlignLeft);
    keyed(title, WideString("skills"));
    for (int32_t k = 0; k < Skills::Count; ++k) {
        const WideString key(Skills::names.name(k));
        // Without tag boxes the slots stay null, and refreshSkills checks each slot before it sets
        // a box.
        if (widgets_.tagBoxes) {
            auto* box = new halcyx::WImageCheckBox(this, Point{SkillsX + 8, 68 + 10 * k}, widget,
                                                   WideString("gui/btn/tag_up"), WideString("gui/btn/tag_dn"), false);
            box->setCheckSound(WideString("sound/game/BUTN_Traits.wav"));
            box->setUncheckSound(WideString("sound/game/BUTN_Traits.wav"));
            tagBoxes_[static_cast<size_t>(k)] = box;
        }
        auto* line = new WKYVSelectText(this, Rect{SkillsX + 40, 66 + 10 * k, SkillsX + 275, 76 + 10 * k}, widget,
                                        rules(WideString("name_") + key), halcyx::Style::AlignLeft);
        line->secondColumn = 200;
        // The skill lines are not passed to keyed(): onSkillLine describes the skill itself, since
        // a press may also select the row.
        skillLines_[static_cast<size_t>(k)] = line;
    }
    const bool tags = widgets_.tagBoxes;
    auto* label = new WKYVSelectTextLarge(this, Rect{SkillsX + 230, 36, SkillsX + 281, 63}, widget,
                                          rules(WideString(tags ? "short_tagSkills" : "short_skillPoints")),
                                          halcyx::Style::AlignLeft);
    keyed(label, WideString(tags ? "tagSkills" : "skillPoints"));
    skillCounter_ = new WKYVSpinnerLarge(this, Point{SkillsX + 191, 40}, 2);
    if (widgets_.skillSlider) {
        // The slider has no handler of its own. It carries the plus and minus buttons as children
        // placed relative to it, so moving this one widget brings both beside another row. Its
        // starting y of 58 is the position for row 0, which is also the initial selectedSkill_.
        skillSlider_ = new halcyx::WImageButton(this, Point{SkillsX + 254, 58}, halcyx::EventCallback(),
                                                WideString("gui/btn/sk_slider"), WideString("gui/btn/sk_slider"), true);
        sliderPlus_ = new halcyx::WImageButton(skillSlider_, Point{24, 4}, button, WideString("gui/btn/splus_up"),
                                               WideString("gui/btn/splus_dn"), true);
        sliderMinus_ = new halcyx::WImageButton(skillSlider_, Point{24, 15}, button, WideString("gui/btn/sminus_up"),
                                                WideString("gui/btn/sminus_dn"), true);
        sliderPlus_->setPressSound(WideString("sound/game/BUTN_Number.wav"));
        sliderMinus_->setPressSound(WideString("sound/game/BUTN_Number.wav"));
    }
}

void WCharacter::refreshSkills()
{
    // Counted up and down instead of set and cleared, so a refresh inside another one would not
    // lift the guard before the outer one ends. Each path out of the method has to reach the
    // matching decrement.
    ++refreshing_;
    const Attributes& fin = working_.final;
    for (int32_t k = 0; k < Skills::Count; ++k) {
        const bool tagged = fin.skills.tags[k] != 0;
        if (halcyx::WImageCheckBox* box = tagBoxes_[static_cast<size_t>(k)])
            box->setChecked(tagged, false);
        ColorVector main = tagged ? colorTagged : colorValue;
        ColorVector second = tagged ? colorDefault : colorUntaggedAlt;
        ColorVector value = compareColour(fin.skills.value(k), withoutModifiers_.skills.value(k), main);
        // Outside creation, a skill whose base value differs from the committed one is drawn
        // lighter, which marks the points put in but not yet fixed. The value colour is derived
        // from main before this, so all three colours are lightened once.
        if (!flags_.creation && working_.base.skills.value(k) != committed_.skills.value(k)) {
            main = towardWhite(main);
            second = towardWhite(second);
            value = towardWhite(value);
        }
        WKYVSelectText* line = skillLines_[static_cast<size_t>(k)];
        paint(line, main, second, value);
        line->setSecondText(formatted(u"%d%%", fin.skills.value(k)));
    }
    // Creation counts the tags still free, from the final block; otherwise the counter shows
    // unspent skill points from the base block.
    const int32_t counter = flags_.creation ? fin.traits.value(Traits::TagsAvailable)
                                            : working_.base.traits.value(Traits::SkillPoints);
    skillCounter_->setValue(counter);
    skillCounter_->setColor(counterColour(counter));
    --refreshing_;
}

void WCharacter::onSkillLine(int32_t row)
{
    // Done before the flag test, so the description also works in creation and on a read-only
    // screen, where a line cannot be selected for spending.
    describe(WideString(Skills::names.name(row)));
    if (flags_.creation || flags_.readOnly)
        return;
    // Rows are 10 pixels apart, so row 4 puts the slider at y = 98.
    if (skillSlider_ != nullptr)
        skillSlider_->moveTo(Point{SkillsX + 254, 10 * row + 58});
    selectedSkill_ = row;
}

bool WCharacter::spendSkillPoint(int32_t step, bool check)
{
    // setSelectedSkill stores any row it is given, so the range is tested here before the row
    // indexes the tag and skill arrays.
    if (selectedSkill_ < 0 || selectedSkill_ >= Skills::Count)
        return false;
    // An unchecked screen skips the comparison with the committed value and ignores the check
    // argument, so even a caller that passes true gets an unchecked step.
    if (flags_.unchecked)
        return changes_.addSkillPoints(working_, selectedSkill_, step, false);
    const bool tagged = working_.final.skills.tags[selectedSkill_] != 0;
    // The step is converted first because its size depends on whether the skill is tagged. The
    // value it would lead to is then judged against committed_, the block that onLevelUp moves
    // forward, and a refusal here leaves the change record untouched.
    const int32_t next = working_.base.skills.value(selectedSkill_) + skillStep(step, tagged);
    if (!skillStepAllowed(next, committed_.skills.value(selectedSkill_)))
        return false;
    return changes_.addSkillPoints(working_, selectedSkill_, step, check);
}

namespace {
// 10 steps with Shift, steps until refused with Ctrl, else one.
void stepSkill(WCharacter& screen, int32_t step, bool unchecked)
{
    const bool shift = halcyx::keyStateTable[kLeftShiftKey] != 0 || halcyx::keyStateTable[kRightShiftKey] != 0;
    const bool ctrl = halcyx::keyStateTable[kLeftCtrlKey] != 0 || halcyx::keyStateTable[kRightCtrlKey] != 0;
    // Shift is tested first, so it wins when both keys are held. All ten tries are made even if
    // one is refused, because the result is not looked at.
    if (shift) {
        for (int32_t i = 0; i < 10; ++i)
            screen.spendSkillPoint(step, !unchecked);
    } else if (ctrl) {
        // Stops at the first refused step. The limit of 1000 ends the loop when nothing refuses,
        // which can matter on an unchecked screen.
        for (int32_t i = 0; i < 1000 && screen.spendSkillPoint(step, true); ++i) {
        }
    } else {
        screen.spendSkillPoint(step, !unchecked);
    }
}
} // namespace

void WCharacter::onSkillPlus()
{
    stepSkill(*this, +1, flags_.unchecked);
    // One recompute and redraw follow the whole batch, however many steps stepSkill took.
    recompute();
    refreshSkills();
    refreshStatus();
}

void WCharacter::onSkillMinus()
{
    stepSkill(*this, -1, flags_.unchecked);
    recompute();
    refreshSkills();
    refreshStatus();
}

void WCharacter::onTagBox(int32_t skill)
{
    // The wanted state is the opposite of what the base block holds, not what the check box shows,
    // so the data decides and the box follows.
    const bool on = working_.base.skills.tags[skill] == 0;
    if (!changes_.setTag(working_, skill, on, !flags_.unchecked)) {
        lastMessage_ = WideString("char_tagserr");
        WKYVMessageBox::ask(this, language.text(lastMessage_), halcyx::kExitOk);
    }
    // Runs after a refusal as well: refreshSkills sets the box from the working block again, so a
    // box that was clicked but refused does not stay wrongly checked.
    recompute();
    refreshSkills();
    describe(WideString(Skills::names.name(skill)));
}

void WCharacter::onLevelUp()
{
    // The base block is saved before the experience is added, so a refused level-up can be undone.
    // Copying it to committed_ as well makes the points spent so far the new starting point for
    // spendSkillPoint.
    levelHistory_.push_back(working_.base);
    committed_.assign(working_.base);
    const int32_t experience = working_.final.traits.value(Traits::Experience);
    const int32_t level = levelForExperience(experience);
    // Adds exactly what is missing to the next level: with 1200 experience and a next level at
    // 3000, it adds 1800. The undo needs more than one saved block because, after the newest is
    // popped, committed_ is taken from the one beneath; back() on an empty vector would be
    // undefined.
    if (!changes_.addExperience(working_, experienceForLevel(level + 1) - experience, !flags_.unchecked) &&
        levelHistory_.size() > 1) {
        working_.base.assign(levelHistory_.back());
        levelHistory_.pop_back();
        committed_.assign(levelHistory_.back());
    }
    recompute();
    refreshAll();
    // The flag is tested first, so once the picker has been dismissed, further level-ups do not
    // open it again while the flag stays set.
    if (perkChoiceCancelled_ == 0 && !choosePerks())
        perkChoiceCancelled_ = 1;
    refreshNameRow();
}

// ---- Traits (creation)

void WCharacter::buildTraitsGrid()
{
    const halcyx::EventCallback widget(this, &WCharacter::onWidget);
    auto* title = new WKYVSelectTextLarge(this, Rect{45, 317, 265, 344}, widget, rules(WideString("name_otraits")),
                                          halcyx::Style::AlignCenter);
    keyed(title, WideString("otraits"));
    for (int32_t k = 0; k < TraitRows; ++k) {
        // The rows fill two columns of eight. Row 10 falls in column 1 at position 2, so y is 372.
        // The boxes sit on the outer edges, left of the first column and right of the second.
        const int32_t column = k / 8;
        const int32_t y = 346 + 13 * (k % 8);
        const Rect lineRect = column == 0 ? Rect{35, y - 1, 145, y + 12} : Rect{160, y - 1, 270, y + 12};
        const Point boxAt = column == 0 ? Point{6, y + 1} : Point{279, y + 1};
        traitLines_[static_cast<size_t>(k)] =
            new WKYVSelectText(this, lineRect, widget, WideString(), halcyx::Style::AlignLeft);
        auto* box = new halcyx::WImageCheckBox(this, boxAt, widget, WideString("gui/btn/tag_up"),
                                               WideString("gui/btn/tag_dn"), false);
        box->setCheckSound(WideString("sound/game/BUTN_Traits.wav"));
        box->setUncheckSound(WideString("sound/game/BUTN_Traits.wav"));
        traitBoxes_[static_cast<size_t>(k)] = box;
    }
}

void WCharacter::refreshTraits()
{
    // The first line stands for the whole grid: if it is null the grid was not built, and
    // refreshAll can still call this without harm to the null slots.
    if (traitLines_[0] == nullptr)
        return;
    ++refreshing_;
    // Maps each row to a trait index and is rebuilt on every refresh, because the traits offered
    // depend on the working block. A row number therefore means nothing after the next refresh;
    // onTraitBox turns it into an index first.
    traitRows_ = offeredTraits(working_.final);
    for (int32_t k = 0; k < TraitRows; ++k) {
        WKYVSelectText* line = traitLines_[static_cast<size_t>(k)];
        halcyx::WImageCheckBox* box = traitBoxes_[static_cast<size_t>(k)];
        // Rows beyond the offered traits lose their key and text and have their box hidden, so
        // nothing of an earlier, longer list remains.
        if (static_cast<size_t>(k) >= traitRows_.size()) {
            keyed(line, WideString());
            line->setText(WideString());
            box->hide();
            continue;
        }
        const int32_t index = traitRows_[static_cast<size_t>(k)];
        const bool held = working_.final.otraits.value(index) != 0;
        paint(line, held ? colorTagged : colorValue, held ? colorDefault : colorUntaggedAlt,
              held ? colorTagged : colorValue);
        box->setChecked(held, false);
        box->show();
        const WideString key(OTraits::names.name(index));
        keyed(line, key);
        line->setText(rules(WideString("short_") + key));
    }
    --refreshing_;
}

void WCharacter::onTraitBox(int32_t row)
{
    if (row < 0 || static_cast<size_t>(row) >= traitRows_.size())
        return;
    const int32_t index = traitRows_[static_cast<size_t>(row)];
    const bool on = working_.base.otraits.value(index) == 0;
    if (!changes_.setTrait(working_, index, on, !flags_.unchecked)) {
        lastMessage_ = WideString("char_traitserr");
        WKYVMessageBox::ask(this, language.text(lastMessage_), halcyx::kExitOk);
    }
    recompute();
    // The limits must be reloaded before refreshAll, because refreshStats colours the statistics
    // by them. The refresh also puts the box right after a refused change.
    reloadRaceLimits();
    describe(WideString(OTraits::names.name(index)));
    refreshAll();
}

// ---- Tabs (review)

void WCharacter::buildTabs()
{
    const halcyx::EventCallback widget(this, &WCharacter::onWidget);
    tabGroup_ = new WTabGroup(this, Rect{2, 318, 294, 354});
    const struct {
        Rect rect;
        const char* art;
        const char* key;
    } tabs[3] = {
        {Rect{6, 0, 102, 36}, "gui/btn/statustab1", "perks"},
        {Rect{100, 0, 194, 36}, "gui/btn/statustab2", "status"},
        {Rect{194, 0, 287, 36}, "gui/btn/statustab3", "kills"},
    };
    WTab* first = nullptr;
    for (const auto& t : tabs) {
        auto* tab = new WTab(tabGroup_, t.rect, widget, WideString(t.art), false);
        tab->setCheckSound(WideString("sound/game/BUTN_Tab.wav"));
        new WKYVLargeText(tab, Rect{0, 0, t.rect.width(), t.rect.height()}, rules(WideString("name_") + WideString(t.key)),
                          halcyx::Style::AlignCenter);
        tabKeys_.emplace_back(tab, WideString(t.key));
        if (first == nullptr)
            first = tab;
    }
    tabGroup_->selectCheckBox(first);
    // Set directly to match the tab selected above. onTab ignores the key that is already current,
    // so the first filling of the list has to come from a call to refreshTab.
    currentTab_ = WideString("perks");
    tabList_ = new WKYVListBox(this, Rect{14, 360, 288, 461});
}

void WCharacter::onTab(const WideString& key)
{
    // Comes before the comparison, so pressing the tab that is already open still shows its
    // description but does not rebuild the rows.
    describe(key);
    if (key == currentTab_)
        return;
    currentTab_ = key;
    refreshTab();
}

void WCharacter::refreshTab()
{
    if (tabList_ == nullptr)
        return;
    // Leaves before anything is cleared, so an unknown tab key keeps the rows and their keys as
    // they are.
    if (currentTab_ != WideString("perks") && currentTab_ != WideString("status") && currentTab_ != WideString("kills"))
        return;
    // Rows and keys are cleared together because onRow uses a row's position in the list as its
    // index into rowKeys_.
    pendingRows_.clear();
    rowKeys_.clear();
    if (currentTab_ == WideString("perks"))
        fillPerksTab();
    else if (currentTab_ == WideString("status"))
        fillStatusTab();
    else
        fillKillsTab();
    // The list replaces (closes) its previous rows.
    tabList_->setItems(pendingRows_);
    pendingRows_.clear();
}

void WCharacter::onRow(const halcyx::WindowEvent& event)
{
    if (tabList_ == nullptr)
        return;
    const int32_t index = tabList_->indexOf(dynamic_cast<halcyx::WListItem*>(event.source));
    // The index is checked against the keys as well as for a row that was not found. Blank spacer
    // rows have an entry too, with an empty key.
    if (index >= 0 && static_cast<size_t>(index) < rowKeys_.size())
        describe(rowKeys_[static_cast<size_t>(index)]);
}

void WCharacter::addTabRow(const WideString& text, const WideString& key, bool header, bool status)
{
    const halcyx::EventCallback select(this, &WCharacter::onRow);
    const Point size{tabList_->width(), 12};
    // A status row ignores the header argument and always passes 0 as its last value; only a
    // standard row can be a header.
    halcyx::WStdItem* row = status ? new WStatusItem(size, nullptr, text, select, halcyx::EventCallback(), true, 0)
                                   : new halcyx::WStdItem(size, nullptr, text, select, halcyx::EventCallback(), true,
                                                          header ? 1 : 0);
    // Row and key are appended in the same call, which keeps the two lists the same length and in
    // the same order. Rows added to the tab by another route would shift the descriptions.
    pendingRows_.push_back(row);
    rowKeys_.push_back(key);
}

void WCharacter::fillPerksTab()
{
    const Attributes& fin = working_.final;
    WideString header;
    bool anyTrait = false;
    // Looks for a held trait before adding anything, so the heading and the blank row after the
    // group appear only when there is something to list.
    for (int32_t i = 0; i < OTraits::OptionalCount; ++i)
        anyTrait = anyTrait || fin.otraits.value(i) != 0;
    if (anyTrait) {
        header.formatInto(u"             %s                   ", rules(WideString("name_sttraits")).c_str());
        addTabRow(header, WideString("otraits"), true, false);
        for (int32_t i = 0; i < OTraits::OptionalCount; ++i)
            if (fin.otraits.value(i) != 0) {
                const WideString key(OTraits::names.name(i));
                addTabRow(rules(WideString("name_") + key), key, false, false);
            }
        addTabRow(WideString(), WideString(), false, false);
    }
    bool anyPerk = false;
    for (int32_t i = 0; i < Perks::Count; ++i)
        anyPerk = anyPerk || fin.perks.value(i) > 0;
    if (!anyPerk)
        return;
    header = WideString();
    header.formatInto(u"             %s                   ", rules(WideString("name_stperks")).c_str());
    addTabRow(header, WideString("perks"), true, false);
    for (int32_t i = 0; i < Perks::Count; ++i) {
        const int32_t rank = fin.perks.value(i);
        if (rank <= 0)
            continue;
        const WideString key(perkTable[static_cast<size_t>(i)].name);
        WideString text = rules(WideString("name_") + key);
        // A single rank shows the bare name; at rank 3 the row reads as the name followed by
        // "(3)".
        if (rank != 1) {
            WideString ranked;
            ranked.formatInto(u"%s (%d)", text.c_str(), static_cast<int>(rank));
            text = ranked;
        }
        addTabRow(text, key, false, false);
    }
}

void WCharacter::fillStatusTab()
{
    // Rank and reputation are asked of the live entity, while the addictions below come from the
    // working copy.
    Entity& e = entity();
    WideString rank;
    rank.formatInto(u"%s: %d ( %s )", rules(WideString("name_rank")).c_str(), static_cast<int>(e.getRankNumber()),
                    rules(WideString("name_") + e.getRankName()).c_str());
    addTabRow(rank, WideString("rank"), false, false);
    auto* actor = dynamic_cast<Actor*>(&e);
    WideString reputation;
    // An entity that is not an actor has no title to ask for, so an empty one is used and the
    // lookup is made with "name_" alone.
    reputation.formatInto(
        u"%s: %s", rules(WideString("name_reputation")).c_str(),
        rules(WideString("name_") + (actor != nullptr ? actor->getReputationTitle() : WideString())).c_str());
    addTabRow(reputation, WideString("reputation"), false, false);
    addTabRow(WideString(), WideString(), false, false);
    const Chems& chems = working_.final.chems;
    bool any = false;
    for (int32_t i = 0; i < Chems::Count; ++i)
        any = any || chems.value(i) != 0;
    if (!any)
        return;
    WideString header;
    header.formatInto(u"          %s                  ", rules(WideString("name_staddict")).c_str());
    addTabRow(header, WideString("addict"), true, false);
    for (int32_t i = 0; i < Chems::Withdrawal; ++i)
        if (chems.value(i) != 0) {
            const WideString key(Chems::names.name(i));
            addTabRow(rules(WideString("name_") + key), key, false, true);
        }
}

void WCharacter::fillKillsTab()
{
    auto* actor = dynamic_cast<Actor*>(&entity());
    if (actor == nullptr)
        return;
    std::vector<int32_t> counts;
    actor->getKillsByRace(counts);
    // The position in counts is the race number, which getRaceType turns into the name for the
    // text key. Races without kills are skipped, and all rows share the key "kills", so selecting
    // any of them shows the same description.
    for (size_t race = 0; race < counts.size(); ++race) {
        if (counts[race] <= 0)
            continue;
        WideString row;
        row.formatInto(u"%s : %d",
                       rules(WideString("name_") + gameData.getRaceType(static_cast<int32_t>(race))).c_str(),
                       static_cast<int>(counts[race]));
        addTabRow(row, WideString("kills"), false, true);
    }
}

} // namespace kyv
