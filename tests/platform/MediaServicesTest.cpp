// The end of the media services: nothing is quit under an open window or
// sound output, and the process's other threads are seen until they end.
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <thread>

#include "platform/DesktopWindow.h"
#include "platform/MediaServices.h"
#include "platform/audio/AudioDevice.h"

using namespace platform;

TEST(MediaServices, ShutDownWaitsForWindowsAndSoundOutputsToClose)
{
    {
        DesktopWindow window;
        ASSERT_TRUE(window.create("test", 64, 48, WindowStyle::fixedWindow, false));
        std::unique_ptr<AudioDevice> output = AudioDevice::openOutput();
        ASSERT_NE(output, nullptr);
        EXPECT_FALSE(shutDownMediaServices());
        EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
        EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
        window.destroy();
        EXPECT_FALSE(shutDownMediaServices());
        EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    }
    EXPECT_TRUE(shutDownMediaServices());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
    // The sound output's thread was joined when it closed.
    EXPECT_TRUE(waitForOtherThreadsToEnd(10000));
    // And everything opens again afterwards.
    DesktopWindow again;
    EXPECT_TRUE(again.create("test", 64, 48, WindowStyle::fixedWindow, false));
}

TEST(MediaServices, OtherThreadsAreSeenUntilTheyEnd)
{
    ASSERT_TRUE(waitForOtherThreadsToEnd(10000));
    EXPECT_TRUE(otherThreadNames().empty());
    std::atomic<bool> release{false};
    std::thread worker([&] {
        while (!release)
            std::this_thread::yield();
    });
    EXPECT_EQ(otherThreadNames().size(), 1u);
    EXPECT_FALSE(waitForOtherThreadsToEnd(20));
    release = true;
    worker.join();
    EXPECT_TRUE(waitForOtherThreadsToEnd(10000));
}
