/*
 * A list row that ties its text to an entity and reports back to the owning list. Selecting it
 * leads to the list's showInfo, while activating it or pressing the right button leads to goTo.
 * The row keeps a handle and resolves it at each use instead of storing a pointer, so it can
 * outlast its entity.
 */
#include "game/widgets/WEntityItem.h"

#include "game/entity/Entity.h"
#include "game/widgets/WEntityList.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/WindowEvent.h"

namespace kyv {

using namespace halcyx;

WEntityItem::WEntityItem(EntityHandle handle, const WideString& text, WEntityList* owner)
    : WStdItem(Point{0, 18}, nullptr, text, EventCallback(), EventCallback()), owner_(owner), handle_(handle)
{
    // The base was given empty callbacks; the real ones are filled in here with this row as their
    // target.
    selectCallback_ = EventCallback(this, &WEntityItem::onSelected);
    activateCallback_ = EventCallback(this, &WEntityItem::onGoTo);
    rightClickCallback_ = EventCallback(this, &WEntityItem::onGoTo);
}

void WEntityItem::onSelected(const WindowEvent&)
{
    if (owner_)
        owner_->showInfo(*entity());
}

void WEntityItem::onGoTo(const WindowEvent&)
{
    if (owner_)
        owner_->goTo(*entity());
}

WEntityItem::~WEntityItem() = default;

Entity* WEntityItem::entity()
{
    // A stale handle resolves to the null entity and becomes the null handle.
    return handle_.get();
}

uint8_t WEntityItem::onMousePress(const Point& point, uint8_t button, KeyModifiers modifiers)
{
    if (button == 2)
        rightClickCallback_.fire(WindowEvent(this));
    return WStdItem::onMousePress(point, button, modifiers);
}

void WEntityItem::draw(DrawContext& context)
{
    Style* s = style();
    if (!s)
        return;
    ColorVector colour = s->consoleGreenColor();
    if (!entity()->errorLog().isEmpty())
        colour = ColorVector(2.0f, 0.0f, 0.0f);
    // Tested last, so a selected row shows the selection colour even when its entity has logged
    // errors.
    if (isSelected())
        colour = s->consoleSelectColor();
    s->drawText(context, s->consoleFont(), colour, Rect{2, 1, width(), height() - 1}, text(), Style::AlignLeft, false);
}

} // namespace kyv
