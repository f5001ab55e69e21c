#pragma once
// Inside the layer (and its tests) only: turning the system's events into the
// window's messages. A pure translation, so that tests drive it with made-up events.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/DesktopWindow.h"
#include "platform/WindowMessage.h"

namespace platform {

class ScreenOutput;
class HardwareCanvas;

// The system objects behind a DesktopWindow.
struct DesktopWindow::Native {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::vector<ScreenOutput*> outputs;    // closed when the window goes
    std::vector<HardwareCanvas*> canvases; // closed when the window goes
    bool softwareScreen = false;           // shown by the software renderer: canvases draw on their own
    bool held = false;                     // an event taken off the queue while waiting, handled first
    SDL_Event heldEvent{};
};

// A key as the engine sees it.
struct KeyStroke {
    uint8_t code = 0;   // the engine's key code, 0 when it has none
    uint16_t flags = 0; // KeyFlagBit: the key's own modifier side, extended, repeat
};

// What the translation needs to know besides the event.
struct TranslationContext {
    uint32_t windowId = 0;   // events of other windows give no message
    int32_t clientWidth = 0; // the client size now, for the show and restore messages
    int32_t clientHeight = 0;
    uint32_t tickOffset = 0; // added to an event's time stamp to put it on platform::tickCount's clock
    bool captured = false;   // the mouse is captured: a release reported to no window of ours still reaches us
    int32_t pointerX = 0;    // the pointer relative to the client area, for such a release
    int32_t pointerY = 0;
};

// The engine's key code and flags of a key: letters, digits and punctuation
// follow the keyboard's layout (falling back to the key's US place), every
// other key its place; the keypad's 5 without Num Lock has no code.
KeyStroke mapKey(const SDL_Keysym& key, bool repeat);
// The message an event gives, if any (true when `message` was filled).
bool translateEvent(const SDL_Event& event, const TranslationContext& context, WindowMessage& message);

} // namespace platform
