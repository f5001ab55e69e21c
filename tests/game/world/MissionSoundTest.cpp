// Ambient sound sets and mission music on the sound manager's offline mixer:
// sets read from a mission sound file, their time of day, zones, volume
// variation, fades and stored record; the battle music's start and close, the
// calm track resumed where the battle cut it, overlays; and the ambience
// taking no part in the world's lock-step state.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "game/campaign/CampaignData.h"
#include "game/world/WorldHandler.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/sound/SoundManager.h"
#include "halcyx/sound/SoundOptions.h"
#include "halcyx/text/Dictionary.h"
#include "tests/game/world/MemorySoundFiles.h"
#include "tests/game/world/SquadFixture.h"
#include "tests/halcyx/time/FakeTicks.h"

namespace kyv::test {
namespace {

using halcyx::WideString;
using halcyx::soundManager;

// A screen whose battle-music count the test sets, its camera where the test puts it.
class MusicScreen : public WorldHandler {
public:
    // Puts the whole threat into row 7 after clearing the others, so the sum of the weights is
    // exactly the weight set by the test and row 7 is the strongest row whenever it is above zero.
    void countMusicThreat() override
    {
        World::current->resetBattleWeights();
        World::current->battleMusicWeights[7] = weight;
    }
    halcyx::Vector3 cameraPosition() override { return camera; }
    float weight = 0.0f;
    halcyx::Vector3 camera;
};

// The sound manager, its clock, the file devices and World::musicMemory are all shared between
// tests, so SetUp and TearDown have to leave each of them as they would be for a first test. Test
// bodies then move two clocks separately: play() for the mixer and musicAt() for the world.
class MissionSoundTest : public WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        files_ = halcyx::RefPtr<MemorySoundFiles>::adopt(new MemorySoundFiles);
        files_->install();
        // The fake clock, the files and the choice of the offline mixer come before init(), so the
        // sound manager starts up with them already in place.
        testticks::install(1000);
        soundManager.useOfflineMixer(true);
        ASSERT_TRUE(soundManager.init());
        soundManager.setShuffleSeed(4321);
        // The music memory is a static of World and outlives a single world, so a timer or saved
        // position from an earlier test would otherwise steer this one.
        World::musicMemory = World::MusicMemory();
    }
    void TearDown() override
    {
        // A MusicScreen is a local of the test body and is already destroyed when TearDown runs,
        // so the world has to drop its pointer before anything can call through it.
        world().setHandler(nullptr);
        soundManager.uninit();
        testticks::uninstall();
        halcyx::fileManager.removeDevice(files_.get());
        World::musicMemory = World::MusicMemory();
        WorldFixture::TearDown();
    }

    // A set read from the text of a mission sound file.
    static AmbientSound setFrom(const char* text, bool* read = nullptr)
    {
        // The name "s" becomes the key prefix "s_". Checks in here are EXPECT ones because an
        // ASSERT cannot be used in a function that returns a value.
        halcyx::Dictionary table;
        EXPECT_TRUE(table.parse(WideString(text), WideString("test")));
        AmbientSound set;
        const bool filled = set.readFromTable(WideString("s"), table);
        if (read != nullptr)
            *read = filled;
        return set;
    }
    // Pulls the mixer on by the milliseconds, polling the sound manager every 20 ms as the main loop would.
    static void play(int32_t ms)
    {
        // Room for 882 frames of two samples each. 882 frames per 20 ms is 44,100 a second, so the
        // rendered audio and the fake clock advance by the same time.
        std::vector<int16_t> out(882 * 2);
        // Time goes by in whole steps of 20 ms, rounded up: 3000 ms is 150 rounds. The poll comes
        // last so that it sees both the consumed audio and the new clock.
        for (int32_t done = 0; done < ms; done += 20) {
            soundManager.getDigitalDriver()->render(out.data(), 882);
            testticks::advance(20);
            soundManager.poll();
        }
    }
    // One music update at a world time.
    void musicAt(float time)
    {
        // Only the world clock is set; no audio is rendered. A test can therefore jump ten seconds
        // of world time while the playing track stays where it is.
        world().worldTime = time;
        world().updateMusic();
    }
    static std::string music() { return soundManager.isMusicPlaying() ? soundManager.streamPath().toUtf8() : ""; }

