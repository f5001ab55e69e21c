#pragma once
// A weak reference to a window: it answers the window while the window
// exists and null once it has been deleted, without ever comparing or
// following a freed address. It rests on a binding aimed at the window
// (never fired), which the window clears when it goes.
#include "halcyx/event/EventCallback.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {

class WindowWatch {
public:
    // Watches nothing.
    WindowWatch() = default;
    // Watches the window (null: nothing).
    explicit WindowWatch(WWindow* window)
        : window_(window), binding_(window != nullptr ? EventCallback(window, &WWindow::closeOk) : EventCallback())
    {
    }

    // The window while it exists, else null.
    WWindow* get() const { return binding_.target() != nullptr ? window_ : nullptr; }
    // True while the watched window exists.
    bool alive() const { return get() != nullptr; }

private:
    WWindow* window_ = nullptr;
    EventCallback binding_;
};

} // namespace halcyx
