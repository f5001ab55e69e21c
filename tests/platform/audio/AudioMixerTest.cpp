// Mixing through the offline device: levels, pan, loops, rate, clipping,
// voice resources, positional voices, and end notices held until the main
// loop polls.
#include "platform/audio/AudioDevice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Prepares voices on a mixer, pulls frames from its offline device and compares the interleaved
// stereo output with values worked out by hand. No time passes between render calls, so settings
// made after a start still apply from the first frame, and a test can stop at an exact frame.
// Sounds are constants, where level is what matters, or ramps, where the position in the sound can
// be read from the output. End handlers append to a shared list that stays empty until
// pollNotifications runs.
std::shared_ptr<PcmBuffer> constantSound(int channels, int rate, int frames, int16_t left, int16_t right = 0)
{
    auto pcm = std::make_shared<PcmBuffer>();
    pcm->channels = channels;
    pcm->sampleRate = rate;
    for (int i = 0; i < frames; ++i) {
        pcm->samples.push_back(left);
        if (channels == 2)
            pcm->samples.push_back(right);
    }
    return pcm;
}

// Mono, sample k = 100 k.
std::shared_ptr<PcmBuffer> rampSound(int rate, int frames)
{
    auto pcm = std::make_shared<PcmBuffer>();
    pcm->channels = 1;
    pcm->sampleRate = rate;
    // The values fit 16 bits up to k = 327. The tests use 100 frames, so the highest sample is
    // 9900.
    for (int i = 0; i < frames; ++i)
        pcm->samples.push_back(static_cast<int16_t>(100 * i));
    return pcm;
}

// Two samples per frame, left then right. The odd fill value makes any frame the device leaves
// unwritten stand out, and the returned count must equal the request.
std::vector<int16_t> render(AudioDevice& device, int frames)
{
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 12345);
    EXPECT_EQ(device.render(out.data(), frames), frames);
    return out;
}

class AudioMixerTest : public ::testing::Test {
protected:
    std::unique_ptr<AudioDevice> device = AudioDevice::openOffline();
    // Refers to a mixer owned by the device, so the device has to be declared, and thus
    // initialised, before it.
    AudioMixer& mixer = device->mixer();
    std::vector<VoiceId> ended;

    // Stops short of starting the voice so that a test can set volume, pan or loops first. The
    // checks are EXPECT because ASSERT cannot be used in a function that returns a value.
    VoiceId prepared(std::shared_ptr<const PcmBuffer> sound, VoiceKind kind = VoiceKind::flat)
    {
        const VoiceId v = mixer.allocateVoice(kind);
        EXPECT_GE(v, 0);
        EXPECT_TRUE(mixer.setVoiceSound(v, std::move(sound)));
        mixer.setVoiceEndHandler(v, [this](VoiceId id) { ended.push_back(id); });
        return v;
    }
    // The voice counts as playing from here on, but consumes no frames until the next render.
    VoiceId playing(std::shared_ptr<const PcmBuffer> sound, VoiceKind kind = VoiceKind::flat)
    {
        const VoiceId v = prepared(std::move(sound), kind);
        mixer.startVoice(v);
        return v;
    }
};

TEST_F(AudioMixerTest, VolumePanAndMasterSetTheLevelOfEachSide)
{
    struct Case {
        int channels;
        int16_t left, right; // source
        int volume, pan, master;
        int16_t outLeft, outRight;
    };
    // Pan runs from 0 to 128 with 64 in the middle. The nearer side keeps its full level and the
    // other falls in proportion: pan 32 leaves the right at 32 / 64, so 10000 becomes 5000. Volume
    // and master are percentages applied on top. In the last row, volume 250 counts as 100 and pan
    // 300 as 128.
    const Case cases[] = {
        {1, 10000, 0, 100, 64, 100, 10000, 10000}, // centred: both sides at full volume
        {1, 10000, 0, 50, 64, 100, 5000, 5000},
        {1, 10000, 0, 100, 0, 100, 10000, 0},
        {1, 10000, 0, 100, 128, 100, 0, 10000},
        {1, 10000, 0, 100, 32, 100, 10000, 5000},
        {1, 10000, 0, 100, 96, 100, 5000, 10000},
        {1, 10000, 0, 100, 64, 50, 5000, 5000},
        {1, 10000, 0, 0, 64, 100, 0, 0},
        {1, 10000, 0, 100, 64, 0, 0, 0},
        {2, 8000, -4000, 100, 64, 100, 8000, -4000}, // stereo keeps its sides
        {2, 8000, -4000, 100, 0, 100, 8000, 0},
        {1, 10000, 0, 250, 300, 100, 0, 10000}, // out-of-range settings are clamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "channels " << c.channels << " volume " << c.volume << " pan " << c.pan
                                        << " master " << c.master);
        const VoiceId v = prepared(constantSound(c.channels, 44100, 4096, c.left, c.right));
        mixer.setVoiceVolume(v, c.volume);
        mixer.setVoicePan(v, c.pan);
        mixer.setMasterVolume(c.master);
        mixer.startVoice(v);
        const auto out = render(*device, 64);
        for (int i = 0; i < 64; ++i) {
            ASSERT_EQ(out[i * 2], c.outLeft) << "frame " << i;
            ASSERT_EQ(out[i * 2 + 1], c.outRight) << "frame " << i;
        }
        // The sound is 4096 frames long and only 64 were rendered, so without the release this
        // voice would add to the output of the next case.
        mixer.releaseVoice(v);
    }
}

