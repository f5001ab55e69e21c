#pragma once
// The modal colour dialog: a colour picker, number fields for hue,
// saturation, value, red, green, blue and magnitude, radio boxes choosing
// what the picker's bar controls, swatches for the current, starting,
// normalised, black and white colours, and Ok and Cancel. Every change is
// reported at once; Cancel reports the starting colour once more.
#include <array>

#include "halcyx/gui/WDialog.h"
#include "halcyx/math/ColorVector.h"

namespace halcyx {

class ButtonPressEvent;
class CheckBoxChangeEvent;
class ColorChangedEvent;
class TextChangedEvent;
class WCheckBox;
class WColoredButton;
class WColorPicker;
class WFloatBox;
class WGroupBox;

class WColorDialog : public WDialog {
public:
    // The rows of number fields, top to bottom.
    enum Row : int32_t { RowH = 0, RowS, RowV, RowR, RowG, RowB, RowM, kRows };

    // A 470 x 296 dialog at the point with the title, showing the colour.
    WColorDialog(WWindow* parent, const Point& position, const ColorVector& color, const EventCallback& changeCallback,
                 const WideString& title);
    // Disconnects the change callback.
    ~WColorDialog() override;

    // Makes the colour the starting and current colour and refreshes the fields (no event).
    void setColor(const ColorVector& color) override;

    // The current and starting colours.
    const ColorVector& color() const { return currentColor_; }
    const ColorVector& startColor() const { return startColor_; }
    // The parts, for the dialog's users.
    WColorPicker* picker() const { return picker_; }
    WFloatBox* valueBox(Row row) const { return valueBoxes_[row]; }
    WCheckBox* modeBox(Row row) const { return modeBoxes_[row]; }
    WColoredButton* currentSwatch() const { return currentSwatch_; }
    WColoredButton* startSwatch() const { return startSwatch_; }
    WColoredButton* normalizedSwatch() const { return normalizedSwatch_; }

private:
    // Shows the current colour in the picker, the swatches and the fields.
    void refreshFields();
    // Reports the current colour and repaints.
    void notifyChange();
    // The picker moved: takes its colour.
    void pickerChanged(const ColorChangedEvent& event);
    // A number field was committed: changes the colour by the field's row.
    void fieldEdited(const TextChangedEvent& event);
    // A radio box was chosen: the picker's mode follows.
    void modeSelected(const CheckBoxChangeEvent& event);
    // A swatch was pressed: takes its colour.
    void swatchPressed(const ButtonPressEvent& event);
    // Ok: closes, keeping the colour.
    void onOk(const ButtonPressEvent& event);
    // Cancel: reports the starting colour again and closes.
    void onCancel(const ButtonPressEvent& event);

    ColorVector startColor_;
    ColorVector currentColor_;
    WColorPicker* picker_ = nullptr;
    std::array<WFloatBox*, kRows> valueBoxes_{};
    std::array<WCheckBox*, kRows> modeBoxes_{};
    WColoredButton* currentSwatch_ = nullptr;
    WColoredButton* startSwatch_ = nullptr;
    WColoredButton* normalizedSwatch_ = nullptr;
    EventCallback changeCallback_;
};

} // namespace halcyx
