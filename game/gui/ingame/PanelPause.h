#pragma once
// What the wrist computer, the dialogue, the tutor pop-up and the barter
// windows share: each holds one pause of the world it was opened on and gives
// it back exactly once, on that world (a world that replaced it is left
// alone); and each stops the voice-over it may have started and lets the
// music go on.
#include "game/world/World.h"
#include "halcyx/sound/SoundManager.h"

namespace kyv {

class PanelPause {
public:
    // Pauses the current world, once; nothing without one.
    void take()
    {
        if (world_ == nullptr && World::current) {
            world_ = World::current.get();
            world_->setPaused(true);
        }
    }
    // Gives the pause back to the world that took it while it is still the current one; once.
    void release()
    {
        if (world_ != nullptr && world_ == World::current.get())
            world_->setPaused(false);
        world_ = nullptr;
    }

private:
    World* world_ = nullptr;
};

// Stops the voice-over (the sound of the speech voice handle) when it plays, and resumes the music.
inline void stopVoiceOver()
{
    if (halcyx::soundManager.isSoundPlaying(World::SpeechVoiceId))
        halcyx::soundManager.stopSound(World::SpeechVoiceId);
    halcyx::soundManager.setMusicPaused(false);
}

} // namespace kyv
