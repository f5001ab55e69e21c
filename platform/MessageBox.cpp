/*
 * Shows a blocking SDL error box, but only after the environment variables suggest a desktop.
 */
#include "platform/MessageBox.h"

#include <SDL.h>
#include <cstdlib>
#include <cstring>

namespace platform {

bool desktopAvailable()
{
    // A headless driver choice wins even when a display variable is set.
    if (const char* driver = std::getenv("SDL_VIDEODRIVER")) {
        if (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)
            return false;
    }
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable set to an empty string counts as unset.
    return (x && *x) || (wayland && *wayland);
}

bool showErrorBox(const char* caption, const char* text)
{
    if (!desktopAvailable())
        return false;
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr) == 0;
}

} // namespace platform
