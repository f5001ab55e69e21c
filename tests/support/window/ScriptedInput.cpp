/*
 * Builder calls append steps to the back of a queue, and poll takes one from the front and plays
 * its actions in order. Events that belong together, such as a press and its release, share a step
 * and so go out in the same poll. The queue owns the events until their step has been played.
 */
#include "tests/support/window/ScriptedInput.h"

#include "halcyx/event/EventManager.h"
#include "halcyx/event/InputEvents.h"

namespace windowtest {

namespace {

std::vector<std::unique_ptr<Event>> events(std::unique_ptr<Event> a, std::unique_ptr<Event> b = nullptr,
                                           std::unique_ptr<Event> c = nullptr)
{
    std::vector<std::unique_ptr<Event>> list;
    // The list holds pointers because elements of an initializer list are const, and a unique_ptr
    // could not be moved out of them. Null arguments are skipped.
    for (auto* e : {&a, &b, &c}) {
        if (*e)
            list.push_back(std::move(*e));
    }
    return list;
}

} // namespace

ScriptedInput& ScriptedInput::add(std::vector<std::unique_ptr<Event>> list)
{
    Step step;
    for (std::unique_ptr<Event>& e : list)
        step.push_back(Action{std::move(e), nullptr});
    steps_.push_back(std::move(step));
    return *this;
}

ScriptedInput& ScriptedInput::move(Point at, KeyModifiers modifiers)
{
    return add(events(std::make_unique<MouseMoveEvent>(at, modifiers, 0)));
}

ScriptedInput& ScriptedInput::mouseDown(Point at, uint8_t button, KeyModifiers modifiers)
{
    return add(events(std::make_unique<MousePressEvent>(at, button, modifiers, 0)));
}

ScriptedInput& ScriptedInput::mouseUp(Point at, uint8_t button, KeyModifiers modifiers)
{
    return add(events(std::make_unique<MouseReleaseEvent>(at, button, modifiers, 0)));
}

ScriptedInput& ScriptedInput::click(Point at, uint8_t button, KeyModifiers modifiers)
{
    return add(events(std::make_unique<MousePressEvent>(at, button, modifiers, 0),
                      std::make_unique<MouseReleaseEvent>(at, button, modifiers, 0)));
}

ScriptedInput& ScriptedInput::doubleClick(Point at, uint8_t button, KeyModifiers modifiers)
{
    return add(events(std::make_unique<MousePressEvent>(at, button, modifiers, 0),
                      std::make_unique<MouseDoubleEvent>(at, button, modifiers, 0),
                      std::make_unique<MouseReleaseEvent>(at, button, modifiers, 0)));
}

ScriptedInput& ScriptedInput::wheel(Point at, float delta, KeyModifiers modifiers)
{
    return add(events(std::make_unique<MouseWheelEvent>(at, delta, modifiers, 0)));
}

ScriptedInput& ScriptedInput::keyPress(uint8_t keyCode, uint8_t character, KeyModifiers modifiers)
{
    // The event takes the character before the key code, the reverse of this method's parameters.
    // Both are uint8_t, so a swap would compile unnoticed.
    return add(events(std::make_unique<KeyPressEvent>(character, keyCode, modifiers, 0)));
}

ScriptedInput& ScriptedInput::keyRelease(uint8_t keyCode, uint8_t character, KeyModifiers modifiers)
{
    return add(events(std::make_unique<KeyReleaseEvent>(character, keyCode, modifiers, 0)));
}

ScriptedInput& ScriptedInput::key(uint8_t keyCode, uint8_t character, KeyModifiers modifiers)
{
    return add(events(std::make_unique<KeyPressEvent>(character, keyCode, modifiers, 0),
                      std::make_unique<KeyReleaseEvent>(character, keyCode, modifiers, 0)));
}

ScriptedInput& ScriptedInput::send(const Event& event)
{
    // A clone is queued, so the caller's event need not live until the step is played.
    return add(events(event.clone()));
}

ScriptedInput& ScriptedInput::then(std::function<void()> action)
{
    Step step;
    step.push_back(Action{nullptr, std::move(action)});
    steps_.push_back(std::move(step));
    return *this;
}

ScriptedInput& ScriptedInput::idle(int32_t polls)
{
    // An empty step still makes poll return true, unlike an exhausted script. Zero or negative
    // polls add nothing.
    for (int32_t i = 0; i < polls; ++i)
        steps_.emplace_back();
    return *this;
}

bool ScriptedInput::poll()
{
    if (steps_.empty())
        return false;
    // Taken off first: the code of a step may run a modal loop that polls again.
    Step step = std::move(steps_.front());
    // With the step now local, a nested poll plays the following step instead of this one again,
    // and code that adds or clears steps cannot disturb the loop below.
    steps_.pop_front();
    for (Action& a : step) {
        if (a.event)
            eventManager.sendEvent(*a.event);
        if (a.code)
            a.code();
    }
    return true;
}

} // namespace windowtest
