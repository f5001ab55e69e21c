// The controller's memory of its squad's game events and the advice it
// gives the brains from it: which known target to attack, how much one
// counts, where a reported corpse lies, whether the fight still holds the
// squad and how long ago a member was hurt.
#include <algorithm>

#include "game/core/GameData.h"
#include "game/entity/ai/BaseAI.h"
#include "game/entity/ai/Controller.h"
#include "game/entity/ai/GameEventReceiver.h"
#include "halcyx/map/MapObjectCore.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/memory/ErrorReport.h"

namespace kyv {

namespace {

// Ground size of an entity's map box: its width in x plus its depth in z (map units).
float controllerFootprint(Entity& entity)
{
    const halcyx::IntegerBox& box = entity.box;
    // Width and depth are added, not multiplied: a box 32 wide in x and 16 deep in z gives 48.
    return static_cast<float>((box.maximum.x - box.minimum.x) + (box.maximum.z - box.minimum.z));
}

// The gap between two entities' edges: centre distance less both footprints x 0.0625, at least 0.001.
float controllerEdgeGap(Entity& a, Entity& b)
{
    const float centre = (a.getPosition() - b.getPosition()).length();
    // Two entities with footprints of 48 each take 96 x 0.0625 = 6 off the centre distance. The
    // floor keeps overlapping entities at a tiny positive gap; suggestTarget squares the result,
    // so a negative gap would otherwise score as a distance.
    return std::max(centre - (controllerFootprint(a) + controllerFootprint(b)) * 0.0625f, 0.001f);
}

// True when the brain of the unit that raised an event has the looter nature.
bool raisedByLooter(EntityHandle origin)
{
    EntityHandle brain = origin.get()->attached();
    // The cast gives null both for a unit with no brain and for a brain that is not a BaseAI, and
    // either counts as no looter.
    const auto* mind = dynamic_cast<const BaseAI*>(brain.get());
    return mind != nullptr && mind->getNature().compare(halcyx::WideString("Looter")) == 0;
}

bool isSquadCombatEvent(const GameEvent& event)
{
    static const halcyx::WideString tookDamage("tookDamage");
    static const halcyx::WideString seeTarget("seeTarget");
    static const halcyx::WideString hearCombat("hearCombat");
    return event.name.compare(tookDamage) == 0 || event.name.compare(seeTarget) == 0 ||
        event.name.compare(hearCombat) == 0;
}

// Compares by type, time and both handles, because latestCombatEvent returns the empty event
// itself when its search fails. Name and strength play no part.
bool isTheEmptyEvent(const GameEvent& event)
{
    const GameEvent& empty = Controller::emptyEvent();
    return event.type == empty.type && event.time == empty.time && event.origin == empty.origin &&
        event.subject == empty.subject;
}

} // namespace

void Controller::onGameEvent(const GameEvent& event)
{
    static const halcyx::WideString seeTrap("seeTrap");
    static const halcyx::WideString seeCorpse("seeCorpse");
    static const halcyx::WideString overrideFlee("overrideFlee");
    // A trap sighting ends here: it is neither stored nor passed on to the squad.
    if (event.name.compare(seeTrap) == 0)
        return;
    // A corpse is reported once: any stored event about the same subject, whatever its name, drops
    // the new report. A looter's report gets through each time.
    if (event.name.compare(seeCorpse) == 0 && !raisedByLooter(event.origin) && hasEventAbout(event.subject))
        return;
    EntityHandle origin = event.origin;
    EntityHandle subject = event.subject;
    // Subject and origin must both name existing entities, as they are used without a check. The
    // event's strength becomes the target's value.
    if (subject.get()->isAlive() && origin.get()->isEnemyOf(subject))
        addTarget(subject, halcyx::toIntChecked(event.strength), false);
    // For this one event the level is raised to 10 so that every member hears it, then the squad's
    // own setting is put back.
    const int32_t saved = communicate_;
    if (event.name.compare(overrideFlee) == 0)
        communicate_ = MaxCommunicate;
    communicateEvent(event, event.origin, event.subject);
    communicate_ = saved;
}

bool Controller::hasEventAbout(EntityHandle subject) const
{
    // Events without a subject would otherwise match each other through their empty handles.
    if (!subject.isValid())
        return false;
    return std::any_of(events_.begin(), events_.end(),
                       [subject](const GameEvent& event) { return event.subject == subject; });
}

// A repeated report moves its existing record to the front, so list order is the order of last
// report and the back is the oldest. Trimming is limited to ten passes because a full-value record
// at the back is not removed and would keep the loop going; the list can then stay above
// MaxTargets.
void Controller::addTarget(EntityHandle target, int32_t value, bool keepLower)
{
    auto found = std::find_if(knownTargets_.begin(), knownTargets_.end(),
                              [target](const ControllerTarget& record) { return record.target == target; });
    if (found == knownTargets_.end()) {
        knownTargets_.emplace_front(target, value);
    } else {
        found->merge(value, keepLower);
        knownTargets_.splice(knownTargets_.begin(), knownTargets_, found);
    }
    // The oldest go, except one of full value, which holds its place for that pass.
    for (int32_t pass = 0; pass < 10 && knownTargets_.size() > MaxTargets; ++pass)
        if (knownTargets_.back().value != ControllerTarget::MaxValue)
            knownTargets_.pop_back();
}

void Controller::communicateEvent(const GameEvent& event, EntityHandle origin, EntityHandle subject)
{
    // The event is stored before delivery because deliverLatestEvent takes whatever is last in the
    // list.
    events_.push_back(event);
    const int64_t oldest = nowMs() - MaxEventAgeMs;
    while (!events_.empty()) {
        // Both limits must hold before pruning stops. With the clock at 200000 ms, events from
        // before 80000 go from the front. An event that is itself too old is removed as well,
        // which can leave the list empty.
        if (events_.size() <= MaxEvents && events_.front().time >= oldest)
            break;
        events_.erase(events_.begin());
    }

    // At level 0 only the unit that raised the event hears of it.
    if (communicate_ == 0) {
        deliverLatestEvent(origin);
        return;
    }
    const std::vector<EntityHandle> squad = members();
    if (communicate_ >= MaxCommunicate) {
        for (EntityHandle member : squad)
            deliverLatestEvent(member);
        return;
    }
    const auto level = static_cast<float>(communicate_);
    // The hearing radius grows with the square of the level: 3 at level 1, 11 at level 3, 83 at
    // level 9.
    const float radius = level * level + 2.0f;
    const halcyx::Vector3 originAt = origin.get()->getPosition();
    const halcyx::Vector3 subjectAt = subject.get()->getPosition();
    for (EntityHandle member : squad) {
        const halcyx::Vector3 at = member.get()->getPosition();
        // Being near either the reporter or the subject is enough. Both must exist at these middle
        // levels, since their positions are read.
        if ((at - originAt).length() < radius || (at - subjectAt).length() < radius)
            deliverLatestEvent(member);
    }
}

// The member must exist and have a brain attached. The result is true even when nothing was
// delivered.
bool Controller::deliverLatestEvent(EntityHandle member)
{
    Entity* brain = member.get()->attached().get();
    GameEventReceiver* receiver = brain->gameEventReceiver();
    if (receiver == nullptr)
        return true;
    const GameEvent& latest = events_.empty() ? emptyEvent() : events_.back();
    if (brain->isSleeping() && member != latest.origin)
        return true;
    // A copy: the receiver may raise events of its own, which move the list.
    const GameEvent event = latest;
    receiver->onGameEvent(event);
    return true;
}

void Controller::eventsOfType(const halcyx::WideString& name, std::vector<GameEvent>& out) const
{
    const int32_t type = gameData.eventIndexOf(name);
    if (type < 0)
        halcyx::reportErrorAt(halcyx::warningChannel, GameEvent::WarningSource, GameEvent::WarningLine,
                              "Unknown event requested: %s", name.toUtf8().c_str());
    // Earlier contents of the list are discarded, and it is filled with copies that stay valid
    // when the stored events change.
    out.clear();
    for (const GameEvent& event : events_)
        if (event.type == type)
            out.push_back(event);
}

// Searches from the newest event back. The reference may point into the stored events, so it must
// not be kept across a call that stores or prunes them.
const GameEvent& Controller::latestCombatEvent() const
{
    for (auto it = events_.rbegin(); it != events_.rend(); ++it) {
        EntityHandle subject = it->subject;
        if (subject.get()->isAlive() && isSquadCombatEvent(*it))
            return *it;
    }
    return emptyEvent();
}

void Controller::suggestTarget(EntityHandle& out, EntityHandle observer, bool living)
{
    out = EntityHandle();
    Entity* watcher = observer.get();
    bool found = false;
    float best = 0.0f;
    for (const ControllerTarget& record : knownTargets_) {
        EntityHandle target = record.target;
        Entity* candidate = target.get();
        if (candidate->isAlive() != living || candidate->isHidden())
            continue;
        // Friendship is asked from both sides, and either one rules the candidate out.
        if (candidate->isFriendOf(observer) || watcher->isFriendOf(target))
            continue;
        const float gap = controllerEdgeGap(*watcher, *candidate);
        float score = gap * gap;
        // Being out of sight costs 1000 on the squared gap: a visible target at gap 30 scores 900
        // and beats an unseen one at gap 5, which scores 1025.
        if (!watcher->canSee(target))
            score += 1000.0f;
        // On equal scores the later (older) report wins.
        if (!found || score <= best) {
            found = true;
            best = score;
            out = target;
        }
    }
}

void Controller::findNearestCorpse(EntityHandle& out, EntityHandle observer, const halcyx::WideString& itemTag)
{
    out = EntityHandle();
    std::vector<GameEvent> corpses;
    eventsOfType(halcyx::WideString("seeCorpse"), corpses);
    const halcyx::Vector3 from = observer.get()->getPosition();
    bool found = false;
    float best = 0.0f;
    for (GameEvent& event : corpses) {
        Entity* corpse = event.subject.get();
        // An empty tag accepts any corpse.
        if (!itemTag.isEmpty() && !corpse->hasItemTagged(itemTag))
            continue;
        const halcyx::Vector3 d = corpse->getPosition() - from;
        // The squared distance ranks corpses the same way as the distance would. On a tie the
        // older report stays, as only a strictly nearer one replaces it.
        const float distance = d.dot(d);
        if (!found || distance < best) {
            found = true;
            best = distance;
            out = event.subject;
        }
    }
}

EntityHandle Controller::findNearestCorpse(EntityHandle unit, const halcyx::WideString& itemTag)
{
    EntityHandle corpse;
    findNearestCorpse(corpse, unit, itemTag);
    return corpse;
}

float Controller::getTargetPriority(EntityHandle /*member*/, EntityHandle candidate) const
{
    // A value of 7 gives 0.7; an unknown target counts as much as one of value 1.
    for (const ControllerTarget& record : knownTargets_)
        if (record.target == candidate)
            return record.value * 0.1f;
    return 0.1f;
}

bool Controller::aggressionHolds()
{
    // Aggression 5 with priority 3 gives 12 x 1500 = 18000 ms. The levels are not clamped, so a
    // priority more than 10 above the aggression makes the window negative.
    const int64_t window = int64_t(aggression_ - moveTypePriority_ + 10) * 1500;
    const GameEvent& event = latestCombatEvent();
    // With no combat event about a living subject on record, the answer is true whatever the
    // levels.
    if (isTheEmptyEvent(event))
        return true;
    return nowMs() - event.time <= window;
}

int64_t Controller::timeSinceDamaged(EntityHandle member)
{
    std::vector<GameEvent> hurt;
    eventsOfType(halcyx::WideString("tookDamage"), hurt);
    int64_t latest = 0;
    for (const GameEvent& event : hurt)
        if (event.origin == member)
            latest = std::max(latest, event.time);
    // A hit already pruned from memory gives -1, just like no hit at all.
    return latest > 0 ? nowMs() - latest : -1;
}

} // namespace kyv
