#pragma once
// The character screen: one character of the world created, reviewed,
// levelled up or edited within the character rules. It works on copies of
// the entity's attribute blocks and status, records every change in its own
// change record, and writes the entity only when Done commits (in a network
// game it sends the changes instead). The flags byte given at construction
// tells the eight situations apart (see character::Flag).
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "game/core/ActorAttributes.h"
#include "game/core/ActorStatus.h"
#include "game/core/AttributeChanges.h"
#include "game/core/GameData.h"
#include "game/entity/handle/EntityHandle.h"
#include "game/gui/character/CharacterRules.h"
#include "halcyx/gui/WStdItem.h"
#include "halcyx/string/WideString.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {
class ButtonPressEvent;
class Event;
class WImageButton;
class WImageCheckBox;
class WindowEvent;
} // namespace halcyx

namespace kyv {

class Entity;
class WEntityDisplay;
class WKadloDesc;
class WKYVButton;
class WKYVCheckBox;
class WKYVListBox;
class WKYVSelectText;
class WKYVSpinner;
class WPickPerk;
class WPortrait;
class WPortraitWindow;
class WPullDownColorList;
class WTabGroup;
class World;

// A row of the status and kills tabs: a standard row of its own class.
class WStatusItem : public halcyx::WStdItem {
public:
    using halcyx::WStdItem::WStdItem;
    ~WStatusItem() override;
};

class WCharacter : public halcyx::WWindow {
public:
    // The speech file of the first tutorial mission, during which the screen does not pause the world.
    static constexpr const char* FirstTutorialSpeech = "locale/missions/tutorial1/tutorial1.txt";
    // Left edges of the statistics and skills panels.
    static constexpr int32_t StatsX = 0;
    static constexpr int32_t SkillsX = 300;

    // The screen for the character under the parent; flags as character::Flag.
    WCharacter(halcyx::WWindow* parent, const EntityHandle* character, uint8_t flags);
    // Releases the pause it took, on the world it paused.
    ~WCharacter() override;

    // Follows the selected squad member (followSelection in a game).
    void onUpdate() override;
    // Releases the pause when the screen closes.
    void onClose() override;

    // ---- Life cycle
    // Working copies from the entity.
    void loadFromEntity();
    // The working blocks recomputed for the race; the unmodified block; hit points in creation.
    void recompute();
    // Every panel from the working copies.
    void refreshAll();
    // Writes the character (or sends its changes); false keeps the screen open.
    bool commit();
    // Done, Cancel and Save (also Return and Escape of the in-game window).
    void onDone();
    void onCancel();
    void onSave();

    // ---- Name row, portrait, colours (creation controls)
    void onName();
    void onAge();
    void onSex();
    void onRace();
    // The name and age a box gave: recorded with checks; false (with its message) when refused.
    bool applyName(const halcyx::WideString& text);
    void applyAge(const halcyx::WideString& text);
    void previousPortrait();
    void nextPortrait();
    void rotateFigureLeft();
    void rotateFigureRight();
    // Colour kind 0 hair, 1 skin, 2 team, from the entry index.
    void applyColor(int32_t kind, int32_t entry);
    void onToughGuy();
    // The trait swap of the "mutate" perk: gained and lost (-1: none); false when cancelled.
    bool pickTraitSwap(int32_t& gained, int32_t& lost);
    // The tag pick of the "tag" perk; false when cancelled.
    bool pickTagSkill(int32_t& skill);
    // Runs the perk picker while perks are to be taken; false when it was dismissed.
    bool choosePerks();
    // The creation check with its message; true when the character may be made.
    bool validateCreation();
    void refreshNameRow();
    void refreshPortrait();
    // The portrait list of the race and sex.
    const std::vector<halcyx::WideString>& portraitList() const;

    // ---- Statistics, skills, traits
    void onStatPlus(int32_t stat);
    void onStatMinus(int32_t stat);
    void onTagBox(int32_t skill);
    void onTraitBox(int32_t row);
    void onSkillLine(int32_t row);
    // One skill-point step on the selected skill; whether it was recorded.
    bool spendSkillPoint(int32_t step, bool check);
    // Plus and minus of the slider: Shift 10 steps, Ctrl until refused, else one.
    void onSkillPlus();
    void onSkillMinus();
    void onLevelUp();
    void refreshStats();
    void refreshStatus();
    void refreshSkills();
    void refreshTraits();

    // ---- Tabs (review)
    void onTab(const halcyx::WideString& key);
    void refreshTab();
    void fillPerksTab();
    void fillStatusTab();
    void fillKillsTab();

    // Shows the key in the description panel.
    void describe(const halcyx::WideString& key);

