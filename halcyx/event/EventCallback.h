#pragma once
// A binding: a target handler and one of its member functions that takes an event.
#include <cstring>
#include <type_traits>

#include "halcyx/event/Event.h"
#include "halcyx/event/EventHandler.h"

namespace halcyx {

class EventCallback {
public:
    // A binding without a target: firing it does nothing.
    EventCallback() = default;
    // Binds a member function of the target (or of one of its bases);
    // registers the binding with the target.
    template <class T, class C, class E> EventCallback(T* target, void (C::*method)(const E&));
    // Copies the binding and registers the copy with the target.
    EventCallback(const EventCallback& other);
    // Takes over the other's target and member function.
    EventCallback& operator=(const EventCallback& other);
    // Unregisters the binding from its target.
    ~EventCallback();

    // Hands the event to the event manager's dispatch; nothing without a target.
    void fire(const Event& event) const;
    // Calls the member function on the target now; nothing without a target.
    void invoke(const Event& event) const;

    // The target, or null when none is set (or the target was destroyed).
    EventHandler* target() const { return target_; }
    // True when a member function is bound.
    bool hasMethod() const { return invoker_ != nullptr; }
    // True when target and member function equal those of the other binding.
    bool sameBinding(const EventCallback& other) const;

private:
    friend class EventHandler;
    using Invoker = void (*)(EventHandler* target, const void* words, const Event& event);
    static constexpr std::size_t kWords = 2 * sizeof(void*);

    template <class T, class E> static void invokeMember(EventHandler* target, const void* words, const Event& event);
    // Registers this binding with its target (when set).
    void connect();
    // Called by a target that is being destroyed.
    void clearTarget() { target_ = nullptr; }

    EventHandler* target_ = nullptr;
    Invoker invoker_ = nullptr;
    alignas(void*) unsigned char words_[kWords] = {};
};

template <class T, class C, class E>
EventCallback::EventCallback(T* target, void (C::*method)(const E&)) : target_(static_cast<C*>(target))
{
    static_assert(std::is_base_of_v<C, T>, "the member function must belong to the target");
    static_assert(std::is_base_of_v<EventHandler, C>, "the target must be an EventHandler");
    static_assert(std::is_base_of_v<Event, E>, "the member function must take an event");
    static_assert(sizeof(method) <= kWords, "member-function pointer too large");
    if (method) {
        std::memcpy(words_, &method, sizeof(method));
        invoker_ = &invokeMember<C, E>;
    }
    connect();
}

template <class T, class E>
void EventCallback::invokeMember(EventHandler* target, const void* words, const Event& event)
{
    void (T::*method)(const E&);
    std::memcpy(&method, words, sizeof(method));
    // An event of another class than the member function expects is not delivered.
    const E* typed = dynamic_cast<const E*>(&event);
    if (typed)
        (static_cast<T*>(target)->*method)(*typed);
}

} // namespace halcyx
