#include "platform/DesktopWindow.h"

#include <algorithm>

#include "platform/Clock.h"
#include "platform/HardwareCanvas.h"
#include "platform/ScreenOutput.h"
#include "platform/SdlTranslation.h"

namespace platform {

namespace {

// Takes the video part of SDL (counted by SDL itself); the hints must be in
// place before the first start.
bool startVideo()
{
    // Ctrl+C and termination signals keep their ordinary meaning.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

void stopVideo()
{
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The bounds of the display, or the fallback where it has none.
SDL_Rect screenBounds(int display, SDL_Rect fallback)
{
    SDL_Rect bounds{0, 0, 0, 0};
    if (SDL_GetDisplayBounds(display, &bounds) != 0 || bounds.w < 1 || bounds.h < 1)
        return fallback;
    return bounds;
}

// The renderer of a new window: presents wait for the refresh where the
// driver has one, so that a screen drawn over and over (the title screen)
// does not hold a core busy; any renderer at all rather than none. Where the
// graphics library draws on the processor, drawing the frame as a texture
// costs many times copying it into the window's own pixels: such a window
// takes the plain software renderer on the window's pixels (its hardware
// canvases then draw on a renderer of their own).
SDL_Renderer* createRenderer(SDL_Window* window, bool& softwareScreen)
{
    const Uint32 inStep =
        DesktopWindow::driverPacesPresents(SDL_GetCurrentVideoDriver()) ? SDL_RENDERER_PRESENTVSYNC : 0;
    softwareScreen = false;
    const CanvasCaps& canvas = HardwareCanvas::probe();
    if (canvas.available && !canvas.accelerated && canvas.rendererName.rfind("opengl", 0) == 0) {
        // The window's pixels themselves, not a texture of the graphics library.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | inStep);
        if (!renderer && inStep)
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (renderer) {
            softwareScreen = true;
            return renderer;
        }
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, inStep);
    if (!renderer && inStep)
        renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | inStep);
    if (!renderer && inStep)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return renderer;
}

} // namespace

DesktopWindow::DesktopWindow() = default;

DesktopWindow::~DesktopWindow()
{
    destroy();
}

bool DesktopWindow::create(const char* title, int32_t width, int32_t height, WindowStyle style, bool hideSystemCursor)
{
    hideSystemCursor_ = hideSystemCursor;
    if (!native_) {
        if (width < 1 || height < 1 || !startVideo())
            return false;
        auto native = std::make_unique<Native>();
        // Hidden until styled, so that the renderer is made before the first
        // show; made in its style, since some drivers size the drawing buffer
        // only once, when the window is made.
        // A full-screen window is made over the whole screen: where no window
        // manager carries out the request to fill the screen, the window keeps
        // the place and size it was made with, while the renderer draws for
        // the screen's size.
        Uint32 flags = SDL_WINDOW_HIDDEN;
        SDL_Rect place{SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height};
        if (style == WindowStyle::fullscreen) {
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
            place = screenBounds(0, place);
        } else if (style == WindowStyle::resizableWindow) {
            flags |= SDL_WINDOW_RESIZABLE;
        }
        native->window = SDL_CreateWindow(title ? title : "", place.x, place.y, place.w, place.h, flags);
        if (native->window)
            native->renderer = createRenderer(native->window, native->softwareScreen);
        if (!native->renderer) {
            if (native->window)
                SDL_DestroyWindow(native->window);
            stopVideo();
            return false;
        }
        // Keys arrive as key messages only; the engine makes the characters.
        SDL_StopTextInput();
        native_ = std::move(native);
        if (minimumWidth_ > 0 && minimumHeight_ > 0)
            SDL_SetWindowMinimumSize(native_->window, minimumWidth_, minimumHeight_);
    }
    setSystemCursorHidden(hideSystemCursor);
    return applyStyle(width, height, style);
}

bool DesktopWindow::applyStyle(int32_t width, int32_t height, WindowStyle style)
{
    if (!native_ || width < 1 || height < 1)
        return false;
    SDL_Window* w = native_->window;
    style_ = style;
    if (style == WindowStyle::fullscreen) {
        // Placed and sized over the screen first, for the same reason as when made.
        if ((SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN) == 0) {
            const SDL_Rect screen =
                screenBounds(std::max(0, SDL_GetWindowDisplayIndex(w)), SDL_Rect{0, 0, width, height});
            SDL_SetWindowPosition(w, screen.x, screen.y);
            SDL_SetWindowSize(w, screen.w, screen.h);
        }
        if (SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            return false;
    } else {
        SDL_SetWindowSize(w, width, height);
        SDL_SetWindowFullscreen(w, 0);
        SDL_SetWindowBordered(w, SDL_TRUE);
        SDL_SetWindowResizable(w, style == WindowStyle::resizableWindow ? SDL_TRUE : SDL_FALSE);
        SDL_SetWindowSize(w, width, height);
        // Centred across the screen, the frame's top at the screen's top.
        SDL_Rect bounds{0, 0, 0, 0};
        SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(w)), &bounds);
        int top = 0, left = 0, bottom = 0, right = 0;
        if (SDL_GetWindowBordersSize(w, &top, &left, &bottom, &right) != 0)
            top = left = bottom = right = 0;
        const int32_t outerWidth = width + left + right;
        const int32_t x = std::max(0, (bounds.w - outerWidth) / 2);
        SDL_SetWindowPosition(w, bounds.x + x + left, bounds.y + top);
    }
    SDL_ShowWindow(w);
    clientRectOnScreen();
    return true;
}

void DesktopWindow::destroy()
{
    if (!native_)
        return;
    // Outputs hold textures of the renderer: close them first.
    while (!native_->outputs.empty())
        native_->outputs.back()->close();
    while (!native_->canvases.empty())
        native_->canvases.back()->close();
    SDL_DestroyRenderer(native_->renderer);
    SDL_DestroyWindow(native_->window);
    if (hideSystemCursor_)
        SDL_ShowCursor(SDL_ENABLE);
    native_.reset();
    stopVideo();
}

bool DesktopWindow::presentsInStepWithRefresh() const
{
    // The window's own pixels are put on the screen at once, whatever the
    // software renderer says of itself.
    SDL_RendererInfo info{};
    return native_ && !native_->softwareScreen && SDL_GetRendererInfo(native_->renderer, &info) == 0 &&
        (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

// The headless drivers (tests, CI, the offscreen renders) have no screen to
// wait for: they draw as fast as they are asked to.
bool DesktopWindow::driverPacesPresents(const char* videoDriver)
{
    if (!videoDriver || videoDriver[0] == '\0')
        return false;
    return SDL_strcasecmp(videoDriver, "offscreen") != 0 && SDL_strcasecmp(videoDriver, "dummy") != 0;
}

bool DesktopWindow::exists() const
{
    return native_ != nullptr;
}

uint32_t DesktopWindow::id() const
{
    return native_ ? SDL_GetWindowID(native_->window) : 0;
}

ScreenRect DesktopWindow::clientRectOnScreen()
{
    if (native_) {
        int x = 0, y = 0, w = 0, h = 0;
        SDL_GetWindowPosition(native_->window, &x, &y);
        SDL_GetWindowSize(native_->window, &w, &h);
        if (w > 0 && h > 0)
            lastClientRect_ = {x, y, x + w, y + h};
    }
    return lastClientRect_;
}

void DesktopWindow::setMinimumClientSize(int32_t width, int32_t height)
{
    minimumWidth_ = width;
    minimumHeight_ = height;
    if (native_ && width > 0 && height > 0)
        SDL_SetWindowMinimumSize(native_->window, width, height);
}

void DesktopWindow::setSystemCursorHidden(bool hidden)
{
    hideSystemCursor_ = hidden;
    if (native_)
        SDL_ShowCursor(hidden ? SDL_DISABLE : SDL_ENABLE);
}

void DesktopWindow::invalidate()
{
    if (!native_)
        return;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = id();
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&e);
}

void DesktopWindow::setMouseCaptured(bool captured)
{
    mouseCaptured_ = captured;
    // Drivers without a capture (offscreen) refuse it; the translation still takes the releases reported to no window.
    if (native_)
        SDL_CaptureMouse(captured ? SDL_TRUE : SDL_FALSE);
}

bool DesktopWindow::waitForEvent(int32_t milliseconds)
{
    if (!native_)
        return false;
    if (native_->held)
        return true;
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, std::max(milliseconds, 0)) != 1)
        return false;
    native_->heldEvent = e;
    native_->held = true;
    return true;
}

