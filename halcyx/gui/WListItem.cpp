/*
 * Turns mouse presses on a row into selection and activation, each reported through its own
 * callback. The row keeps no selected flag: it asks its parent list box, so a row without such a
 * parent counts as unselected.
 */
#include "halcyx/gui/WListItem.h"

#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WidgetSound.h"
#include "halcyx/window/WindowEvent.h"

namespace halcyx {

WListItem::WListItem() : WWindow(nullptr, Rect{})
{
}

// A size of (0, 20) gives an automatic width and a fixed height of 20.
WListItem::WListItem(const Point& size, const EventCallback& selectCallback, const EventCallback& activateCallback)
    : WWindow(nullptr, Rect{0, 0, size.x, size.y}),
      autoWidth_(size.x <= 0),
      autoHeight_(size.y <= 0),
      selectCallback_(selectCallback),
      activateCallback_(activateCallback)
{
}

WListItem::~WListItem() = default;

void WListItem::activate()
{
    activateCallback_.fire(WindowEvent(this));
}

void WListItem::select()
{
    // The list is updated before the callback fires, so the callback already finds this row
    // selected.
    if (auto* list = dynamic_cast<WListBox*>(parent()))
        list->selectItem(this, false);
    playWidgetSound(WideString("sound/game/BUTN_Text.wav"));
    selectCallback_.fire(WindowEvent(this));
}

bool WListItem::isSelected() const
{
    auto* list = dynamic_cast<WListBox*>(parent());
    return list && list->getSelectedItem() == this;
}

bool WListItem::isTransparent() const
{
    return true;
}

uint8_t WListItem::onMousePress(const Point&, uint8_t, KeyModifiers)
{
    // Pressing the selected row again neither replays the sound nor repeats the callback.
    if (!isSelected())
        select();
    return 1;
}

uint8_t WListItem::onMouseDouble(const Point&, uint8_t, KeyModifiers)
{
    activate();
    return 1;
}

} // namespace halcyx
