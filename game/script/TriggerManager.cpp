/*
 * Keeps a mission's triggers in one ordered list and walks it on each tick, at mission start and
 * when an event fires. A walk runs a trigger, compares the shared clear count with the value taken
 * at the start, and only then erases the trigger or steps on, because running it may have emptied
 * the list. Event parameters are stored before the walk and emptied after it, so triggers can ask
 * for them while they run. Reading and writing keep the list order, which is also the order of
 * evaluation.
 */
#include "game/script/TriggerManager.h"

#include <algorithm>
#include <cstring>

#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "halcyx/time/Clock.h"
#include "game/script/DeathSequence.h"
#include "game/script/TriggerWorld.h"

namespace kyv {

using halcyx::WideString;

// Shared by all managers and only tested for a change. Even the local manager in readTriggerFile
// moves it on, through read and its destructor.
uint32_t TriggerManager::clearGeneration_ = 0;

namespace {

constexpr const char* kManagerTag = "<TriggerManager>";
// The fewest bytes a stored trigger takes: its header ("<Trigger>", a
// one-digit version), an empty name, interval, next check, the triggered byte
// and the two counts.
constexpr uint64_t kSmallestTriggerBytes = 10 + 2 + 4 + 4 + 4 + 1 + 4 + 4;

bool equalsIgnoringCase(const WideString& a, const char* b)
{
    WideString left(a);
    WideString right(b);
    left.toLower();
    right.toLower();
    return left == right;
}

} // namespace

TriggerManager::TriggerManager() = default;

TriggerManager::~TriggerManager()
{
    clear();
}

void TriggerManager::update()
{
    listCleared_ = false;
    const uint32_t generation = clearGeneration_;
    TriggerWorld* world = TriggerWorld::current();
    const bool multiplayer = world != nullptr && world->isMultiplayerSession();
    const WideString heroDead(HeroDead);
    bool heroTriggerSeen = false;
    // The size is read again on each step, so a trigger added during the pass is evaluated in the
    // same tick. The reference below survives such growth, since the list holds pointers.
    for (size_t i = 0; i < triggers_.size();) {
        Trigger& trigger = *triggers_[i];
        // The length first: most names differ in it, and the full comparison is the pass's main cost.
        if (!heroTriggerSeen && trigger.getName().length() == heroDead.length() && trigger.getName() == heroDead)
            heroTriggerSeen = true;
        const bool keep = trigger.update();
        // Tested before the index is used again: after a clear the trigger is gone and the index
        // is stale.
        if (clearGeneration_ != generation)
            return;
        // A multiplayer world keeps finished triggers (inert) for the next round's reset.
        if (!keep && !multiplayer)
            eraseAt(i);
        else
            ++i;
    }
    if (world == nullptr)
        return;
    // With no triggers left and no game window, the pass ends in this block, before the death
    // check.
    if (triggers_.empty()) {
        world->switchExitGridsOn();
        if (!world->hasGameWindow())
            return;
        world->startExitCheck();
    }
    // The walk is over, so the trigger added here is first evaluated on the next tick, where its
    // name keeps a second one from being added.
    if (!multiplayer && !heroTriggerSeen && world->isMainCharacterDead())
        addDeathTrigger();
}

void TriggerManager::addDeathTrigger()
{
    auto trigger = std::make_unique<Trigger>();
    // update recognises the trigger by this name, and the empty event mask below keeps fireEvent
    // from running it.
    trigger->setName(WideString(HeroDead));
    trigger->setTriggered(true);
    trigger->setEventMask(0);
    trigger->setRepeatable(false);
    buildDeathSequence(*trigger, deathText_);
    add(std::move(trigger));
}

void TriggerManager::startMission()
{
    listCleared_ = false;
    // A saved game's own start triggers ran before it was saved: the text they chose came with it.
    TriggerWorld* world = TriggerWorld::current();
    // A stored text is kept only when it is not empty and the current world goes on from a saved
    // game. The choice comes before the walk, so a start trigger that sets another text has the
    // last word.
    if (deathText_.isEmpty() || world == nullptr || !world->isResumedGame())
        setDeathText(deathTextForSeed(halcyx::calendarSeconds()));
    const uint32_t generation = clearGeneration_;
    for (size_t i = 0; i < triggers_.size();) {
        Trigger& trigger = *triggers_[i];
        if (!equalsIgnoringCase(trigger.getName(), BeforeFirstTick)) {
            ++i;
            continue;
        }
        const bool keep = trigger.update();
        if (clearGeneration_ != generation)
            return;
        // Finished start triggers are erased in multiplayer too, unlike in update.
        if (!keep)
            eraseAt(i);
        else
            ++i;
    }
}

void TriggerManager::fireEvent(uint32_t eventBit)
{
    const uint32_t generation = clearGeneration_;
    for (size_t i = 0; i < triggers_.size();) {
        Trigger& trigger = *triggers_[i];
        if ((trigger.eventMask() & eventBit) == 0) {
            ++i;
            continue;
        }
        const bool keep = trigger.fireOnEvent();
        if (clearGeneration_ != generation)
            return;
        if (!keep)
            eraseAt(i);
        else
            ++i;
    }
}

void TriggerManager::onSkillUse(EntityHandle user, EntityHandle target, const WideString& skillName)
{
    skillUser_ = user;
    skillTarget_ = target;
    skillName_ = skillName;
    fireEvent(Trigger::EventSkillUse);
    skillUser_ = EntityHandle();
    skillTarget_ = EntityHandle();
    skillName_ = WideString();
}

void TriggerManager::onSpeech(const WideString& nodeName)
{
    speechNode_ = nodeName;
    fireEvent(Trigger::EventSpeech);
    speechNode_ = WideString();
}

void TriggerManager::onTabRightClick(EntityHandle unit)
{
    tabUnit_ = unit;
    fireEvent(Trigger::EventTabRightClick);
    tabUnit_ = EntityHandle();
}

void TriggerManager::add(std::unique_ptr<Trigger> trigger)
{
    if (trigger)
        triggers_.push_back(std::move(trigger));
}

std::unique_ptr<Trigger> TriggerManager::remove(Trigger* trigger)
{
    std::unique_ptr<Trigger> taken;
    for (auto it = triggers_.begin(); it != triggers_.end();) {
        if (it->get() == trigger && trigger != nullptr) {
            taken = std::move(*it);
            it = triggers_.erase(it);
        } else {
            ++it;
        }
    }
    return taken;
}

std::vector<Trigger*> TriggerManager::triggerList() const
{
    std::vector<Trigger*> out;
    out.reserve(triggers_.size());
    for (const std::unique_ptr<Trigger>& trigger : triggers_)
        out.push_back(trigger.get());
    return out;
}

void TriggerManager::reverse(int32_t i, int32_t j)
{
    // After the swap i is the smaller, so the two tests below cover both indices. With A B C D E,
    // i = 3 and j = 1 give A D C B E.
    if (i > j)
        std::swap(i, j);
    if (i < 0 || static_cast<size_t>(j) >= triggers_.size())
        return;
    std::reverse(triggers_.begin() + i, triggers_.begin() + j + 1);
}

void TriggerManager::eraseAt(size_t index)
{
    triggers_.erase(triggers_.begin() + static_cast<std::ptrdiff_t>(index));
}

void TriggerManager::clear()
{
    listCleared_ = true;
    ++clearGeneration_;
    // Taken out of the member first: a trigger's destruction never sees a half-emptied list.
    std::vector<std::unique_ptr<Trigger>> old;
    old.swap(triggers_);
    old.clear();
}

void TriggerManager::resetAll()
{
    for (std::unique_ptr<Trigger>& trigger : triggers_)
        trigger->reset();
    // The triggers stay in the list, but a walk in progress must still stop, or it would go on
    // from the middle of a list just re-armed.
    listCleared_ = true;
    ++clearGeneration_;
}

bool TriggerManager::read(halcyx::BIStream& in)
{
    // The editor reads over a loaded list: what is replaced is deleted.
    clear();
    halcyx::TaggedHeader header;
    halcyx::readTaggedHeader(header, in);
    // The version is not tested.
    if (in.failed() || header.tag != halcyx::String(kManagerTag))
        return false;
    const uint32_t count = in.readUInt();
    // A trigger takes at least 33 bytes, so a count of 1000 needs 33,000, and an impossible count
    // is refused before the loop. A 32-bit product could wrap to a small number, hence the 64
    // bits.
    if (in.failed() || !in.fits(static_cast<uint64_t>(count) * kSmallestTriggerBytes))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        auto trigger = std::make_unique<Trigger>();
        const bool readWell = trigger->read(in);
        // A trigger that failed keeps what was read; what follows it is not trusted.
        add(std::move(trigger));
        if (!readWell)
            return false;
    }
    return !in.failed();
}

bool TriggerManager::write(halcyx::BOStream& out) const
{
    halcyx::writeTaggedHeader(halcyx::TaggedHeader{halcyx::String(kManagerTag), BlockVersion}, out);
    out.writeUInt(static_cast<uint32_t>(triggers_.size()));
    for (const std::unique_ptr<Trigger>& trigger : triggers_)
        trigger->write(out);
    return out.good();
}

WideString TriggerManager::deathTextForSeed(int64_t calendarSeconds)
{
    uint32_t x = static_cast<uint32_t>(calendarSeconds);
    // Two steps of a linear congruential generator in wrapping 32-bit arithmetic. For the seed 0,
    // x becomes 2531011 and then 505908858; its bits 16 to 30 give 7719, 7719 % 4 is 3, and the
    // key is "failure04".
    for (int32_t step = 0; step < 2; ++step)
        x = x * 214013u + 2531011u;
    const uint32_t n = ((x >> 16) & 0x7FFFu) % 4u + 1u;
    WideString key;
    key.format("failure%02d", static_cast<int>(n));
    return key;
}

} // namespace kyv
