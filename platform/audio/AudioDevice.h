#pragma once
// The digital driver: an output that pulls the mixer's frames, either the
// system's sound device (an audio thread of its own) or offline, where the
// caller pulls frames itself (tests, rendering to a file).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"

namespace platform {

class AudioDevice {
    struct Key {
        explicit Key() = default;
    };

public:
    // Names of the system's output devices (empty when sound output cannot start).
    static std::vector<std::string> outputDeviceNames();
    // Opens an output device (empty name: the default) playing 44.1 kHz 16-bit
    // stereo from a new mixer; null when sound output cannot start.
    static std::unique_ptr<AudioDevice> openOutput(const std::string& deviceName = {});
    // A mixer without a device, pulled by render().
    static std::unique_ptr<AudioDevice> openOffline();

    // Used by the open operations.
    explicit AudioDevice(Key);
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    // Stops the device before the mixer goes.
    ~AudioDevice();

    // The mixer the device plays.
    AudioMixer& mixer() { return *mixer_; }
    // True for an offline mixer.
    bool isOffline() const { return deviceId_ == 0; }
    // A line saying what plays the sound ("offline mixer" or the output driver and device).
    const std::string& description() const { return description_; }
    // Offline only: tops up the streams and mixes the next frames into `out`
    // (interleaved stereo); the count mixed, 0 on a real device.
    int32_t render(int16_t* out, int32_t frames);

private:
    static void fillFromMixer(void* self, uint8_t* stream, int bytes);

    std::unique_ptr<AudioMixer> mixer_;
    uint32_t deviceId_ = 0;
    std::string description_;
};

} // namespace platform
