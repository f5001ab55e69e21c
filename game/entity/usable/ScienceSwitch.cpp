/*
 * Puts a skill roll in front of a plain switch and keeps the intact or broken state in the name of
 * the sequence shown. applySkill raises scienceApplied for the length of one use call, which rolls
 * and then hands over to Switch::use for the key check, the tag-mates and the flip of isOn.
 * Afterwards the sequence goes to "default" or "off", because isAlive accepts no other name.
 * killOutright and setActive change the state without a roll.
 */
#include "game/entity/usable/ScienceSwitch.h"

#include "game/core/Attributes.h"
#include "game/core/SkillRoll.h"
#include "game/core/Skills.h"
#include "game/core/Stats.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/stream/EntityStream.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"

namespace kyv {

using halcyx::WideString;

const ScienceSwitch::ClassType ScienceSwitch::ClassTypeScienceSwitch;

Entity* ScienceSwitch::ClassType::create(bool inWorld) const
{
    return createEntity<ScienceSwitch>(inWorld);
}

WideString ScienceSwitch::ClassType::name() const
{
    return WideString("ScienceSwitch");
}

int32_t ScienceSwitch::ClassType::kind() const
{
    return 1;
}

ScienceSwitch::ScienceSwitch()
{
    className_ = WideString("ScienceSwitch");
}

void ScienceSwitch::init()
{
    Switch::init();
    // Switch::init clears isOn, so this has to come after it.
    isOn = true;
    scienceDifficulty = 0;
    scienceApplied = false;
}

void ScienceSwitch::reset()
{
    Switch::reset();
    scienceApplied = false;
}

bool ScienceSwitch::isAlive()
{
    return sequenceName() == WideString("off") || sequenceName() == WideString("default");
}

UseResult ScienceSwitch::use(EntityHandle user, EntityHandle second)
{
    Reason reply = startReply();
    Actor* actor = actorOf(user);
    if (actor == nullptr) {
        reply.flags |= Reason::InvalidTarget;
        return reply;
    }
    if (!actor->isWithinReach(handle())) {
        reply.flags |= Reason::BadReachRange;
        return reply;
    }
    if (tagName_.isEmpty()) {
        reply.flags |= Reason::DoesNothing;
        return reply;
    }
    if (!isAlive())
        return refuse(reply, 0x001, "brokenScience");
    // This also stops a relay from another switch, which calls use without any science applied.
    if (!scienceApplied)
        return refuse(reply, 0x001, "needsScience");
    const Attributes& attributes = *actor->getAttributes();
    // A skill of 70 against a difficulty of 30 gives the roll a chance of 40.
    const int32_t chance = attributes.skills.value(Skills::Science) - scienceDifficulty;
    const RollResult roll = rollSkill(worldRandom(), attributes, chance, attributes.stats.value(Stats::Luck));
    if (!roll.succeeded())
        return refuse(reply, 0x001, "failedScience");

    Reason relayed = Switch::use(user, second);
    // Switch::use sets its flags before it would flip isOn, so a flagged reply means the state is
    // unchanged and no sound or sequence is due.
    if (relayed.flags != 0)
        return relayed;
    relayed.key = WideString("usedScience");
    // Held between 25 and 150: a difficulty of 10 pays 25, 60 pays 60 and 200 pays 150. applySkill
    // adds 15 on top, so 60 becomes 75. While xpFlag_ is 0 this part is not paid, but the flag is
    // set just below, so applySkill still adds its 15.
    if (xpFlag_ != 0)
        relayed.experience = scienceDifficulty < 25 ? 25 : (scienceDifficulty > 150 ? 150 : scienceDifficulty);
    xpFlag_ = 1;
    playSound(isOn ? 0 : 1);
    // Switch::use has asked for "Opening" or "Closing", and isAlive would take either one for
    // broken.
    showOnOff();
    return relayed;
}

bool ScienceSwitch::getApplicableSkill(WideString& skill)
{
    return isAlive() && skill == WideString("science");
}

UseResult ScienceSwitch::applySkill(const WideString& skill, EntityHandle user, EntityHandle tool)
{
    if (skill != WideString("science") || !isAlive()) {
        Reason reply = startReply();
        reply.flags |= Reason::DoesNothing;
        return reply;
    }
    scienceApplied = true;
    Reason reply = use(user, tool);
    if (xpFlag_ != 0)
        reply.experience += 15;
    xpFlag_ = 1;
    // Cleared whatever the outcome, so the next plain use is refused again.
    scienceApplied = false;
    return reply;
}

void ScienceSwitch::killOutright(const WideString& deathType)
{
    if (!isAlive())
        return;
    // A deathType of "Fire" asks for "DeathFire". If that sequence cannot be set, the switch stays
    // intact and shows its on or off state.
    if (setSequence(WideString("Death") + deathType)) {
        isOn = false;
        destroyOverlay();
        return;
    }
    showOnOff();
}

void ScienceSwitch::setActive(bool on)
{
    if (!isAlive())
        return;
    isOn = on;
    playSound(on ? 0 : 1);
    showOnOff();
}

void ScienceSwitch::showState()
{
    // The base may show "Opened" or "Closed" here; neither counts as intact, so a broken switch
    // stays broken.
    if (!isAlive()) {
        Switch::showState();
        return;
    }
    if (sequenceName() == WideString(isOn ? "default" : "off")) {
        if (!isOn)
            destroyOverlay();
        return;
    }
    showOnOff();
}

void ScienceSwitch::showOnOff()
{
    if (isOn) {
        setSequence(WideString("default"));
    } else {
        setSequence(WideString("off"));
        destroyOverlay();
    }
}

void ScienceSwitch::describeProperties(EntityStream& stream)
{
    stream.section("ScienceSwitch");
    stream.group("ScienceSwitch");
    stream.intProperty("Science Difficulty", scienceDifficulty, 0, 3,
                       EntityStream::FlagWorldEditor | EntityStream::FlagEntityEditor);
    Switch::describeProperties(stream);
}

void ScienceSwitch::stream(StreamContext& context)
{
    if (context.input != nullptr) {
        halcyx::BIStream& in = *context.input;
        if (!readRecordVersion(in))
            return;
        Switch::stream(context);
        if (in.failed())
            return;
        const int32_t difficulty = in.readInt();
        if (in.failed())
            return;
        scienceDifficulty = difficulty;
    } else if (context.output != nullptr) {
        halcyx::BOStream& out = *context.output;
        out.writeInt(RecordVersion);
        Switch::stream(context);
        out.writeInt(scienceDifficulty);
    }
}

const Entity::ClassType& ScienceSwitch::getClassType()
{
    return ClassTypeScienceSwitch;
}

} // namespace kyv
