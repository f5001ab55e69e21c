/*
 * Keeps one colour in step across a picker, seven number fields and a row of swatches. A picker
 * move, a committed field and a swatch press take the same path: the handler writes currentColor_,
 * refreshFields shows it in the parts that follow it, and notifyChange fires the owner's callback.
 * setColor refreshes without the callback, and Cancel reports startColor_ without a refresh. The
 * mode boxes change only which component the picker's bar controls. Refreshing needs the children
 * to exist, so the constructor calls setColor last.
 */
#include "halcyx/gui/WColorDialog.h"

#include <cmath>

#include "halcyx/gui/ColorChangedEvent.h"
#include "halcyx/gui/ColorConversions.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WCheckBox.h"
#include "halcyx/gui/WColorPicker.h"
#include "halcyx/gui/WColoredButton.h"
#include "halcyx/gui/WFloatBox.h"
#include "halcyx/gui/WGroupBox.h"
#include "halcyx/gui/WText.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/ExitCode.h"

namespace halcyx {

namespace {

constexpr int32_t kWidth = 470;
constexpr int32_t kHeight = 296;
constexpr int32_t kGroupTop = 120;

// One id serves both the number field and the mode box of a row, and the handlers go by that id,
// not by the row's position: row H is index 0 but has id 3, which is ModeHue. The table must stay
// in the order of enum Row, because valueBoxes_ and modeBoxes_ are filled by table index and read
// by Row.
struct RowLayout {
    const char* label;
    const char16_t* unit;
    int32_t id;
    int32_t top;
};

// Rows H, S, V, R, G, B, M; the ids 0 to 5 are also picker modes.
constexpr RowLayout kRowLayout[WColorDialog::kRows] = {
    {"H:", u"\u00B0", 3, 120}, {"S:", u"%", 4, 140}, {"V:", u"%", 5, 160}, {"R:", u"", 0, 190},
    {"G:", u"", 1, 210},       {"B:", u"", 2, 230},  {"M:", u"", 6, 260},
};

// Length of the colour taken as a vector, shown as the magnitude M: 0 for black, about 1.732 for
// white.
float lengthOf(const ColorVector& c)
{
    return std::sqrt(c.r * c.r + c.g * c.g + c.b * c.b);
}

// The colour scaled to length 1; black has no direction and stays black.
ColorVector normalized(const ColorVector& c)
{
    const float length = lengthOf(c);
    // Written as a negated test so that a NaN length also ends here instead of reaching the
    // division.
    if (!(length > 0.0f))
        return ColorVector::black;
    return c * (1.0f / length);
}

} // namespace

WColorDialog::WColorDialog(WWindow* parent, const Point& position, const ColorVector& color,
                           const EventCallback& changeCallback, const WideString& title)
    : WDialog(parent, Rect{position.x, position.y, position.x + kWidth, position.y + kHeight}, title),
      changeCallback_(changeCallback)
{
    picker_ = new WColorPicker(this, Point{7, 25}, color, EventCallback(this, &WColorDialog::pickerChanged),
                               WColorPicker::ModeValue, 0, 1);
    auto* group = new WGroupBox(this, Rect{315, kGroupTop, 335, 280});
    for (int32_t row = 0; row < kRows; ++row) {
        const RowLayout& r = kRowLayout[row];
        const int32_t y = r.top;
        new WText(this, Rect{338, y, 352, y + 14}, WideString(r.label), Style::AlignLeft);
        new WText(this, Rect{410, y, 420, y + 14}, WideString(r.unit), Style::AlignLeft);
        valueBoxes_[row] =
            new WFloatBox(this, Rect{355, y, 405, y + 16}, 0.0f, EventCallback(this, &WColorDialog::fieldEdited));
        valueBoxes_[row]->setId(r.id);
        // The box is a child of the group, so its rectangle counts from the group's top: row V at
        // 160 gives rows 40 to 56.
        modeBoxes_[row] = new WCheckBox(group, Rect{0, y - kGroupTop, 16, y - kGroupTop + 16},
                                        EventCallback(this, &WColorDialog::modeSelected), WideString(), false);
        modeBoxes_[row]->setId(r.id);
    }
    group->selectCheckBox(modeBoxes_[RowV]);
    picker_->setMode(WColorPicker::ModeValue);
    // Id 6 is not a picker mode, and colorAt has only its default colour for it, so the magnitude
    // row offers no box to choose.
    modeBoxes_[RowM]->hide();

    const EventCallback swatch(this, &WColorDialog::swatchPressed);
    currentSwatch_ = new WColoredButton(this, Rect{315, 25, 370, 50}, swatch, color, WideString());
    startSwatch_ = new WColoredButton(this, Rect{315, 50, 370, 75}, swatch, color, WideString());
    normalizedSwatch_ = new WColoredButton(this, Rect{315, 80, 340, 105}, swatch, normalized(color), WideString());
    // No pointer is kept to the black and white swatches: their colours stay fixed, and
    // swatchPressed reads the colour from the event's source.
    new WColoredButton(this, Rect{340, 80, 365, 105}, swatch, ColorVector::black, WideString());
    new WColoredButton(this, Rect{365, 80, 390, 105}, swatch, ColorVector::white, WideString());

    new WButton(this, Rect{380, 25, 460, 43}, EventCallback(this, &WColorDialog::onOk), WideString("Ok"));
    new WButton(this, Rect{380, 50, 460, 68}, EventCallback(this, &WColorDialog::onCancel), WideString("Cancel"));

    setColor(color);
}

WColorDialog::~WColorDialog()
{
    changeCallback_ = EventCallback();
}

void WColorDialog::setColor(const ColorVector& color)
{
    startColor_ = color;
    currentColor_ = color;
    startSwatch_->setColor(color);
    refreshFields();
}

void WColorDialog::refreshFields()
{
    picker_->setColor(currentColor_);
    normalizedSwatch_->setColor(normalized(currentColor_));
    currentSwatch_->setColor(currentColor_);
    valueBoxes_[RowR]->setValue(currentColor_.r * 255.0f);
    valueBoxes_[RowG]->setValue(currentColor_.g * 255.0f);
    valueBoxes_[RowB]->setValue(currentColor_.b * 255.0f);
    const HsvColor hsv = rgbToHsv(currentColor_);
    valueBoxes_[RowH]->setValue(hsv.hue * 360.0f);
    valueBoxes_[RowS]->setValue(hsv.saturation * 100.0f);
    valueBoxes_[RowV]->setValue(hsv.value * 100.0f);
    valueBoxes_[RowM]->setValue(lengthOf(currentColor_));
}

void WColorDialog::notifyChange()
{
    changeCallback_.fire(ColorChangedEvent(this, currentColor_));
    invalidate();
}

void WColorDialog::pickerChanged(const ColorChangedEvent& event)
{
    currentColor_ = event.color;
    normalizedSwatch_->setColor(normalized(currentColor_));
    refreshFields();
    notifyChange();
}

void WColorDialog::fieldEdited(const TextChangedEvent& event)
{
    auto* box = dynamic_cast<WFloatBox*>(event.source);
    if (!box)
        return;
    const float a = box->getValue();
    // Taken before the edit, so that the two components not edited carry over: 180 typed in H
    // gives hue 0.5 with the old saturation and value.
    const HsvColor hsv = rgbToHsv(currentColor_);
    switch (box->id()) {
    case 0:
        currentColor_.r = a / 255.0f;
        break;
    case 1:
        currentColor_.g = a / 255.0f;
        break;
    case 2:
        currentColor_.b = a / 255.0f;
        break;
    case 3:
        currentColor_ = hsvToRgb(a / 360.0f, hsv.saturation, hsv.value);
        break;
    case 4:
        currentColor_ = hsvToRgb(hsv.hue, a * 0.01f, hsv.value);
        break;
    case 5:
        currentColor_ = hsvToRgb(hsv.hue, hsv.saturation, a * 0.01f);
        break;
    case 6: {
        // Black has no direction to scale along; it stays black.
        const float length = lengthOf(currentColor_);
        // Scaling all three components keeps their ratio: (0.6, 0.8, 0) has length 1, so 0.5 typed
        // in M gives (0.3, 0.4, 0).
        if (length > 0.0f)
            currentColor_ = currentColor_ * (a / length);
        break;
    }
    default:
        break;
    }
    // Also runs when the colour did not change: a magnitude typed on black is set back to 0, and
    // the owner still gets an event.
    refreshFields();
    notifyChange();
}

void WColorDialog::modeSelected(const CheckBoxChangeEvent& event)
{
    auto* box = dynamic_cast<WCheckBox*>(event.source);
    if (!box)
        return;
    // Changing the mode keeps the colour, so there is nothing to refresh or report.
    picker_->setMode(box->id());
}

void WColorDialog::swatchPressed(const ButtonPressEvent& event)
{
    auto* swatch = dynamic_cast<WColoredButton*>(event.source);
    if (!swatch)
        return;
    currentColor_ = swatch->color();
    refreshFields();
    notifyChange();
}

void WColorDialog::onOk(const ButtonPressEvent&)
{
    close(kExitCancel);
}

void WColorDialog::onCancel(const ButtonPressEvent&)
{
    // The owner has been following each change, so it must be handed the starting colour to undo
    // them; this happens before the dialog closes.
    currentColor_ = startColor_;
    notifyChange();
    close(kExitCancel);
}

} // namespace halcyx
