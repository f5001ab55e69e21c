/*
 * Asks SDL about the video driver in use and the first display's refresh rate.
 */
#include "platform/ScreenRefresh.h"

#include <algorithm>

#include "platform/DesktopWindow.h"
#include "platform/SdlTranslation.h"

namespace platform {

bool videoDriverHasScreen()
{
    return DesktopWindow::driverPacesPresents(SDL_GetCurrentVideoDriver());
}

int32_t screenRefreshRate()
{
    SDL_DisplayMode mode{};
    // Video must be running before the display is queried; either failure gives 0.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetCurrentDisplayMode(0, &mode) != 0)
        return 0;
    return std::max(0, mode.refresh_rate);
}

} // namespace platform
