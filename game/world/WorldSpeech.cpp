// Speech: the lines units say. A record of the mission's speech is a list
// (lines floating over a unit) or a node (a line of conversation in the
// dialogue window, voiced and kept in the wrist computer); each line's text
// key is looked up in the speech table, and each line said fires its event
// into the triggers. Every choice draws from the world's generator: the
// lines are said inside the tick (idle speech) or a command (talk).
#include "common/Language.h"
#include "common/Options.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityFacing.h"
#include "game/world/World.h"
#include "game/world/WorldHandler.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/sound/SoundManager.h"

namespace kyv {

using halcyx::WideString;

namespace {

// Floating speech: opaque white.
constexpr halcyx::Color32 kFloatingSpeechColour = halcyx::Color32::rgb(255, 255, 255, 255);

// One line that may be said: its key, its text and its event.
struct SpeechLine {
    WideString key;
    WideString text;
    WideString event;
};

// Appends the name unless it is empty or already there.
void appendSpeechName(std::vector<WideString>& names, const WideString& name)
{
    if (name.isEmpty())
        return;
    for (const WideString& known : names)
        if (known == name)
            return;
    names.push_back(name);
}

// A name a voice file may be made of: letters, digits, '_' and '-' only.
bool isPlainVoiceKey(const WideString& key)
{
    if (key.isEmpty())
        return false;
    for (uint32_t i = 0; i < key.length(); ++i) {
        const char16_t c = key[i];
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
              c == u'-'))
            return false;
    }
    return true;
}

// True for a unit that can say something: alive and placed on the map.
bool canSaySpeech(Entity& unit)
{
    return unit.isAlive() && unit.isPlacedOnMap();
}

} // namespace

WideString World::voiceFile(const WideString& folder, const WideString& key)
{
    if (!isPlainVoiceKey(key))
        return WideString();
    const WideString plain = halcyx::makePath(folder, key, WideString("mp3"));
    if (!kyv::options.languageFilter)
        return plain;
    const WideString clean = halcyx::makePath(folder, key + WideString("clean"), WideString("mp3"));
    return halcyx::fileManager.exists(clean) ? clean : plain;
}

WideString World::speechTextOrKey(const WideString& key) const
{
    const WideString text = speechText.get(key);
    return text.isEmpty() ? key : text;
}

// The lines of the record that have text, and one of them chosen with one step of the world's generator.
static bool chooseSpeechLine(World& world, const SpeechNode& record, SpeechLine& chosen)
{
    std::vector<SpeechLine> candidates;
    for (int32_t i = 0; i < SpeechNode::LineCount; ++i) {
        const WideString& key = record.lines[static_cast<size_t>(i)];
        if (key.isEmpty())
            continue;
        const WideString text = world.speechText.get(key);
        if (!text.isEmpty())
            candidates.push_back(SpeechLine{key, text, record.events[static_cast<size_t>(i)]});
    }
    if (candidates.empty())
        return false;
    chosen = candidates[world.rng().next() % static_cast<uint32_t>(candidates.size())];
    if (chosen.event.isEmpty())
        chosen.event = record.defaultEvent;
    return true;
}

// Fires the line's event (nothing for none).
static void fireSpeechEvent(World& world, const WideString& event)
{
    if (!event.isEmpty())
        world.triggers.onSpeech(event);
}

bool World::sayListLine(const SpeechNode& record, EntityHandle unit)
{
    Entity& speaker = *unit.get();
    if (!canSaySpeech(speaker))
        return false;
    SpeechLine line;
    if (!chooseSpeechLine(*this, record, line))
        return false;
    speaker.floatText(line.text, kFloatingSpeechColour);
    fireSpeechEvent(*this, line.event);
    return true;
}

bool World::sayNodeLine(const SpeechNode& record, EntityHandle speaker, EntityHandle listener)
{
    Entity& unit = *speaker.get();
    if (!canSaySpeech(unit))
        return false;
    SpeechLine line;
    if (!chooseSpeechLine(*this, record, line))
        return false;
    if (handler != nullptr)
        handler->openDialogue(speaker, listener, line.text);
    // The dialogue window resumes the sound when it closes.
    halcyx::soundManager.setMusicPaused(true);
    if (!header.speechFile.isEmpty()) {
        WideString folder;
        halcyx::splitPath(header.speechFile, &folder, nullptr, nullptr);
        const WideString voice = voiceFile(folder, line.key);
        if (!voice.isEmpty())
            halcyx::soundManager.playSound(SpeechVoiceId, voice, false, SpeechChannel);
    }
    const WideString page =
        language.getEntityName(unit.getCustomName(), unit.getDisplayName(), unit.isActor(), &speechText);
    addKadletEntry(page, line.text);
    fireSpeechEvent(*this, line.event);
    return true;
}

bool World::startConversation(EntityHandle speaker, EntityHandle listener)
{
    Entity& unit = *speaker.get();
    if (!canSaySpeech(unit))
        return false;
    Entity& brain = *unit.getBrain().get();
    if (brain.isSleeping())
        brain.setSleeping(false);
    if (unit.isActor() && listener.isValid())
        turnEntityToward(unit, listener.get()->position);
    const WideString name = unit.clickSpeech();
    for (const SpeechNode& record : speechNodes) {
        if (!(record.name == name))
            continue;
        const bool said = record.kind == SpeechNode::KindNode ? sayNodeLine(record, speaker, listener)
                                                               : sayListLine(record, speaker);
        if (said)
            return true;
    }
    return false;
}

bool World::sayIdleSpeech(EntityHandle unit)
{
    Entity& speaker = *unit.get();
    if (!canSaySpeech(speaker) || !speaker.isActor())
        return false;
    Entity& brain = *speaker.getBrain().get();
    if (brain.isAlert())
        return false;
    if (brain.isSleeping()) {
        speaker.floatText(WideString("ZZzzz"), kFloatingSpeechColour);
        return false;
    }
    const WideString name = speaker.randomSpeech();
    for (const SpeechNode& record : speechNodes)
        if (record.kind == SpeechNode::KindList && record.name == name)
            return sayListLine(record, unit);
    return false;
}

bool World::isKeyDimmed(const WideString& key) const
{
    for (const WideString& dimmed : missionStringsB)
        if (dimmed.compare(key) == 0)
            return true;
    return false;
}

void World::collectSpeechListNames(std::vector<WideString>& names) const
{
    for (const SpeechNode& record : speechNodes)
        if (record.kind == SpeechNode::KindList)
            appendSpeechName(names, record.name);
}

void World::collectSpeechNodeNames(std::vector<WideString>& names) const
{
    for (const SpeechNode& record : speechNodes)
        if (record.kind == SpeechNode::KindNode)
            appendSpeechName(names, record.name);
}

void World::collectSpeechEventNames(std::vector<WideString>& names)
{
    for (const SpeechNode& record : speechNodes) {
        appendSpeechName(names, record.defaultEvent);
        for (const WideString& event : record.events)
            appendSpeechName(names, event);
    }
}

} // namespace kyv
