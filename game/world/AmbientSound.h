#pragma once
// One background sound source of a mission: the files it plays, looped or as
// single shots, where it is heard, the zone and time of day it belongs to.
// Kept in the mission and saved-game file as "<ambientSound>"; playing the
// set is the world's ambient pass.
#include <cstdint>
#include <vector>

#include "halcyx/math/Vector3.h"
#include "halcyx/string/WideString.h"

namespace halcyx {
class BIStream;
class BOStream;
class Dictionary;
} // namespace halcyx

namespace kyv {

class World;

class AmbientSound {
public:
    // Version of the record written.
    static constexpr int32_t RecordVersion = 3;
    // The sound manager's channel type of the sets.
    static constexpr int32_t SoundChannel = 5;
    // Volume moved per fade step.
    static constexpr int32_t FadeStep = 3;
    // Day phases: 0 always, 1 dawn, 2 day, 3 dusk, 4 night.
    static constexpr int32_t PhaseNight = 4;

    // Fills the set from the mission sound file's keys under the name; false (the other keys
    // not read) when it names no file.
    bool readFromTable(const halcyx::WideString& setName, const halcyx::Dictionary& table);
    // True when the set may play in the current phase.
    bool isTimeAllowed() const;
    // Takes a new day phase and becomes active or not by it.
    void setPhase(int32_t phase, float worldTime);
    // Activity from the listener's place (world units) and the zones of the world.
    void updateZones(const halcyx::Vector3& listener, World& world);
    // Starts a sound when one is due.
    void update(float worldTime);
    // One fade step and the volume handed to the sound manager.
    void fadeStep();
    // Wants to be heard, or not; fades accordingly and schedules single shots.
    void setActive(bool flag, float worldTime);

    // Writes the record; true while the stream is good.
    bool write(halcyx::BOStream& out) const;
    // Reads a record of versions 1 to 3; false on another tag or a stream error.
    bool read(halcyx::BIStream& in);

    halcyx::WideString name;                       // the key prefix in the mission sound file
    int32_t soundId = 0;                           // the sound manager's id of the set
    int32_t numOfFiles = 0;                        // entries of files
    uint8_t random = 1;                            // pick the next file at random (else in turn)
    std::vector<halcyx::WideString> files;         // the sound files
    uint8_t useRadius = 0;                         // positional sound
    halcyx::Vector3 position;                      // world units
    int32_t minDist = 5;                           // distance of full volume
    int32_t maxDist = 25;                          // distance beyond which it is not heard
    int32_t volume = 100;                          // percent of the effects volume
    float volumeVar = 0.0f;                        // fraction by which a started sound may be quieter
    float pitchVar = 0.0f;                         // kept and stored
    uint8_t looping = 1;                           // loop the file (else single shots)
    int32_t minTime = 20;                          // shortest pause before a single shot (s)
    int32_t maxTime = 120;                         // longest pause before a single shot (s)
    int32_t timeOfDay = 0;                         // 0 always, 1 dawn, 2 day, 3 dusk, 4 night
    uint8_t notTimeOfDay = 0;                      // plays in every phase but timeOfDay
    int32_t fadeState = 0;                         // 0 steady, 1 fading in, 2 fading out
    uint8_t active = 0;                            // wants to be heard now
    int32_t currentVolume = 0;                     // volume given to the sound manager now
    float nextPlayTime = 0.0f;                     // world time after which the next shot may start
    int32_t currentPhase = 0;                      // the day phase last given
    halcyx::WideString zone{"none"};               // the zone of the set; "none" for none
    std::vector<halcyx::WideString> overrideZones; // zones in which the set is silent
    int32_t currentFile = 0;                       // index of the file last chosen
};

} // namespace kyv