    // ---- State
    const character::Flags& flags() const { return flags_; }
    const character::Widgets& widgets() const { return widgets_; }
    EntityHandle character() const { return character_; }
    const ActorAttributes& working() const { return working_; }
    const Attributes& withoutModifiers() const { return withoutModifiers_; }
    const Attributes& committed() const { return committed_; }
    const ActorStatus& status() const { return status_; }
    const AttributeChanges& changes() const { return changes_; }
    const halcyx::WideString& raceName() const { return raceName_; }
    const GameData::RaceStats& raceLimits() const { return raceLimits_; }
    int32_t selectedSkill() const { return selectedSkill_; }
    void setSelectedSkill(int32_t row) { selectedSkill_ = row; }
    int32_t portraitIndex() const { return portraitIndex_; }
    bool perkChoiceCancelled() const { return perkChoiceCancelled_ != 0; }
    bool tookPause() const { return pausedWorld_ != nullptr; }
    const halcyx::WideString& currentTab() const { return currentTab_; }
    // The keys of the tab list's rows.
    const std::vector<halcyx::WideString>& rowKeys() const { return rowKeys_; }
    // The text key of the last refusal shown.
    const halcyx::WideString& lastMessage() const { return lastMessage_; }
    // Replaces a portrait list (tests and tools).
    void setPortraitList(character::PortraitList list, std::vector<halcyx::WideString> names);

    // ---- Widgets (null when the flags leave them out)
    WKYVButton* doneButton() const { return doneButton_; }
    WKYVButton* cancelButton() const { return cancelButton_; }
    WKYVButton* saveButton() const { return saveButton_; }
    WKYVButton* perksButton() const { return perksButton_; }
    WKadloDesc* descPanel() const { return descPanel_; }
    WPortrait* portrait() const { return portrait_; }
    WEntityDisplay* figure() const { return figure_; }
    halcyx::WImageButton* nameButton() const { return nameButton_; }
    halcyx::WImageButton* ageButton() const { return ageButton_; }
    halcyx::WImageButton* sexButton() const { return sexButton_; }
    halcyx::WImageButton* raceButton() const { return raceButton_; }
    halcyx::WImageButton* portraitArrow(int32_t side) const { return portraitArrows_[static_cast<size_t>(side)]; }
    WPullDownColorList* colourList(int32_t kind) const { return colourLists_[static_cast<size_t>(kind)]; }
    WKYVCheckBox* toughGuyBox() const { return toughGuyBox_; }
    halcyx::WImageButton* statPlus(int32_t i) const { return statPlus_[static_cast<size_t>(i)]; }
    WKYVSpinner* statSpinner(int32_t i) const { return statSpinners_[static_cast<size_t>(i)]; }
    WKYVSelectText* statRating(int32_t i) const { return statRatings_[static_cast<size_t>(i)]; }
    WKYVSpinner* pointsSpinner() const { return pointsSpinner_; }
    WKYVSelectText* levelText() const { return levelText_; }
    WKYVSelectText* experienceText() const { return experienceText_; }
    WKYVSelectText* nextLevelText() const { return nextLevelText_; }
    halcyx::WImageButton* levelUpButton() const { return levelUpButton_; }
    WKYVSelectText* statusLine(int32_t i) const { return statusLines_[static_cast<size_t>(i)]; }
    WKYVSelectText* derivedLine(int32_t i) const { return derivedLines_[static_cast<size_t>(i)]; }
    halcyx::WImageCheckBox* tagBox(int32_t i) const { return tagBoxes_[static_cast<size_t>(i)]; }
    WKYVSelectText* skillLine(int32_t i) const { return skillLines_[static_cast<size_t>(i)]; }
    WKYVSpinner* skillCounter() const { return skillCounter_; }
    halcyx::WImageButton* skillSlider() const { return skillSlider_; }
    halcyx::WImageCheckBox* traitBox(int32_t i) const { return traitBoxes_[static_cast<size_t>(i)]; }
    WKYVSelectText* traitLine(int32_t i) const { return traitLines_[static_cast<size_t>(i)]; }
    WTabGroup* tabGroup() const { return tabGroup_; }
    WKYVListBox* tabList() const { return tabList_; }
    WPortraitWindow* squadPanel() const { return squadPanel_; }

    // The counts of the panels.
    static constexpr int32_t StatusLines = 9;
    static constexpr int32_t DerivedLines = 12;
    static constexpr int32_t ConditionLines = 6;

private:
    // Gives back the pause this screen took (once).
    void releasePause();
    // The character entity; a stale handle falls back to the table's first entry.
    Entity& entity();
    // Building the panels.
    void buildNameRow();
    void buildStatsPanel();
    void buildStatusPanel();
    void buildSkillsPanel();
    void buildTraitsGrid();
    void buildTabs();
    // The entity's blocks, status and race name become the working copies' target.
    void writeEntity();
    // The changes checked on copies of the entity's blocks and record, as a peer will apply them.
    bool changesPass() const;
    // The race limits of the base block's race.
    void reloadRaceLimits();
    // Button and widget handlers.
    void onButton(const halcyx::ButtonPressEvent& event);
    void onWidget(const halcyx::WindowEvent& event);
    void onColourChanged(const halcyx::WindowEvent& event);
    // A label that shows its key in the description panel when pressed.
    void keyed(halcyx::WWindow* label, const halcyx::WideString& key);
    // A tab row was selected.
    void onRow(const halcyx::WindowEvent& event);
    // Adds a tab row.
    void addTabRow(const halcyx::WideString& text, const halcyx::WideString& key, bool header, bool status);
    // A game-data text.
    static halcyx::WideString rules(const halcyx::WideString& key);