TEST_F(AudioMixerTest, VoicesAddUpAndTheSumIsClippedNotWrapped)
{
    // Two voices at 30000 go hard left and two at -30000 hard right, giving sums near 60000 and
    // -60000, beyond 16 bits on both sides.
    for (int i = 0; i < 2; ++i) {
        mixer.setVoicePan(playing(constantSound(1, 44100, 1000, 30000)), 0);
        mixer.setVoicePan(playing(constantSound(1, 44100, 1000, -30000)), 128);
    }
    // This centred voice adds 10 to each side; it is stopped before the second render so that the
    // sums there come out exact.
    const VoiceId quiet = playing(constantSound(1, 44100, 1000, 10));
    auto out = render(*device, 8);
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(out[1], -32768);
    mixer.stopVoice(quiet);
    // Relies on a fresh mixer handing out ids from 0 upwards, so these are the four loud voices.
    // At 10 percent each gives 3000, and two make 6000.
    for (VoiceId v = 0; v < 4; ++v)
        mixer.setVoiceVolume(v, 10);
    out = render(*device, 8);
    EXPECT_EQ(out[0], 6000);
    EXPECT_EQ(out[1], -6000);
}

TEST_F(AudioMixerTest, LoopCountRepeatsTheSoundThenItEnds)
{
    struct Case {
        int loopCount;
        int renderFrames;
        int soundFrames; // frames expected to carry the sound
        PlayStatus after;
    };
    // Rendering past the last pass shows the silence behind it: three passes of 100 frames fill
    // 300 of the 400 requested.
    const Case cases[] = {
        {1, 300, 100, PlayStatus::done},
        {3, 400, 300, PlayStatus::done},
        {0, 2000, 2000, PlayStatus::playing}, // 0: until stopped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "loop count " << c.loopCount);
        const VoiceId v = prepared(constantSound(1, 44100, 100, 1000));
        mixer.setVoiceLoopCount(v, c.loopCount);
        mixer.startVoice(v);
        const auto out = render(*device, c.renderFrames);
        for (int i = 0; i < c.renderFrames; ++i)
            ASSERT_EQ(out[i * 2], i < c.soundFrames ? 1000 : 0) << "frame " << i;
        EXPECT_EQ(mixer.voiceStatus(v), c.after);
        mixer.releaseVoice(v);
    }

    // A looping voice told to play once more ends with the pass under way.
    const VoiceId v = prepared(constantSound(1, 44100, 100, 1000));
    mixer.setVoiceLoopCount(v, 0);
    mixer.startVoice(v);
    // 250 frames are two full passes and half of the third, so 50 frames remain once the loop
    // count becomes 1. The passes already played do not count against the new value.
    render(*device, 250);
    mixer.setVoiceLoopCount(v, 1);
    const auto out = render(*device, 100);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(out[i * 2], i < 50 ? 1000 : 0) << "frame " << i;
    EXPECT_EQ(mixer.voiceStatus(v), PlayStatus::done);
}

