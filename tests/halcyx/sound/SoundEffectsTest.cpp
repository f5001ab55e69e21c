// Flat sound effects: what reaches the mixer at which volume, channel limits
// and replacement, owners cutting off their own sounds, and end notices that
// reach the records only at the poll on the main loop.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "SoundTestSupport.h"

namespace halcyx::test {
namespace {

using SoundEffectsTest = SoundTest;

TEST_F(SoundEffectsTest, SoundsPlayAtTheirChannelVolume)
{
    writeLevel("level.wav", 1, 4000);
    struct Case {
        int32_t channel;
        int32_t sfx;
        int32_t speech;
        int32_t sampleVolume; // the channel volume applied to the record's volume, itself the channel volume
    } const cases[] = {{3, 100, 10, 100}, {3, 50, 100, 25}, {1, 10, 80, 64}, {0, 20, 100, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "channel " << c.channel << ", sfx " << c.sfx << ", speech " << c.speech);
        soundManager.setSfxVolume(c.sfx);
        soundManager.setSpeechVolume(c.speech);
        soundManager.playSound(1, WideString("level.wav"), false, c.channel);
        ASSERT_TRUE(soundManager.isSoundPlaying(1));
        const PlayingSound* record = soundManager.findSound(1);
        ASSERT_NE(record, nullptr);
        ASSERT_NE(record->sample, nullptr);
        EXPECT_EQ(record->sample->volume(), c.sampleVolume);
        const auto out = render(64);
        EXPECT_NEAR(out[100], 16000 * c.sampleVolume / 100, 2);
        EXPECT_EQ(out[100], out[101]); // centred
        soundManager.stopSound(1);
    }
}

TEST_F(SoundEffectsTest, AFourthSoundOfAChannelReplacesTheQuietestOrIsDropped)
{
    writeLevel("hit.wav", 1, 44100);
    struct Case {
        const char* what;
        int32_t channel;
        int32_t fourthOwner;
        int32_t fourthSfx; // the first three play at sfx 100, 50 and 80: sample volumes 100, 25 and 64
        int32_t replaced;  // owner of the sound the fourth cut off, 0 when it was dropped
        bool warned;
    } const cases[] = {
        {"as loud as the quietest", 3, 4, 50, 2, false},
        {"louder", 3, 4, 90, 2, false},
        {"quieter", 3, 4, 40, 0, true},
        {"anonymous", 3, 0, 100, 0, true},
        {"channel 5", 5, 4, 100, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        soundManager.stopAllSounds();
        WarningCapture warnings;
        const int32_t sfx[] = {100, 50, 80};
        for (int32_t owner = 1; owner <= 3; ++owner) {
            soundManager.setSfxVolume(sfx[owner - 1]);
            soundManager.playSound(owner, WideString("hit.wav"), false, c.channel);
        }
        // Sounds of other channels do not count against the limit.
        soundManager.playSound(9, WideString("hit.wav"), false, c.channel + 1);
        soundManager.setSfxVolume(c.fourthSfx);
        soundManager.playSound(c.fourthOwner, WideString("hit.wav"), false, c.channel);

        for (int32_t owner = 1; owner <= 3; ++owner)
            EXPECT_EQ(soundManager.isSoundPlaying(owner), owner != c.replaced) << "owner " << owner;
        EXPECT_TRUE(soundManager.isSoundPlaying(9));
        EXPECT_EQ(soundManager.isSoundPlaying(c.fourthOwner), c.replaced != 0);
        EXPECT_EQ(busySamples(false), 4);
        EXPECT_EQ(warnings.saw("Too many sounds playing and this one has a low priority"), c.warned);
    }
}

TEST_F(SoundEffectsTest, AnOwnersNewSoundCutsOffItsPreviousOne)
{
    writeLevel("click.wav", 1, 44100, 8000);
    writeLevel("bang.wav", 1, 44100, 12000);
    // Interface sounds share owner -1.
    soundManager.playSound(-1, WideString("click.wav"), false, 0);
    soundManager.playSound(-1, WideString("bang.wav"), false, 0);
    EXPECT_EQ(busySamples(false), 1);
    ASSERT_EQ(soundManager.playingSounds().size(), 1u);
    EXPECT_EQ(soundManager.findSound(-1)->name.toUtf8(), "bang.wav");
    EXPECT_NEAR(render(16)[20], 12000, 2);

    soundManager.playSound(7, WideString("click.wav"), true, 2);
    soundManager.playSound(7, WideString("bang.wav"), true, 2);
    EXPECT_EQ(busySamples(false), 2);
    EXPECT_EQ(soundManager.playingSounds().size(), 2u);
    EXPECT_NEAR(render(16)[20], 24000, 4);
}

TEST_F(SoundEffectsTest, EndNoticesReachTheRecordsAtThePoll)
{
    writeLevel("short.wav", 1, 100);
    soundManager.playSound(3, WideString("short.wav"), false, 2);
    soundManager.playSound(4, WideString("short.wav"), true, 2);
    frame(); // the first positional update; the next comes a second later
    render(300);
    // The sample has ended in the mixer, but the records learn it only when polled.
    EXPECT_EQ(busySamples(false), 1);
    EXPECT_TRUE(soundManager.isSoundPlaying(3));
    frame();
    EXPECT_FALSE(soundManager.isSoundPlaying(3));
    EXPECT_TRUE(soundManager.isSoundPlaying(4)); // loops
    // Records that neither loop nor play go at the next positional update.
    frame(1001);
    EXPECT_EQ(soundManager.findSound(3), nullptr);
    ASSERT_NE(soundManager.findSound(4), nullptr);

    soundManager.stopSound(4);
    EXPECT_FALSE(soundManager.isSoundPlaying(4));
    EXPECT_EQ(busySamples(false), 0);
    ASSERT_NE(soundManager.findSound(4), nullptr);
    // A mono sound starts again as a positional one (at its position, here the origin).
    soundManager.restartSound(4);
    EXPECT_TRUE(soundManager.isSoundPlaying(4));
    EXPECT_EQ(busySamples(true), 1);
    soundManager.releaseSound(4);
    EXPECT_EQ(soundManager.findSound(4), nullptr);
    EXPECT_EQ(busySamples(false) + busySamples(true), 0);
}

TEST_F(SoundEffectsTest, ASampleReusedBeforeThePollBelongsOnlyToItsNewSound)
{
    writeLevel("short.wav", 1, 100);
    writeLevel("long.wav", 1, 44100);
    soundManager.playSound(3, WideString("short.wav"), false, 2);
    const SoundSample* used = soundManager.findSound(3)->sample;
    render(300);
    // The ended sample is taken again before its notice was polled.
    soundManager.playSound(5, WideString("long.wav"), false, 2);
    EXPECT_EQ(soundManager.findSound(5)->sample, used);
    EXPECT_EQ(soundManager.findSound(3)->sample, nullptr);
    EXPECT_FALSE(soundManager.isSoundPlaying(3));
    soundManager.stopSound(3);
    EXPECT_TRUE(soundManager.isSoundPlaying(5));
    EXPECT_EQ(busySamples(false), 1);
}

TEST_F(SoundEffectsTest, MasterVolumeScalesTheOutputAndZeroStopsEverything)
{
    writeLevel("hum.wav", 1, 44100, 20000);
    soundManager.playSound(1, WideString("hum.wav"), true, 2);
    soundManager.setMasterVolume(50);
    EXPECT_NEAR(render(16)[20], 10000, 2);
    soundManager.setMasterVolume(0);
    EXPECT_TRUE(soundManager.playingSounds().empty());
    EXPECT_EQ(busySamples(false), 0);
    EXPECT_EQ(render(16)[20], 0);
    EXPECT_FALSE(soundManager.isMusicOn());
}

TEST_F(SoundEffectsTest, OnTheSoundOutputEndNoticesWaitForThePollOnTheMainLoop)
{
    soundManager.uninit();
    soundManager.useOfflineMixer(false);
    const bool started = soundManager.init();
    soundManager.useOfflineMixer(true);
    ASSERT_TRUE(started);
    platform::AudioDevice* driver = soundManager.getDigitalDriver();
    ASSERT_FALSE(driver->isOffline());
    EXPECT_NE(driver->description().find("dummy"), std::string::npos) << driver->description();

    writeLevel("blip.wav", 1, 441);
    soundManager.playSound(2, WideString("blip.wav"), false, 2);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (busySamples(false) > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(busySamples(false), 0) << "the audio thread never finished the sound";
    // The audio thread has finished the sound; only the poll tells the record.
    EXPECT_TRUE(soundManager.isSoundPlaying(2));
    soundManager.poll();
    EXPECT_FALSE(soundManager.isSoundPlaying(2));
}

} // namespace
} // namespace halcyx::test
