/*
 * Shows a parameter as text beside a button and lets a modal dialog edit it. The button leads to
 * openDialog(), which has the derived picker make its dialog, runs it and, only after Ok, hands it
 * back through takeValue(); that stores the new value and then fires the change callback. Pickers
 * of plain values share one template, while the unit and location pickers keep a name of their
 * own. The unit picker also accepts typed text, which reaches the callback without a dialog.
 */
#include "editor/toolbar/ParameterPickers.h"

#include "editor/toolbar/ParameterDialogs.h"
#include "editor/toolbar/PickerEvents.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WEditBox.h"
#include "halcyx/gui/WText.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/ExitCode.h"
#include "game/script/Conditions.h"

namespace kyv {

using namespace halcyx;

// ---- The common picker

WParameterPicker::WParameterPicker(WWindow* parent, const Point& position, const EventCallback& changeCallback,
                                   const char* caption, bool editable)
    : WWindow(parent, Rect{position.x, position.y, position.x + kWidth, position.y + kHeight}),
      changeCallback_(changeCallback)
{
    // The unit picker makes its edit box itself, bound to its own handler.
    if (!editable)
        textControl_ = new WText(this, textLine(), WideString(), 0);
    button_ = new WButton(this, Rect{2, 20, 72, 38}, EventCallback(this, &WParameterPicker::onButton),
                          WideString(caption));
}

WParameterPicker::~WParameterPicker()
{
    changeCallback_ = EventCallback();
}

void WParameterPicker::draw(DrawContext& context)
{
    if (Style* s = style()) {
        s->fillArea(context, Rect{0, 0, width(), height()}, s->panelFaceColor(), true);
        s->drawEtchedPanel(context, Rect{0, 0, width(), height()}, false);
    }
}

void WParameterPicker::showText(const WideString& text)
{
    textControl_->setText(text);
}

void WParameterPicker::openDialog()
{
    // The dialog is parented to the root window, not to this small picker. dialog_ is set only
    // while the modal run lasts.
    WPickerDialog* dialog = makeDialog(getRoot());
    dialog_ = dialog;
    const int32_t code = dialog->runModal();
    dialog_ = nullptr;
    // The closed dialog waits on the window manager's close list: its value is still there.
    if (code == kExitOk)
        takeValue(*dialog);
}

void WParameterPicker::onButton(const ButtonPressEvent&)
{
    openDialog();
}

// ---- The pickers of a value

WideString playerSelectionText(const PlayerSelection& value)
{
    // These small functions give each value type the same signature, which the template needs for
    // its Text argument.
    return value.format();
}

WideString qualifiedNumberText(const QualifiedNumber& value)
{
    return formatQualifiedNumber(value);
}

WideString modifierText(const QualifiedNumber& value)
{
    return formatModifier(value);
}

WideString randomRangeText(const std::array<int16_t, 2>& value)
{
    return formatRandomRange(value[0], value[1]);
}

WideString quantityText(const WideStringPair& value)
{
    return formatQuantityParameter(value);
}

template <class Value, class Dialog, class ChangeEvent, WideString (*Text)(const Value&)>
WPickerDialog* WValuePicker<Value, Dialog, ChangeEvent, Text>::makeDialog(WWindow* root)
{
    return new Dialog(root, value_);
}

template <class Value, class Dialog, class ChangeEvent, WideString (*Text)(const Value&)>
void WValuePicker<Value, Dialog, ChangeEvent, Text>::takeValue(WPickerDialog& dialog)
{
    // The cast relies on makeDialog() of the same instantiation having made the dialog. The value
    // is set before the event is fired, so a listener that asks the picker finds the new one.
    setValue(static_cast<Dialog&>(dialog).value());
    changeCallback_.fire(ChangeEvent(this, value_));
}

// The member bodies above are visible only in this source file, so each combination in use must be
// instantiated here; a new picker without its line would fail to link. The two QualifiedNumber
// pickers differ in dialog, event and text.
template class WValuePicker<PlayerSelection, WPlayerSelectDialog, PlayerChangedEvent, playerSelectionText>;
template class WValuePicker<QualifiedNumber, WQualifiedNumberDialog, NumberChangedEvent, qualifiedNumberText>;
template class WValuePicker<QualifiedNumber, WSetModifierDialog, ModifierChangedEvent, modifierText>;
template class WValuePicker<std::array<int16_t, 2>, WRandomDialog, RandomChangedEvent, randomRangeText>;
template class WValuePicker<WideStringPair, WQuantityTypeDialog, TypeChangedEvent, quantityText>;

// ---- Units

WUnitSelectWindow::WUnitSelectWindow(WWindow* parent, const Point& position, const WideString& value,
                                     const EventCallback& changeCallback)
    : WParameterPicker(parent, position, changeCallback, "list...", true)
{
    // The box reports every commit of its text; the picker passes it on as its own.
    textControl_ = new WEditBox(this, textLine(), value, EventCallback(this, &WUnitSelectWindow::onEdit));
    value_ = value;
}

WUnitSelectWindow::~WUnitSelectWindow() = default;

WEditBox* WUnitSelectWindow::editBox() const
{
    // The cast holds because the constructor always puts a WEditBox into textControl_; the base
    // makes no text control for an editable picker.
    return static_cast<WEditBox*>(textControl_);
}

void WUnitSelectWindow::setText(const WideString& text)
{
    // Sets the value and the box without firing the callback itself; takeValue() does that
    // afterwards.
    value_ = text;
    if (textControl_)
        textControl_->setText(text);
}

void WUnitSelectWindow::onEdit(const TextChangedEvent& event)
{
    // Stored before firing, so the listener and a dialog opened later see the typed name. The
    // box's own reason is passed on, whereas a choice from the dialog reports ReasonOther. The
    // source becomes the picker, not the box.
    value_ = event.text;
    changeCallback_.fire(TextChangedEvent(this, value_, 0, 0.0f, event.reason));
}

WPickerDialog* WUnitSelectWindow::makeDialog(WWindow* root)
{
    // Typed text need not be a known unit. The dialog then starts at the first name, and Ok
    // replaces the typed text with it.
    return new WUnitSelectDialog(root, value_);
}

void WUnitSelectWindow::takeValue(WPickerDialog& dialog)
{
    setText(static_cast<WUnitSelectDialog&>(dialog).value());
    changeCallback_.fire(TextChangedEvent(this, value_, 0, 0.0f, TextChangedEvent::ReasonOther));
}

// ---- Locations

WLocationWindow::WLocationWindow(WWindow* parent, const Point& position, const WideString& value,
                                 const EventCallback& changeCallback)
    : WParameterPicker(parent, position, changeCallback, "change", false)
{
    setText(value);
}

WLocationWindow::~WLocationWindow() = default;

void WLocationWindow::setText(const WideString& text)
{
    // The value is kept beside the shown text, as makeDialog() starts the dialog from it. No event
    // is fired, so the constructor can use this method too.
    value_ = text;
    showText(text);
}

WPickerDialog* WLocationWindow::makeDialog(WWindow* root)
{
    return new WLocationDialog(root, value_);
}

void WLocationWindow::takeValue(WPickerDialog& dialog)
{
    // Ok fires the event even when the same location was chosen again, because the old and new
    // names are not compared.
    setText(static_cast<WLocationDialog&>(dialog).value());
    changeCallback_.fire(TextChangedEvent(this, value_, 0, 0.0f, TextChangedEvent::ReasonOther));
}

} // namespace kyv