TEST_F(AudioMixerTest, RateResamplesByInterpolationAndCanChangeWhilePlaying)
{
    struct Case {
        int soundRate;
        int setRate;      // 0: the sound's own
        int stepPerFrame; // expected growth of the output per output frame
        int playedFrames; // output frames the 100-frame sound lasts
    };
    // The step is 100 * rate / 44100 and the length 100 * 44100 / rate. A rate of 22050 advances
    // half a source frame per output frame, giving steps of 50 over 200 frames.
    const Case cases[] = {
        {44100, 0, 100, 100},
        {22050, 0, 50, 200},
        {44100, 22050, 50, 200},
        {44100, 88200, 200, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sound rate " << c.soundRate << " rate " << c.setRate);
        const VoiceId v = prepared(rampSound(c.soundRate, 100));
        // With no call here the voice runs at the rate stored in its sound.
        if (c.setRate)
            mixer.setVoiceRate(v, c.setRate);
        mixer.startVoice(v);
        const auto out = render(*device, c.playedFrames + 10);
        // At half speed, frame 199 falls between source frame 99 and the end. The formula alone
        // would give 9950, so it is capped at the last sample, 9900. The ten frames after the end
        // must be silent.
        for (int i = 0; i < c.playedFrames + 10; ++i) {
            // The last source frame is held while interpolating past it.
            const int expected = i < c.playedFrames ? std::min(c.stepPerFrame * i, 9900) : 0;
            ASSERT_EQ(out[i * 2], expected) << "frame " << i;
        }
        mixer.releaseVoice(v);
    }

    // Doubling the rate half-way doubles the step from there on.
    const VoiceId v = playing(rampSound(44100, 100));
    auto out = render(*device, 10);
    // Index 18 is the left sample of frame 9. The next render therefore starts at source frame 10,
    // value 1000, and moves two source frames at a time.
    EXPECT_EQ(out[18], 900);
    mixer.setVoiceRate(v, 88200);
    out = render(*device, 3);
    EXPECT_EQ(out[0], 1000);
    EXPECT_EQ(out[2], 1200);
    EXPECT_EQ(out[4], 1400);
}

TEST_F(AudioMixerTest, EndNoticesWaitForThePollAndComeInOrder)
{
    // Both end within one render call. The shorter voice is also allocated first, so the expected
    // order agrees with both end time and id.
    const VoiceId shorter = playing(constantSound(1, 44100, 10, 1000));
    const VoiceId longer = playing(constantSound(1, 44100, 20, 1000));
    render(*device, 100);
    // The status changes at once; the handlers run only when the main loop polls.
    EXPECT_EQ(mixer.voiceStatus(shorter), PlayStatus::done);
    EXPECT_EQ(mixer.voiceStatus(longer), PlayStatus::done);
    EXPECT_TRUE(ended.empty());
    mixer.pollNotifications();
    EXPECT_EQ(ended, (std::vector<VoiceId>{shorter, longer}));
    // A notice is used up when delivered, so a second poll adds nothing.
    mixer.pollNotifications();
    EXPECT_EQ(ended.size(), 2u);
}

TEST_F(AudioMixerTest, NoticeThatNoLongerHoldsIsDropped)
{
    // Restarted before the poll: the held notice belongs to the old run.
    const VoiceId restarted = playing(constantSound(1, 44100, 10, 1000));
    // 20 frames outlast the 10-frame sound, so the voice has ended and its notice is waiting when
    // it is started again.
    render(*device, 20);
    mixer.startVoice(restarted);
    mixer.pollNotifications();
    EXPECT_TRUE(ended.empty());
    EXPECT_EQ(mixer.voiceStatus(restarted), PlayStatus::playing);

    // Stopped, reset, given a new sound or released: no notice either.
    const VoiceId stopped = playing(constantSound(1, 44100, 10, 1000));
    const VoiceId reset = playing(constantSound(1, 44100, 10, 1000));
    const VoiceId resounded = playing(constantSound(1, 44100, 10, 1000));
    const VoiceId released = playing(constantSound(1, 44100, 10, 1000));
    // This also plays the restarted voice to its end. Its new run earns a notice, which is why it
    // is the one id expected after the poll.
    render(*device, 20);
    mixer.stopVoice(stopped);
    mixer.resetVoice(reset);
    mixer.setVoiceSound(resounded, constantSound(1, 44100, 10, 1000));
    mixer.releaseVoice(released);
    ended.clear();
    mixer.pollNotifications();
    EXPECT_EQ(ended, std::vector<VoiceId>{restarted});

    // A handler that restarts another ended voice cancels that voice's notice.
    const VoiceId first = playing(constantSound(1, 44100, 10, 1000));
    const VoiceId second = playing(constantSound(1, 44100, 20, 1000));
    render(*device, 50);
    ended.clear();
    // Replaced after the voice ended but before the poll, and the new handler is the one that
    // runs.
    mixer.setVoiceEndHandler(first, [&](VoiceId id) {
        ended.push_back(id);
        mixer.startVoice(second);
    });
    // A handler may start voices while the poll is under way, so each notice has to be checked
    // again just before delivery. Validating them all up front would still report the second
    // voice.
    mixer.pollNotifications();
    EXPECT_EQ(ended, std::vector<VoiceId>{first});
    EXPECT_EQ(mixer.voiceStatus(second), PlayStatus::playing);
    // The restarted voice plays its 20 frames again and then gives a notice of its own.
    render(*device, 50);
    mixer.pollNotifications();
    EXPECT_EQ(ended, (std::vector<VoiceId>{first, second}));
}

TEST_F(AudioMixerTest, VoicesAndProviderAreLimitedResources)
{
    EXPECT_EQ(mixer.allocateVoice(VoiceKind::positional), -1); // no provider open
    std::vector<VoiceId> flat;
    // Allocation returns a negative id once the pool is empty, which ends the loop.
    for (VoiceId v; (v = mixer.allocateVoice(VoiceKind::flat)) >= 0;)
        flat.push_back(v);
    EXPECT_EQ(static_cast<int>(flat.size()), AudioMixer::kMaxVoices);
    // Two places are freed here, and the counts further down depend on exactly two.
    mixer.releaseVoice(flat.back());
    mixer.releaseVoice(flat[0]);

    ASSERT_EQ(mixer.providerCount(), 1);
    EXPECT_EQ(mixer.providerName(0), "miles fast 2d positional audio");
    // An index past the last provider gives an empty name and cannot be opened, and the failed
    // attempt leaves no provider open.
    EXPECT_EQ(mixer.providerName(1), "");
    EXPECT_FALSE(mixer.openProvider(1));
    EXPECT_FALSE(mixer.isProviderOpen());
    ASSERT_TRUE(mixer.openProvider(0));
    const VoiceId positional = mixer.allocateVoice(VoiceKind::positional);
    ASSERT_GE(positional, 0);
    EXPECT_TRUE(mixer.setVoiceSound(positional, constantSound(1, 44100, 10, 1)));

    // Closing the provider takes its voices back.
    mixer.closeProvider();
    EXPECT_FALSE(mixer.setVoiceSound(positional, constantSound(1, 44100, 10, 1)));
    EXPECT_EQ(mixer.allocateVoice(VoiceKind::positional), -1);
    // Positional and flat voices share one pool. The positional voice had taken one of the two
    // free places, so two flat allocations succeeding shows that closing the provider gave it
    // back.
    EXPECT_GE(mixer.allocateVoice(VoiceKind::flat), 0);
    EXPECT_GE(mixer.allocateVoice(VoiceKind::flat), 0);
    EXPECT_EQ(mixer.allocateVoice(VoiceKind::flat), -1);

    // A voice without a sound, or a malformed sound, is refused.
    auto bad = constantSound(1, 44100, 10, 1);
    bad->channels = 3;
    // The pool is full again at this point, so a voice has to be released before the next
    // allocation can succeed.
    mixer.releaseVoice(flat[1]);
    EXPECT_FALSE(mixer.setVoiceSound(flat[1], bad)); // released
    const VoiceId v = mixer.allocateVoice(VoiceKind::flat);
    EXPECT_FALSE(mixer.setVoiceSound(v, bad));
    EXPECT_FALSE(mixer.setVoiceSound(v, nullptr));
    // Starting a voice whose sounds were all refused leaves it done, not playing.
    mixer.startVoice(v); // nothing to play
    EXPECT_EQ(mixer.voiceStatus(v), PlayStatus::done);
}

TEST_F(AudioMixerTest, PositionalVoicesFollowTheListener)
{
    ASSERT_TRUE(mixer.openProvider(0));
    AudioListener listener;
    listener.position = {5, 1, 5};
    mixer.setListener(listener);

    // At the listener's own position, even with a minimum distance of 0: centred, full volume.
    const VoiceId here = playing(constantSound(1, 44100, 4096, 10000), VoiceKind::positional);
    mixer.setVoicePosition(here, listener.position);
    // Distance and minimum are both 0 here, so neither a falloff ratio nor a direction can be
    // computed from them; the voice has to come out at full level on both sides.
    mixer.setVoiceDistances(here, 0, 10);
    auto out = render(*device, 4);
    EXPECT_EQ(out[0], 10000);
    EXPECT_EQ(out[1], 10000);
    // Otherwise its constant level would add to the outputs checked below.
    mixer.stopVoice(here);

    // Twice the minimum distance to the right: half volume, right side only.
    const VoiceId right = playing(constantSound(1, 44100, 4096, 10000), VoiceKind::positional);
    // The listener stands at x = 5, so the source is 20 away on the right. The gain is 10 / 20,
    // and with volume 50 the level is 10000 * 0.5 * 0.5 = 2500.
    mixer.setVoicePosition(right, {25, 1, 5});
    mixer.setVoiceDistances(right, 10, 100);
    mixer.setVoiceVolume(right, 50);
    out = render(*device, 4);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 2500);

    // The listener walks past it: now it is on the left, and then out of reach.
    listener.position = {45, 1, 5};
    mixer.setListener(listener);
    out = render(*device, 4);
    EXPECT_EQ(out[0], 2500);
    EXPECT_EQ(out[1], 0);
    // The distance is now 175, beyond the maximum of 100. The voice falls silent but is not ended.
    listener.position = {200, 1, 5};
    mixer.setListener(listener);
    out = render(*device, 4);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(mixer.voiceStatus(right), PlayStatus::playing);
}

} // namespace
