#pragma once
// The application frame of the window tests, as the game's application runs
// it: poll deletes the closed windows, polls the event devices and works off
// the deferred events; update runs the window manager's frame update; draw
// paints its frame when the display is ready. Modal runs nest its loop. A
// frame limit ends every loop (exit code kRunaway) so that a test that would
// hang fails instead.
#include <cstdint>

#include "halcyx/app/Application.h"

namespace halcyx {
class WWindowManager;
class Display;
} // namespace halcyx

namespace windowtest {

using namespace halcyx;

class FakeClock;

class WindowTestApp : public Application {
public:
    // The exit code set when the frame limit is reached.
    static constexpr uint8_t kRunaway = 99;

    // Drives the manager (not owned); the clock, when given, moves on by
    // frameMs before every frame is painted.
    void attach(WWindowManager* manager, Display* display, FakeClock* clock);

    bool poll() override;
    void update() override;
    void draw() override;
    bool init() override { return true; }
    void uninit() override {}

    // Runs whole frames (poll, update, draw) outside any loop.
    void runFrames(int32_t count);
    // Frames painted so far (all loops).
    int32_t framesDrawn() const { return frames_; }
    // Polls so far (all loops).
    int32_t polls() const { return polls_; }
    // Every loop ends once this many frames were drawn (0: no limit).
    void setFrameLimit(int32_t frames) { frameLimit_ = frames; }
    // Milliseconds the clock moves on per frame.
    void setFrameMs(uint32_t ms) { frameMs_ = ms; }

private:
    WWindowManager* manager_ = nullptr;
    Display* display_ = nullptr;
    FakeClock* clock_ = nullptr;
    int32_t frames_ = 0;
    int32_t polls_ = 0;
    int32_t frameLimit_ = 10000;
    uint32_t frameMs_ = 16;
};

} // namespace windowtest
