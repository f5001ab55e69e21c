// The GL driver that the renderer loads leaks a little at start-up and is
// unloaded again when the last window closes, after which the leak checker
// can no longer name the driver's code to match its suppressions. Loading
// the driver once before the tests and pinning every module keeps the names.
#include <gtest/gtest.h>

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

namespace {

int pinModule(dl_phdr_info* info, size_t, void*)
{
    if (info->dlpi_name && info->dlpi_name[0] != '\0')
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

class DriverModules : public testing::Environment {
public:
    void SetUp() override
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return;
        if (SDL_Window* w = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN)) {
            if (SDL_Renderer* r = SDL_CreateRenderer(w, -1, 0)) {
                dl_iterate_phdr(pinModule, nullptr);
                SDL_DestroyRenderer(r);
            }
            SDL_DestroyWindow(w);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

const testing::Environment* const environment = testing::AddGlobalTestEnvironment(new DriverModules);

} // namespace