    halcyx::RefPtr<MemorySoundFiles> files_;
};

// Reading stops at the first missing file key, whatever the stated count says. With 3 stated and
// keys 0 and 2 present, only file 0 is taken and numOfFiles becomes 1, not 3.
TEST_F(MissionSoundTest, ASetTakesItsFilesUpToTheFirstMissingKeyAndItsKeysWithTheirDefaults)
{
    struct Case {
        const char* what;
        const char* text;
        bool read;
        size_t files;
    } const cases[] = {
        {"3 stated, keys 0 and 2", "s_numOfFiles = 3\n s_file_0 = a.wav\n s_file_2 = c.wav\n", true, 1},
        {"a huge count, two keys", "s_numOfFiles = 2000000000\n s_file_0 = a.wav\n s_file_1 = b.wav\n", true, 2},
        {"no count: one", "s_file_0 = a.wav\n s_file_1 = b.wav\n", true, 1},
        {"fewer stated than there are", "s_numOfFiles = 1\n s_file_0 = a.wav\n s_file_1 = b.wav\n", true, 1},
        {"no file 0", "s_numOfFiles = 2\n s_file_1 = b.wav\n", false, 0},
        {"a negative count", "s_numOfFiles = -4\n s_file_0 = a.wav\n", false, 0},
    };
    for (const Case& c : cases) {
        bool read = false;
        // The result is false exactly in the cases that end with no file, which is how a caller
        // can tell that there is no set to keep.
        const AmbientSound set = setFrom(c.text, &read);
        EXPECT_EQ(read, c.read) << c.what;
        EXPECT_EQ(set.files.size(), c.files) << c.what;
        EXPECT_EQ(set.numOfFiles, static_cast<int32_t>(c.files)) << c.what;
    }

    const AmbientSound defaults = setFrom("s_file_0 = a.wav\n s_minDist = near\n s_zone = \"\"\n");
    EXPECT_EQ(defaults.random, 1);
    EXPECT_EQ(defaults.looping, 1);
    EXPECT_EQ(defaults.useRadius, 0);
    EXPECT_EQ(defaults.minDist, 5) << "an unreadable value takes its default";
    EXPECT_EQ(defaults.maxDist, 25);
    EXPECT_EQ(defaults.volume, 100);
    EXPECT_EQ(defaults.minTime, 20);
    EXPECT_EQ(defaults.maxTime, 120);
    EXPECT_EQ(defaults.zone.toUtf8(), "none");
    EXPECT_EQ(defaults.timeOfDay, 0);

    // The switches are written in several ways on purpose: false, True, no and TRUE must all be
    // understood, regardless of case.
    const AmbientSound full = setFrom("s_file_0 = a.wav\n s_random = false\n s_useRadius = True\n"
                                      " s_position = \"Integer3( 40, 8, -12 )\"\n s_looping = no\n"
                                      " s_volumeVar = 0.25\n s_zone = yard\n s_overrideZone = \"hut;;cellar\"\n"
                                      " s_timeOfDay = dusk\n s_notTimeOfDay = TRUE\n");
    EXPECT_EQ(full.random, 0);
    EXPECT_EQ(full.useRadius, 1);
    // Positions in the file are whole quarters of a world unit: 40, 8, -12 is read as 10, 2, -3.
    EXPECT_EQ(full.position.x, 10.0f);
    EXPECT_EQ(full.position.y, 2.0f);
    EXPECT_EQ(full.position.z, -3.0f);
    EXPECT_EQ(full.looping, 0);
    EXPECT_EQ(full.volumeVar, 0.25f);
    EXPECT_EQ(full.zone.toUtf8(), "yard");
    // The empty entry between the two semicolons is kept as an entry of its own, so "hut;;cellar"
    // gives three and the cellar sits at index 2.
    ASSERT_EQ(full.overrideZones.size(), 3u);
    EXPECT_EQ(full.overrideZones[2].toUtf8(), "cellar");
    // The name is turned into a phase number, on the same scale that isTimeAllowed() compares with
    // currentPhase.
    EXPECT_EQ(full.timeOfDay, 3);
    EXPECT_EQ(full.notTimeOfDay, 1);
}

