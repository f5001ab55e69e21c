#pragma once
// The abstract application frame: run, quit, and the poll/update/draw loop
// that the application and every modal window run with a running flag.
#include <cstdint>

namespace halcyx {

class Application {
public:
    virtual ~Application() = default;

    // Resets the exit code to 0 and loops until it is set.
    virtual void run();
    // Sets the exit code to 1: every loop ends.
    virtual void quit();
    // Polls, updates and draws until the flag clears or an exit code is set;
    // checked after each of the three steps.
    virtual void loop(bool& running);

    // Handles input and devices; true when anything happened.
    virtual bool poll() = 0;
    // Advances the frame.
    virtual void update() = 0;
    // Draws the frame.
    virtual void draw() = 0;
    // Starts the application; false on failure.
    virtual bool init() = 0;
    // Shuts the application down.
    virtual void uninit() = 0;

    // 0 while running; any other value ends every loop.
    uint8_t exitCode() const { return exitCode_; }
    // Sets the exit code directly.
    void setExitCode(uint8_t code) { exitCode_ = code; }

private:
    uint8_t exitCode_ = 0;
};

} // namespace halcyx
