/*
 * Edits the teams of the current World: name, enabled flag and the grid of starting feelings
 * between pairs of teams. Each cell keeps its own copy of one value; a press changes the copy and
 * fires a callback, through which the dialog writes it to the World. In the other direction
 * refreshCells() makes the cells read the World again, also when a team is switched on or off.
 * Teams are numbered from 1 here, while the arrays of controls start at 0, hence the repeated t -
 * 1.
 */
#include "editor/WTeamSetup.h"

#include <algorithm>
#include <cstdio>

#include "game/world/World.h"
#include "halcyx/event/InputEvents.h"
#include "halcyx/gui/WCheckBox.h"
#include "halcyx/gui/WEditBox.h"
#include "halcyx/gui/WText.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/math/ColorVector.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/WindowEvent.h"
#include "editor/trigger/WTriggerMenu.h"

namespace kyv {

using halcyx::Rect;
using halcyx::WideString;

namespace {

// Presses stop at this value in either direction and setValue() clamps to it. Both ends fit the
// int8_t in which the World keeps a feeling. cellColour() has the same 10 written out, with a
// factor to match, so a new limit has to be carried over there.
constexpr int32_t kFeelingLimit = 10;
constexpr int32_t kRowTop = 46;
constexpr int32_t kRowStep = 30;
constexpr int32_t kGridLeft = 240;
constexpr int32_t kCellStep = 30;

// A legend line in its own colour.
class LegendText : public halcyx::WText {
public:
    LegendText(halcyx::WWindow* parent, const Rect& rect, const char* text, const halcyx::ColorVector& colour)
        : WText(parent, rect, WideString(text), halcyx::Style::AlignLeft), colour_(colour)
    {
    }
    void draw(halcyx::DrawContext& context) override
    {
        if (halcyx::Style* s = style())
            s->drawText(context, labelFont(), colour_, Rect{0, 0, width(), height()}, text(), alignment(), false);
    }

private:
    halcyx::ColorVector colour_;
};

// Gives direct access to the stored feeling, so writing through the pointer changes the World. The
// pairs (a, b) and (b, a) are separate entries and may differ.
int8_t* entry(int32_t a, int32_t b)
{
    return World::current ? &World::current->initialAlignment.at(a, b) : nullptr;
}

} // namespace

// ---- WAlignmentControl

WAlignmentControl::WAlignmentControl(halcyx::WWindow* parent, const Rect& rect, int32_t a, int32_t b,
                                     const halcyx::EventCallback& changeCallback)
    : WWindow(parent, rect), a_(a), b_(b), changeCallback_(changeCallback)
{
}

WAlignmentControl::~WAlignmentControl() = default;

halcyx::Color32 WAlignmentControl::cellColour(int32_t value, bool diagonal, bool inactive)
{
    halcyx::ColorVector colour = halcyx::ColorVector::green;
    // The further from 0, the purer the colour. A value of -10 gives f = 0 and full red, -1 gives
    // f = 0.45 and a pale red; positive values do the same in blue, and 0 keeps the green.
    if (value < 0) {
        const float f = static_cast<float>(value + 10) * 0.05f;
        colour = halcyx::ColorVector(1.0f, f, f);
    } else if (value > 0) {
        const float f = static_cast<float>(10 - value) * 0.05f;
        colour = halcyx::ColorVector(f, f, 1.0f);
    }
    if (diagonal)
        colour = halcyx::ColorVector::black;
    // Applied last, so that it darkens whichever colour was chosen above.
    if (inactive)
        colour = colour.brighten(-0.5f);
    return colour.toColor32();
}

void WAlignmentControl::refresh()
{
    const int8_t* stored = entry(a_, b_);
    value_ = stored ? *stored : 0;
    const World* world = World::current.get();
    // One disabled team is enough to dim the cell. This affects the colour only: presses are
    // refused on the diagonal alone, so feelings of disabled teams can still be set.
    inactive_ = a_ == b_ || (world && (world->teams[static_cast<size_t>(a_)].enabled == 0 ||
                                       world->teams[static_cast<size_t>(b_)].enabled == 0));
    invalidate();
}

void WAlignmentControl::setValue(int32_t value)
{
    if (a_ == b_)
        return;
    // Fires no callback, unlike a press. This lets the dialog update the mirrored cell from inside
    // its own callback without being called again.
    value_ = std::clamp(value, -kFeelingLimit, kFeelingLimit);
    invalidate();
}

uint8_t WAlignmentControl::onMousePress(const halcyx::Point&, uint8_t button, halcyx::KeyModifiers)
{
    if (a_ == b_)
        return 1;
    // Left lowers, right raises and middle resets to 0; at -10 a further left press leaves the
    // value as it is.
    if (button == halcyx::kMouseLeft)
        value_ = std::max(value_ - 1, -kFeelingLimit);
    else if (button == halcyx::kMouseRight)
        value_ = std::min(value_ + 1, kFeelingLimit);
    else if (button == halcyx::kMouseMiddle)
        value_ = 0;
    // The value must be changed before this, because the dialog's handler reads it back from the
    // cell.
    changeCallback_.fire(halcyx::WindowEvent(this));
    invalidate();
    return 1;
}

void WAlignmentControl::draw(halcyx::DrawContext& context)
{
    const Rect area{0, 0, width(), height()};
    context.rect(area, cellColour(value_, a_ == b_, inactive_), true);
    if (halcyx::Style* s = style()) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", value_);
        s->drawText(context, nullptr, halcyx::ColorVector::black, area, WideString(text), halcyx::Style::AlignCenter,
                    false);
    }
}

