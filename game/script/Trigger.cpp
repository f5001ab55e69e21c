/*
 * Decides when a trigger fires, walks its actions and stores the whole as a "<Trigger>" block. A
 * tick enters through update and an event through fireOnEvent; both latch triggered_ once the
 * conditions hold, then call runActions until the walk reports Done. While the latch is set the
 * conditions are not tested again, so slow actions can spread over many ticks. Which entry tests
 * the conditions depends on the event mask, which read and write derive afresh but addProperty and
 * removeProperty do not. After editing the lists, computeEventMask has to be called before the
 * mask matches them.
 */
#include "game/script/Trigger.h"

#include <algorithm>
#include <cstring>

#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "halcyx/memory/RefCount.h"
#include "game/script/TriggerManager.h"
#include "game/script/TriggerWorld.h"

namespace kyv {

using halcyx::WideString;

namespace {

constexpr const char* kTriggerTag = "<Trigger>";
// The fewest bytes a stored property takes: an empty type name and a block
// header with its entry count.
constexpr uint64_t kSmallestPropertyBytes = 16;

using PropertyList = std::vector<std::unique_ptr<TriggerProperty>>;

// Takes the bounds in either order and ignores a range that leaves the list. With i = 3 and j = 1,
// the list a b c d e becomes a d c b e.
void reverseRange(PropertyList& list, int32_t i, int32_t j)
{
    if (i > j)
        std::swap(i, j);
    // After the swap i is the smaller bound, so these two tests cover both ends; an empty list
    // fails the second. A negative j implies a negative i, so the cast never sees one.
    if (i < 0 || static_cast<size_t>(j) >= list.size())
        return;
    std::reverse(list.begin() + i, list.begin() + j + 1);
}

// The pointers are borrowed: each is good only as long as its property lives.
std::vector<TriggerProperty*> pointersOf(const PropertyList& list)
{
    std::vector<TriggerProperty*> out;
    out.reserve(list.size());
    for (const std::unique_ptr<TriggerProperty>& property : list)
        out.push_back(property.get());
    return out;
}

} // namespace

Trigger::Trigger() : name_("description")
{
}

Trigger::~Trigger() = default;

// A true result keeps the trigger, whether it is waiting, in the middle of its actions or
// re-armed; false is returned only when a non-repeatable trigger has just completed its walk.
bool Trigger::update()
{
    // A finished trigger that a multiplayer world keeps stays inert.
    if (!repeatable_ && executionCount_ >= 1)
        return true;
    const float now = TriggerWorld::currentGameSeconds();
    // The comparison is strict, and the next check counts from the present time rather than from
    // the missed one. With an interval of 1, a check due at 5.0 but made at 5.2 sets the next to
    // 6.2. A forced trigger still waits for its due time and needs the polled bit.
    if ((eventMask_ & EventPolled) != 0 && nextCheck_ < now && !triggered_) {
        nextCheck_ = now + interval_;
        triggered_ = forceFire_ || conditionsMet();
    }
    // This stands outside the polling test so that a walk begun by fireOnEvent and left unfinished
    // is carried on by later ticks.
    if (!triggered_)
        return true;
    if (runActions(true) != Walk::Done)
        return true;
    ++executionCount_;
    forceFire_ = false;
    if (!repeatable_)
        return false;
    // reset zeroes the execution count along with the run state, so the count is carried across
    // it.
    const int32_t count = executionCount_;
    reset();
    executionCount_ = count;
    return true;
}

// Tests the conditions at once, ignoring the interval and the force flag. If the walk does not
// finish, triggered_ stays set and the next call, from either entry, resumes the actions.
bool Trigger::fireOnEvent()
{
    if (!triggered_) {
        triggered_ = conditionsMet();
        if (!triggered_)
            return true;
    }
    if (runActions(false) != Walk::Done)
        return true;
    if (!repeatable_)
        return false;
    const int32_t count = executionCount_;
    reset();
    executionCount_ = count + 1;
    return true;
}

// Each call walks from the first action again; a finished TriggerAction returns true at once
// without repeating its work. An unfinished action that does not block lets the later ones run and
// only turns the result into NotDone, while a blocking one ends the walk there.
Trigger::Walk Trigger::runActions(bool tickWalk)
{
    // Taken before the first action runs and kept in a local, so the later comparison needs no
    // member of a trigger that may already be destroyed.
    const uint32_t generation = TriggerManager::clearGeneration();
    bool allDone = true;
    for (size_t i = 0; i < actions_.size(); ++i) {
        TriggerProperty& action = *actions_[i];
        if (!action.run())
            allDone = false;
        // The action cleared or replaced the mission's triggers: this trigger
        // may be gone, so nothing of it is touched any more.
        if (TriggerManager::clearGeneration() != generation)
            return Walk::Stopped;
        if (tickWalk) {
            // A single player's open text holds the rest of the walk. In a network game a text box is one
            // player's own, closed when he likes: every peer walks on alike, on the same ticks.
            TriggerWorld* world = TriggerWorld::current();
            if (world != nullptr && !world->isMultiplayerSession() && world->hasGameWindow() && world->isTextShowing())
                return Walk::Stopped;
        }
        if (!action.canContinue())
            return Walk::Stopped;
    }
    return allDone ? Walk::Done : Walk::NotDone;
}

void Trigger::reset()
{
    triggered_ = false;
    executionCount_ = 0;
    for (std::unique_ptr<TriggerProperty>& action : actions_)
        action->reset();
}

bool Trigger::conditionsMet()
{
    // Without this test an empty list would count as all conditions holding, and the trigger would
    // fire at its first check.
    if (conditions_.empty())
        return false;
    for (std::unique_ptr<TriggerProperty>& condition : conditions_)
        if (!condition->evaluate())
            return false;
    return true;
}

// Matches display names exactly, so the spelling "Occured" must agree with what the condition's
// getName returns.
void Trigger::computeEventMask()
{
    static const WideString skillUse("Skill Use Occured");
    static const WideString speech("Speech Occured");
    static const WideString tabClick("Right Click on Tab");
    uint32_t mask = 0;
    for (const std::unique_ptr<TriggerProperty>& condition : conditions_) {
        const WideString name = condition->getName();
        if (name == skillUse)
            mask |= EventSkillUse;
        else if (name == speech)
            mask |= EventSpeech;
        else if (name == tabClick)
            mask |= EventTabRightClick;
    }
    // One event condition is enough to end polling for the whole trigger. Skill use with speech
    // gives 2 | 4 = 6; speech with an ordinary condition gives 4, and the ordinary one is then
    // tested only when the event fires.
    eventMask_ = mask != 0 ? mask : EventPolled;
}

void Trigger::addProperty(std::unique_ptr<TriggerProperty> property)
{
    if (!property)
        return;
    if (property->isAction())
        actions_.push_back(std::move(property));
    else
        conditions_.push_back(std::move(property));
}

// The pointer is dereferenced to choose the list before any search, so it must point to a living
// property. Ownership passes to the caller.
std::unique_ptr<TriggerProperty> Trigger::removeProperty(TriggerProperty* property)
{
    if (property == nullptr)
        return nullptr;
    PropertyList& list = property->isAction() ? actions_ : conditions_;
    std::unique_ptr<TriggerProperty> taken;
    for (auto it = list.begin(); it != list.end();) {
        if (it->get() == property) {
            taken = std::move(*it);
            it = list.erase(it);
        } else {
            ++it;
        }
    }
    return taken;
}

void Trigger::reverseConditions(int32_t i, int32_t j)
{
    reverseRange(conditions_, i, j);
}

void Trigger::reverseActions(int32_t i, int32_t j)
{
    reverseRange(actions_, i, j);
}

std::vector<TriggerProperty*> Trigger::conditionList() const
{
    return pointersOf(conditions_);
}

std::vector<TriggerProperty*> Trigger::actionList() const
{
    return pointersOf(actions_);
}

// Carries over only what write stores: the due time and the triggered latch are copied, while the
// execution count and force flag start at their defaults.
std::unique_ptr<Trigger> Trigger::copy()
{
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(file.get(), true);
        if (!write(out))
            return nullptr;
    }
    halcyx::BIStream in(file.get(), true);
    in.seek(0);
    auto made = std::make_unique<Trigger>();
    if (!made->read(in))
        return nullptr;
    return made;
}

