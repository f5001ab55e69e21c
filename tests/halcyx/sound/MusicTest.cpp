// Music: fading out to a pending track and in again, pausing at music volume
// 0, the main-menu alternation with its 40 seconds of silence, and shuffled
// custom tracks, of which only plain "mp3" files reach the decoder.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "SoundTestSupport.h"
#include "halcyx/sound/SoundOptions.h"

namespace halcyx::test {
namespace {

class MusicTest : public SoundTest {
protected:
    // A track of the music folder (WAV data; the decoder probes the content, not the name).
    void writeTrack(const std::string& name, int frames) const { writeLevel("music/" + name, 2, frames, 6000); }

    static std::string playing()
    {
        return soundManager.isMusicPlaying() ? soundManager.streamPath().toUtf8() : std::string();
    }
};

TEST_F(MusicTest, ANewTrackFadesTheOldOneOutAndFadesIn)
{
    writeTrack("first.wav", 3 * kRate);
    writeTrack("second.wav", 3 * kRate);
    EXPECT_EQ(soundManager.getMusicPosition(), -1);
    soundManager.setMusicVolume(60);
    soundManager.playMusic(WideString("first.wav"), 1, 500);
    EXPECT_EQ(playing(), "music/first.wav");
    EXPECT_EQ(soundManager.streamVolume(), 60);
    EXPECT_EQ(soundManager.getMusicPosition(), 500);
    render(kRate / 10);
    EXPECT_NEAR(soundManager.getMusicPosition(), 600, 2);

    soundManager.playMusic(WideString("second.wav"), 1, 0);
    EXPECT_EQ(soundManager.pendingTrack().toUtf8(), "second.wav");
    EXPECT_EQ(soundManager.fadeState(), 2);
    std::vector<int32_t> levels;
    while (playing() == "music/first.wav" && levels.size() < 100) {
        frame();
        levels.push_back(soundManager.streamVolume());
    }
    // 58, 56, ... 2 on the old track; then the new one starts at 1 and rises by 2 in the same poll.
    ASSERT_EQ(levels.size(), 30u);
    for (size_t i = 0; i + 1 < levels.size(); ++i)
        EXPECT_EQ(levels[i], 58 - 2 * static_cast<int32_t>(i));
    EXPECT_EQ(levels.back(), 3);
    EXPECT_EQ(playing(), "music/second.wav");
    EXPECT_TRUE(soundManager.pendingTrack().isEmpty());
    EXPECT_EQ(soundManager.fadeState(), 1);
    for (int32_t expected = 5; expected < 60; expected += 2) {
        frame();
        ASSERT_EQ(soundManager.streamVolume(), expected);
    }
    frame();
    EXPECT_EQ(soundManager.streamVolume(), 60);
    EXPECT_EQ(soundManager.fadeState(), 0);
    // The stream plays at its level: 6000 at 60 %.
    EXPECT_NEAR(render(64)[100], 3600, 2);
}

TEST_F(MusicTest, MusicVolumeZeroPausesTheStreamAndRaisingItResumes)
{
    writeTrack("theme.wav", 3 * kRate);
    soundManager.playMusic(WideString("theme.wav"), 1, 0);
    render(kRate / 5);
    const int32_t position = soundManager.getMusicPosition();
    soundManager.setMusicVolume(0);
    EXPECT_FALSE(soundManager.isMusicPlaying());
    EXPECT_EQ(soundManager.streamVolume(), 0);
    EXPECT_EQ(render(64)[100], 0);
    EXPECT_EQ(soundManager.getMusicPosition(), position);

    soundManager.setMusicVolume(40);
    EXPECT_EQ(playing(), "music/theme.wav");
    EXPECT_EQ(soundManager.streamVolume(), 40);
    EXPECT_EQ(soundManager.fadeState(), 0);
    EXPECT_NEAR(render(64)[100], 2400, 2);
    EXPECT_GT(soundManager.getMusicPosition(), position);
}

TEST_F(MusicTest, MainMenuTracksAlternateWithFortySecondsOfSilence)
{
    writeTrack("gui/MX_ENV_MENU_MAIN1.mp3", kRate / 10);
    writeTrack("gui/MX_ENV_MENU_MAIN2.mp3", kRate / 10);
    soundManager.setPlaylistMode(true);
    frame();
    EXPECT_EQ(playing(), "music/gui/MX_ENV_MENU_MAIN2.mp3");

    const char* const next[] = {"music/gui/MX_ENV_MENU_MAIN1.mp3", "music/gui/MX_ENV_MENU_MAIN2.mp3"};
    for (const char* track : next) {
        SCOPED_TRACE(track);
        render(kRate / 5);
        frame();
        EXPECT_FALSE(soundManager.isMusicPlaying());
        const uint64_t ended = currentTimeMs();
        EXPECT_EQ(soundManager.nextTrackTime(), ended + SoundManager::trackGapMs);
        frame(static_cast<uint32_t>(SoundManager::trackGapMs) - 16);
        EXPECT_EQ(playing(), "");
        frame(17);
        EXPECT_EQ(playing(), track);
    }

    // The world map has its own pair; switching cuts the menu track with a fade.
    writeTrack("gui/MX_MENU_WORLDMAP1.mp3", kRate / 10);
    writeTrack("gui/MX_MENU_WORLDMAP2.mp3", kRate / 10);
    soundManager.setWorldMapMode(true);
    EXPECT_EQ(soundManager.fadeState(), 2);
    for (int i = 0; i < 60 && playing().find("WORLDMAP") == std::string::npos; ++i)
        frame();
    EXPECT_NE(playing().find("music/gui/MX_MENU_WORLDMAP"), std::string::npos);

    // Without music nothing starts.
    soundManager.setWorldMapMode(false);
    musicEnabled = false;
    soundManager.playMusic(WideString("gui/MX_ENV_MENU_MAIN1.mp3"), 1, 0);
    musicEnabled = true;
    for (int i = 0; i < 60 && soundManager.isMusicPlaying(); ++i)
        frame();
    EXPECT_FALSE(soundManager.isMusicPlaying());
    EXPECT_NE(soundManager.streamPath().toUtf8().find("WORLDMAP"), std::string::npos);
}

TEST_F(MusicTest, ShuffledCustomTracksAreOnlyPlainMp3Files)
{
    const std::set<std::string> playable = {"alpha.mp3", "song.mp3", "zulu.mp3"};
    for (const std::string& name : playable)
        writeTrack("custom/" + name, kRate / 10);
    writeTrack("custom/loud.MP3", kRate / 10);
    writeTrack("custom/notes.txt", kRate / 10);
    std::filesystem::create_directories(folder_ / "music/custom/album.mp3");
    writeTrack("custom/album.mp3/inner.mp3", kRate / 10);
    // A link to a playable track is not a plain file either.
    std::filesystem::create_symlink(folder_ / "music/custom/song.mp3", folder_ / "music/custom/link.mp3");
    writeTrack("named.wav", kRate);

    soundManager.setMp3Folder(WideString("music/missing"));
    EXPECT_EQ(soundManager.getMp3Folder().toUtf8(), "music/custom");
    FolderListing listing;
    ASSERT_TRUE(fileManager.getFolder(WideString("music/custom"), listing));
    std::vector<std::string> names;
    for (const WideString& name : listing.names)
        names.push_back(name.toUtf8());
    ASSERT_EQ(names.size(), 7u);
    const auto firstPlayable =
        std::find_if(names.begin(), names.end(), [&](const std::string& n) { return playable.count(n) != 0; });
    ASSERT_NE(firstPlayable, names.end());

    // Each start, and each end at the next poll, brings the entry the
    // shuffle generator picks; an entry that is no plain mp3 file gives way
    // to the first one that is.
    uint32_t seed = 12345;
    soundManager.setShuffleSeed(seed);
    soundManager.setRandomMusic(true);
    soundManager.playMusic(WideString("named.wav"), 1, 0);
    std::set<std::string> picked;
    int replaced = 0;
    for (int round = 0; round < 16; ++round) {
        seed = seed * 214013u + 2531011u;
        const std::string& pick = names[((seed >> 16) & 0x7FFF) % names.size()];
        const bool plays = playable.count(pick) != 0;
        const std::string expected = "music/custom/" + (plays ? pick : *firstPlayable);
        EXPECT_EQ(playing(), expected) << "round " << round << ", picked " << pick;
        if (plays)
            picked.insert(pick);
        else
            ++replaced;
        render(kRate / 5);
        frame();
    }
    // The seed makes the shuffle pick more than one track, and entries that are not played.
    EXPECT_GE(picked.size(), 2u);
    EXPECT_GT(replaced, 0);

    // A folder with nothing playable plays nothing.
    std::filesystem::create_directories(folder_ / "music/odd/folder.mp3");
    writeTrack("odd/song.mp3.txt", kRate / 10);
    soundManager.setMp3Folder(WideString("music/odd"));
    EXPECT_EQ(soundManager.getMp3Folder().toUtf8(), "music/odd");
    render(kRate / 5);
    frame();
    EXPECT_FALSE(soundManager.isMusicPlaying());
    EXPECT_TRUE(soundManager.streamPath().isEmpty());
}

// The track list counts its entries in 16 bits: a count that is a multiple
// of 65,536 leaves nothing to take the shuffle value's remainder by, and the
// first entry plays.
TEST(CustomTrackShuffle, ACountThatIsAMultipleOf65536PicksTheFirstEntry)
{
    struct Case {
        uint32_t seed;
        size_t count;
        size_t pick;
    } const cases[] = {
        {0x7FFF0000u, 65536, 0},     {0xFFFFFFFFu, 131072, 0}, {0x12345678u, 65536u * 5, 0}, {0x00050000u, 3, 2},
        {0x00050000u, 65536 + 3, 2}, {0x80050000u, 7, 5},      {0x12345678u, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SoundManager::shufflePick(c.seed, c.count), c.pick) << "seed " << c.seed << ", count " << c.count;
}

} // namespace
} // namespace halcyx::test