// ---- WTeamSetup

WTeamSetup::WTeamSetup(halcyx::WWindow* parent, const Rect& rect)
    : WDialog(parent, Rect{rect.left, rect.top, rect.left + 500, rect.top + 400}, WideString("Team Setup"))
{
    const World* world = World::current.get();
    // Surrounds the cells with a margin of 3 to 5 pixels; draw() paints the panel there.
    gridRect_ = Rect{kGridLeft - 4, kRowTop - 4, kGridLeft + kTeams * kCellStep + 2, kRowTop + kTeams * kRowStep};
    for (int32_t a = 1; a <= kTeams; ++a) {
        const int32_t x = kGridLeft + (a - 1) * kCellStep;
        char number[4];
        std::snprintf(number, sizeof number, "%d", a);
        new halcyx::WText(this, Rect{x, kRowTop - 22, x + kCellStep - 2, kRowTop - 6}, WideString(number),
                          halcyx::Style::AlignCenter);
    }
    for (int32_t t = 1; t <= kTeams; ++t) {
        const int32_t y = kRowTop + (t - 1) * kRowStep;
        const TeamRecord* team = world ? &world->teams[static_cast<size_t>(t)] : nullptr;
        names_[static_cast<size_t>(t - 1)] = new halcyx::WEditBox(
            this, Rect{10, y + 3, 120, y + 23}, team ? team->name : WideString(),
            halcyx::EventCallback(this, &WTeamSetup::onName));
        multiplayer_[static_cast<size_t>(t - 1)] =
            new halcyx::WCheckBox(this, Rect{125, y + 3, 230, y + 23}, halcyx::EventCallback(this, &WTeamSetup::onMultiplayer),
                                  WideString("MP Enabled"), team && team->enabled != 0);
        // Centred across the whole box the caption ran over the tick.
        multiplayer_[static_cast<size_t>(t - 1)]->placeCaptionBesideTick();
    }
    for (int32_t a = 1; a <= kTeams; ++a)
        for (int32_t b = 1; b <= kTeams; ++b) {
            // Team a picks the column and team b the row, at the same height as b's name box. For
            // a = 2 and b = 3 the cell's x is 270 and its y 106, and it is stored at index kTeams
            // + 2.
            const int32_t x = kGridLeft + (a - 1) * kCellStep;
            const int32_t y = kRowTop + (b - 1) * kRowStep;
            cells_[static_cast<size_t>((a - 1) * kTeams + (b - 1))] = new WAlignmentControl(
                this, Rect{x, y + 1, x + kCellStep - 2, y + kRowStep - 3}, a, b,
                halcyx::EventCallback(this, &WTeamSetup::onCell));
        }
    const int32_t legend = kRowTop + kTeams * kRowStep + 8;
    new LegendText(this, Rect{kGridLeft, legend, 480, legend + 16}, "Enemy < 0", halcyx::ColorVector::red);
    new LegendText(this, Rect{kGridLeft, legend + 16, 480, legend + 32}, "Neutral = 0", halcyx::ColorVector::green);
    new LegendText(this, Rect{kGridLeft, legend + 32, 480, legend + 48}, "Friend > 0", halcyx::ColorVector::blue);
    // Has no callback because it is only read when a cell changes; ticking it leaves the existing
    // pairs as they are.
    mutual_ = new halcyx::WCheckBox(this, Rect{10, legend, 200, legend + 20}, halcyx::EventCallback(),
                                    WideString("Mutual Feeling"), false);
    addDialogOk(this);
    // The cells are built without a value, so they take their first one from the World here, once
    // all of them exist.
    refreshCells();
}

WTeamSetup::~WTeamSetup() = default;

void WTeamSetup::draw(halcyx::DrawContext& context)
{
    WDialog::draw(context);
    if (halcyx::Style* s = style())
        s->drawRaisedPanel(context, gridRect_, true);
}

void WTeamSetup::refreshCells()
{
    for (WAlignmentControl* c : cells_)
        c->refresh();
}

void WTeamSetup::onName(const halcyx::TextChangedEvent& event)
{
    for (int32_t t = 1; World::current && t <= kTeams; ++t)
        if (event.source == names_[static_cast<size_t>(t - 1)])
            World::current->teams[static_cast<size_t>(t)].name = event.text;
}

void WTeamSetup::onMultiplayer(const halcyx::CheckBoxChangeEvent& event)
{
    for (int32_t t = 1; World::current && t <= kTeams; ++t)
        if (event.source == multiplayer_[static_cast<size_t>(t - 1)])
            World::current->teams[static_cast<size_t>(t)].enabled = event.checked ? 1 : 0;
    // A team's flag affects its whole row and column, so all cells are reloaded. No feeling is
    // lost, as onCell() has already stored each press.
    refreshCells();
}

void WTeamSetup::onCell(const halcyx::WindowEvent& event)
{
    auto* source = dynamic_cast<WAlignmentControl*>(event.source);
    if (source == nullptr || !World::current)
        return;
    const int32_t a = source->teamA();
    const int32_t b = source->teamB();
    *entry(a, b) = static_cast<int8_t>(source->value());
    // Copies the feeling to the opposite direction: raising (2, 5) from 0 to 1 also sets (5, 2) to
    // 1, whatever it held before.
    if (mutual_->isChecked()) {
        *entry(b, a) = *entry(a, b);
        // The mirrored cell holds its own copy of the value, so it has to be told as well or it
        // would go on showing the old one.
        cell(b, a)->setValue(source->value());
    }
}

} // namespace kyv
