#include "editor/toolbar/ParameterPickers.h"

#include "editor/toolbar/ParameterDialogs.h"
#include "editor/toolbar/PickerEvents.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WEditBox.h"
#include "halcyx/gui/WText.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/ExitCode.h"
#include "script/Conditions.h"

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

// ---- Players

WPlayerSelectWindow::WPlayerSelectWindow(WWindow* parent, const Point& position, const PlayerSelection& value,
                                         const EventCallback& changeCallback)
    : WParameterPicker(parent, position, changeCallback, "change", false)
{
    setValue(value);
}

WPlayerSelectWindow::~WPlayerSelectWindow() = default;

void WPlayerSelectWindow::setValue(const PlayerSelection& value)
{
    value_ = value;
    showText(value_.format());
}

WPickerDialog* WPlayerSelectWindow::makeDialog(WWindow* root)
{
    return new WPlayerSelectDialog(root, value_);
}

void WPlayerSelectWindow::takeValue(WPickerDialog& dialog)
{
    setValue(static_cast<WPlayerSelectDialog&>(dialog).value());
    changeCallback_.fire(PlayerChangedEvent(this, value_));
}

// ---- Qualified numbers

WQualifiedNumberWindow::WQualifiedNumberWindow(WWindow* parent, const Point& position, const QualifiedNumber& value,
                                               const EventCallback& changeCallback)
    : WParameterPicker(parent, position, changeCallback, "change", false)
{
    setValue(value);
}

WQualifiedNumberWindow::~WQualifiedNumberWindow() = default;

void WQualifiedNumberWindow::setValue(const QualifiedNumber& value)
{
    value_ = value;
    showText(formatQualifiedNumber(value_));
}

WPickerDialog* WQualifiedNumberWindow::makeDialog(WWindow* root)
{
    return new WQualifiedNumberDialog(root, value_);
}

void WQualifiedNumberWindow::takeValue(WPickerDialog& dialog)
{
    setValue(static_cast<WQualifiedNumberDialog&>(dialog).value());
    changeCallback_.fire(NumberChangedEvent(this, value_));
}

// ---- Modifiers

WSetModifierWindow::WSetModifierWindow(WWindow* parent, const Point& position, const QualifiedNumber& value,
                                       const EventCallback& changeCallback)
    : WParameterPicker(parent, position, changeCallback, "change", false)
{
    setValue(value);
}

WSetModifierWindow::~WSetModifierWindow() = default;

void WSetModifierWindow::setValue(const QualifiedNumber& value)
{
    value_ = value;
    showText(formatModifier(value_));
}

WPickerDialog* WSetModifierWindow::makeDialog(WWindow* root)
{
    return new WSetModifierDialog(root, value_);
}

void WSetModifierWindow::takeValue(WPickerDialog& dialog)
{
    setValue(static_cast<WSetModifierDialog&>(dialog).value());
    changeCallback_.fire(ModifierChangedEvent(this, value_));
}

// ---- Random ranges

WRandomWindow::WRandomWindow(WWindow* parent, const Point& position, const std::array<int16_t, 2>& value,
                             const EventCallback& changeCallback)
    : WParameterPicker(parent, position, changeCallback, "change", false)
{
    setValue(value);
}

WRandomWindow::~WRandomWindow() = default;

void WRandomWindow::setValue(const std::array<int16_t, 2>& value)
{
    value_ = value;
    showText(formatRandomRange(value_[0], value_[1]));
}

WPickerDialog* WRandomWindow::makeDialog(WWindow* root)
{
    return new WRandomDialog(root, value_);
}

void WRandomWindow::takeValue(WPickerDialog& dialog)
{
    setValue(static_cast<WRandomDialog&>(dialog).value());
    changeCallback_.fire(RandomChangedEvent(this, value_));
}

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
    return static_cast<WEditBox*>(textControl_);
}

void WUnitSelectWindow::setText(const WideString& text)
{
    value_ = text;
    if (textControl_)
        textControl_->setText(text);
}

void WUnitSelectWindow::onEdit(const TextChangedEvent& event)
{
    value_ = event.text;
    changeCallback_.fire(TextChangedEvent(this, value_, 0, 0.0f, event.reason));
}

WPickerDialog* WUnitSelectWindow::makeDialog(WWindow* root)
{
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
    value_ = text;
    showText(text);
}

WPickerDialog* WLocationWindow::makeDialog(WWindow* root)
{
    return new WLocationDialog(root, value_);
}

void WLocationWindow::takeValue(WPickerDialog& dialog)
{
    setText(static_cast<WLocationDialog&>(dialog).value());
    changeCallback_.fire(TextChangedEvent(this, value_, 0, 0.0f, TextChangedEvent::ReasonOther));
}

// ---- Quantities

WQuantityTypeWindow::WQuantityTypeWindow(WWindow* parent, const Point& position, const WideStringPair& value,
                                         const EventCallback& changeCallback)
    : WParameterPicker(parent, position, changeCallback, "change", false)
{
    setValue(value);
}

WQuantityTypeWindow::~WQuantityTypeWindow() = default;

void WQuantityTypeWindow::setValue(const WideStringPair& value)
{
    value_ = value;
    showText(formatQuantityParameter(value_));
}

WPickerDialog* WQuantityTypeWindow::makeDialog(WWindow* root)
{
    return new WQuantityTypeDialog(root, value_);
}

void WQuantityTypeWindow::takeValue(WPickerDialog& dialog)
{
    setValue(static_cast<WQuantityTypeDialog&>(dialog).value());
    changeCallback_.fire(TypeChangedEvent(this, value_));
}

} // namespace kyv
