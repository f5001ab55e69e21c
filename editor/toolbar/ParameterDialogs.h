#pragma once
// The modal dialogs in which the parameter pickers edit their value. Each is
// a dialog at (100, 100) over the window manager with "Ok" (exit code 4)
// above "Cancel" (16) at its top right and its own copy of the value, which
// the picker reads after the run returned Ok.
#include <array>
#include <cstdint>
#include <vector>

#include "game/entity/stream/QualifiedNumber.h"
#include "game/entity/stream/WideStringPair.h"
#include "halcyx/gui/WDialog.h"
#include "game/script/PlayerSelection.h"

namespace halcyx {
class ButtonPressEvent;
class CheckBoxChangeEvent;
class TextChangedEvent;
class WButton;
class WCheckBox;
class WGroupBox;
class WIntBox;
class WListBox;
class WPullDownList;
class WText;
class WindowEvent;
} // namespace halcyx

namespace kyv {

class WUnitSelectWindow;

// The common frame: the title, the size and the two buttons.
class WPickerDialog : public halcyx::WDialog {
public:
    // A dialog of the size at (100, 100); the buttons are buttonWidth wide.
    WPickerDialog(halcyx::WWindow* parent, const halcyx::Point& size, const halcyx::WideString& title,
                  int32_t buttonWidth);
    ~WPickerDialog() override;
    // Closes with Ok (the dialogs finish their value first).
    virtual void ok();
    // Closes with Cancel.
    void cancel();

    halcyx::WButton* okButton() const { return okButton_; }
    halcyx::WButton* cancelButton() const { return cancelButton_; }

protected:
    // The left edge of the buttons.
    int32_t buttonLeft() const { return buttonLeft_; }

private:
    void onOk(const halcyx::ButtonPressEvent& event);
    void onCancel(const halcyx::ButtonPressEvent& event);

    halcyx::WButton* okButton_ = nullptr;
    halcyx::WButton* cancelButton_ = nullptr;
    int32_t buttonLeft_ = 0;
};

// A comparison with a fixed or random number: "Less than", "More than", "Equal to",
// the numbers and "Random".
class WQualifiedNumberDialog : public WPickerDialog {
public:
    WQualifiedNumberDialog(halcyx::WWindow* parent, const QualifiedNumber& value);
    ~WQualifiedNumberDialog() override;
    // A frame around the choices.
    void draw(halcyx::DrawContext& context) override;
    // Without "Random" the first number becomes the second; then closes with Ok.
    void ok() override;

    const QualifiedNumber& value() const { return value_; }
    halcyx::WCheckBox* modeBox(int32_t mode) const { return modeBoxes_[mode]; }
    halcyx::WIntBox* firstBox() const { return firstBox_; }
    halcyx::WIntBox* secondBox() const { return secondBox_; }
    halcyx::WText* firstLabel() const { return firstLabel_; }
    halcyx::WText* secondLabel() const { return secondLabel_; }
    halcyx::WCheckBox* randomBox() const { return randomBox_; }

protected:
    // The same dialog with another title, heading and choices (the modifier's).
    WQualifiedNumberDialog(halcyx::WWindow* parent, const QualifiedNumber& value, const halcyx::WideString& title,
                           const halcyx::WideString& heading, const char* const choices[3]);

private:
    void build(const halcyx::WideString& heading, const char* const choices[3]);
    // Shows one number ("Num:") or a range ("Min:", "Max:").
    void showRange(bool range);
    void onMode(const halcyx::CheckBoxChangeEvent& event);
    void onFirst(const halcyx::TextChangedEvent& event);
    void onSecond(const halcyx::TextChangedEvent& event);
    void onRandom(const halcyx::CheckBoxChangeEvent& event);

    QualifiedNumber value_;
    halcyx::WGroupBox* modeGroup_ = nullptr;
    std::array<halcyx::WCheckBox*, 3> modeBoxes_{};
    halcyx::WIntBox* firstBox_ = nullptr;
    halcyx::WIntBox* secondBox_ = nullptr;
    halcyx::WText* firstLabel_ = nullptr;
    halcyx::WText* secondLabel_ = nullptr;
    halcyx::WCheckBox* randomBox_ = nullptr;
};

// A change by a fixed or random number: "Set", "Add", "Subtract".
class WSetModifierDialog : public WQualifiedNumberDialog {
public:
    WSetModifierDialog(halcyx::WWindow* parent, const QualifiedNumber& value);
    ~WSetModifierDialog() override;
};

// A range of random numbers: the minimum and the maximum, as typed.
class WRandomDialog : public WPickerDialog {
public:
    WRandomDialog(halcyx::WWindow* parent, const std::array<int16_t, 2>& value);
    ~WRandomDialog() override;