void Trigger::restoreDefaults()
{
    name_ = WideString("description");
    interval_ = 1.0f;
    nextCheck_ = 0.0f;
    triggered_ = false;
    repeatable_ = false;
    actions_.clear();
    conditions_.clear();
    eventMask_ = 0;
}

bool Trigger::read(halcyx::BIStream& in)
{
    restoreDefaults();
    halcyx::TaggedHeader header;
    halcyx::readTaggedHeader(header, in);
    // Only the tag is checked: any version reads like the newest, except what versions 1 and 3 lack or add.
    if (in.failed() || header.tag != halcyx::String(kTriggerTag))
        return false;
    in.readWideString(name_);
    interval_ = in.readFloat();
    nextCheck_ = in.readFloat();
    triggered_ = in.readByte() != 0;
    // Version 1 has no such byte, so the default of false stands.
    if (header.version > 1)
        repeatable_ = in.readByte() != 0;
    // Version 3 holds an extra string here; it is read and discarded so that the counts after it
    // are found at the right place.
    if (header.version == 3) {
        WideString dropped;
        in.readWideString(dropped);
    }
    // The action block, then the condition block; each property goes to the
    // list of its own kind, whichever block held it.
    for (int32_t block = 0; block < 2 && !in.failed(); ++block) {
        const uint32_t count = in.readUInt();
        // Checks the count against the data before looping on it. The product is formed in 64 bits
        // because a count of 268435456 times 16 would wrap to 0 in 32.
        if (in.failed() || !in.fits(static_cast<uint64_t>(count) * kSmallestPropertyBytes))
            break;
        for (uint32_t i = 0; i < count && !in.failed(); ++i)
            addProperty(TriggerProperty::readByName(in));
    }
    computeEventMask();
    return !in.failed();
}

bool Trigger::write(halcyx::BOStream& out)
{
    computeEventMask();
    halcyx::writeTaggedHeader(halcyx::TaggedHeader{halcyx::String(kTriggerTag), BlockVersion}, out);
    // The order and widths from here on must mirror read; a change to either needs a new version
    // and a branch there.
    out.writeWideString(name_);
    out.writeFloat(interval_);
    out.writeFloat(nextCheck_);
    out.writeByte(triggered_ ? 1 : 0);
    out.writeByte(repeatable_ ? 1 : 0);
    for (const PropertyList* list : {&actions_, &conditions_}) {
        out.writeUInt(static_cast<uint32_t>(list->size()));
        for (const std::unique_ptr<TriggerProperty>& property : *list)
            TriggerProperty::writeWithName(out, *property);
    }
    return out.good();
}

} // namespace kyv
