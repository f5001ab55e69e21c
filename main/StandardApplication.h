#pragma once
// The application that owns the engine's run: start-up creates every engine
// manager, the display, the render and the window manager in a fixed order;
// each frame is polled, updated and drawn through the window manager; the
// Print Screen key takes screenshots; shut-down releases everything again.
#include <cstdint>
#include <memory>
#include <vector>

#include "common/Options.h"
#include "halcyx/app/Application.h"
#include "halcyx/app/FramePacer.h"
#include "halcyx/event/EventHandler.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/string/String.h"
#include "halcyx/string/WideString.h"

namespace halcyx {
class Display;
class DisplayChangeEvent;
class KeyPressEvent;
class KeyReleaseEvent;
class Render;
class WWindowManager;
} // namespace halcyx

namespace kyv {

class StandardApplication : public halcyx::Application, public halcyx::EventHandler, public DisplayHost {
public:
    // The key code the display's window gives the Print Screen key.
    static constexpr uint8_t printScreenKey = 6;
    // Screenshot formats.
    enum ScreenshotFormat : int32_t { screenshotBmp = 0, screenshotJpeg = 1, screenshotPng = 2 };

    StandardApplication();
    // Drops the window manager; the event-handler part unbinds its listeners.
    ~StandardApplication() override;

    // Deletes the closed windows, then polls the event devices and works off
    // the deferred events; true when anything happened.
    bool poll() override;
    // The window manager's frame update.
    void update() override;
    // Draws the window tree when the display is ready, then waits until the
    // next frame is due where nothing else paces the frames.
    void draw() override;
    // Creates the managers, the display, the render and the window manager; false on failure.
    bool init() override;
    // Saves the settings and releases everything init made, whatever it got to.
    void uninit() override;

    // Starts the sound manager and gives it the settings' sound (volumes held even without a device); without a
    // device sound and music are off.
    void startSound();
    bool soundStarted() const { return soundStarted_; }
    // Changes the display mode at run time; false when refused or while a change runs.
    bool setDisplayMode(int32_t width, int32_t height, int32_t bitsPerPixel) override;
    // Writes the back buffer into the "screenshots" folder under the next free name.
    void takeScreenshot();
    // Key releases: the Print Screen key takes a screenshot.
    void handleKeyRelease(const halcyx::KeyReleaseEvent& event);
    // Key presses: nothing.
    void handleKeyPress(const halcyx::KeyPressEvent& event);
    // The display rebuilt its buffers: a window the player resized keeps its new size in the settings, so
    // that applying them again (the options screen's Cancel) leaves it as it is.
    void handleDisplayChange(const halcyx::DisplayChangeEvent& event);

    // Sets the first mode of the display, falling back to 800 x 600 at 32
    // bits, then 16, then a window; the settings hold the mode that was set.
    // False when no mode could be set.
    static bool setInitialMode(halcyx::Display& display, int32_t& width, int32_t& height, int32_t& bitsPerPixel);
    // The first name "fkyv%04d.<extension>" that no listed name equals without regard to case.
    static halcyx::WideString nextScreenshotName(const std::vector<halcyx::WideString>& taken, const char* extension);

    // What init made (null before, and after uninit).
    halcyx::WWindowManager* windowManager() const override { return windowManager_.get(); }
    halcyx::Display* display() const { return display_.get(); }
    halcyx::Render* render() const { return render_.get(); }
    int32_t screenshotFormat() const { return screenshotFormat_; }
    uint8_t jpegQuality() const { return jpegQuality_; }

private:
    // The frames a second the loop keeps to by itself: 0 where presenting
    // waits for the screen's refresh or there is no screen (headless); else
    // the screen's refresh rate, 60 where it is not known.
    int32_t frameRateToPace() const;

    std::unique_ptr<halcyx::WWindowManager> windowManager_;
    halcyx::RefPtr<halcyx::Display> display_;
    halcyx::RefPtr<halcyx::Render> render_;
    int32_t screenshotFormat_ = screenshotJpeg;
    uint8_t jpegQuality_ = 80;
    halcyx::FramePacer pacer_;
    bool changingMode_ = false;
    bool soundStarted_ = false;
};

// Writes a progress line to the debug stream.
void writeProgress(const char* text);

} // namespace kyv