bool DesktopWindow::nextMessage(WindowMessage& message)
{
    if (!native_)
        return false;
    TranslationContext context;
    context.windowId = id();
    SDL_GetWindowSize(native_->window, &context.clientWidth, &context.clientHeight);
    context.tickOffset = tickCount() - SDL_GetTicks();
    context.captured = mouseCaptured_;
    if (mouseCaptured_) {
        int32_t globalX = 0, globalY = 0, windowX = 0, windowY = 0;
        SDL_GetGlobalMouseState(&globalX, &globalY);
        SDL_GetWindowPosition(native_->window, &windowX, &windowY);
        context.pointerX = globalX - windowX;
        context.pointerY = globalY - windowY;
    }
    // An event taken while waiting comes first.
    const auto takeHeld = [this](SDL_Event& event) {
        if (!native_->held)
            return false;
        event = native_->heldEvent;
        native_->held = false;
        return true;
    };
    SDL_Event e;
    while (takeHeld(e) || SDL_PollEvent(&e)) {
        // The renderer puts mouse positions on the frame's pixels; the wheel's
        // own position is left on the window's, so it is moved here.
        if (e.type == SDL_MOUSEWHEEL && e.wheel.windowID == context.windowId) {
            float lx = 0.0f, ly = 0.0f;
            SDL_RenderWindowToLogical(native_->renderer, e.wheel.mouseX, e.wheel.mouseY, &lx, &ly);
            e.wheel.mouseX = static_cast<Sint32>(lx);
            e.wheel.mouseY = static_cast<Sint32>(ly);
        }
        // The system may have lost the window's picture: every output shows
        // its next frame whole, changed or not.
        if (e.type == SDL_WINDOWEVENT && e.window.windowID == context.windowId) {
            switch (e.window.event) {
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                for (ScreenOutput* output : native_->outputs)
                    output->markStale();
                break;
            default:
                break;
            }
        }
        if (translateEvent(e, context, message))
            return true;
    }
    return false;
}

} // namespace platform
