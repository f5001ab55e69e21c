// Sounds in the world: the provider list, distance culling of looping and
// non-looping sounds, the three-nearest limit of channel 5, stealing the
// farthest positional sample, a sound at the listener's own position, and
// records of ended sounds when the provider closes.
#include <gtest/gtest.h>

#include "SoundTestSupport.h"

namespace halcyx::test {
namespace {

using PositionalSoundTest = SoundTest;

TEST_F(PositionalSoundTest, ProvidersAreListedAndFoundWithoutRegardToCase)
{
    const std::vector<WideString> names = soundManager.getProviderNames();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].toUtf8(), "No 3D Sound");
    EXPECT_EQ(names[1].toUtf8(), "miles fast 2d positional audio");
    EXPECT_EQ(soundManager.findProvider(WideString("MILES FAST 2D POSITIONAL AUDIO")), 1);
    EXPECT_EQ(soundManager.findProvider(WideString("no 3d sound")), 0);
    EXPECT_EQ(soundManager.findProvider(WideString("miles fast 3d")), -1);
    EXPECT_EQ(WideString::caseSensitivity, 1);
    // init opened the provider by name, with its pool.
    EXPECT_TRUE(soundManager.isProviderOpen());
    EXPECT_EQ(soundManager.getSelectedProviderPosition(), 1);
    EXPECT_EQ(soundManager.samples3D().size(), 15u);
    EXPECT_EQ(soundManager.samples2D().size(), 15u);

    // Without a provider, positional sounds play through flat samples.
    writeLevel("step.wav", 1, 44100);
    EXPECT_FALSE(soundManager.select3DProvider(0));
    EXPECT_FALSE(soundManager.isProviderOpen());
    EXPECT_TRUE(soundManager.samples3D().empty());
    EXPECT_EQ(soundManager.getSelectedProviderPosition(), 0);
    soundManager.playSound3D(1, WideString("step.wav"), 3, 0, 0, 0, 0, 0, 1, 50, false, 0);
    ASSERT_TRUE(soundManager.isSoundPlaying(1));
    EXPECT_TRUE(soundManager.findSound(1)->is2D);
    EXPECT_EQ(busySamples(false), 1);

    // Any selection first closes what is open, stopping every sound.
    {
        WarningCapture warnings;
        EXPECT_FALSE(soundManager.select3DProvider(7));
        EXPECT_EQ(warnings.all().size(), 1u);
    }
    EXPECT_FALSE(soundManager.isSoundPlaying(1));
    EXPECT_EQ(busySamples(false), 0);
    EXPECT_TRUE(soundManager.select3DProvider(soundManager.findProvider(WideString("Miles Fast 2D Positional Audio"))));
    EXPECT_EQ(soundManager.samples3D().size(), 15u);
    soundManager.playSound3D(2, WideString("step.wav"), 3, 0, 0, 0, 0, 0, 1, 50, false, 0);
    EXPECT_FALSE(soundManager.findSound(2)->is2D);
    EXPECT_EQ(busySamples(true), 1);
}

// A sound that has ended keeps its record, and the record its sample, until
// the next positional update. Closing the provider frees the positional
// samples: the record must let go of its own.
TEST_F(PositionalSoundTest, ClosingTheProviderLetsTheRecordsOfEndedSoundsGoOfTheirSamples)
{
    writeLevel("tick.wav", 1, 100);
    frame(); // the first positional update; the next comes a second later
    soundManager.playSound3D(1, WideString("tick.wav"), 3, 0, 0, 0, 0, 0, 1, 50, false, 0);
    const PlayingSound* record = soundManager.findSound(1);
    ASSERT_NE(record, nullptr);
    ASSERT_FALSE(record->is2D);
    ASSERT_NE(record->sample, nullptr);
    render(300);
    frame(); // the end notice
    ASSERT_FALSE(record->playing);
    ASSERT_NE(record->sample, nullptr);

    soundManager.close3DProvider();
    ASSERT_EQ(soundManager.findSound(1), record);
    EXPECT_EQ(record->sample, nullptr);
    // Nothing done to the record reaches a freed sample (the sanitizers would
    // see it), and it starts again, flat now that no provider is open.
    soundManager.setSoundDistances(1, 60, 2);
    soundManager.restartSound(1);
    EXPECT_TRUE(soundManager.isSoundPlaying(1));
    EXPECT_TRUE(record->is2D);
    EXPECT_EQ(busySamples(false), 1);
}

