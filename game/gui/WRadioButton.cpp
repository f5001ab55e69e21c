/*
 * Draws a knob with its labels and turns mouse presses into a choice index. The index and the
 * direction of the last turn are the state behind it: a knob press moves one step in that
 * direction, while a label press sets the index and derives the direction from the change. Both
 * ways meet in one place that plays the sound and fires the callback, so a press that changes
 * nothing stays silent.
 */
#include "game/gui/WRadioButton.h"

#include <string>
#include <utility>

#include "halcyx/gui/WidgetSound.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/WindowEvent.h"

namespace kyv {

using namespace halcyx;

namespace {
// Where the knob picture is drawn and where the knob takes presses.
constexpr Point kKnobImagePosition{95, 40};
constexpr int32_t kKnobCentreY = 62;
constexpr int32_t kKnobRadiusSquared = 256;
// The strip at the bottom over which no help text shows.
constexpr int32_t kNoHelpStrip = 20;

// Indexed by choice, like the alignments below; a new choice needs an entry in both and a knob
// picture.
const Rect kLabelRects[WRadioButton::MaxChoices] = {
    {0, 47, 100, 62},
    {10, 25, 235, 40},
    {145, 47, 245, 62},
    {145, 70, 245, 85},
};
const int32_t kLabelAlignments[WRadioButton::MaxChoices] = {Style::AlignRight, Style::AlignCenter, Style::AlignLeft,
                                                             Style::AlignLeft};

bool inside(const Rect& r, const Point& p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}
} // namespace

WRadioButton::WRadioButton(WWindow* parent, Point position, const WideString& title, const WideString& help,
                           int32_t value, std::vector<WideString> labels, std::vector<WideString> helpTexts,
                           const EventCallback& callback)
    : WWindow(parent, Rect{position.x + OffsetX, position.y, position.x + OffsetX + Width, position.y + Height}),
      value_(value), labels_(std::move(labels)), helpTexts_(std::move(helpTexts)), callback_(callback), title_(title),
      help_(help), turnDownSound_(TurnSound), turnUpSound_(TurnSound)
{
    title_.toUpper();
    setToolTip(help_);
    // More labels than pictures are allowed, but the extra ones get neither a picture nor a drawn
    // label. Picture names count from 1, so choice 0 uses radio1.
    const int32_t pictures = choiceCount() < MaxChoices ? choiceCount() : MaxChoices;
    for (int32_t i = 0; i < pictures; ++i)
        knobImages_[i] = imageProxyCache.getProxy(WideString(("gui/btn/radio" + std::to_string(i + 1)).c_str()), 0);
}

WRadioButton::~WRadioButton() = default;

Rect WRadioButton::labelRect(int32_t choice)
{
    return kLabelRects[choice];
}

// Compares squared distances, so no root is needed. The centre is x 122 (245 / 2) and y 62: a
// point 15 pixels to the side gives 225 and hits, one 16 away gives 256 and misses.
bool WRadioButton::onKnob(const Point& point) const
{
    const int32_t dx = width() / 2 - point.x;
    const int32_t dy = kKnobCentreY - point.y;
    return dx * dx + dy * dy < kKnobRadiusSquared;
}

void WRadioButton::draw(DrawContext& context)
{
    if (Style* s = style()) {
        s->drawText(context, s->largeFont(), s->kyvTextColor(), Rect{0, 0, 245, 28}, title_, Style::AlignCenter,
                    false);
        for (int32_t i = 0; i < choiceCount() && i < MaxChoices; ++i)
            s->drawText(context, s->normalFont(), s->kyvTextColor(), kLabelRects[i], labels_[i],
                        kLabelAlignments[i], false);
    }
    // The value may lie outside the choices, so it is checked before it indexes the pictures.
    if (value_ >= 0 && value_ < MaxChoices && knobImages_[value_])
        context.drawImage(*knobImages_[value_], kKnobImagePosition);
}

bool WRadioButton::isTransparent() const
{
    return true;
}

uint8_t WRadioButton::onMouseMove(const Point& point, KeyModifiers)
{
    WideString help = help_;
    for (int32_t i = 0; i < MaxChoices; ++i) {
        // A label without a help text of its own keeps the general one.
        if (inside(kLabelRects[i], point) && static_cast<int32_t>(helpTexts_.size()) > i) {
            help = helpTexts_[i];
            break;
        }
    }
    // Tested last so that it overrides the label's help: with a height of 105 it covers y 86 and
    // below.
    if (point.y > height() - kNoHelpStrip)
        help = WideString();
    setToolTip(help);
    return 1;
}

uint8_t WRadioButton::onMousePress(const Point& point, uint8_t, KeyModifiers)
{
    const int32_t old = value_;
    if (onKnob(point)) {
        // The knob swings back at its ends instead of wrapping: with four choices, presses from 0
        // give 1, 2, 3, 2, 1, 0, 1.
        value_ += direction_;
        if (value_ < 0) {
            value_ = 1;
            direction_ = 1;
        } else if (value_ >= choiceCount()) {
            direction_ = -1;
            value_ = choiceCount() - 2;
        }
    }
    for (int32_t i = 0; i < MaxChoices && i < choiceCount(); ++i)
        if (inside(kLabelRects[i], point))
            value_ = i;
    if (value_ != old) {
        // A label pick also steers the next knob press: going from 3 to 1 sets -1, so the knob
        // then moves to 0.
        direction_ = value_ > old ? 1 : -1;
        const WideString& sound = direction_ < 0 ? turnDownSound_ : turnUpSound_;
        if (!sound.isEmpty())
            playWidgetSound(sound);
        // The new value is already stored, so the handler can read it. The window is still used
        // afterwards, so the handler must not destroy it.
        callback_.fire(WindowEvent(this));
        invalidate();
    }
    return 1;
}

void WRadioButton::setValue(int32_t value)
{
    if (value == value_)
        return;
    // The direction is left alone, so the next knob press goes on the way the last one went.
    value_ = value;
    invalidate();
}

} // namespace kyv