    character::Flags flags_;
    character::Widgets widgets_;
    EntityHandle character_;
    ActorAttributes working_;
    Attributes withoutModifiers_;
    Attributes committed_;
    ActorStatus status_;
    // The base block and status as the entity had them at opening or the last commit: a commit writes
    // back only what the screen changed since, over what the world made of the entity meanwhile.
    Attributes openedBase_;
    ActorStatus openedStatus_;
    halcyx::WideString raceName_;
    halcyx::WideString openRace_;
    GameData::RaceStats raceLimits_;
    AttributeChanges changes_;
    uint8_t perkChoiceCancelled_ = 0;
    // Set once a commit wrote the character; cleared when another character is shown.
    uint8_t committedOnce_ = 0;
    std::vector<Attributes> levelHistory_;
    std::array<std::vector<halcyx::WideString>, character::ListCount> portraitLists_;
    int32_t portraitIndex_ = -1;
    int32_t shownPortraitIndex_ = 0;
    int32_t selectedSkill_ = 0;
    halcyx::WideString currentTab_;
    // The world this screen paused, or null.
    World* pausedWorld_ = nullptr;

    WPickPerk* perkPicker_ = nullptr;
    WKYVButton* perksButton_ = nullptr;
    WKYVButton* saveButton_ = nullptr;
    WKYVButton* doneButton_ = nullptr;
    WKYVButton* cancelButton_ = nullptr;
    std::array<WPullDownColorList*, 3> colourLists_{};
    halcyx::WImageButton* nameButton_ = nullptr;
    halcyx::WImageButton* ageButton_ = nullptr;
    halcyx::WImageButton* sexButton_ = nullptr;
    halcyx::WImageButton* raceButton_ = nullptr;
    std::array<halcyx::WImageButton*, 2> portraitArrows_{};
    std::array<halcyx::WImageButton*, 2> figureArrows_{};
    WKYVCheckBox* toughGuyBox_ = nullptr;
    WEntityDisplay* figure_ = nullptr;
    WPortrait* portrait_ = nullptr;
    std::array<halcyx::WImageButton*, 7> statPlus_{};
    std::array<halcyx::WImageButton*, 7> statMinus_{};
    std::array<WKYVSpinner*, 7> statSpinners_{};
    std::array<WKYVSelectText*, 7> statRatings_{};
    WKYVSpinner* pointsSpinner_ = nullptr;
    WKYVSelectText* levelText_ = nullptr;
    WKYVSelectText* experienceText_ = nullptr;
    WKYVSelectText* nextLevelText_ = nullptr;
    halcyx::WImageButton* levelUpButton_ = nullptr;
    std::array<WKYVSelectText*, StatusLines> statusLines_{};
    std::array<WKYVSelectText*, DerivedLines> derivedLines_{};
    std::array<halcyx::WImageCheckBox*, 18> tagBoxes_{};
    std::array<WKYVSelectText*, 18> skillLines_{};
    WKYVSpinner* skillCounter_ = nullptr;
    halcyx::WImageButton* skillSlider_ = nullptr;
    halcyx::WImageButton* sliderPlus_ = nullptr;
    halcyx::WImageButton* sliderMinus_ = nullptr;
    std::array<halcyx::WImageCheckBox*, character::TraitRows> traitBoxes_{};
    std::array<WKYVSelectText*, character::TraitRows> traitLines_{};
    WTabGroup* tabGroup_ = nullptr;
    WKYVListBox* tabList_ = nullptr;
    WKadloDesc* descPanel_ = nullptr;
    WPortraitWindow* squadPanel_ = nullptr;
    // The keys of the labels that describe themselves, and of the tabs.
    std::vector<std::pair<halcyx::WWindow*, halcyx::WideString>> labelKeys_;
    std::vector<std::pair<halcyx::WWindow*, halcyx::WideString>> tabKeys_;
    // The keys of the tab list's rows, in row order.
    std::vector<halcyx::WideString> rowKeys_;
    std::vector<halcyx::WListItem*> pendingRows_;
    // The optional-trait index of each row of the traits grid.
    std::vector<int32_t> traitRows_;
    // The last refusal shown in a message box.
    halcyx::WideString lastMessage_;
    // Guards the handlers of check boxes set by a refresh.
    uint8_t refreshing_ = 0;
};

} // namespace kyv