// A timeOfDay of 0 means no restriction, and notTimeOfDay does not change that. Any other value
// allows just the matching phase, or with notTimeOfDay all but that phase: 4 with the flag set
// plays in phases 0 to 3.
TEST_F(MissionSoundTest, TheTimeOfDayDecidesWhetherASetMayPlay)
{
    struct Case {
        int32_t timeOfDay;
        bool notTimeOfDay;
        bool allowed[5]; // phases 0 to 4
    } const cases[] = {
        {0, false, {true, true, true, true, true}},
        {0, true, {true, true, true, true, true}},
        {4, false, {false, false, false, false, true}},
        {4, true, {true, true, true, true, false}},
        {2, false, {false, false, true, false, false}},
    };
    for (const Case& c : cases)
        for (int32_t phase = 0; phase <= 4; ++phase) {
            AmbientSound set;
            set.timeOfDay = c.timeOfDay;
            set.notTimeOfDay = c.notTimeOfDay ? 1 : 0;
            set.currentPhase = phase;
            EXPECT_EQ(set.isTimeAllowed(), c.allowed[phase]) << c.timeOfDay << " " << c.notTimeOfDay << " " << phase;
            // setActive(true) is a request that the time of day can refuse, so a caller must look
            // at active afterwards and not assume that it was granted.
            set.setActive(true, 1.0f);
            EXPECT_EQ(set.active != 0, c.allowed[phase]);
        }
}

// A set is heard when the listener is in its zone and, with useRadius, within maxDist of its
// position. An override zone silences it even where the rest holds. The zone "none" has no bounds,
// and the radius is not applied to it either.
TEST_F(MissionSoundTest, ZonesRadiusAndOverridesDecideWhereASetIsHeard)
{
    WorldZone yard;
    yard.name = WideString("yard");
    // The maximum is outside the zone: a listener at x = 20 in a yard that ends at 20 is not in
    // it.
    yard.minimum = halcyx::Vector3(0.0f, 0.0f, 0.0f);
    yard.maximum = halcyx::Vector3(20.0f, 10.0f, 20.0f);
    // The hut is a corner of the yard, so the listener at 2, 1, 2 stands in both and the override
    // has to win over the set's own zone.
    WorldZone hut = yard;
    hut.name = WideString("hut");
    hut.maximum = halcyx::Vector3(5.0f, 10.0f, 5.0f);
    world().zones = {yard, hut};
    struct Case {
        const char* what;
        const char* zone;
        bool useRadius;
        std::vector<const char*> overrides;
        halcyx::Vector3 listener;
        bool active;
    } const cases[] = {
        {"none with a radius, far away", "none", true, {}, {500.0f, 0.0f, 500.0f}, true},
        {"in its zone", "yard", false, {}, {10.0f, 1.0f, 10.0f}, true},
        {"on the zone's far edge", "yard", false, {}, {20.0f, 1.0f, 10.0f}, false},
        {"in the zone, out of reach", "yard", true, {}, {19.0f, 1.0f, 19.0f}, false},
        {"in the zone and in reach", "yard", true, {}, {12.0f, 1.0f, 12.0f}, true},
        {"in an override zone", "yard", false, {"hut"}, {2.0f, 1.0f, 2.0f}, false},
        {"none, in an override zone", "none", false, {"hut"}, {2.0f, 1.0f, 2.0f}, false},
    };
    for (const Case& c : cases) {
        AmbientSound set;
        set.zone = WideString(c.zone);
        set.useRadius = c.useRadius ? 1 : 0;
        set.position = halcyx::Vector3(10.0f, 1.0f, 10.0f);
        // From the position 10, 1, 10 the listener at 19, 1, 19 is about 12.7 away and out of
        // reach, while the one at 12, 1, 12 is about 2.8 away and in reach.
        set.maxDist = 5;
        for (const char* name : c.overrides)
            set.overrideZones.push_back(WideString(name));
        set.updateZones(c.listener, world());
        EXPECT_EQ(set.active != 0, c.active) << c.what;
        // State 1 fades in and 2 fades out. A refused set is put in state 2 even if it was not
        // playing before.
        EXPECT_EQ(set.fadeState, c.active ? 1 : 2) << c.what;
    }
}

