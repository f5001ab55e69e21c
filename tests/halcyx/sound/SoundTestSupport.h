#pragma once
// The sound tests' fixture: a scratch folder that the file manager searches,
// a hand-moved clock, and the sound manager started on the offline mixer,
// whose frames the tests pull themselves.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/audio/MediaFixtures.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/sound/SoundCache.h"
#include "halcyx/sound/SoundManager.h"
#include "tests/halcyx/file/FileSystemTestSupport.h"
#include "tests/halcyx/time/FakeTicks.h"

namespace halcyx::test {

class SoundTest : public ::testing::Test {
protected:
    static constexpr int32_t kRate = platform::AudioMixer::kOutputRate;

    static void SetUpTestSuite()
    {
        fileManager.setCreated(true);
        fileManager.create();
    }

    void SetUp() override
    {
        folder_ = scratchFolder();
        fileManager.setSearchPath(WideString::fromUtf8(folder_.c_str()));
        // Sounds of earlier tests may be cached under the same names.
        while (Proxy* proxy = soundCache.back())
            soundCache.evict(*proxy);
        testticks::install(5000);
        soundManager.useOfflineMixer(true);
        ASSERT_TRUE(soundManager.init());
        soundManager.setSfxVolume(100);
        soundManager.setSpeechVolume(100);
        soundManager.setMusicVolume(100);
        soundManager.setMasterVolume(100);
        soundManager.setRandomMusic(false);
    }

    void TearDown() override
    {
        soundManager.uninit();
        testticks::uninstall();
    }

    // Writes bytes to a file of the scratch folder.
    void writeFile(const std::string& name, const fixtures::Bytes& bytes) const
    {
        writeBytes(folder_ / name, std::string(bytes.begin(), bytes.end()));
    }
    // A 16-bit WAV file at the mixer's rate whose every sample has the value.
    void writeLevel(const std::string& name, int channels, int frames, int16_t value = 16000) const
    {
        writeFile(
            name,
            fixtures::pcm16Wav(channels, kRate, std::vector<int16_t>(static_cast<size_t>(frames) * channels, value)));
    }

    // Pulls the next frames from the offline mixer (interleaved stereo).
    static std::vector<int16_t> render(int32_t frames)
    {
        std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
        platform::AudioDevice* driver = soundManager.getDigitalDriver();
        EXPECT_TRUE(driver && driver->isOffline());
        if (driver) {
            EXPECT_EQ(driver->render(out.data(), frames), frames);
        }
        return out;
    }
    // Moves the clock on and polls the sound manager, as a frame of the main loop does.
    static void frame(uint32_t ms = 16)
    {
        testticks::advance(ms);
        soundManager.poll();
    }

    // The busy samples of the flat or positional pool.
    static int busySamples(bool positional)
    {
        int busy = 0;
        for (const auto& sample : positional ? soundManager.samples3D() : soundManager.samples2D())
            busy += sample->status() == SoundSample::statusPlaying;
        return busy;
    }

    std::filesystem::path folder_;
};

} // namespace halcyx::test
