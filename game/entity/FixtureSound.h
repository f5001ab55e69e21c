#pragma once
// The sounds of doors, containers, switches and alarms: files under the game
// sound folder played at a position on the effects channel. Names are built
// from type values that entity and mission files set, so a name is played
// only when it is a plain file stem inside that folder; any other name counts
// as a missing file. Tests replace where the sounds go with a sink of their own.
#include <cstdint>

#include "halcyx/math/Vector3.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class FixtureSound {
public:
    // Where the sounds go instead of the sound manager.
    class Sink {
    public:
        virtual ~Sink() = default;
        // A positional sound of a file at a position, with its owner (0 none).
        virtual void play(int32_t owner, const halcyx::WideString& file, const halcyx::Vector3& at) = 0;
        // The same with its sound type and loop flag; unless overridden, play.
        virtual void playTyped(int32_t owner, const halcyx::WideString& file, const halcyx::Vector3& at,
                               int32_t /*type*/, bool /*loop*/)
        {
            play(owner, file, at);
        }
        // The owner's volume in percent of its channel's.
        virtual void setVolume(int32_t /*owner*/, int32_t /*percent*/) {}
        // The owner's sound stops.
        virtual void release(int32_t /*owner*/) {}
    };

    // The effects channel the sounds play on.
    static constexpr int32_t EffectsChannel = 6;

    // Sends the sounds to the sink from now on (null: the sound manager again).
    static void setSink(Sink* sink);
    // Plays "sound/game/" + name + ".wav" at the position with the owner (0 none); a rejected name plays nothing.
    static void play(const halcyx::WideString& name, const halcyx::Vector3& at, int32_t owner);
    // Plays a name as play does, on the channel of a sound type (1 voices, 2 ricochets, 3 attacks, 4 falls and
    // impacts, 6 other effects, 8 steps) with that type's distances; loop: until the owner's sound is released.
    static void playTyped(const halcyx::WideString& name, const halcyx::Vector3& at, int32_t owner, int32_t type,
                          bool loop);
    // The owner's volume in percent of its channel's.
    static void setVolume(int32_t owner, int32_t percent);
    // Stops the owner's sound and forgets it.
    static void release(int32_t owner);
    // True when the name is a non-empty stem of letters, digits, '_' and '-' only.
    static bool isPlainName(const halcyx::WideString& name);
    // The file a name stands for: "sound/game/" + name + ".wav".
    static halcyx::WideString filePath(const halcyx::WideString& name);

private:
    static Sink* sink_;
};

} // namespace kyv