TEST_F(MissionSoundTest, ASingleShotStartsWithinItsVolumeVariationAndAFadeOf100Takes34Ticks)
{
    files_->addSound("sound/ambient/bird.wav", 0.2);
    for (uint32_t seed : {1u, 99u, 4000u, 123456u}) {
        soundManager.setShuffleSeed(seed);
        AmbientSound shot;
        shot.soundId = 5001;
        shot.files = {WideString("sound/ambient/bird.wav")};
        shot.looping = 0;
        shot.volume = 80;
        shot.volumeVar = 0.5f;
        shot.minTime = 1;
        shot.maxTime = 2;
        // Activated at 10 with a wait of 1 to 2 seconds, the shot is due between 11 and 12. The
        // update at 10 must stay silent and the one at 12.5 must play.
        shot.setActive(true, 10.0f);
        shot.update(10.0f);
        EXPECT_GE(shot.nextPlayTime, 11.0f);
        EXPECT_FALSE(soundManager.isSoundPlaying(5001)) << "not before its time";
        shot.update(12.5f);
        ASSERT_TRUE(soundManager.isSoundPlaying(5001)) << seed;
        // The variation only lowers the volume: 80 with a variation of 0.5 gives a value from 40
        // to 80. Several seeds are tried because one draw could land in the range by chance.
        EXPECT_GE(shot.currentVolume, 40) << seed;
        EXPECT_LE(shot.currentVolume, 80) << seed;
        EXPECT_EQ(soundManager.findSound(5001)->currentVolume, shot.currentVolume) << "handed to the sound manager";
        // The mixer is not pulled on in this loop, so the shot would still count as playing for
        // the next seed and fail its "not before its time" check.
        soundManager.stopSound(5001);
    }

    files_->addSound("sound/ambient/wind.wav", 5.0);
    AmbientSound loop;
    loop.soundId = 5002;
    loop.files = {WideString("sound/ambient/wind.wav")};
    loop.setActive(true, 1.0f);
    loop.update(1.0f);
    ASSERT_TRUE(soundManager.isSoundPlaying(5002));
    int32_t ticks = 0;
    // The limit of 100 turns a fade that does not end into a failed check instead of a hang. 34
    // calls fit a step of 3: 33 steps reach 99 and the last one is held at 100.
    while (loop.fadeState == 1 && ticks < 100) {
        loop.fadeStep();
        ++ticks;
    }
    EXPECT_EQ(ticks, 34);
    EXPECT_EQ(loop.currentVolume, 100);
    // Deactivating does not cut the sound. It starts the fade out, and the sound is stopped when
    // that has finished.
    loop.setActive(false, 2.0f);
    for (ticks = 0; loop.fadeState == 2 && ticks < 100;) {
        loop.fadeStep();
        ++ticks;
    }
    EXPECT_EQ(ticks, 34);
    EXPECT_FALSE(soundManager.isSoundPlaying(5002)) << "silent sets stop";

    // A stored set without files plays nothing, whatever its file index says.
    AmbientSound empty;
    empty.soundId = 5003;
    // The index points past the empty list, so update() has to compare it with the list before it
    // picks a file.
    empty.currentFile = 3;
    empty.setActive(true, 1.0f);
    empty.update(1.0f);
    EXPECT_FALSE(soundManager.isSoundPlaying(5003));
    // A file that climbs out of the content plays nothing either, even where the same name lies inside.
    files_->addSound("etc/wind.wav", 1.0);
    AmbientSound stray;
    stray.soundId = 5004;
    stray.files = {WideString("../../etc/wind.wav")};
    stray.setActive(true, 1.0f);
    stray.update(1.0f);
    EXPECT_FALSE(soundManager.isSoundPlaying(5004));
}

