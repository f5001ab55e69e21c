// The system output device (the dummy driver in headless runs): its audio
// thread mixes, while end notices still reach the handlers only on poll.
#include "platform/audio/AudioDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace platform;

namespace {

// Plays a 10 ms sound through an output device that renders by itself, waits for the voice to
// finish, then shows that its end handler runs during pollNotifications and on the polling thread.
// The second test takes an offline device, where frames come from explicit render calls, and
// checks silence and refused arguments.
TEST(AudioDeviceTest, OutputDeviceMixesOnItsThreadAndNoticesWaitForThePoll)
{
    auto device = AudioDevice::openOutput();
    ASSERT_TRUE(device) << "no sound output (run with SDL_AUDIODRIVER=dummy)";
    EXPECT_FALSE(device->isOffline());
    EXPECT_EQ(device->description().find("Emulated"), std::string::npos);
    int16_t out[64];
    EXPECT_EQ(device->render(out, 32), 0); // the device pulls by itself

    AudioMixer& mixer = device->mixer();
    auto sound = std::make_shared<PcmBuffer>();
    sound->sampleRate = 44100;
    sound->channels = 1;
    sound->samples.assign(441, 1000); // 10 ms
    const VoiceId v = mixer.allocateVoice(VoiceKind::flat);
    ASSERT_TRUE(mixer.setVoiceSound(v, sound));
    int notices = 0;
    bool onMainThread = false;
    const auto mainThread = std::this_thread::get_id();
    mixer.setVoiceEndHandler(v, [&](VoiceId) {
        ++notices;
        onMainThread = std::this_thread::get_id() == mainThread;
    });
    mixer.startVoice(v);

    // The wait is bounded, so a device that never advances fails the status check after the loop
    // instead of hanging the run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (mixer.voiceStatus(v) == PlayStatus::playing && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(mixer.voiceStatus(v), PlayStatus::done);
    // This must come before the poll: the voice has already ended, yet its handler has not been
    // called.
    EXPECT_EQ(notices, 0);
    mixer.pollNotifications();
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(onMainThread);
}

TEST(AudioDeviceTest, OfflineDeviceRendersOnRequest)
{
    auto device = AudioDevice::openOffline();
    ASSERT_TRUE(device);
    EXPECT_TRUE(device->isOffline());
    EXPECT_EQ(device->description(), "offline mixer");
    // Filled with 7 so that the silence has to be written, not merely left over.
    std::vector<int16_t> out(5000 * 2, 7);
    EXPECT_EQ(device->render(out.data(), 5000), 5000);
    for (int16_t s : out)
        ASSERT_EQ(s, 0);
    EXPECT_EQ(device->render(nullptr, 10), 0);
    EXPECT_EQ(device->render(out.data(), -1), 0);
}

} // namespace
