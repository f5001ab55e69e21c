#pragma once
// What kyvtool hears: the sound manager on the offline mixer, pulled for a
// stretch of time at a time, the mix kept in memory and at the end written
// as a WAV file whose peak and average levels are printed.
#include <cstdint>
#include <string>

#include "platform/audio/AudioFile.h"

namespace kyvtool {

class SoundCapture {
public:
    // Frames of one world tick (70 ms) at the mixer's rate.
    static int64_t tickFrames();

    // Opens the sound manager on the offline mixer; false when it does not start.
    bool start();
    // Pulls the next frames from the mixer into the mix, polling the sound manager after them.
    void pull(int64_t frames);
    // Closes the sound manager.
    void stop();
    // Closes the sound manager and writes the mix; 0, else the exit status of the failure.
    int finish(const std::string& path);
    // The mix so far.
    const platform::PcmBuffer& mix() const { return mix_; }

private:
    platform::PcmBuffer mix_;
    bool started_ = false;
};

// Writes 44.1 kHz stereo frames as a WAV file and prints "<path>: <n> frames (<s> s) at <rate> Hz, stereo;
// peak <p> dBFS, rms <r> dBFS"; 0, else the exit status of the failure.
int writeMix(const platform::PcmBuffer& mix, const std::string& path);

} // namespace kyvtool