// The version 2 record is made from a freshly written version 3 one, so the fields before the tail
// need no second description here. Only the version digit and the tail differ.
TEST_F(MissionSoundTest, AVersion2RecordSkipsItsExtraStringAndKeepsTheOverrideZones)
{
    AmbientSound stored;
    stored.name = WideString("yardBirds");
    stored.files = {WideString("a.wav"), WideString("b.wav")};
    stored.zone = WideString("yard");
    Written out;
    ASSERT_TRUE(stored.write(out.out));
    std::string bytes = out.bytes();
    // The header's version 3 becomes 2; the trailing override list (a count of 0) becomes one string.
    const size_t version = bytes.find(std::string("<ambientSound>\0" "3", 16));
    // The search text holds a zero byte, hence its explicit length of 16. The literal is split
    // before the 3 because "\03" would be read as a single octal escape.
    ASSERT_NE(version, std::string::npos);
    // The tag takes 14 characters and the zero byte one more, which puts the version digit at
    // offset 15.
    bytes[version + 15] = '2';
    // The override count is a 32-bit number, so dropping its 4 bytes leaves the record ending
    // right before the list.
    bytes.resize(bytes.size() - 4);
    Written extra;
    extra.out.writeWideString(WideString("old"));
    bytes += extra.bytes();

    AmbientSound read;
    // A version 2 record carries no override list, so the reader must leave the one already in the
    // object alone. This entry would be gone if it cleared the list or took the extra string for a
    // zone.
    read.overrideZones = {WideString("kept")};
    halcyx::BIStream in = readerOf(bytes);
    ASSERT_TRUE(read.read(in));
    EXPECT_EQ(read.zone.toUtf8(), "yard");
    EXPECT_EQ(read.numOfFiles, 2);
    ASSERT_EQ(read.overrideZones.size(), 1u);
    EXPECT_EQ(read.overrideZones[0].toUtf8(), "kept");
    // Reading one byte past the end gives 0 and sets the failed flag. The order matters: the flag
    // checked next is only raised by this read, and would stay down if part of the extra string
    // were left over.
    EXPECT_EQ(in.readByte(), 0) << "the whole record was read";
    EXPECT_TRUE(in.failed());
}

TEST_F(MissionSoundTest, TheMissionSoundFileBuildsSetsMusicAndOverlays)
{
    files_->files["sound/mission.txt"] = "ambientSoundTable = \"birds empty wind\"\n"
                                         "birds_file_0 = b.wav\n wind_file_0 = w.wav\n"
                                         "ambientMusic = calm\n numAmbientOverlays = 2\n ambientOverlay_0 = horn\n";
    // The file only fills the ambientSets dictionary. The two calls after it build the sets and
    // the music settings from there, so they have to follow it.
    world().loadMissionSoundFile(WideString("sound/mission.txt"));
    world().loadAmbientSoundTable();
    world().loadAmbientMusicSettings();
    ASSERT_EQ(world().ambientSounds.size(), 2u);
    // The sound id is 5000 plus the place of the name in the table, counting names that give no
    // set. Here "empty" uses up 5001 and wind gets 5002.
    EXPECT_EQ(world().ambientSounds[0].soundId, 5000);
    EXPECT_EQ(world().ambientSounds[1].soundId, 5002) << "a set without files leaves a gap";
    EXPECT_EQ(world().ambientMusic.toUtf8(), "calm");
    ASSERT_EQ(world().overlayCount, 2);
    EXPECT_EQ(world().ambientOverlays[0].toUtf8(), "horn");
    // An overlay that is counted but has no key keeps an empty slot, so the list stays as long as
    // overlayCount.
    EXPECT_TRUE(world().ambientOverlays[1].isEmpty());

    // The overlay count is held to 0..256.
    for (const auto& [count, held] : {std::pair{"1000000000", 256}, {"-3", 0}, {"many", 0}}) {
        world().ambientSets.clear();
        world().ambientSets.insert(WideString("numAmbientOverlays"), WideString(count));
        world().loadAmbientMusicSettings();
        EXPECT_EQ(world().overlayCount, held) << count;
        EXPECT_EQ(world().ambientOverlays.size(), static_cast<size_t>(held));
    }

    // A missing file leaves nothing; an empty name changes nothing.
    world().loadMissionSoundFile(WideString("sound/none.txt"));
    world().loadAmbientSoundTable();
    // The two sets built at the start of the test were still in the list until now, so loading the
    // table also has to drop the old sets when it finds no new ones.
    EXPECT_TRUE(world().ambientSounds.empty());
    world().ambientSets.insert(WideString("ambientMusic"), WideString("kept"));
    world().loadMissionSoundFile(WideString());
    EXPECT_EQ(world().ambientSets.get(WideString("ambientMusic")).toUtf8(), "kept");
}

