#include "game/entity/usable/PowerNode.h"

#include <algorithm>

#include "game/core/Attributes.h"
#include "game/core/CombatMessage.h"
#include "game/core/SkillRoll.h"
#include "game/core/Skills.h"
#include "game/entity/EntityWorld.h"
#include "game/entity/FixtureSound.h"
#include "game/entity/RecordExchange.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/stream/EntityStream.h"
#include "game/entity/usable/UseRelay.h"
#include "game/world/World.h"

namespace kyv {

using halcyx::WideString;

namespace {

constexpr int32_t nodeBothSheets = EntityStream::FlagWorldEditor | EntityStream::FlagEntityEditor;
// Sound types of the node's sounds: its machine noises and its breaking.
constexpr int32_t nodeMachineSound = 6;
constexpr int32_t nodeBreakSound = 4;
// The node thinks at this period (s).
constexpr float nodeThinkPeriod = 0.066f;
// The experience a success pays lies in this range.
constexpr int32_t nodeLeastAward = 15;
constexpr int32_t nodeMostAward = 150;

const WideString nodeDefault("default");
const WideString nodeRepair("Repair");
const WideString nodeDeath("Death");
const WideString nodeFinal("DeathFinal");

int64_t nodeGameClock()
{
    EntityWorld* world = EntityWorld::current();
    return world != nullptr ? world->gameClockMs() : 0;
}

} // namespace

const PowerNode::ClassType PowerNode::ClassTypePowerNode;

Entity* PowerNode::ClassType::create(bool inWorld) const
{
    return createEntity<PowerNode>(inWorld);
}

WideString PowerNode::ClassType::name() const
{
    return WideString("PowerNode");
}

int32_t PowerNode::ClassType::kind() const
{
    return 1;
}

PowerNode::PowerNode()
{
    className_ = WideString("PowerNode");
}

void PowerNode::init()
{
    Usable::init();
    lastHealTime = 0;
    hitPoints = 100.0f;
    currentAction = nodeDefault;
    maxHitPoints = 100.0f;
    armourClass = 80;
    healRate = 1.0f;
    skillDifficulty = 80;
    markSeen();
}

void PowerNode::setAction(const WideString& name)
{
    currentAction = name;
    setSequence(name);
}

void PowerNode::playNodeSound(const char* name, int32_t type, bool loop)
{
    FixtureSound::playTyped(WideString(name), position, tableIndex(), type, loop);
}

void PowerNode::startHum()
{
    playNodeSound("rbtPowerNodesDefault", nodeMachineSound, true);
}

void PowerNode::disable()
{
    hitPoints = DisabledHitPoints;
    setAction(nodeDeath);
    playNodeSound("rbtpowernodesDeath1", nodeBreakSound, false);
}

void PowerNode::settleAction()
{
    if (!isAlive() || currentAction == nodeRepair)
        return;
    // A record read back already shows "default" where it stood: it goes on from there.
    currentAction = nodeDefault;
    if (sequenceName() != nodeDefault)
        setSequence(nodeDefault);
}

void PowerNode::postLoad()
{
    Entity::postLoad();
    // A mission starts its nodes whole; a saved game keeps their damage.
    if (World::savedGameMode == 0)
        hitPoints = maxHitPoints;
    if (isAlive() && currentAction != nodeRepair)
        startHum();
}

void PowerNode::reset()
{
    setActive(true);
}

void PowerNode::setActive(bool on)
{
    if (on) {
        hitPoints = maxHitPoints;
        startHum();
        setAction(nodeDefault);
        return;
    }
    hitPoints = DisabledHitPoints;
    playNodeSound("rbtpowernodesDeath2", nodeBreakSound, false);
    setAction(nodeFinal);
}

void PowerNode::onSequenceEnd()
{
    if (currentAction == nodeRepair) {
        if (hitPoints >= maxHitPoints) {
            startHum();
            setAction(nodeDefault);
        } else {
            playNodeSound("rbtPowerNodesRepair", nodeMachineSound, false);
            setAction(nodeRepair);
        }
    } else if (currentAction == nodeFinal) {
        nextEngineThink_ = 0.0f;
    }
}

void PowerNode::think()
{
    advanceSequence();
    const int64_t now = nodeGameClock();
    // A stored time the world cannot have reached (before its start or after
    // now, from a damaged file) counts as now: no heal for it, and no overflow.
    if (lastHealTime < 0 || lastHealTime > now)
        lastHealTime = now;
    if (hitPoints < maxHitPoints && currentAction != nodeFinal) {
        hitPoints += static_cast<float>(now - lastHealTime) * healRate * 0.001f;
        hitPoints = std::min(hitPoints, maxHitPoints);
        if (hitPoints > 0.0f && currentAction != nodeRepair) {
            playNodeSound("rbtPowerNodesRepair", nodeMachineSound, false);
            setAction(nodeRepair);
        }
    }
    lastHealTime = now;
    // A final death's sequence has ended for good: the node thinks no more.
    if (currentAction == nodeFinal && nextEngineThink_ == 0.0f)
        return;
    nextEngineThink_ = currentWorldTime() + nodeThinkPeriod;
}

UseResult PowerNode::use(EntityHandle user, EntityHandle second)
{
    Reason reply;
    if (!isAlive()) {
        reply.flags |= Reason::DoesNothing;
        return reply;
    }
    Actor* actor = actorOf(user);
    if (actor == nullptr) {
        reply.flags |= Reason::InvalidTarget;
        return reply;
    }
    // As for alarms, the user stands by the node unless a switch relays the use.
    if (!UseRelay::isRelayFrom(second) && !actor->isWithinReach(handle())) {
        reply.flags |= Reason::BadReachRange;
        return reply;
    }
    const Attributes& attributes = *actor->getAttributes();
    const int32_t chance = attributes.skills.value(Skills::Science) - skillDifficulty;
    const RollResult roll = rollSkill(worldRandom(), attributes, chance, 0);
    if (!roll.succeeded())
        return refuse(reply, 0x001, "scienceFailed");
    disable();
    if (xpFlag_ != 0)
        reply.experience += std::clamp(skillDifficulty, nodeLeastAward, nodeMostAward);
    xpFlag_ = 1;
    reply.key = WideString("powerNodeDisabled");
    return reply;
}

UseResult PowerNode::applySkill(const WideString& skill, EntityHandle user, EntityHandle tool)
{
    WideString name = skill;
    if (getApplicableSkill(name))
        return use(user, tool);
    Reason reply = startReply();
    if (isAlive())
        return refuse(reply, 0x001, "thingNeedsScience");
    reply.flags |= Reason::DoesNothing;
    return reply;
}

bool PowerNode::getApplicableSkill(WideString& skill)
{
    return skill == WideString("science") && isAlive();
}

bool PowerNode::isUsableBy(EntityHandle /*user*/, bool /*quiet*/)
{
    return isAlive();
}

void PowerNode::takeDamage(CombatMessage& message)
{
    if (!isAlive())
        return;
    hitPoints -= static_cast<float>(message.damage);
    if (!isAlive())
        disable();
    message.post();
}

void PowerNode::describeProperties(EntityStream& s)
{
    s.floatProperty("Max Hit Points", maxHitPoints, 100.0f, 2, nodeBothSheets);
    s.intProperty("Armour Class", armourClass, 80, 3, nodeBothSheets);
    s.floatProperty("Heal Rate", healRate, 1.0f, 2, nodeBothSheets);
    s.intProperty("SkillDifficulty", skillDifficulty, 80, 3, nodeBothSheets);
    s.int64Property("lastHealTime", lastHealTime, 0);
    s.floatProperty("hitPoints", hitPoints, maxHitPoints, 2, 0);
    s.textProperty("currentAction", currentAction, "", 0);
    Usable::describeProperties(s);
    // A saved game's node goes on as it stood, its think due when it was.
    const bool resumes = s.mode() == EntityStream::Read && World::savedGameMode != 0;
    if (!resumes && (s.mode() == EntityStream::Apply || s.mode() == EntityStream::Read)) {
        settleAction();
        nextEngineThink_ = currentWorldTime() + nodeThinkPeriod;
    }
}

void PowerNode::stream(StreamContext& context)
{
    RecordExchange io(context);
    if (!io.version(RecordVersion))
        return;
    Usable::stream(context);
    if (!io.good())
        return;
    io.field(maxHitPoints);
    io.field(armourClass);
    io.field(healRate);
    io.field(skillDifficulty);
    io.field(lastHealTime);
    io.field(hitPoints);
    io.field(currentAction);
    if (io.reading() && io.good())
        settleAction();
}

const Entity::ClassType& PowerNode::getClassType()
{
    return ClassTypePowerNode;
}

} // namespace kyv
