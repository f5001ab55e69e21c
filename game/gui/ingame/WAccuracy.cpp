/*
 * Shows a small pop-up of four percentage buttons and passes the chosen value to the order
 * callback given at construction. Each button carries its percentage as its id, which onChoice
 * reads back from the event. The panel asks to close after a choice and also on a mouse press it
 * receives itself.
 */
#include "game/gui/ingame/WAccuracy.h"

#include <utility>

#include "game/gui/ingame/AccuracyColor.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/math/Rect.h"
#include "halcyx/string/WideString.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/ExitCode.h"

namespace kyv {

namespace {

// The captions' alignment: centred.
constexpr int32_t kAccuracyCaptionCentred = 2;

} // namespace

WAccuracy::WAccuracy(halcyx::WWindow* parent, WGameWorld* view, const halcyx::Point& position, Order order)
    : WPicture(parent, position, halcyx::WideString("gui/back/accuracy")), view_(view), order_(std::move(order))
{
    halcyx::Font* font = style() ? style()->consoleOutlineFont() : nullptr;
    for (size_t row = 0; row < 4; ++row) {
        const int32_t value = kChoices[row];
        // Rows are 14 pixels apart and 13 high, so the tops are 10, 24, 38 and 52 with one pixel
        // between buttons.
        const int32_t top = 10 + 14 * static_cast<int32_t>(row);
        halcyx::WideString caption;
        caption.format("%d%%", value);
        buttons_[row] = new halcyx::WButton(this, halcyx::Rect{6, top, 38, top + 13},
                                            halcyx::EventCallback(this, &WAccuracy::onChoice), font, caption, false,
                                            accuracyColorVector(value), kAccuracyCaptionCentred, false);
        // The id must equal the value in the caption, as onChoice has no other link to the row.
        buttons_[row]->setId(value);
    }
    captureMouseTracking();
}

WAccuracy::~WAccuracy() = default;

void WAccuracy::onChoice(const halcyx::ButtonPressEvent& event)
{
    // An event without a source gives -1, which sends no order but still closes the panel.
    const int32_t value = event.source != nullptr ? event.source->id() : -1;
    if (value >= 0 && order_)
        order_(value);
    requestClose(halcyx::kExitCancel);
}

uint8_t WAccuracy::onMousePress(const halcyx::Point& /*point*/, uint8_t /*button*/, halcyx::KeyModifiers /*modifiers*/)
{
    requestClose(halcyx::kExitCancel);
    return 1;
}

bool WAccuracy::isTransparent() const
{
    return WPicture::isTransparent();
}

} // namespace kyv