// The row with the largest weight wins, and on a tie the lowest row: 2 and 5 at 1.0 each give 2.
// Row 0 is not a candidate, so a weight of 9 there still gives 7, the row used when nothing else
// counts.
TEST_F(MissionSoundTest, BattleWeightsPickTheRowAndTheThresholds)
{
    struct Case {
        std::vector<std::pair<int, float>> weights;
        int32_t row;
    } const cases[] = {
        {{}, 7}, {{{3, 1.0f}}, 3}, {{{0, 9.0f}}, 7}, {{{2, 1.0f}, {5, 1.0f}}, 2}, {{{8, 2.0f}, {1, 1.0f}}, 8},
    };
    for (const Case& c : cases) {
        world().resetBattleWeights();
        for (const auto& [row, weight] : c.weights)
            world().battleMusicWeights[static_cast<size_t>(row)] = weight;
        EXPECT_EQ(world().strongestBattleMusic(), c.row);
    }
    world().resetBattleWeights();
    world().battleMusicWeights[1] = 1.5f;
    world().battleMusicWeights[4] = 2.5f;
    EXPECT_FLOAT_EQ(world().battleWeightSum(), 4.0f);
}

TEST_F(MissionSoundTest, ABattleStartsAt4ClosesWithAStingAndTheCalmTrackGoesOnWhereItStopped)
{
    for (const char* track : {"music/mission/calm1.mp3", "music/mission/calm2.mp3"})
        files_->addSound(track, 30.0);
    files_->addSound("music/battle/MX_BA_GEN.mp3", 30.0);
    files_->addSound("music/battle/MX_BA_GEN_END.mp3", 0.5);
    MusicScreen screen;
    world().setHandler(&screen);
    world().ambientMusic = WideString("calm");

    musicAt(1.0f);
    const std::string calm = music();
    ASSERT_TRUE(calm == "music/mission/calm1.mp3" || calm == "music/mission/calm2.mp3") << calm;
    play(3000);
    // No audio is rendered between here and the start of the battle, so this is also the place
    // where the calm track is cut and later has to resume.
    const int32_t position = soundManager.getMusicPosition();
    EXPECT_GT(position, 2500);

    // 3.9 is not yet a battle; 4.0 is.
    screen.weight = 3.9f;
    musicAt(2.0f);
    EXPECT_EQ(world().musicState, 0);
    screen.weight = 4.0f;
    musicAt(3.0f);
    EXPECT_EQ(world().musicState, 1);
    // The stream is looked at only after two seconds of audio, which gives the change from the
    // calm track to the battle track time to finish.
    play(2000);
    EXPECT_EQ(music(), "music/battle/MX_BA_GEN.mp3");

    // 0.5 is not calm; below it the end timer starts and, once past, the sting plays.
    screen.weight = 0.5f;
    musicAt(10.0f);
    musicAt(20.0f);
    EXPECT_EQ(world().musicState, 1);
    EXPECT_EQ(World::musicMemory.battleEndTimer, 0.0f);
    screen.weight = 0.4f;
    musicAt(21.0f);
    // The timer is set to 1.25 seconds after the first calm update: 21 + 1.25 = 22.25. Further
    // calm updates must not push it back; if the one at 22 did, the timer would read 23.25 and the
    // battle would still be on at 22.5.
    EXPECT_EQ(World::musicMemory.battleEndTimer, 22.25f);
    musicAt(22.0f);
    EXPECT_EQ(world().musicState, 1);
    musicAt(22.5f);
    EXPECT_EQ(world().musicState, 2);
    // The closing sting is an ordinary sound under MusicSoundId, not the music stream, so it is
    // looked up by id and can play while the stream fades.
    ASSERT_NE(soundManager.findSound(World::MusicSoundId), nullptr);
    EXPECT_EQ(soundManager.findSound(World::MusicSoundId)->name.toUtf8(), "music/battle/MX_BA_GEN_END.mp3");

    // Once the battle music has faded and the sting is over, the calm track resumes by its whole name.
    for (int i = 0; i < 100 && world().musicState == 2; ++i) {
        // Audio and world time move on together by 100 ms a round, for at most 10 seconds. The
        // update follows the audio, so when the loop ends the resumed track has not been played
        // any further.
        play(100);
        musicAt(23.0f + 0.1f * static_cast<float>(i));
    }
    EXPECT_EQ(world().musicState, 0);
    EXPECT_EQ(music(), calm);
    EXPECT_NEAR(soundManager.getMusicPosition(), position, 100);
    // -1 means that no position is stored. It has to be cleared once used, or a later calm track
    // would start in the middle.
    EXPECT_EQ(World::musicMemory.savedPosition, -1);
}

