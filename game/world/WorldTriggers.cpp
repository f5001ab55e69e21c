// The world's answers to its triggers: the main character's fate, the mission
// text, and the in-game screen's text window, exit check and mission end.
#include "common/Options.h"
#include "game/entity/Entity.h"
#include "game/world/World.h"
#include "game/world/WorldHandler.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/sound/SoundManager.h"

namespace kyv {

using halcyx::WideString;

namespace {

// The sound id of spoken mission texts.
constexpr int32_t kWorldTextVoiceId = 77777;
// The speech channel of the sound manager.
constexpr int32_t kSpeechChannel = 1;

} // namespace

bool World::isMainCharacterDead()
{
    if (multiplayer != 0 || players.size() < 2 || !players[1].isHuman())
        return false;
    EntityHandle hero = players[1].getActorMember(0);
    // A handle gone stale counts as no main character.
    if (!hero.isValid())
        return false;
    return !hero.get()->isAlive();
}

WideString World::missionText(const WideString& key)
{
    return speechText.get(key);
}

void World::collectMissionTextKeys(std::vector<WideString>& keys)
{
    speechText.getKeys(keys);
}

bool World::isTextShowing()
{
    return handler != nullptr && handler->isTextShowing();
}

void World::startExitCheck()
{
    if (handler != nullptr)
        handler->startExitCheck();
}

void World::showWorldText(const WideString& title, const WideString& text)
{
    if (handler != nullptr)
        handler->showText(title, text);
}

void World::playWorldTextVoice(const WideString& label)
{
    halcyx::soundManager.setMusicPaused(true);
    if (missionPath.isEmpty())
        return;
    WideString folder;
    halcyx::splitPath(missionPath, &folder, nullptr, nullptr);
    const WideString plain = halcyx::makePath(folder, label, WideString("mp3"));
    const WideString clean = halcyx::makePath(folder, label + WideString("clean"), WideString("mp3"));
    const WideString& voice = kyv::options.languageFilter && halcyx::fileManager.exists(clean) ? clean : plain;
    halcyx::soundManager.playSound(kWorldTextVoiceId, voice, false, kSpeechChannel);
}

void World::endMission(MissionExit exit)
{
    if (handler != nullptr)
        handler->endMission(exit);
}

} // namespace kyv
