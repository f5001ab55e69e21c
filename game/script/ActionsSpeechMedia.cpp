/*
 * Gives units their speech, plays sounds and movies, and fills and shows the debrief. Data comes
 * in through describeProperties, which also builds the speech choice lists, and start passes it to
 * the current TriggerWorld or to the tagged units. The sound, debrief and movie actions then stay
 * active through poll, which asks the world whether playback has ended or the window has closed.
 * Those polls report done at once in a multiplayer session or without a world, so a trigger does
 * not wait there.
 */
#include "game/script/ActionsSpeechMedia.h"

#include <algorithm>

#include "game/entity/Entity.h"
#include "game/entity/stream/EntityStream.h"
#include "game/script/TriggerFieldKind.h"
#include "game/script/TriggerFields.h"
#include "game/script/TriggerWorld.h"

namespace kyv {

using halcyx::WideString;
using namespace triggerfields;

namespace {

// Returns an empty list when there is no world, so the callers can loop over the result without a
// test of their own.
std::vector<WideString> speechNames(int32_t kind)
{
    std::vector<WideString> names;
    if (TriggerWorld* world = TriggerWorld::current())
        world->collectSpeechNames(kind, names);
    return names;
}

// These two values select which names collectSpeechNames gathers, so they must agree with what the
// world expects.
constexpr int32_t kSpeechList = 0;
constexpr int32_t kSpeechNode = 1;

} // namespace

// ---- Click and random speech

void SpeechChoiceAction::describeProperties(EntityStream& stream)
{
    TriggerAction::describeProperties(stream);
    unitName(stream, unitKey(), unit);
    std::vector<WideString> choices;
    // The names are gathered only on a pass that wants the list. The order is "None", a blank
    // entry, then the nodes and another blank if the subclass lists nodes, and last the speech
    // lists; the blanks keep the groups apart.
    if (listPass(stream)) {
        choices.emplace_back("None");
        choices.emplace_back();
        if (listsNodes()) {
            for (const WideString& name : speechNames(kSpeechNode))
                choices.push_back(name);
            choices.emplace_back();
        }
        for (const WideString& name : speechNames(kSpeechList))
            choices.push_back(name);
    }
    // The height is capped at 300 however many names there are: a computed 420 becomes 300, while
    // 180 stays 180.
    stream.choiceProperty("to", speech, "None", choices, std::min(listHeight(choices), 300), TriggerFieldKind::Shown);
}
WideString SpeechChoiceAction::getDescription() const
{
    return describe(descriptionFormat(), unit.c_str(), speech.c_str());
}
float SpeechChoiceAction::getPollInterval() const
{
    return 3.0f;
}
// The base class does the lookup and the warning, and apply does the one step that differs between
// subclasses. Unlike centring a view, this reaches every unit with the tag, not just the first.
void SpeechChoiceAction::start()
{
    const std::vector<EntityHandle> units = tagged(unit);
    if (units.empty()) {
        warnAction("script did not specify a unit - aborting");
        return;
    }
    for (EntityHandle handle : units)
        apply(*handle.get());
}

KYV_TRIGGER_PROPERTY_NAME(ActionSetClickSpeech, "Set Click Speech")
const char* ActionSetClickSpeech::unitKey() const
{
    return "Set Click Speech for Unit";
}
const char* ActionSetClickSpeech::descriptionFormat() const
{
    return "Set Click Speech for unit '%s' to '%s'";
}
bool ActionSetClickSpeech::listsNodes() const
{
    return true;
}
void ActionSetClickSpeech::apply(Entity& target) const
{
    // The choice is passed on as text, including "None"; nothing here turns that word into an
    // empty value.
    target.setClickSpeech(speech);
}

KYV_TRIGGER_PROPERTY_NAME(ActionSetRandomSpeech, "Set Random Speech")
const char* ActionSetRandomSpeech::unitKey() const
{
    return "Set Random Speech for Unit";
}
const char* ActionSetRandomSpeech::descriptionFormat() const
{
    return "Set Random Speech for unit '%s' to '%s'";
}
bool ActionSetRandomSpeech::listsNodes() const
{
    return false;
}
void ActionSetRandomSpeech::apply(Entity& target) const
{
    target.setRandomSpeech(speech);
}

// ---- Force Speech

KYV_TRIGGER_PROPERTY_NAME(ActionForceSpeech, "Force Speech")
void ActionForceSpeech::describeProperties(EntityStream& stream)
{
    TriggerAction::describeProperties(stream);
    unitName(stream, "Unit", unit);
    std::vector<WideString> choices;
    // Nodes come before lists with one blank between them. There is no "None" entry here, and the
    // default is an empty string, unlike in the click and random speech actions.
    if (listPass(stream)) {
        choices = speechNames(kSpeechNode);
        choices.emplace_back();
        for (const WideString& name : speechNames(kSpeechList))
            choices.push_back(name);
    }
    stream.choiceProperty("will use speech node", speech, "", choices, listHeight(choices), TriggerFieldKind::Shown);
}
WideString ActionForceSpeech::getDescription() const
{
    return describe("Entity '%s' will use speech node '%s'", unit.c_str(), speech.c_str());
}
void ActionForceSpeech::start()
{
    TriggerWorld* world = TriggerWorld::current();
    // In a multiplayer session the action does nothing, and no warning is given.
    if (world == nullptr || world->isMultiplayerSession())
        return;
    // No test for an empty unit list is made here: the world gets whatever the tag matched, even
    // nothing.
    world->forceSpeech(speech, tagged(unit));
}

// ---- Play Wav

KYV_TRIGGER_PROPERTY_NAME(ActionPlayWav, "Play Wav")
void ActionPlayWav::describeProperties(EntityStream& stream)
{
    TriggerAction::describeProperties(stream);
    stream.stringProperty("Filename", file, "", TriggerFieldKind::SoundFile, {}, 0, TriggerFieldKind::Shown);
    // Actions left at 1000 share one id, so the poll of one also sees a sound started by another
    // under that id. Give sounds their own ids where the waits must be separate.
    integer(stream, "Sound Id", soundId, 1000);
    unitName(stream, "Set Unit", unit);
}
WideString ActionPlayWav::getDescription() const
{
    return describe("Play Sound: %s", file.c_str());
}
void ActionPlayWav::start()
{
    TriggerWorld* world = TriggerWorld::current();
    if (world == nullptr)
        return;
    const std::vector<EntityHandle> units = tagged(unit);
    // Without a tagged unit the sound is played once under soundId, the id that poll asks about.
    // With units it is played once at each of them, so three units mean three calls, and the id is
    // not passed.
    if (units.empty()) {
        world->playTriggerSound(soundId, file);
        return;
    }
    for (EntityHandle handle : units)
        world->playTriggerSoundAt(handle, file);
}
bool ActionPlayWav::poll()
{
    TriggerWorld* world = TriggerWorld::current();
    // The null test must come first, since the later operands use the pointer. The action is done
    // as soon as one operand is true, so it waits only in a single-player world while the id is
    // still playing.
    return world == nullptr || world->isMultiplayerSession() || !world->isTriggerSoundPlaying(soundId);
}

// ---- The debrief

KYV_TRIGGER_PROPERTY_NAME(ActionAddDebriefText, "Add text to Debrief text list")
void ActionAddDebriefText::describeProperties(EntityStream& stream)
{
    TriggerAction::describeProperties(stream);
    text(stream, "Keyname", key);
    integer(stream, "Position", position, 0);
}
WideString ActionAddDebriefText::getDescription() const
{
    // The cast makes the argument an int, as %d requires in a variadic call.
    return describe("Add %s to Debrief list at position:%d", key.c_str(), static_cast<int>(position));
}
void ActionAddDebriefText::start()
{
    if (TriggerWorld* world = TriggerWorld::current())
        world->addDebriefLine(position, key);
}

KYV_TRIGGER_PROPERTY_NAME(ActionDisplayDebrief, "Display Debrief window and text")
WideString ActionDisplayDebrief::getDescription() const
{
    return WideString("Display Debrief window and text");
}
void ActionDisplayDebrief::start()
{
    TriggerWorld* world = TriggerWorld::current();
    // showDebrief returning false is reported as a warning only. The action is not marked as
    // failed, and poll still decides when it ends.
    if (world != nullptr && !world->showDebrief())
        warnAction("trigger action display debrief - debrief not set, aborting");
}
bool ActionDisplayDebrief::poll()
{
    TriggerWorld* world = TriggerWorld::current();
    // Keeps the action unfinished while the text window is open, so work that waits for it goes on
    // only after the window closes.
    return world == nullptr || world->isMultiplayerSession() || world->textWindowClosed();
}

// ---- Movies

KYV_TRIGGER_PROPERTY_NAME(ActionPlayBink, "Play Bink Movie")
void ActionPlayBink::describeProperties(EntityStream& stream)
{
    TriggerAction::describeProperties(stream);
    text(stream, "Archive Title Key", titles);
    text(stream, "Bink File", files);
}
WideString ActionPlayBink::getDescription() const
{
    return describe("Play Bink Movie: %s", files.c_str());
}
void ActionPlayBink::start()
{
    TriggerWorld* world = TriggerWorld::current();
    // Movies need a game window; without one nothing is queued.
    if (world == nullptr || !world->hasGameWindow())
        return;
    std::vector<WideString> titleList;
    std::vector<WideString> fileList;
    titles.split(WideString(";"), titleList);
    files.split(WideString(";"), fileList);
    // Titles and files are paired by position. With titles "a;b" and files "x;y;z", x and y are
    // queued if archiveMovie accepts them, and z is skipped because it has no title. If the title
    // list is empty, each file is queued without being archived.
    for (size_t i = 0; i < fileList.size(); ++i) {
        if (titleList.empty())
            world->queueMovie(fileList[i]);
        else if (i < titleList.size() && world->archiveMovie(titleList[i], fileList[i]))
            world->queueMovie(fileList[i]);
    }
}
bool ActionPlayBink::poll()
{
    TriggerWorld* world = TriggerWorld::current();
    // Asks about movies as a whole, not about the files of this action, so it waits until the
    // world reports them done.
    return world == nullptr || world->isMultiplayerSession() || world->movieDone();
}

} // namespace kyv
