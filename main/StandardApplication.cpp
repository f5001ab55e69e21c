/*
 * Brings the engine up in dependency order, serves its frames and takes it down again. init
 * creates the managers, loads the settings, cursors and game data, then builds the display, the
 * render and the window manager on top of them. It may stop halfway with false, and uninit copes
 * with that through the managers' created flags and null checks. In between, poll, update and draw
 * serve a frame, and a frame pacer does the waiting where presenting doesn't. The display part of
 * the options is shared state: start-up and window resizes write it, and uninit saves it.
 */
#include "main/StandardApplication.h"

#include <cstdio>
#include <cstring>

#include "common/GameCursors.h"
#include "common/InstallMedia.h"
#include "common/Language.h"
#include "common/Options.h"
#include "common/StartupFlags.h"
#include "halcyx/display/Display.h"
#include "halcyx/display/DisplayChangeEvent.h"
#include "halcyx/display/DisplayManager.h"
#include "halcyx/display/DisplayOptions.h"
#include "halcyx/display/Win32WindowDisplay.h"
#include "halcyx/event/EventCallback.h"
#include "halcyx/event/EventManager.h"
#include "halcyx/event/InputEvents.h"
#include "halcyx/file/DebugStream.h"
#include "halcyx/file/File.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/image/FilterManager.h"
#include "halcyx/image/Image.h"
#include "halcyx/imageformat/BmpFormat.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/imageformat/JpegFormat.h"
#include "halcyx/imageformat/Status.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/memory/Trace.h"
#include "halcyx/renders/RenderManager.h"
#include "halcyx/gui/WidgetSound.h"
#include "halcyx/sound/SoundManager.h"
#include "halcyx/sound/SoundOptions.h"
#include "halcyx/style/StyleManager.h"
#include "halcyx/time/TimeManager.h"
#include "halcyx/window/WWindowManager.h"
#include "common/ApplicationTexts.h"
#include "game/campaign/CampaignData.h"
#include "game/core/GameData.h"
#include "game/world/World.h"
#include "platform/Process.h"
#include "platform/ScreenRefresh.h"

