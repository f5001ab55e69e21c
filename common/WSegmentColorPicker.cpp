/*
 * Holds no tint of its own: the swatch button and the two sliders are the state, which setColor
 * writes and getColor reads back. A change by hand arrives in onChildChanged, a chip in onPreset,
 * and both end in the same callback. The event carries only the picker, so a listener calls
 * getColor for the new tint.
 */
#include "common/WSegmentColorPicker.h"

#include <vector>

#include "common/WColorItem.h"
#include "common/TintPresets.h"
#include "halcyx/gui/WColorPickButton.h"
#include "halcyx/gui/WHorizontalSlider.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WText.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/WindowEvent.h"

namespace kyv {

using namespace halcyx;

namespace {
constexpr int32_t kWidth = 100;
constexpr int32_t kHeight = 70;
constexpr int32_t kPlainHeight = 50;
constexpr int32_t kChipSize = 8;

// The preset table of a kind, or null for kinds without presets.
const std::vector<SpriteTint>* presetsOf(int32_t kind)
{
    switch (kind) {
    case WSegmentColorPicker::kSkin:
        return &skinTintPresets;
    case WSegmentColorPicker::kHair:
        return &hairTintPresets;
    case WSegmentColorPicker::kTeam:
        return &encounterTintPresets;
    default:
        return nullptr;
    }
}
} // namespace

WSegmentColorPicker::WSegmentColorPicker(WWindow* parent, const Point& position, const SpriteTint& tint,
                                         const EventCallback& changeCallback, int32_t segmentKind)
    : WWindow(parent,
              Rect{position.x, position.y, position.x + kWidth,
                   position.y + (segmentKind == kPlain ? kPlainHeight : kHeight)}),
      changeCallback_(changeCallback),
      segmentKind_(segmentKind)
{
    // The swatch and both sliders share this callback; the handler need not know which of them
    // changed, since getColor reads them all.
    const EventCallback changed(this, &WSegmentColorPicker::onChildChanged);
    new WText(this, Rect{6, 6, 26, 16}, WideString("C"), Style::AlignLeft);
    swatchButton_ = new WColorPickButton(this, Rect{23, 6, 93, 20}, ColorVector::white, changed, WideString());
    new WText(this, Rect{6, 22, 26, 32}, WideString("S"), Style::AlignLeft);
    desaturationSlider_ = new WHorizontalSlider(this, Point{23, 22}, kSliderLength, 0, changed);
    new WText(this, Rect{6, 34, 26, 44}, WideString("A"), Style::AlignLeft);
    amountSlider_ = new WHorizontalSlider(this, Point{23, 34}, kSliderLength, 0, changed);
    presetList_ = new WListBox(this, Rect{5, 46, width() - 5, height() - 5});

    // For the kinds without presets the list box is still created, but gets no items.
    if (const std::vector<SpriteTint>* presets = presetsOf(segmentKind_)) {
        std::vector<WListItem*> chips;
        for (size_t i = 0; i < presets->size(); ++i)
            chips.push_back(new WColorItem(Point{kChipSize, kChipSize}, EventCallback(),
                                           EventCallback(this, &WSegmentColorPicker::onPreset), (*presets)[i].colour,
                                           static_cast<int32_t>(i), false));
        presetList_->setItems(chips);
    }
    // Must come after the children are made, because it writes straight into the swatch and both
    // sliders.
    setColor(tint);
}

WSegmentColorPicker::~WSegmentColorPicker()
{
    changeCallback_ = EventCallback();
}

void WSegmentColorPicker::draw(DrawContext& context)
{
    if (Style* s = style())
        s->drawSunkenPanel(context, Rect{0, 0, width(), height()}, false);
}

bool WSegmentColorPicker::isTransparent() const
{
    return true;
}

SpriteTint WSegmentColorPicker::getColor() const
{
    SpriteTint tint;
    tint.colour = swatchButton_->color();
    // Converted to float before dividing, as whole numbers would give 0 for everything below the
    // full length. A value of 35 on a length of 70 gives 0.5.
    tint.amount = static_cast<float>(amountSlider_->value()) / static_cast<float>(amountSlider_->length());
    tint.desaturation =
        static_cast<float>(desaturationSlider_->value()) / static_cast<float>(desaturationSlider_->length());
    return tint;
}

void WSegmentColorPicker::setColor(const SpriteTint& tint)
{
    swatchButton_->setColor(tint.colour);
    // The slider holds whole steps only, so getColor may return a slightly different amount than
    // was set: 0.33 of 70 is 23.1, which no step matches. Do not compare the two for equality.
    amountSlider_->setValue(fractionOfLength(tint.amount, amountSlider_->length()));
    desaturationSlider_->setValue(fractionOfLength(tint.desaturation, desaturationSlider_->length()));
}

void WSegmentColorPicker::onChildChanged(const Event&)
{
    changeCallback_.fire(WindowEvent(this));
}

void WSegmentColorPicker::onPreset(const WindowEvent& event)
{
    // Anything but a colour chip as source is ignored, and no change is reported.
    auto* chip = dynamic_cast<WColorItem*>(event.source);
    if (!chip)
        return;
    SpriteTint tint{ColorVector::white, 0.0f, 0.0f};
    // The remainder keeps the index inside the table even if the table is now shorter than when
    // the chips were made: index 5 in a table of 4 picks entry 1. Without presets the tint stays
    // white with amount 0.
    if (const std::vector<SpriteTint>* presets = presetsOf(segmentKind_); presets && !presets->empty())
        tint = (*presets)[static_cast<size_t>(chip->index()) % presets->size()];
    // Set before firing, so that a listener asking getColor already gets the preset.
    setColor(tint);
    changeCallback_.fire(WindowEvent(this));
}

} // namespace kyv
