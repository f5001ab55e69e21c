/*
 * Connects an AudioMixer to whatever pulls frames from it. With a real device, SDL's audio thread
 * calls fillFromMixer, which mixes only what the streams already hold, so the main loop has to
 * keep them topped up. Offline, the caller runs render, which fills and mixes in turn. A deviceId_
 * of 0 marks the offline case and tells the destructor that there is no device to close.
 */
#include "platform/audio/AudioDevice.h"

#include <SDL.h>

#include <algorithm>

namespace platform {
namespace {

constexpr int32_t kOfflineChunk = 1024;
constexpr Uint16 kDeviceBufferFrames = 1024;

} // namespace

AudioDevice::AudioDevice(Key) : mixer_(std::make_unique<AudioMixer>())
{
}

AudioDevice::~AudioDevice()
{
    if (deviceId_ != 0) {
        SDL_CloseAudioDevice(deviceId_); // waits for a running callback
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

std::vector<std::string> AudioDevice::outputDeviceNames()
{
    std::vector<std::string> names;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return names;
    const int count = SDL_GetNumAudioDevices(0);
    for (int i = 0; i < count; ++i)
        if (const char* name = SDL_GetAudioDeviceName(i, 0))
            names.emplace_back(name);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return names;
}

std::unique_ptr<AudioDevice> AudioDevice::openOutput(const std::string& deviceName)
{
    // SDL counts the starts of a subsystem, so this one is paired with a single quit: below when
    // opening fails, otherwise in the destructor.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return nullptr;
    auto device = std::make_unique<AudioDevice>(Key{});
    SDL_AudioSpec want{};
    want.freq = AudioMixer::kOutputRate;
    want.format = AUDIO_S16SYS;
    want.channels = AudioMixer::kOutputChannels;
    want.samples = kDeviceBufferFrames;
    want.callback = &AudioDevice::fillFromMixer;
    // The callback gets the mixer itself; it lives on the heap, so its address holds while the
    // device's pointer passes to the caller.
    want.userdata = device->mixer_.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware takes.
    const SDL_AudioDeviceID id =
        SDL_OpenAudioDevice(deviceName.empty() ? nullptr : deviceName.c_str(), 0, &want, &have, 0);
    if (id == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    device->deviceId_ = id;
    const char* driver = SDL_GetCurrentAudioDriver();
    device->description_ = std::string("sound output: ") + (driver ? driver : "unknown") + ", " +
        (deviceName.empty() ? "default device" : deviceName);
    // SDL opens a device paused, so the callback starts only now, with the device fully set up.
    SDL_PauseAudioDevice(id, 0);
    return device;
}

std::unique_ptr<AudioDevice> AudioDevice::openOffline()
{
    auto device = std::make_unique<AudioDevice>(Key{});
    device->description_ = "offline mixer";
    return device;
}

void AudioDevice::fillFromMixer(void* self, uint8_t* stream, int bytes)
{
    const int frames = bytes / static_cast<int>(sizeof(int16_t) * AudioMixer::kOutputChannels);
    static_cast<AudioMixer*>(self)->mix(reinterpret_cast<int16_t*>(stream), frames);
}

int32_t AudioDevice::render(int16_t* out, int32_t frames)
{
    if (!isOffline() || !out || frames <= 0)
        return 0;
    int32_t done = 0;
    while (done < frames) {
        // Topping up before each chunk keeps file streams supplied even when the request is longer
        // than their rings.
        const int32_t n = std::min(frames - done, kOfflineChunk);
        mixer_->fillStreams();
        mixer_->mix(out + static_cast<size_t>(done) * AudioMixer::kOutputChannels, n);
        done += n;
    }
    return done;
}

} // namespace platform