TEST_F(PositionalSoundTest, SoundsOutOfEarshotAreDroppedOrWaitSilently)
{
    writeLevel("engine.wav", 1, 441);
    // Channel 2 hears 15 to 70 units; the listener stands at the origin.
    struct Case {
        const char* what;
        float x;
        bool loop;
        bool stored;
        bool playing;
        int32_t volume;
    } const cases[] = {
        {"near", 10, false, true, true, 100},
        {"attenuated", 25, true, true, true, 60},
        {"far, once", 80, false, false, false, 0},
        {"far, looping", 80, true, true, false, 0},
    };
    int32_t owner = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++owner;
        soundManager.playSound3D(owner, WideString("engine.wav"), c.x, 0, 0, 0, 0, 0, 0, 0, c.loop, 2);
        const PlayingSound* record = soundManager.findSound(owner);
        ASSERT_EQ(record != nullptr, c.stored);
        if (record) {
            EXPECT_EQ(record->playing, c.playing);
            EXPECT_EQ(record->currentVolume, c.volume);
            EXPECT_FLOAT_EQ(record->minDistance, 15);
            EXPECT_FLOAT_EQ(record->maxDistance, 70);
        }
    }
    // The listener walks up to the silent loop (4): it starts; the others fall out of range.
    soundManager.setListenerPosition(100, 0, 0);
    const PlayingSound* loopFar = soundManager.findSound(4);
    ASSERT_NE(loopFar, nullptr);
    EXPECT_TRUE(loopFar->playing);
    EXPECT_EQ(loopFar->currentVolume, 100);
    EXPECT_EQ(soundManager.findSound(1), nullptr); // played once, now out of range: gone
    ASSERT_NE(soundManager.findSound(2), nullptr); // a loop out of range: kept, stopped
    EXPECT_FALSE(soundManager.findSound(2)->playing);
    EXPECT_EQ(busySamples(true), 1);
    // Nearest first after the update.
    EXPECT_EQ(soundManager.playingSounds().front().owner, 4);
}

TEST_F(PositionalSoundTest, OnlyTheThreeNearestChannelFiveLoopsPlay)
{
    writeLevel("torch.wav", 1, 44100);
    // Started farthest first, so each new one steals a sample from a farther one.
    for (int32_t owner = 5; owner >= 1; --owner)
        soundManager.playSound3D(owner, WideString("torch.wav"), static_cast<float>(owner), 0, 0, 0, 0, 0, 1, 100, true,
                                 5);
    soundManager.updatePositionalSounds(soundManager.listener());
    for (int32_t owner = 1; owner <= 5; ++owner)
        EXPECT_EQ(soundManager.isSoundPlaying(owner), owner <= 3) << "owner " << owner;
    EXPECT_EQ(busySamples(true), 3);

    // Started nearest first: the later ones steal from the farthest, and the update sorts it out.
    soundManager.stopAllSounds();
    for (int32_t owner = 1; owner <= 5; ++owner)
        soundManager.playSound3D(owner, WideString("torch.wav"), static_cast<float>(owner), 0, 0, 0, 0, 0, 1, 100, true,
                                 5);
    soundManager.updatePositionalSounds(soundManager.listener());
    for (int32_t owner = 1; owner <= 5; ++owner)
        EXPECT_EQ(soundManager.isSoundPlaying(owner), owner <= 3) << "owner " << owner;
    EXPECT_EQ(busySamples(true), 3);
}

