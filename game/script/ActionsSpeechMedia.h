#pragma once
// The actions that speak, sound and tell: a unit's click and random speech,
// speech said at once, a sound file, the debrief list and its window, and
// movies recorded in the campaign's archive ("Display World Text" has a file
// of its own). The sound, the debrief and the movie wait for what they
// started, except in a multiplayer world, whose peers would finish them at
// different ticks.
#include <cstdint>

#include "halcyx/string/WideString.h"
#include "game/script/TriggerAction.h"

namespace kyv {

class Entity;

// "Set Click Speech" and "Set Random Speech": the speech a unit's tag gets.
class SpeechChoiceAction : public TriggerAction {
public:
    // Declares the run state, the unit field and "to" (the speech names in the editor).
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    float getPollInterval() const override;
    // Hands "to" to every unit of the tag; warns when none carries it.
    void start() override;

    halcyx::WideString unit;
    halcyx::WideString speech; // a new action holds empty, a block without the key "None"

protected:
    virtual const char* unitKey() const = 0;
    virtual const char* descriptionFormat() const = 0;
    // True when the choices list the speech nodes too.
    virtual bool listsNodes() const = 0;
    virtual void apply(Entity& unit) const = 0;
};

class ActionSetClickSpeech : public SpeechChoiceAction {
public:
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;

protected:
    const char* unitKey() const override;
    const char* descriptionFormat() const override;
    bool listsNodes() const override;
    void apply(Entity& unit) const override;
};

class ActionSetRandomSpeech : public SpeechChoiceAction {
public:
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;

protected:
    const char* unitKey() const override;
    const char* descriptionFormat() const override;
    bool listsNodes() const override;
    void apply(Entity& unit) const override;
};

// "Force Speech": the units of the tag say a speech node or list now (nothing in a multiplayer world).
class ActionForceSpeech : public TriggerAction {
public:
    // Declares the run state, "Unit" and "will use speech node".
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;
    void start() override;

    halcyx::WideString unit;
    halcyx::WideString speech;
};

// "Play Wav": a sound at the units of a tag, or flat under the sound id.
class ActionPlayWav : public TriggerAction {
public:
    // Declares the run state, "Filename", "Sound Id" and "Set Unit".
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;
    void start() override;
    // True once no sound of the id plays (at once in a multiplayer world).
    bool poll() override;

    halcyx::WideString unit;
    halcyx::WideString file;
    int32_t soundId = 1000;
};

// "Add text to Debrief text list": one line of the debrief.
class ActionAddDebriefText : public TriggerAction {
public:
    // Declares the run state, "Keyname" and "Position".
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;
    void start() override;

    int32_t position = 0;
    halcyx::WideString key;
};

// "Display Debrief window and text": the debrief lines in one text window, their voices in turn.
class ActionDisplayDebrief : public TriggerAction {
public:
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;
    // Warns and shows nothing for an empty list.
    void start() override;
    // True once the text window has closed (at once without one and in a multiplayer world).
    bool poll() override;
};

// "Play Bink Movie": queues movies for the in-game window, each titled one once into the archive.
class ActionPlayBink : public TriggerAction {
public:
    // Declares the run state, "Archive Title Key" and "Bink File" (lists split at ";").
    void describeProperties(EntityStream& stream) override;
    halcyx::WideString getDescription() const override;
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;
    void start() override;
    // True once the queue has played (at once in a multiplayer world).
    bool poll() override;

    halcyx::WideString titles;
    halcyx::WideString files;
};

} // namespace kyv
