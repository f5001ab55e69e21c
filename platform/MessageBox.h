#pragma once
// Modal message boxes with an OK button, shown without an owner window.

namespace platform {

// True when a desktop is there to show a box on (not headless).
bool desktopAvailable();
// Shows an error box and waits for OK; false when it cannot be shown.
bool showErrorBox(const char* caption, const char* text);

} // namespace platform