namespace kyv {

using halcyx::WideString;

namespace {

// Sets the manager's created flag, then creates it.
bool createManager(halcyx::ObjectManager& manager)
{
    // The flag goes up before create runs, so a manager whose create fails still counts as created
    // and destroyManager gets to release what it had set up.
    manager.setCreated(true);
    return manager.create();
}

// Destroys a manager that was created and clears its flag.
void destroyManager(halcyx::ObjectManager& manager)
{
    if (!manager.isCreated())
        return;
    manager.destroy();
    manager.setCreated(false);
}

// A name compared without regard to letter case.
WideString folded(const WideString& name)
{
    WideString copy = name;
    copy.toLower();
    return copy;
}

} // namespace

void writeProgress(const char* text)
{
    // Without a debug stream the line is dropped. The length leaves out the terminating zero.
    if (halcyx::File* stream = halcyx::debugStream())
        stream->write(text, static_cast<int32_t>(std::strlen(text)));
}

StandardApplication::StandardApplication() = default;

StandardApplication::~StandardApplication()
{
    // Members are destroyed in reverse order of declaration, which would release the render and
    // the display ahead of the window manager. Resetting it here puts it first, which matters when
    // uninit hasn't run, as after an exception.
    windowManager_.reset();
}

bool StandardApplication::init()
{
    // The world and the campaign data exist before the first manager is created and are dropped
    // after the last one is destroyed.
    World::current = std::make_unique<World>();
    campaignData = std::make_unique<CampaignData>();
    halcyx::traceMessage("    StandardApplication::init()\n");
    // SIGTERM, SIGINT and SIGHUP end the run as the window's close does.
    platform::installQuitSignals();

    if (!createManager(halcyx::fileManager))
        return false;
    writeProgress("Done: fileManager.create()\n");

    // Mod folders stand in front of the game's own: a mod path of "a;b" gives "a;b;core", an empty
    // one just "core".
    halcyx::fileManager.setSearchPath(modPath.isEmpty() ? WideString("core") : modPath + u";core");
    writeProgress("Done: fileManager.setSearchPath()\n");

    InstallMedia::load();

    if (!halcyx::fileManager.exists(WideString("spr-sprites_0.kyv")))
        HX_FATAL("You're install is missing the file 'core\\spr-sprites_0.kyv'.  The most common reason for this "
                 "is a duplication fault on CD3.  It is recommended that you return your CD to Velmorant, or the "
                 "store you purchased from for a replacement.");

    // Has to come before the display, window and sound steps below, which take the screen mode,
    // the cursor mode and the volumes from these settings.
    options.loadConfig();
    writeProgress("Done: options.loadConfig()\n");

    if (!createManager(halcyx::eventManager))
        return false;
    writeProgress("Done: eventManager.create()\n");
    if (!createManager(halcyx::timeManager))
        return false;
    writeProgress("Done: timeManager.create()\n");
    if (!createManager(halcyx::displayManager))
        return false;
    writeProgress("Done: displayManager.create()\n");
    if (!createManager(halcyx::imageFormatManager))
        return false;
    // Registers the defaults only into an empty manager, so filters that are already there aren't
    // added twice.
    if (halcyx::filterManager.count() == 0)
        halcyx::filterManager.registerDefaults();
    writeProgress("Done: imageFormatManager.create()\n");
    if (!createManager(halcyx::renderManager))
        return false;
    writeProgress("Done: renderManager.create()\n");

    // The default style reads "gui/def_style.cfg" whatever misc.currentStyle says.
    halcyx::styleManager.setCreated(true);
    if (!halcyx::styleManager.create() || !halcyx::styleManager.createDefaultStyle())
        return false;
    writeProgress("Done: styleManager.create()\n");

    gameCursors.create();
    writeProgress("Done: gameCursors.create()\n");

    if (!gameData.load())
        return false;
    writeProgress("Done: gameData.create()\n");

    applicationTitle = language.text(WideString("title"));
    applicationNotice = language.text(WideString("copyright"));
    applicationDate = WideString(buildDate);
    applicationVersion = WideString(buildVersion);

    display_ = halcyx::displayManager.createDisplay(WideString());
    if (!display_)
        return false;
    writeProgress("Done: displayManager.createDisplay()\n");

    // The window option: the settings keep the window and are saved with it.
    if (!halcyx::fullscreenOption) {
        options.display.width = 800;
        options.display.height = 600;
        // Depth 0 stands for a window here, as it does in setDisplayMode.
        options.display.bpp = 0;
    }
    if (!setInitialMode(*display_, options.display.width, options.display.height, options.display.bpp)) {
        HX_WARNING("Failed initial mode");
        HX_FATAL("Failed mode");
        return false;
    }
    writeProgress("Done: display->setMode()\n");

    render_ = halcyx::renderManager.createRender(display_.get(), false);
    writeProgress("Done: renderManager.createRender()\n");
    if (!render_)
        return false;

    halcyx::eventManager.addListener(halcyx::EventCallback(this, &StandardApplication::handleKeyPress),
                                     halcyx::KeyPressEvent::eventTypeId);
    halcyx::eventManager.addListener(halcyx::EventCallback(this, &StandardApplication::handleKeyRelease),
                                     halcyx::KeyReleaseEvent::eventTypeId);
    halcyx::eventManager.addListener(halcyx::EventCallback(this, &StandardApplication::handleDisplayChange),
                                     halcyx::DisplayChangeEvent::eventTypeId);

    windowManager_ = std::make_unique<halcyx::WWindowManager>(this, halcyx::styleManager.find(WideString()));
    windowManager_->attachDisplay(display_.get());
    windowManager_->setCursorMode(options.display.cursorMode);
    writeProgress("Done: new WWindowManager()\n");

    World::current->map().setRender(render_.get());

    // Sound comes last and can't make init fail: startSound returns nothing and, without a device,
    // just turns the sound and music flags off.
    if (soundEnabled)
        startSound();
    return true;
}

void StandardApplication::startSound()
{
    soundStarted_ = halcyx::soundManager.init();
    // Without a device the manager still holds the settings' volumes and names, which the Sound page shows and
    // keeps; nothing plays.
    options.applySound();
    if (!soundStarted_) {
        // soundStarted_ stays false as well, which makes uninit leave the sound manager alone.
        soundEnabled = false;
        halcyx::musicEnabled = false;
    }
    halcyx::soundManager.setPlaylistMode(true);
    if (soundStarted_) {
        // The widgets' press, check and slider sounds play through the sound manager as
        // anonymous interface sounds.
        halcyx::setWidgetSoundPlayer(
            [](const halcyx::WideString& file) { halcyx::soundManager.playSound(-1, file, false, 0); });
    }
}

void StandardApplication::uninit()
{
    halcyx::traceMessage("StandardApplication::uninit()\n");
    // Saved first, while the file manager is still there; it is the last manager to go.
    options.saveConfig();

    // Shuts the display down but keeps the object: the window manager and the render were built on
    // its pointer, so the reference is dropped only after both have been released.
    if (display_)
        display_->destroy();
    windowManager_.reset();
    // init gave the map the render's plain pointer, so it is taken back before the render is
    // released.
    if (World::current)
        World::current->map().setRender(nullptr);
    render_ = nullptr;
    display_ = nullptr;

    if (soundStarted_) {
        // The player calls into the sound manager, so it is removed before that manager shuts
        // down.
        halcyx::setWidgetSoundPlayer({});
        halcyx::soundManager.stopMusic(false);
        halcyx::soundManager.uninit();
        soundStarted_ = false;
    }

    gameData.release();
    gameCursors.destroy();

    // The exact reverse of the order in init. Managers without the created flag are skipped, which
    // lets the same list unwind a start that stopped early: if the time manager's create failed,
    // the style, render, image format and display managers are passed over, and the time, event
    // and file managers are destroyed.
    destroyManager(halcyx::styleManager);
    destroyManager(halcyx::renderManager);
    destroyManager(halcyx::imageFormatManager);
    destroyManager(halcyx::displayManager);
    destroyManager(halcyx::timeManager);
    destroyManager(halcyx::eventManager);
    InstallMedia::reset();
    destroyManager(halcyx::fileManager);

    World::current.reset();
    campaignData.reset();
}

bool StandardApplication::poll()
{
    // A pending quit signal is passed on as a quit and skips the rest of the poll; true counts it
    // as activity.
    if (platform::quitRequested()) {
        quit();
        return true;
    }
    // Done ahead of the device poll, so the events gathered below don't meet windows that were
    // already closed.
    if (windowManager_)
        windowManager_->deleteClosedWindows();
    // Every event device in list order (the display's window, whose poll is
    // its message pump, the time manager, the sound manager), then the
    // deferred pass.
    const bool busy = halcyx::eventManager.pollDevices();
    // processDeferred stands on the left so that it runs even when the devices were busy; with
    // busy first, the short circuit would skip the deferred events in that case.
    return halcyx::eventManager.processDeferred() || busy;
}

void StandardApplication::update()
{
    if (windowManager_)
        windowManager_->frameUpdate();
}

void StandardApplication::draw()
{
    if (windowManager_ && display_ && display_->isReady())
        windowManager_->draw();
    // Without a present that waits for the screen's refresh (a virtual
    // screen, a window without it) the loop would draw hundreds of frames a
    // second: it waits for the next frame's time instead. The world's ticks
    // follow the game's clock, not the frames.
    const int32_t rate = frameRateToPace();
    // The rate is worked out anew on each draw, so pacing starts or stops as soon as the window's
    // way of presenting changes.
    if (rate > 0) {
        pacer_.setRate(rate);
        pacer_.waitForNextFrame();
    } else {
        pacer_.restart();
    }
}

int32_t StandardApplication::frameRateToPace() const
{
    // The cast gives null for a missing display as well as for one of another type, and both leave
    // the loop unpaced.
    auto* windowed = dynamic_cast<halcyx::Win32WindowDisplay*>(display_.get());
    if (!windowed || !windowed->window().hasWindow() || !platform::videoDriverHasScreen() ||
        windowed->window().desktopWindow().presentsInStepWithRefresh())
        return 0;
    const int32_t refresh = platform::screenRefreshRate();
    // A rate of 0 or below counts as unknown: 144 paces at 144, 0 falls back to the pacer's
    // default.
    return refresh > 0 ? refresh : halcyx::FramePacer::kDefaultRate;
}

bool StandardApplication::setInitialMode(halcyx::Display& display, int32_t& width, int32_t& height,
                                         int32_t& bitsPerPixel)
{
    if (display.setMode(width, height, bitsPerPixel))
        return true;
    // The values are references and are rewritten before each try, so on success they hold the
    // mode in use. If 1024 x 768 at 32 bits is refused, the tries are 800 x 600 at 32, at 16 and
    // at 0. When all fail, the caller is left with 800 x 600 at 0.
    for (int32_t depth : {32, 16, 0}) {
        width = 800;
        height = 600;
        bitsPerPixel = depth;
        if (display.setMode(width, height, bitsPerPixel))
            return true;
    }
    return false;
}

bool StandardApplication::setDisplayMode(int32_t width, int32_t height, int32_t bitsPerPixel)
{
    // Turns away a call that arrives while setMode or the window manager's rebuild below is still
    // running.
    if (changingMode_ || !display_)
        return false;
    if (halcyx::Image* back = display_->getBackBuffer()) {
        // A window counts as depth 0 whatever its buffer's real depth. A request for 800 x 600 at
        // 0 therefore matches a window of that size and returns true without rebuilding anything.
        const int32_t depth = display_->isFullscreen() ? back->depth() : 0;
        if (back->width() == width && back->height() == height && depth == bitsPerPixel)
            return true;
    }
    // While this is up, handleDisplayChange ignores the events the mode change causes, so they
    // don't overwrite the settings. Each return below has to lower it again, or later mode changes
    // would be refused.
    changingMode_ = true;
    if (!display_->setMode(width, height, bitsPerPixel)) {
        changingMode_ = false;
        return false;
    }
    if (display_->renderMismatch()) {
        if (!render_) {
            changingMode_ = false;
            return false;
        }
        // The window manager forgets its dirty and drawn areas and takes the
        // new back buffer's size, as on any rebuild of the display's buffers.
        if (windowManager_ && display_->getBackBuffer())
            windowManager_->onDisplayChange(halcyx::DisplayChangeEvent(display_.get()));
    }
    if (windowManager_)
        windowManager_->invalidate();
    changingMode_ = false;
    return true;
}

WideString StandardApplication::nextScreenshotName(const std::vector<WideString>& taken, const char* extension)
{
    // The taken names are folded once up front because each candidate may be compared with the
    // whole list.
    std::vector<WideString> names;
    names.reserve(taken.size());
    for (const WideString& name : taken)
        names.push_back(folded(name));
    // Counts up from 0 and takes the first gap: with FKYV0000.JPG and fkyv0002.jpg taken, the next
    // jpg is fkyv0001.jpg. The extension is part of the comparison, so fkyv0000.bmp doesn't block
    // fkyv0000.jpg. After 9999 the number simply grows to five digits.
    for (uint32_t n = 0;; ++n) {
        char text[32];
        // The largest number has ten digits, so the buffer holds an extension of up to 16
        // characters; snprintf would cut off a longer one.
        std::snprintf(text, sizeof text, "fkyv%04u.%s", n, extension);
        const WideString name(text);
        bool used = false;
        for (const WideString& other : names)
            if (other == folded(name)) {
                used = true;
                break;
            }
        if (!used)
            return name;
    }
}

void StandardApplication::takeScreenshot()
{
    if (!windowManager_ || !windowManager_->display())
        return;
    halcyx::Image* back = windowManager_->display()->getBackBuffer();
    // The order follows the values of ScreenshotFormat, which index this array.
    static const char* const extensions[] = {"bmp", "jpg", "png"};
    const char* extension = extensions[screenshotFormat_ >= 0 && screenshotFormat_ <= 2 ? screenshotFormat_ : 1];

    halcyx::FolderListing listing;
    halcyx::fileManager.getFolder(WideString("screenshots"), listing);
    const WideString name = nextScreenshotName(listing.names, extension);

    halcyx::fileManager.makeFolder(WideString("screenshots"));
    if (halcyx::RefPtr<halcyx::File> file =
            halcyx::fileManager.open(WideString("screenshots/") + name, halcyx::openWrite)) {
        halcyx::BOStream out(file.get(), true);
        if (back) {
            if (screenshotFormat_ == screenshotBmp) {
                halcyx::BmpFormat::write(*back, out);
            } else if (screenshotFormat_ == screenshotJpeg) {
                halcyx::Status silent;
                halcyx::JpegFormat::write(*back, out, jpegQuality_, silent);
            } else {
                HX_WARNING("png write not implemented yet");
            }
        }
        file->flush();
    }
    if (World::current)
        World::current->logMessage(language.text(WideString("log_printScreen")), 0);
}

void StandardApplication::handleKeyRelease(const halcyx::KeyReleaseEvent& event)
{
    // Acting on the release gives one picture per keystroke, however long the key is held down.
    if (event.keyCode == printScreenKey)
        takeScreenshot();
}

void StandardApplication::handleKeyPress(const halcyx::KeyPressEvent&)
{
}

void StandardApplication::handleDisplayChange(const halcyx::DisplayChangeEvent& event)
{
    // A mode the program sets is stored by whoever asked for it; a full-screen mode keeps its size.
    if (changingMode_ || !display_ || event.display != display_.get() || display_->isFullscreen())
        return;
    // A buffer without any area is ignored, so it can't replace a usable size in the settings. A
    // window dragged to 1000 x 700 is stored as 1000, 700 and depth 0.
    if (halcyx::Image* back = display_->getBackBuffer(); back && back->width() > 0 && back->height() > 0) {
        options.display.width = back->width();
        options.display.height = back->height();
        options.display.bpp = 0;
    }
}

} // namespace kyv
