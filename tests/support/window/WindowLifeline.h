#pragma once
// Tells whether a window still exists without keeping or comparing its
// address, which a new window may be given once the old one is deleted: a
// binding aimed at the window loses its target when the window goes.
#include "halcyx/event/EventCallback.h"
#include "halcyx/window/WWindow.h"

namespace windowtest {

class WindowLifeline {
public:
    // Watches the window (the binding is never fired).
    explicit WindowLifeline(halcyx::WWindow* window) : binding_(window, &halcyx::WWindow::closeOk) {}

    // True until the window is deleted.
    bool alive() const { return binding_.target() != nullptr; }

private:
    halcyx::EventCallback binding_;
};

} // namespace windowtest
