/*
 * Binds an event handler to an invoker and a small block of bytes that the invoker receives with
 * the event. Each bound copy registers its own address with the target and withdraws it on
 * destruction or reassignment. fire goes through the event manager's dispatch, while invoke makes
 * the call itself.
 */
#include "halcyx/event/EventCallback.h"

#include "halcyx/event/EventManager.h"

namespace halcyx {

EventCallback::EventCallback(const EventCallback& other) : target_(other.target_), invoker_(other.invoker_)
{
    std::memcpy(words_, other.words_, kWords);
    connect();
}

EventCallback& EventCallback::operator=(const EventCallback& other)
{
    if (this == &other)
        return *this;
    // The old target must be told before target_ is overwritten, or it would keep the address of a
    // binding that has moved on.
    if (target_)
        target_->removeConnection(this);
    target_ = other.target_;
    invoker_ = other.invoker_;
    std::memcpy(words_, other.words_, kWords);
    connect();
    return *this;
}

EventCallback::~EventCallback()
{
    if (target_)
        target_->removeConnection(this);
}

void EventCallback::connect()
{
    if (target_)
        target_->addConnection(this);
}

void EventCallback::fire(const Event& event) const
{
    if (target_)
        eventManager.dispatch(*this, event);
}

void EventCallback::invoke(const Event& event) const
{
    if (!target_ || !invoker_)
        return;
    // Copied first: the call may destroy this binding (its owner closing).
    EventHandler* target = target_;
    Invoker invoker = invoker_;
    alignas(void*) unsigned char words[kWords];
    std::memcpy(words, words_, kWords);
    invoker(target, words, event);
}

// Compares the whole stored block byte by byte, including any bytes the invoker does not use.
bool EventCallback::sameBinding(const EventCallback& other) const
{
    return target_ == other.target_ && invoker_ == other.invoker_ && std::memcmp(words_, other.words_, kWords) == 0;
}

} // namespace halcyx
