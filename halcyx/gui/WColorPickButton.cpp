/*
 * Runs the colour dialog from a swatch button and mirrors its colour live. A press reaches pick,
 * which stays in runModal while the dialog calls dialogChanged for each change; that updates the
 * swatch first and then the owner. Cancel needs no code here, because the dialog reports its
 * starting colour as one more change.
 */
#include "halcyx/gui/WColorPickButton.h"

#include "halcyx/gui/ColorChangedEvent.h"
#include "halcyx/gui/WColorDialog.h"
#include "halcyx/gui/WidgetEvents.h"

namespace halcyx {

WColorPickButton::WColorPickButton(WWindow* parent, const Rect& rect, const ColorVector& color,
                                   const EventCallback& changeCallback, const WideString& caption)
    : WColoredButton(parent, rect, EventCallback(), color, caption), changeCallback_(changeCallback)
{
    // Bound here: the button is a complete handler only once its bases are built.
    pressCallback_ = EventCallback(this, &WColorPickButton::pick);
}

WColorPickButton::WColorPickButton(WWindow* parent, const Point& position, const ColorVector& color,
                                   const EventCallback& changeCallback, const WideString& caption)
    : WColorPickButton(parent, Rect{position.x, position.y, position.x + 90, position.y + 14}, color, changeCallback,
                       caption)
{
}

WColorPickButton::~WColorPickButton()
{
    changeCallback_ = EventCallback();
}

void WColorPickButton::pick(const ButtonPressEvent&)
{
    // The caption doubles as the dialog's title; a button without one uses a default.
    const WideString title = text().length() == 0 ? WideString("Pick a color") : text();
    // The dialog keeps its own copy of the starting colour, so changes to the swatch while it runs
    // do not alter what Cancel restores.
    auto* dialog = new WColorDialog(getRoot(), Point{rect().left, rect().top}, swatchColor_,
                                    EventCallback(this, &WColorPickButton::dialogChanged), title);
    dialog->runModal();
    invalidate();
}

void WColorPickButton::dialogChanged(const ColorChangedEvent& event)
{
    setColor(event.color);
    // The event goes on as it came, so it names the dialog, not this button, as its origin.
    changeCallback_.fire(event);
}

} // namespace halcyx
