// The start of the sound without an output device: the sound manager still
// holds the settings' volumes, which the Sound page shows, and offers
// "No 3D Sound" alone; sound and music are off.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "common/Options.h"
#include "common/StartupFlags.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/sound/SoundManager.h"
#include "halcyx/sound/SoundOptions.h"
#include "main/StandardApplication.h"

namespace kyv {
namespace {

TEST(SoundStart, WithoutADeviceTheManagerHoldsTheSettingsVolumes)
{
    // No output driver of that name: the device does not open.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    if (!halcyx::fileManager.isCreated()) {
        halcyx::fileManager.setCreated(true);
        halcyx::fileManager.create();
    }
    options.sound.masterVolume = 50;
    options.sound.musicVolume = 40;
    options.sound.sfxVolume = 30;
    options.sound.speechVolume = 20;
    soundEnabled = true;
    halcyx::musicEnabled = true;

    StandardApplication application;
    application.startSound();
    if (application.soundStarted())
        GTEST_SKIP() << "an output device opened after all";
    EXPECT_EQ(halcyx::soundManager.getMasterVolume(), 50);
    EXPECT_EQ(halcyx::soundManager.getMusicVolume(), 40);
    EXPECT_EQ(halcyx::soundManager.getSfxVolume(), 30);
    EXPECT_EQ(halcyx::soundManager.getSpeechVolume(), 20);
    const std::vector<halcyx::WideString> providers = halcyx::soundManager.getProviderNames();
    ASSERT_EQ(providers.size(), 1u);
    EXPECT_EQ(providers[0].toUtf8(), "No 3D Sound");
    EXPECT_FALSE(soundEnabled);
    EXPECT_FALSE(halcyx::musicEnabled);
}

} // namespace
} // namespace kyv
