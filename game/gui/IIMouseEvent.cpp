/*
 * Builds a row's mouse event, giving a null source an empty item handle and hand -1, and copies
 * the whole event on clone.
 */
#include "game/gui/IIMouseEvent.h"

#include "game/gui/WIIBase.h"

namespace kyv {

const int32_t IIMouseEvent::eventTypeId = halcyx::registerEventType("IIMouse");

IIMouseEvent::IIMouseEvent(WIIBase* source, uint8_t button, bool isDouble, halcyx::KeyModifiers modifiers)
    : item(source != nullptr ? source->item() : EntityHandle()),
      handIndex(source != nullptr ? source->handIndex() : -1),
      button(button),
      isDouble(isDouble ? 1 : 0),
      modifiers(modifiers),
      source_(source)
{
}

std::unique_ptr<halcyx::Event> IIMouseEvent::clone() const
{
    return std::make_unique<IIMouseEvent>(*this);
}

WIIBase* IIMouseEvent::source() const
{
    // The cast holds because the constructor takes only a WIIBase to watch.
    return static_cast<WIIBase*>(source_.get());
}

} // namespace kyv
