#pragma once
// The sound manager's record of one owner's sound: what it plays, where, how
// loud, and through which sample.
#include <cstdint>

#include "halcyx/string/WideString.h"
#include "platform/audio/SpatialAudio.h"

namespace halcyx {

class SoundSample;

struct PlayingSound {
    int32_t owner = 0;                // the caller's id; 0 means none
    int32_t sampleIndex = -1;         // index of the sample that plays it, -1 when none
    SoundSample* sample = nullptr;    // the sample that plays it (owned by the manager's pool)
    bool positional = false;          // made by playSound3D
    platform::AudioVector position{}; // world position (0, 0, 0 for flat sounds)
    platform::AudioVector velocity{}; // stored with the position; samples are given none
    float distance = 0;               // distance to the listener at the last update
    float minDistance = 0;            // full volume up to this distance
    float maxDistance = 0;            // not heard beyond it
    int32_t channel = 0;              // channel number; 1 is speech
    int32_t baseVolume = 0;           // volume at full strength, 0..100
    int32_t currentVolume = 0;        // volume after attenuation
    float pan = 64;                   // 0..128, 64 the centre
    bool loop = false;                // loops endlessly; never for owner 0
    bool playing = false;             // a sample plays it now
    bool stereo = false;              // a stereo sound: always through a flat sample
    bool is2D = true;                 // plays (or will play) through a flat sample
    WideString name;                  // the sound's file name
};

} // namespace halcyx