TEST_F(MissionSoundTest, OnlyFallingWeightsCloseASinglePlayerBattleAndTheFinalMissionHasItsOwn)
{
    files_->addSound("music/battle/MX_BA_GEN.mp3", 30.0);
    files_->addSound("music/battle/MX_BA_FIN.mp3", 30.0);
    MusicScreen screen;
    world().setHandler(&screen);
    // A deadline ahead starts the battle music.
    world().turnDeadline = 5.0f;
    musicAt(1.0f);
    EXPECT_EQ(world().musicState, 1);
    EXPECT_EQ(World::musicMemory.battleIndex, 7);
    // In single player, a deadline passed does not close it while the weights stay up.
    screen.weight = 2.0f;
    for (float t = 6.0f; t < 12.0f; t += 0.5f)
        musicAt(t);
    EXPECT_EQ(world().musicState, 1);
    EXPECT_EQ(World::musicMemory.battleEndTimer, 0.0f);

    // The campaign's final mission always plays its own battle music.
    world().musicState = 0;
    // campaignData is a global, so it is moved aside and put back below. The check in between is
    // an EXPECT, which lets the test run on to the restore even when it fails.
    std::unique_ptr<CampaignData> saved = std::move(campaignData);
    campaignData = std::make_unique<CampaignData>();
    campaignData->pendingMission = WideString("campaign/Mission26.mis");
    screen.weight = 5.0f;
    musicAt(20.0f);
    // The weights alone would choose row 7; the pending mission's name overrides them with 8.
    EXPECT_EQ(World::musicMemory.battleIndex, 8);
    campaignData = std::move(saved);

    // Without music allowed nothing happens at all.
    world().musicState = 0;
    halcyx::musicEnabled = false;
    musicAt(30.0f);
    // Switched on again before the check, because the flag is global. The weight is still 5, so an
    // update with music allowed would have started a battle.
    halcyx::musicEnabled = true;
    EXPECT_EQ(world().musicState, 0);
}

