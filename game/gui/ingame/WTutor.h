#pragma once
// The tutor pop-up: a picture with a scrolling text and a done button,
// centred on the main window 65 pixels above the middle. It shows the
// trigger scripts' texts, the in-game help and the mission debrief, whose
// voice files it then plays one after another, 500 ms apart. At most one is
// open: a new one closes the old. While it is open the world and the music
// are paused and the triggers wait.
#include <cstdint>

#include "game/gui/ingame/PanelPause.h"
#include "halcyx/gui/WPicture.h"
#include "halcyx/time/Timer.h"

namespace halcyx {
class ButtonPressEvent;
class Event;
class WTextList;
} // namespace halcyx

namespace kyv {

class World;

class WTutor : public halcyx::WPicture {
public:
    // The size when the background art is missing.
    static constexpr int32_t kWidth = 408;
    static constexpr int32_t kHeight = 470;
    // How far above the parent's middle the pop-up sits.
    static constexpr int32_t kRaise = 65;
    // The pause between two debrief voices.
    static constexpr int32_t kVoiceGapMs = 500;

    // The open pop-up; null when none is.
    static WTutor* active;

    // The background "gui/back/tutor", the done button and the text; pauses the world and the music.
    explicit WTutor(halcyx::WWindow* parent);
    // As onClose when the pop-up goes without being closed.
    ~WTutor() override;
    // Releases its pauses once; while it is the open pop-up it clears that and tells the triggers it closed;
    // stops the voice.
    void onClose() override;

    // Replaces the text, shown from its first line.
    void setText(const halcyx::WideString& text);
    // The debrief voices: the next line's voice 500 ms after the last one stopped.
    void onUpdate() override;
    // Return, Escape and Space close the pop-up; every key is taken.
    bool onKeyPress(uint8_t keyCode, uint8_t character, halcyx::KeyModifiers modifiers) override;
    // Centred again in the new size.
    void onParentResized(const halcyx::Point& size) override;
    // Closes the pop-up and stops the voice.
    void onDone(const halcyx::ButtonPressEvent& event);
    // Plays the voice of the debrief line voiceIndex and moves on to the next.
    void onVoiceTimer(const halcyx::Event& event);

    // Index of the next debrief voice; -1 while no sequence runs (the debrief action sets 0).
    int32_t voiceIndex = -1;
    const halcyx::Timer& voiceTimer() const { return voiceTimer_; }
    halcyx::WTextList* textList() const { return textList_; }
    // Centres the pop-up in a parent of the size, 65 pixels above the middle.
    void place(const halcyx::Point& size);

private:
    halcyx::WTextList* textList_ = nullptr;
    halcyx::Timer voiceTimer_;
    PanelPause pause_;
    uint8_t released_ = 0;
};

// Opens the tutor pop-up on the parent with the text, closing the open one; the new pop-up.
WTutor* showTutor(halcyx::WWindow* parent, const halcyx::WideString& text);

} // namespace kyv
