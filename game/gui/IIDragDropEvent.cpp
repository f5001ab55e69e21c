#include "game/gui/IIDragDropEvent.h"

#include "game/gui/WIIBase.h"

namespace kyv {

const int32_t IIDragDropEvent::eventTypeId = halcyx::registerEventType("IIDragDrop");

IIDragDropEvent::IIDragDropEvent(WIIBase* source, halcyx::WWindow* target, const halcyx::Point& point)
    : item(source != nullptr ? source->item() : EntityHandle()),
      handIndex(source != nullptr ? source->handIndex() : -1),
      x(point.x),
      y(point.y),
      source_(source),
      target_(target)
{
    // A drop on a part of a hand slot (its aimed-shot box) is a drop on that hand.
    for (halcyx::WWindow* window = target; window != nullptr; window = window->parent()) {
        if (auto* row = dynamic_cast<WIIBase*>(window)) {
            targetHand = row->handIndex();
            break;
        }
    }
}

std::unique_ptr<halcyx::Event> IIDragDropEvent::clone() const
{
    return std::make_unique<IIDragDropEvent>(*this);
}

WIIBase* IIDragDropEvent::source() const
{
    return static_cast<WIIBase*>(source_.get());
}

} // namespace kyv