TEST_F(MissionSoundTest, OverlaysPlayOverACalmTrackAndASingleOneIsRedrawnToItself)
{
    files_->addSound("music/mission/calm1.mp3", 60.0);
    files_->addSound("music/mission/calm2.mp3", 60.0);
    files_->addSound("music/mission/horn.mp3", 0.2);
    world().ambientMusic = WideString("calm");
    world().overlayCount = 1;
    world().ambientOverlays = {WideString("horn")};
    musicAt(1.0f);
    ASSERT_FALSE(music().empty());
    // ambientMisc holds the world time of the next overlay. Set at time 1, it lies 10 to 20
    // seconds ahead, so between 11 and 21.
    const float first = world().ambientMisc;
    EXPECT_GE(first, 11.0f);
    EXPECT_LE(first, 21.0f);
    for (int i = 0; i < 3; ++i) {
        // 300 ms is longer than the horn's 0.2 seconds, so the previous overlay is over and the
        // sound found below is a new one.
        play(300);
        musicAt(world().ambientMisc + 0.1f);
        // With a single overlay, the last one played is also the only choice. A draw that insisted
        // on a different one would never find it.
        EXPECT_EQ(World::musicMemory.lastOverlay, 0);
        ASSERT_NE(soundManager.findSound(World::MusicSoundId), nullptr);
        EXPECT_EQ(soundManager.findSound(World::MusicSoundId)->name.toUtf8(), "music/mission/horn.mp3");
    }
    EXPECT_EQ(World::musicMemory.calmTrack, 1);
}

TEST_F(MissionSoundTest, TwoWorldsWithDifferentListenersStayAlike)
{
    files_->addSound("sound/ambient/wind.wav", 2.0);
    files_->addSound("sound/ambient/bird.wav", 0.3);
    files_->files["sound/mission.txt"] = "ambientSoundTable = \"wind birds\"\n"
                                         "wind_file_0 = sound/ambient/wind.wav\n wind_zone = yard\n"
                                         "birds_file_0 = sound/ambient/bird.wav\n birds_looping = false\n"
                                         "birds_minTime = 1\n birds_maxTime = 2\n birds_volumeVar = 0.5\n";
    struct Run {
        std::vector<uint32_t> sums;
        uint32_t seed = 0;
        bool heardWind = false;
    };
    // Builds the same world each time; only the listener and the sound manager's seed differ. Any
    // effect of either on the checksums or the world's random seed would put players of one game
    // out of step.
    const auto run = [&](const halcyx::Vector3& listener, uint32_t soundSeed) {
        World::current = std::make_unique<World>();
        world().reset();
        WorldZone yard;
        yard.name = WideString("yard");
        yard.minimum = halcyx::Vector3(0.0f, 0.0f, 0.0f);
        yard.maximum = halcyx::Vector3(20.0f, 10.0f, 20.0f);
        world().zones = {yard};
        world().loadMissionSoundFile(WideString("sound/mission.txt"));
        world().loadAmbientSoundTable();
        soundManager.setShuffleSeed(soundSeed);
        soundManager.setListenerPosition(listener.x, listener.y, listener.z);
        Run result;
        for (int i = 0; i < 200; ++i) {
            world().seedTick();
            world().tick();
            // 5000 is the wind, the first name in the table. The birds have no zone and so play in
            // both runs, with delays and volumes drawn from different sound seeds.
            result.heardWind = result.heardWind || soundManager.isSoundPlaying(5000);
        }
        world().computeChecksums(result.sums);
        result.seed = world().random.seed;
        // The sound manager is shared by both runs, so a wind left playing by the first would be
        // counted as heard in the second.
        soundManager.stopAllSounds();
        return result;
    };
    const Run inside = run(halcyx::Vector3(5.0f, 1.0f, 5.0f), 7);
    const Run outside = run(halcyx::Vector3(500.0f, 1.0f, 500.0f), 99);
    // These two checks show that the ambience really differed between the runs; without that,
    // equal checksums would prove nothing.
    EXPECT_TRUE(inside.heardWind);
    EXPECT_FALSE(outside.heardWind);
    EXPECT_EQ(inside.sums, outside.sums);
    EXPECT_EQ(inside.seed, outside.seed);
}

} // namespace
} // namespace kyv::test
