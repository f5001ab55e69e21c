/*
 * Shows a text in a pop-up and, while voiceIndex is not negative, speaks the world's debrief lines
 * one after another. Opening takes a pause and halts the music; onClose() releases the pause,
 * stops the timer and calls stopVoiceOver(), once however the window goes. The voices run as a
 * loop between onUpdate(), which waits for the current voice to end and starts the gap timer, and
 * onVoiceTimer(), which plays a line and moves the index on. showTutor() retires the open pop-up,
 * registers the new one and then fills and places it.
 */
#include "game/gui/ingame/WTutor.h"

#include "common/Language.h"
#include "common/WKYVButton.h"
#include "game/gui/ingame/WGameMain.h"
#include "game/world/World.h"
#include "halcyx/event/EventCallback.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/gui/WTextList.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/sound/SoundManager.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/ExitCode.h"

namespace kyv {

using halcyx::Point;
using halcyx::Rect;
using halcyx::WideString;

WTutor* WTutor::active = nullptr;

namespace {

// The engine's key codes that close the pop-up.
constexpr uint8_t kReturnKey = 10;
constexpr uint8_t kEscapeKey = 11;
constexpr uint8_t kSpaceKey = 32;

} // namespace

WTutor::WTutor(halcyx::WWindow* parent) : WPicture(parent, Point{0, 0}, WideString("gui/back/tutor"))
{
    if (image() == nullptr)
        setSize(Point{kWidth, kHeight});
    setExclusive();
    new WKYVButton(this, Point{220, 430}, halcyx::EventCallback(this, &WTutor::onDone),
                   language.guiText().get(WideString("genericGui_done")), WKYVButton::Small);
    halcyx::Style* s = style();
    textList_ = new halcyx::WTextList(this, Rect{45, 38, 363, 306}, s != nullptr ? s->consoleFont() : nullptr);
    if (s != nullptr)
        textList_->setTextColor(s->consoleGreenColor(), false);
    pause_.take();
    halcyx::soundManager.setMusicPaused(true);
}

WTutor::~WTutor()
{
    // Covers a window destroyed without being closed; after a normal close released_ makes this
    // call do nothing.
    WTutor::onClose();
}

void WTutor::onClose()
{
    if (released_ != 0)
        return;
    // Set before the clean-up, so a second call from within it returns at once.
    released_ = 1;
    voiceTimer_.stop();
    pause_.release();
    // A pop-up replaced by a newer one leaves the open state to its successor.
    if (active == this) {
        active = nullptr;
        if (World* world = World::current.get())
            world->setTextWindowClosed(true);
    }
    stopVoiceOver();
}

void WTutor::setText(const WideString& text)
{
    textList_->setText(text);
    textList_->scrollTo(0);
}

void WTutor::place(const Point& size)
{
    moveTo(Point{(size.x - width()) / 2, (size.y - height()) / 2 - kRaise});
}

void WTutor::onParentResized(const Point& size)
{
    place(size);
}

bool WTutor::onKeyPress(uint8_t keyCode, uint8_t, halcyx::KeyModifiers)
{
    // Every other key does nothing and goes no further.
    if (keyCode == kReturnKey || keyCode == kEscapeKey || keyCode == kSpaceKey)
        close(halcyx::kExitCancel);
    return true;
}

void WTutor::onDone(const halcyx::ButtonPressEvent&)
{
    requestClose(halcyx::kExitCancel);
    stopVoiceOver();
}

void WTutor::onUpdate()
{
    WPicture::onUpdate();
    World* world = World::current.get();
    // A negative index means nothing is left to speak, and a running timer means the next line is
    // already due.
    if (voiceIndex < 0 || voiceTimer_.isRunning() || world == nullptr)
        return;
    // The index has passed the last line: with two lines it goes 0, 1, 2 and then to -1, which
    // ends the sequence.
    if (static_cast<size_t>(voiceIndex) >= world->debriefLines.size()) {
        voiceIndex = -1;
        return;
    }
    if (world->header.speechFile.isEmpty() || halcyx::soundManager.isSoundPlaying(World::SpeechVoiceId))
        return;
    voiceTimer_.start(halcyx::EventCallback(this, &WTutor::onVoiceTimer), kVoiceGapMs, false);
}

void WTutor::onVoiceTimer(const halcyx::Event&)
{
    // The timer must be stopped here, since onUpdate() starts the next gap only while it is not
    // running.
    voiceTimer_.stop();
    World* world = World::current.get();
    if (world == nullptr || voiceIndex < 0 || static_cast<size_t>(voiceIndex) >= world->debriefLines.size())
        return;
    halcyx::soundManager.setMusicPaused(true);
    WideString folder;
    halcyx::splitPath(world->header.speechFile, &folder, nullptr, nullptr);
    // The key names the voice file: only a plain name is played, anything else is skipped.
    const WideString& key = world->debriefLines[static_cast<size_t>(voiceIndex)].key;
    const WideString voice = World::voiceFile(folder, key);
    if (!voice.isEmpty())
        halcyx::soundManager.playSound(World::SpeechVoiceId, voice, false, World::SpeechChannel);
    // The index moves on even when no file was played, so an unusable key cannot hold up the lines
    // after it.
    ++voiceIndex;
}

WTutor* showTutor(halcyx::WWindow* parent, const WideString& text)
{
    // The replaced pop-up is no longer the open one when it closes: the open state passes to the new one.
    if (WTutor* replaced = WTutor::active) {
        WTutor::active = nullptr;
        replaced->close(halcyx::kExitCancel);
    }
    auto* tutor = new WTutor(parent);
    WTutor::active = tutor;
    tutor->setText(text);
    tutor->place(Point{parent->width(), parent->height()});
    return tutor;
}

} // namespace kyv
