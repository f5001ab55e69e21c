// The mission's sound: the mission sound file the editor opens (a text
// dictionary naming the ambient sets, the music stem and the overlays), the
// music logic that plays calm tracks with overlays and switches to battle
// music and back, and the sound zones. Everything here changes only what is
// heard: it reads the listener and the sound manager and draws only from the
// sound manager's generator, never from the world's.
#include <string>

#include "game/campaign/CampaignData.h"
#include "game/world/World.h"
#include "game/world/WorldHandler.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/sound/SoundManager.h"
#include "halcyx/sound/SoundOptions.h"
#include "halcyx/text/Dictionary.h"

namespace kyv {

using halcyx::WideString;

namespace {

constexpr const char* kWorldSoundSource = "game/world/world-sound";
// The most overlays a mission sound file may name.
constexpr int32_t kMostOverlays = 256;
// The battle music rows: the start track (looping music) and the closing sting (a sound under "music/").
constexpr const char* kBattleTracks[9][2] = {
    {"battle/MX_BA_RAI.mp3", "battle/MX_BA_RAI_END.mp3"}, {"battle/MX_BA_QWX.mp3", "battle/MX_BA_QWX_END.mp3"},
    {"battle/MX_BA_HKR.mp3", "battle/MX_BA_HKR_END.mp3"}, {"battle/MX_BA_SKV.mp3", "battle/MX_BA_SKV_END.mp3"},
    {"battle/MX_BA_ROB.mp3", "battle/MX_BA_ROB_END.mp3"}, {"battle/MX_BA_CRI.mp3", "battle/MX_BA_CRI_END.mp3"},
    {"battle/MX_BA_TRI.mp3", "battle/MX_BA_TRI_END.mp3"}, {"battle/MX_BA_GEN.mp3", "battle/MX_BA_GEN_END.mp3"},
    {"battle/MX_BA_FIN.mp3", "battle/MX_BA_FIN_END.mp3"},
};
// The general battle music, and the final mission's.
constexpr int32_t kGeneralBattleRow = 7;
constexpr int32_t kFinalBattleRow = 8;
// Weight totals that start a battle and that count as calm again.
constexpr float kBattleStartWeight = 4.0f;
constexpr float kCalmWeight = 0.5f;
// Seconds of calm before the battle music closes.
constexpr float kBattleEndDelay = 1.25f;

// The 15-bit draw of the sound generator modulo a count taken as 16 bits (0 for a count of 0 there).
int32_t soundDraw(int32_t count)
{
    const uint16_t kept = static_cast<uint16_t>(count);
    const uint32_t drawn = halcyx::soundManager.soundRandom().next();
    return kept == 0 ? 0 : static_cast<int32_t>(drawn % kept);
}

// True when the campaign's pending mission is the final one.
bool isFinalMission()
{
    if (!campaignData)
        return false;
    WideString name;
    halcyx::splitPath(campaignData->pendingMission, nullptr, &name, nullptr);
    return halcyx::compareIgnoringCase(name.toUtf8().c_str(), "mission26") == 0;
}

} // namespace

World::MusicMemory World::musicMemory;

void World::loadMissionSoundFile(const WideString& path)
{
    if (path.isEmpty())
        return;
    ambientSets.clear();
    if (!ambientSets.load(path))
        halcyx::reportErrorAt(halcyx::warningChannel, kWorldSoundSource, 60, "Could not locate mission sound file");
}

void World::loadAmbientSoundTable()
{
    std::vector<WideString> names;
    halcyx::tokenize(ambientSets.get(WideString("ambientSoundTable")), names);
    ambientSounds.clear();
    for (size_t i = 0; i < names.size(); ++i) {
        AmbientSound set;
        if (!set.readFromTable(names[i], ambientSets))
            continue;
        set.soundId = AmbientSoundIdBase + static_cast<int32_t>(i);
        ambientSounds.push_back(set);
    }
}

void World::loadAmbientMusicSettings()
{
    ambientVolume = 0.0f;
    ambientMusic = ambientSets.get(WideString("ambientMusic"));
    overlayCount = 0;
    ambientOverlays.clear();
    const WideString count = ambientSets.get(WideString("numAmbientOverlays"));
    if (!count.isEmpty()) {
        halcyx::TIStringStream in = ambientSets.valueStream(WideString("numAmbientOverlays"));
        int32_t value = 0;
        in.readInt(value);
        // Held to 0..256: a count is a promise of keys, not of memory.
        if (!in.failed())
            overlayCount = value < 0 ? 0 : value > kMostOverlays ? kMostOverlays : value;
    }
    ambientOverlays.resize(static_cast<size_t>(overlayCount));
    for (int32_t i = 0; i < overlayCount; ++i) {
        const std::string key = "ambientOverlay_" + std::to_string(i);
        ambientOverlays[static_cast<size_t>(i)] = ambientSets.get(WideString(key.c_str()));
    }
}

void World::resetBattleWeights()
{
    battleMusicWeights.fill(0.0f);
}

float World::battleWeightSum() const
{
    float sum = 0.0f;
    for (float weight : battleMusicWeights)
        sum += weight;
    return sum;
}

int32_t World::strongestBattleMusic() const
{
    int32_t row = kGeneralBattleRow;
    for (int32_t i = 1; i <= kFinalBattleRow; ++i)
        if (battleMusicWeights[static_cast<size_t>(i)] > battleMusicWeights[static_cast<size_t>(row)])
            row = i;
    return row;
}

void World::updateMusic()
{
    if (!halcyx::musicEnabled)
        return;
    halcyx::SoundManager& sound = halcyx::soundManager;
    if (sound.isPlaylistMode()) {
        if (!sound.isMusicPlaying())
            sound.playMusic(WideString(), 1, 0);
        return;
    }
    if (handler != nullptr)
        handler->countMusicThreat();
    const float weights = battleWeightSum();
    MusicMemory& memory = musicMemory;

    if ((weights >= kBattleStartWeight || turnDeadline > worldTime) && musicState < 1) {
        // Battle: the calm track's place is kept, and the battle music plays without end.
        if (sound.isMusicPlaying())
            memory.savedPosition = sound.getMusicPosition();
        memory.battleIndex = multiplayer != 0 ? soundDraw(9) : strongestBattleMusic();
        if (isFinalMission())
            memory.battleIndex = kFinalBattleRow;
        sound.playMusic(WideString(kBattleTracks[memory.battleIndex][0]), 0, 0);
        musicState = 1;
    } else if (!sound.isMusicPlaying() && musicState == 2) {
        // The sting is over: the interrupted calm track goes on where it stopped, by its whole name.
        if (!sound.isSoundPlaying(MusicSoundId)) {
            if (memory.savedPosition != -1 && !memory.calmName.isEmpty())
                sound.playMusic(memory.calmName, 1, memory.savedPosition);
            memory.savedPosition = -1;
            musicState = 0;
        }
    } else if (musicState == 1 && ((weights < kCalmWeight && multiplayer == 0) ||
                                   (multiplayer != 0 && turnDeadline < worldTime))) {
        if (memory.battleEndTimer == 0.0f) {
            memory.battleEndTimer = worldTime + kBattleEndDelay;
        } else if (memory.battleEndTimer < worldTime) {
            sound.stopMusic(true);
            const int32_t row = memory.battleIndex >= 0 && memory.battleIndex < 9 ? memory.battleIndex
                                                                                 : kGeneralBattleRow;
            sound.playSound(MusicSoundId, WideString("music/") + WideString(kBattleTracks[row][1]), false, 0);
            musicState = 2;
            memory.battleEndTimer = 0.0f;
        }
    }

    halcyx::Random& random = sound.soundRandom();
    if (!sound.isMusicPlaying()) {
        if (memory.calmTrack != 0) {
            memory.calmTrack = 0;
            ambientVolume = worldTime + random.range(240.0f, 540.0f);
            return;
        }
        if (ambientVolume < worldTime && !ambientMusic.isEmpty()) {
            const int32_t n = static_cast<int32_t>(random.next() % 2) + 1;
            memory.calmName = WideString("mission/") + ambientMusic + WideString(std::to_string(n).c_str()) +
                WideString(".mp3");
            sound.playMusic(memory.calmName, 1, 0);
            ambientMisc = worldTime + random.range(10.0f, 20.0f);
        }
        return;
    }
    if (musicState != 0)
        return;
    memory.calmTrack = 1;
    if (ambientMisc < worldTime && overlayCount > 0) {
        int32_t overlay = soundDraw(overlayCount);
        if (overlay == memory.lastOverlay)
            overlay = soundDraw(overlayCount);
        memory.lastOverlay = overlay;
        if (overlay < static_cast<int32_t>(ambientOverlays.size()) && !ambientOverlays[overlay].isEmpty())
            sound.playSound(MusicSoundId,
                            WideString("music/mission/") + ambientOverlays[static_cast<size_t>(overlay)] +
                                WideString(".mp3"),
                            false, 0);
        ambientMisc = worldTime + random.range(10.0f, 20.0f);
    }
}

void World::soundZoneNames(std::vector<WideString>& names) const
{
    names.clear();
    for (const WorldZone& zone : zones)
        if (zone.soundZone != 0)
            names.push_back(zone.name);
}

void World::removeSoundZones()
{
    std::deque<WorldZone> kept;
    for (const WorldZone& zone : zones)
        if (zone.soundZone == 0)
            kept.push_back(zone);
    zones = std::move(kept);
}

} // namespace kyv
