#pragma once
// What the trigger tests share: a world that answers the triggers from plain
// fields and records what they asked of the screen, a condition and actions
// that count what was done to them, and a byte builder for stored blocks.
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/entity/stream/EntityStream.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/string/WideString.h"
#include "game/script/Trigger.h"
#include "game/script/TriggerAction.h"
#include "game/script/TriggerCondition.h"
#include "game/script/TriggerFieldKind.h"
#include "game/script/TriggerManager.h"
#include "game/script/TriggerWorld.h"

namespace kyv::triggertest {

using halcyx::WideString;

// A world whose answers are fields; it is current while it exists.
class TestTriggerWorld : public TriggerWorld {
public:
    TestTriggerWorld() { makeCurrentTriggerWorld(); }

    float triggerGameSeconds() const override { return seconds; }
    bool isMultiplayerSession() const override { return multiplayer; }
    TriggerManager& triggerManager() override { return manager; }
    void switchExitGridsOn() override { exitGridsOn = true; }
    bool isMainCharacterDead() override { return heroDead; }
    WideString missionText(const WideString& key) override
    {
        const auto found = texts.find(key.toNarrow().c_str());
        return found == texts.end() ? WideString() : WideString(found->second.c_str());
    }
    bool hasGameWindow() override { return gameWindow; }
    bool isTextShowing() override { return textShowing; }
    void startExitCheck() override { ++exitChecks; }
    void showWorldText(const WideString& title, const WideString& text) override
    {
        shownTexts.push_back(std::string(title.toNarrow().c_str()) + "|" + text.toNarrow().c_str());
    }
    void endMission(MissionExit exit) override { exits.push_back(exit); }

    // Runs one tick of length 0.07 s: the time moves on, then the manager's update.
    void tick()
    {
        seconds += 0.07f;
        manager.update();
    }

    float seconds = 0.0001f;
    bool multiplayer = false;
    bool heroDead = false;
    bool gameWindow = false;
    bool textShowing = false;
    bool exitGridsOn = false;
    int32_t exitChecks = 0;
    std::map<std::string, std::string> texts;
    std::vector<std::string> shownTexts;
    std::vector<MissionExit> exits;
    TriggerManager manager;
};

// A condition whose answer is a stored field; counts its tests and the objects alive.
class FlagCondition : public TriggerCondition {
public:
    FlagCondition() { ++alive; }
    explicit FlagCondition(bool holds_) : holds(holds_) { ++alive; }
    ~FlagCondition() override { --alive; }
    void describeProperties(EntityStream& stream) override
    {
        stream.boolProperty("holds", holds, false, TriggerFieldKind::Boolean, TriggerFieldKind::Shown);
        stream.textProperty("note", note, "", TriggerFieldKind::Shown);
    }
    WideString getName() const override { return WideString("Test Flag"); }
    std::unique_ptr<TriggerProperty> newInstance() const override { return std::make_unique<FlagCondition>(); }
    bool evaluate() override
    {
        ++tests;
        return holds;
    }

    bool holds = false;
    WideString note;
    int32_t tests = 0;
    static inline int32_t alive = 0;
};

// A condition named as the speech event's, true while the manager's speech node is set.
class SpeechCondition : public TriggerCondition {
public:
    WideString getName() const override { return WideString("Speech Occured"); }
    std::unique_ptr<TriggerProperty> newInstance() const override { return std::make_unique<SpeechCondition>(); }
    bool evaluate() override
    {
        TriggerWorld* world = TriggerWorld::current();
        return world != nullptr && !world->triggerManager().speechNode().isEmpty();
    }
};

// An action that counts its starts and polls; it finishes at the poll numbered pollsToFinish.
class CountingAction : public TriggerAction {
public:
    explicit CountingAction(int32_t pollsToFinish_ = 1) : pollsToFinish(pollsToFinish_) {}
    WideString getName() const override { return WideString("Test Count"); }
    std::unique_ptr<TriggerProperty> newInstance() const override { return std::make_unique<CountingAction>(); }
    void start() override
    {
        ++starts;
        polls = 0;
    }
    bool poll() override { return ++polls >= pollsToFinish; }

    int32_t pollsToFinish = 1;
    int32_t starts = 0;
    int32_t polls = 0;
};

// Makes a trigger of the conditions and actions given.
inline std::unique_ptr<Trigger> makeTrigger(const char* name, std::vector<std::unique_ptr<TriggerProperty>> properties)
{
    auto trigger = std::make_unique<Trigger>();
    trigger->setName(WideString(name));
    for (std::unique_ptr<TriggerProperty>& property : properties)
        trigger->addProperty(std::move(property));
    trigger->computeEventMask();
    return trigger;
}

// Registers the test condition once, after the stock table.
inline void registerTestPrototypes()
{
    static const bool registered = [] {
        TriggerProperty::registerPrototype(std::make_unique<FlagCondition>());
        TriggerProperty::registerPrototype(std::make_unique<SpeechCondition>());
        return true;
    }();
    (void)registered;
}

// Little-endian bytes of a stored block, laid down field by field.
class Bytes {
public:
    Bytes& u8(uint8_t v)
    {
        data.push_back(static_cast<char>(v));
        return *this;
    }
    Bytes& u32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            u8(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    Bytes& i32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
    Bytes& f32(float v)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &v, 4);
        return u32(bits);
    }
    // A tagged header: the tag, a NUL, the version in decimal, a NUL.
    Bytes& header(const char* tag, int32_t version)
    {
        data += tag;
        data.push_back('\0');
        data += std::to_string(version);
        data.push_back('\0');
        return *this;
    }
    // A 16-bit text: the count with the top bit set, then the characters.
    Bytes& wide(const char* text)
    {
        const std::string s(text);
        u32(0x80000000u + static_cast<uint32_t>(s.size()));
        for (char c : s)
            u8(static_cast<uint8_t>(c)).u8(0);
        return *this;
    }
    // An 8-bit text: the count, then the bytes.
    Bytes& narrow(const char* text)
    {
        const std::string s(text);
        u32(static_cast<uint32_t>(s.size()));
        data += s;
        return *this;
    }
    // The head of a property block entry: key, kind and payload length.
    Bytes& entry(const char* key, int32_t kind, uint32_t length) { return narrow(key).i32(kind).u32(length); }
    // The empty binary record that closes every property block.
    Bytes& emptyExtra() { return entry("esbin", 11, 4).u32(0); }
    Bytes& raw(const std::string& more)
    {
        data += more;
        return *this;
    }

    std::string data;
};

// The bytes a stream writes.
template <class Writer> std::string writtenBytes(Writer write)
{
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(file.get(), true);
        write(out);
    }
    const halcyx::String& bytes = file->text();
    return std::string(bytes.chars(), bytes.length());
}

// An input stream over the bytes.
class ByteStream {
public:
    explicit ByteStream(const std::string& bytes)
        : file_(halcyx::makeRef<halcyx::StringFile>(
              halcyx::String::fromBytes(bytes.data(), static_cast<uint32_t>(bytes.size())))),
          in_(file_.get(), true)
    {
        in_.seek(0);
    }
    halcyx::BIStream& in() { return in_; }

private:
    halcyx::RefPtr<halcyx::StringFile> file_;
    halcyx::BIStream in_;
};

} // namespace kyv::triggertest
