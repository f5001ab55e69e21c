// The client's replays: the replay file, input recording and playback, the
// replay screenshots, and the end screen of a multiplayer game.
#include <cstdio>

#include "common/EndScreenRequest.h"
#include "game/net/Client.h"
#include "game/net/WMultiEndScreen.h"
#include "game/world/World.h"
#include "halcyx/display/Display.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/imageformat/BmpFormat.h"
#include "halcyx/math/Random.h"
#include "halcyx/time/Clock.h"
#include "halcyx/window/WWindowManager.h"

namespace kyv {

// Turns on the capture of input in recordOrPlayInput and makes saveReplay write the input file
// instead of the game recording.
bool recordInput = false;
// A file name inside the replay folder; while it is empty, nothing is loaded or played back.
halcyx::WideString inputPlaybackName;

namespace {

const halcyx::WideString kReplayFolder("replays");
const halcyx::WideString kScreenshotFolder("screenshots/replay");

// Writes through the writer into a temporary file beside the path, renamed into place on success.
template <class Write> bool writeReplacing(const halcyx::WideString& path, Write write)
{
    // Writing beside the target leaves an earlier file at the path untouched until the new one is
    // complete.
    const halcyx::WideString temporary = path + halcyx::WideString(".tmp");
    bool ok = false;
    {
        // The inner block drops this function's hold on the file before the rename below.
        halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(temporary, halcyx::openWrite);
        if (!file)
            return false;
        ok = write(*file) && file->flush() == 0;
    }
    // A failed write skips the rename, and a failed rename counts as a failed write, so in both
    // cases the temporary file is removed.
    ok = ok && halcyx::fileManager.commitFile(temporary, path);
    if (!ok)
        halcyx::fileManager.removeFile(temporary);
    return ok;
}

} // namespace

bool Client::saveReplay()
{
    halcyx::fileManager.makeFolder(kReplayFolder);
    if (recordInput)
        return writeReplacing(kReplayFolder + halcyx::WideString("/last.inp"), [this](halcyx::File& file) {
            halcyx::BOStream out(&file, true);
            // The result is taken before the lookahead is cleared and the stream is asked again
            // afterwards, so an error in either step makes the save fail.
            const bool saved = inputRecording_->save(out) && !out.failed();
            out.clearLookahead();
            return saved && out.good();
        });
    return writeReplacing(kReplayFolder + halcyx::WideString("/last.rep"),
                          [this](halcyx::File& file) { return recording_->saveToFile(file); });
}

// The same seconds always give the same picture. The first draw is thrown away and the second is
// compared with one half: a draw of 16384 gives exactly 0.5 and picks deathscreen2.jpg, while
// 16385 picks deathscreen.jpg.
halcyx::WideString Client::deathPictureForSeed(int64_t calendarSeconds)
{
    halcyx::Random random;
    random.seed = static_cast<uint32_t>(calendarSeconds);
    random.next();
    const uint32_t r = random.next();
    return halcyx::WideString(static_cast<float>(r) / 32768.0f > 0.5f ? "gui/back/deathscreen.jpg"
                                                                      : "gui/back/deathscreen2.jpg");
}

// A win goes before a failure, and with neither flag set the choice falls to the death pictures.
halcyx::WideString Client::endPicture()
{
    if (showWinScreen)
        return halcyx::WideString("gui/back/winscreen.jpg");
    if (showFailScreen)
        return halcyx::WideString(leaderIsMale ? "gui/back/failscreenmale.jpg" : "gui/back/failscreenfemale.jpg");
    // Display only: the calendar never reaches the world.
    return deathPictureForSeed(halcyx::calendarSeconds());
}

// Without randomDeath a death shows the fixed picture; a win or a failure gets its own picture
// either way.
void Client::runEndScreen(bool randomDeath)
{
    if (!showDeathScreen && !showFailScreen && !showWinScreen)
        return;
    const halcyx::WideString picture = randomDeath || showWinScreen || showFailScreen
        ? endPicture()
        : halcyx::WideString("gui/back/deathscreen.jpg");
    if (manager() != nullptr && !closed_)
        runScreen(new WMultiEndScreen(this, picture, showWinScreen, this));
    // The flags are cleared last because the picture and the screen's win argument are taken from
    // them. They are cleared even when no screen could be run, so the same ending is not shown by
    // a later call.
    showDeathScreen = showFailScreen = showWinScreen = false;
}

void Client::loadInputPlayback()
{
    if (inputPlaybackName.isEmpty())
        return;
    halcyx::RefPtr<halcyx::File> file =
        halcyx::fileManager.open(kReplayFolder + halcyx::WideString("/") + inputPlaybackName, halcyx::openRead);
    if (!file)
        return;
    halcyx::BIStream in(file.get(), true);
    // Another header or a damaged file keeps nothing.
    inputRecording_->load(in);
}

void Client::recordOrPlayInput()
{
    halcyx::WWindowManager* windows = manager();
    World* world = World::current.get();
    if (windows == nullptr || world == nullptr)
        return;
    if (recordInput) {
        std::vector<halcyx::InputRecord>& raw = windows->inputRecords();
        // Until the first entry exists, input gathered earlier is dropped, so the recording does
        // not begin with old events.
        if (inputRecording_->entries().empty())
            raw.clear();
        inputRecording_->appendInput(world->tickCount, raw);
        // Emptied after the append so that the next call does not record the same events again.
        raw.clear();
        windows->setRecording(true);
    }
    if (!inputPlaybackName.isEmpty() && !inputRecording_->entries().empty()) {
        singleStep_ = 1;
        const InputRecording::Entry& first = inputRecording_->entries().front();
        // An entry is played only on its exact tick: one for tick 120 waits at the front, with all
        // those behind it, until tickCount is 120.
        if (first.frame == world->tickCount) {
            // The events are copied because popFront removes the entry that the reference points
            // to.
            const std::vector<halcyx::InputRecord> events = first.events;
            inputRecording_->popFront();
            windows->dispatchInput(events);
        }
    }
}

void Client::writeReplayScreenshot(int32_t frame)
{
    halcyx::WWindowManager* windows = manager();
    World* world = World::current.get();
    if (!replayScreenshots_ || windows == nullptr || windows->display() == nullptr || world == nullptr)
        return;
    halcyx::Image* back = windows->display()->getBackBuffer();
    if (back == nullptr)
        return;
    if (!halcyx::fileManager.exists(kScreenshotFolder)) {
        // The parent folder is made first, since the screenshot folder lies inside it.
        halcyx::fileManager.makeFolder(halcyx::WideString("screenshots"));
        halcyx::fileManager.makeFolder(kScreenshotFolder);
    }
    char name[64];
    // Frame 37 gives /replay0037.bmp, and longer numbers simply take more digits. Even the longest
    // int32_t needs 23 characters with its terminator, well within the array.
    std::snprintf(name, sizeof name, "/replay%04d.bmp", frame);
    halcyx::RefPtr<halcyx::File> file =
        halcyx::fileManager.open(kScreenshotFolder + halcyx::WideString(name), halcyx::openWrite);
    if (!file)
        return;
    halcyx::BOStream out(file.get(), true);
    halcyx::BmpFormat::write(*back, out);
    out.clearLookahead();
}

} // namespace kyv