    const std::array<int16_t, 2>& value() const { return value_; }
    halcyx::WIntBox* minimumBox() const { return minimumBox_; }
    halcyx::WIntBox* maximumBox() const { return maximumBox_; }

private:
    void onMinimum(const halcyx::TextChangedEvent& event);
    void onMaximum(const halcyx::TextChangedEvent& event);

    std::array<int16_t, 2> value_{};
    halcyx::WIntBox* minimumBox_ = nullptr;
    halcyx::WIntBox* maximumBox_ = nullptr;
};

// Which players: five choices and the player index with that player's name.
class WPlayerSelectDialog : public WPickerDialog {
public:
    WPlayerSelectDialog(halcyx::WWindow* parent, const PlayerSelection& value);
    ~WPlayerSelectDialog() override;
    // The bracket from the four choices that use the index to the index box.
    void draw(halcyx::DrawContext& context) override;

    const PlayerSelection& value() const { return value_; }
    halcyx::WCheckBox* modeBox(int32_t mode) const { return modeBoxes_[mode]; }
    halcyx::WIntBox* indexBox() const { return indexBox_; }
    halcyx::WText* nameText() const { return nameText_; }

private:
    void onMode(const halcyx::CheckBoxChangeEvent& event);
    // Limits the index to the world's players, writes it back and shows the player's name.
    void onIndex(const halcyx::TextChangedEvent& event);
    void showName();

    PlayerSelection value_;
    halcyx::WGroupBox* modeGroup_ = nullptr;
    std::array<halcyx::WCheckBox*, 5> modeBoxes_{};
    halcyx::WIntBox* indexBox_ = nullptr;
    halcyx::WText* nameText_ = nullptr;
};

// One name out of a list: a click takes the entry, a double click also closes with Ok.
class WNameListDialog : public WPickerDialog {
public:
    // The entry equal to the value starts selected, else the first; the selected entry is the value.
    WNameListDialog(halcyx::WWindow* parent, const halcyx::WideString& title, const std::vector<halcyx::WideString>& names,
                    const halcyx::WideString& value);
    ~WNameListDialog() override;

    const halcyx::WideString& value() const { return value_; }
    halcyx::WListBox* list() const { return list_; }

private:
    void onSelect(const halcyx::WindowEvent& event);
    void onActivate(const halcyx::WindowEvent& event);

    halcyx::WideString value_;
    halcyx::WListBox* list_ = nullptr;
};

// The world's distinct unit (tag) names.
class WUnitSelectDialog : public WNameListDialog {
public:
    WUnitSelectDialog(halcyx::WWindow* parent, const halcyx::WideString& value);
    ~WUnitSelectDialog() override;
    // The distinct non-empty tag names of the current world's entities (none without a world).
    static std::vector<halcyx::WideString> unitNames();
};

// "Anywhere", then the names of the world's zones.
class WLocationDialog : public WNameListDialog {
public:
    WLocationDialog(halcyx::WWindow* parent, const halcyx::WideString& value);
    ~WLocationDialog() override;
    static std::vector<halcyx::WideString> locationNames();
};

// A quantity type out of the 22 and the name it measures, chosen in the type's chooser.
class WQuantityTypeDialog : public WPickerDialog {
public:
    static constexpr int32_t kTypeCount = 22;
    static const char* const kTypes[kTypeCount];

    WQuantityTypeDialog(halcyx::WWindow* parent, const WideStringPair& value);
    ~WQuantityTypeDialog() override;

    const WideStringPair& value() const { return value_; }
    halcyx::WListBox* typeList() const { return typeList_; }
    // The chooser shown for the current type (a pull-down or the item-tag field), or null.
    halcyx::WWindow* shownChooser() const;
    WUnitSelectWindow* tagField() const { return tagField_; }
    // Selects the type at the index as a click would.
    void selectType(int32_t index);

private:
    // The chooser of a type: a pull-down, the item-tag field or null.
    halcyx::WWindow* chooserOf(const halcyx::WideString& type) const;
    void onType(const halcyx::WindowEvent& event);
    void onTypeActivate(const halcyx::WindowEvent& event);
    void onNameList(const halcyx::WindowEvent& event);
    void onTag(const halcyx::TextChangedEvent& event);

    WideStringPair value_;
    halcyx::WListBox* typeList_ = nullptr;
    // Attribute, Trait, OptionalTrait, Stat, DerivedStat, Skill, Perk.
    std::array<halcyx::WPullDownList*, 7> nameLists_{};
    WUnitSelectWindow* tagField_ = nullptr;
};

} // namespace kyv