TEST_F(PositionalSoundTest, AFourthPositionalSoundStealsTheFarthestSample)
{
    writeLevel("shot.wav", 1, 44100);
    const float distances[] = {10, 30, 20};
    for (int32_t owner = 1; owner <= 3; ++owner)
        soundManager.playSound3D(owner, WideString("shot.wav"), distances[owner - 1], 0, 0, 0, 0, 0, 1, 100, false, 0);
    soundManager.playSound3D(4, WideString("shot.wav"), 1, 0, 0, 0, 0, 0, 1, 100, false, 0);
    EXPECT_TRUE(soundManager.isSoundPlaying(1));
    EXPECT_FALSE(soundManager.isSoundPlaying(2)); // at 30, the farthest
    EXPECT_TRUE(soundManager.isSoundPlaying(3));
    EXPECT_TRUE(soundManager.isSoundPlaying(4));

    WarningCapture warnings;
    soundManager.playSound3D(0, WideString("shot.wav"), 1, 0, 0, 0, 0, 0, 1, 100, false, 0);
    EXPECT_TRUE(warnings.saw("Too many sounds playing and this one has a low priority"));
    EXPECT_EQ(busySamples(true), 3);
}

TEST_F(PositionalSoundTest, StereoSoundsPlayFlat)
{
    writeLevel("wind.wav", 2, 44100);
    soundManager.playSound3D(1, WideString("wind.wav"), 5, 0, 0, 0, 0, 0, 1, 100, true, 0);
    ASSERT_TRUE(soundManager.isSoundPlaying(1));
    EXPECT_TRUE(soundManager.findSound(1)->stereo);
    EXPECT_TRUE(soundManager.findSound(1)->is2D);
    EXPECT_EQ(busySamples(false), 1);
    EXPECT_EQ(busySamples(true), 0);
}

TEST_F(PositionalSoundTest, ASoundAtTheListenersPositionPlaysCentredAtFullVolume)
{
    writeLevel("hum.wav", 1, 44100);
    struct Case {
        const char* what;
        bool provider;
        float minDistance;
    } const cases[] = {
        {"positional sample", true, 0},
        {"flat sample", false, 0},
        {"flat sample, minimum distance 1", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        soundManager.select3DProvider(c.provider ? 1 : 0);
        soundManager.setListenerPosition(4, 2, -3);
        soundManager.playSound3D(1, WideString("hum.wav"), 4, 2, -3, 0, 0, 0, c.minDistance, 50, true, 0);
        soundManager.updatePositionalSounds(soundManager.listener());
        const PlayingSound* record = soundManager.findSound(1);
        ASSERT_NE(record, nullptr);
        ASSERT_TRUE(record->playing);
        EXPECT_EQ(record->is2D, !c.provider);
        EXPECT_FLOAT_EQ(record->distance, 0);
        EXPECT_FLOAT_EQ(record->pan, 64);
        EXPECT_EQ(record->currentVolume, 100);
        const auto out = render(64);
        EXPECT_NEAR(out[100], 16000, 2);
        EXPECT_EQ(out[100], out[101]);
        soundManager.releaseSound(1);
    }

    // Off to one side on a flat sample: quieter, and panned towards that side.
    soundManager.select3DProvider(0);
    soundManager.setListenerPosition(0, 0, 0);
    soundManager.playSound3D(2, WideString("hum.wav"), 20, 0, 0, 0, 0, 0, 10, 50, true, 0);
    soundManager.updatePositionalSounds(soundManager.listener());
    const PlayingSound* side = soundManager.findSound(2);
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(side->currentVolume, 50);
    EXPECT_GT(side->pan, 64);
    const auto out = render(64);
    EXPECT_GT(out[101], out[100]);
}

} // namespace
} // namespace halcyx::test
