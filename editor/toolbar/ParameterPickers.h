#pragma once
// The pickers of trigger parameters that are not plain numbers or texts: a
// 180 x 40 window that shows the value as text and has a button that opens
// the value's dialog. When the dialog closes with Ok the picker takes the
// new value, shows it and reports it through its change callback.
#include <array>
#include <cstdint>
#include <memory>

#include "game/entity/stream/QualifiedNumber.h"
#include "game/entity/stream/WideStringPair.h"
#include "halcyx/event/EventCallback.h"
#include "halcyx/window/WWindow.h"
#include "game/script/PlayerSelection.h"

namespace halcyx {
class ButtonPressEvent;
class TextChangedEvent;
class WButton;
class WEditBox;
class WText;
} // namespace halcyx

namespace kyv {

class WPickerDialog;

class WParameterPicker : public halcyx::WWindow {
public:
    static constexpr int32_t kWidth = 180;
    static constexpr int32_t kHeight = 40;

    ~WParameterPicker() override;
    // The panel face and a frame around the whole picker.
    void draw(halcyx::DrawContext& context) override;
    // Runs the value's dialog modally; on Ok takes its value, shows it and reports it.
    void openDialog();

    halcyx::WButton* button() const { return button_; }
    // The text shown (the unit picker's edit box or a label).
    halcyx::WWindow* textControl() const { return textControl_; }
    // The dialog while its run lasts, else null.
    WPickerDialog* dialog() const { return dialog_; }

protected:
    // A picker at the position; the button carries the caption; editable makes the text an edit box.
    WParameterPicker(halcyx::WWindow* parent, const halcyx::Point& position, const halcyx::EventCallback& changeCallback,
                     const char* caption, bool editable);
    // The dialog over the current value, a child of the root.
    virtual WPickerDialog* makeDialog(halcyx::WWindow* root) = 0;
    // Takes the value of a dialog that closed with Ok and reports it.
    virtual void takeValue(WPickerDialog& dialog) = 0;
    // Shows a text in the text control.
    void showText(const halcyx::WideString& text);
    // Where the text control goes: a line across the top.
    static halcyx::Rect textLine() { return halcyx::Rect{2, 2, kWidth - 2, 18}; }

    halcyx::EventCallback changeCallback_;
    halcyx::WWindow* textControl_ = nullptr;

private:
    void onButton(const halcyx::ButtonPressEvent& event);

    halcyx::WButton* button_ = nullptr;
    WPickerDialog* dialog_ = nullptr;
};

// The texts the pickers show of their values.
halcyx::WideString playerSelectionText(const PlayerSelection& value);
halcyx::WideString qualifiedNumberText(const QualifiedNumber& value);
halcyx::WideString modifierText(const QualifiedNumber& value);
halcyx::WideString randomRangeText(const std::array<int16_t, 2>& value);
halcyx::WideString quantityText(const WideStringPair& value);

// A picker of a value shown as a text, edited in a dialog of the class and reported with an
// event of the class.
template <class Value, class Dialog, class ChangeEvent, halcyx::WideString (*Text)(const Value&)>
class WValuePicker : public WParameterPicker {
public:
    // A picker at the position showing the value.
    WValuePicker(halcyx::WWindow* parent, const halcyx::Point& position, const Value& value,
                 const halcyx::EventCallback& changeCallback)
        : WParameterPicker(parent, position, changeCallback, "change", false)
    {
        setValue(value);
    }
    // Stores the value and shows its text.
    void setValue(const Value& value)
    {
        value_ = value;
        showText(Text(value_));
    }
    const Value& value() const { return value_; }

protected:
    WPickerDialog* makeDialog(halcyx::WWindow* root) override;
    void takeValue(WPickerDialog& dialog) override;

private:
    Value value_{};
};

class WPlayerSelectDialog;
class WQualifiedNumberDialog;
class WSetModifierDialog;
class WRandomDialog;
class WQuantityTypeDialog;
class PlayerChangedEvent;
class NumberChangedEvent;
class ModifierChangedEvent;
class RandomChangedEvent;
class TypeChangedEvent;

// Which players; reports a PlayerChangedEvent.
class WPlayerSelectWindow
    : public WValuePicker<PlayerSelection, WPlayerSelectDialog, PlayerChangedEvent, playerSelectionText> {
public:
    using WValuePicker::WValuePicker;
};

// A comparison with a fixed or random number; reports a NumberChangedEvent.
class WQualifiedNumberWindow
    : public WValuePicker<QualifiedNumber, WQualifiedNumberDialog, NumberChangedEvent, qualifiedNumberText> {
public:
    using WValuePicker::WValuePicker;
};

// A change by a fixed or random number; reports a ModifierChangedEvent.
class WSetModifierWindow
    : public WValuePicker<QualifiedNumber, WSetModifierDialog, ModifierChangedEvent, modifierText> {
public:
    using WValuePicker::WValuePicker;
};

// A random range (minimum, maximum); reports a RandomChangedEvent.
class WRandomWindow
    : public WValuePicker<std::array<int16_t, 2>, WRandomDialog, RandomChangedEvent, randomRangeText> {
public:
    using WValuePicker::WValuePicker;
};

// A quantity type and the name it measures; reports a TypeChangedEvent.
class WQuantityTypeWindow
    : public WValuePicker<WideStringPair, WQuantityTypeDialog, TypeChangedEvent, quantityText> {
public:
    using WValuePicker::WValuePicker;
};

// A unit name, typed or picked from the world's names; reports a TextChangedEvent
// at every change of its edit box and when the dialog closes with Ok.
class WUnitSelectWindow : public WParameterPicker {
public:
    WUnitSelectWindow(halcyx::WWindow* parent, const halcyx::Point& position, const halcyx::WideString& value,
                      const halcyx::EventCallback& changeCallback);
    ~WUnitSelectWindow() override;
    // Stores the name and shows it.
    void setText(const halcyx::WideString& text) override;
    void setValue(const halcyx::WideString& value) { setText(value); }
    const halcyx::WideString& value() const { return value_; }
    halcyx::WEditBox* editBox() const;

protected:
    WPickerDialog* makeDialog(halcyx::WWindow* root) override;
    void takeValue(WPickerDialog& dialog) override;

private:
    void onEdit(const halcyx::TextChangedEvent& event);

    halcyx::WideString value_;
};

// A location: "Anywhere" or a zone name; reports a TextChangedEvent.
class WLocationWindow : public WParameterPicker {
public:
    WLocationWindow(halcyx::WWindow* parent, const halcyx::Point& position, const halcyx::WideString& value,
                    const halcyx::EventCallback& changeCallback);
    ~WLocationWindow() override;
    // Stores the name and shows it.
    void setText(const halcyx::WideString& text) override;
    void setValue(const halcyx::WideString& value) { setText(value); }
    const halcyx::WideString& value() const { return value_; }

protected:
    WPickerDialog* makeDialog(halcyx::WWindow* root) override;
    void takeValue(WPickerDialog& dialog) override;

private:
    halcyx::WideString value_;
};

} // namespace kyv
