/*
 * Flips a two-state switch and passes the user's action on to the entities that carry its tag. use
 * checks the actor, reach, tag and key, works the tag-mates under a UseRelay, and then plays the
 * sound, starts "Opening" or "Closing" and flips isOn. think steps that movement and onSequenceEnd
 * settles it in "Opened" or "Closed". isOn is the state that gets stored; showState brings the
 * sequence into line with it after a load or a property change.
 */
#include "game/entity/usable/Switch.h"

#include <algorithm>
#include <vector>

#include "game/entity/EntityTable.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/stream/EntityStream.h"
#include "game/entity/FixtureSound.h"
#include "game/entity/usable/UseRelay.h"
#include "game/world/World.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/memory/ErrorReport.h"

namespace kyv {

namespace {

using halcyx::WideString;

// The machine types the sheet offers, in order.
const char* const switchSoundTypes[] = {
    "none",          "DieselGenerator", "EmbryoTank", "Generator",      "IndustrialSwitch",
    "JammingTower",  "LPGTank",         "MetalPress", "RbtCompTerm",    "RbtDockingStn",
    "RbtPowerNodes", "Reactor",         "Still",      "terminalAccess", "Turbine"};
constexpr int32_t switchSoundRowHeight = 20;

} // namespace

const Switch::ClassType Switch::ClassTypeSwitch;

Entity* Switch::ClassType::create(bool inWorld) const
{
    return createEntity<Switch>(inWorld);
}

WideString Switch::ClassType::name() const
{
    return WideString("Switch");
}

int32_t Switch::ClassType::kind() const
{
    return 1;
}

Switch::Switch()
{
    className_ = WideString("Switch");
}

void Switch::init()
{
    Usable::init();
    isOn = false;
    keyTagName = WideString();
    brainExtractor = false;
    markSeen();
}

void Switch::reset()
{
    // Goes straight to the shut state, with no sound, no "Closing" movement and no work for the
    // tag-mates.
    setSequence(WideString("Closed"));
    isOn = false;
}

void Switch::onSequenceEnd()
{
    if (sequenceName() == WideString("Closing"))
        setSequence(WideString("Closed"));
    else if (sequenceName() == WideString("Opening"))
        setSequence(WideString("Opened"));
}

void Switch::think()
{
    advanceSequence();
}

// Event 0 goes with switching on, 1 with switching off. "Reactor" gives "ReactorOpen" and
// "ReactorClose", while "terminalAccess" gives "terminalAccessGranted" and "terminalAccessDenied".
// An empty type, "none" or another event number stays silent.
void Switch::playSound(int32_t event)
{
    const WideString& type = itemType_;
    if (type.isEmpty() || type == WideString("none") || (event != 0 && event != 1))
        return;
    const bool terminal = type == WideString("terminalAccess");
    WideString name;
    if (event == 0)
        name = type + WideString(terminal ? "Granted" : "Open");
    else
        name = type + WideString(terminal ? "Denied" : "Close");
    FixtureSound::play(name, position, tableIndex());
}

UseResult Switch::use(EntityHandle user, EntityHandle /*second*/)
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
    // An empty keyTagName means that no key is asked for.
    if (!keyTagName.isEmpty() && !actor->hasItemTagged(keyTagName))
        return refuse(reply, 0x001, "needKey");
    // Reached by another switch's relay: switches sharing a tag would call each other without end.
    if (UseRelay::isUnderWay()) {
        reply.flags |= Reason::DoesNothing;
        return reply;
    }

    // If the table lists this switch, a door and the same door again, one door is left in tagged.
    // Without a current table the list stays empty and the use ends in the warning below.
    std::vector<EntityHandle> listed;
    if (EntityTable* table = EntityTable::current())
        table->findTaggedEntities(tagName_, listed);
    // The switch is listed under its own tag; it alone is nothing to activate. Each mate is worked once.
    std::vector<EntityHandle> tagged;
    for (EntityHandle target : listed)
        if (target != handle() && std::find(tagged.begin(), tagged.end(), target) == tagged.end())
            tagged.push_back(target);
    if (tagged.empty()) {
        halcyx::reportErrorAt(halcyx::warningChannel, ReportSource, ReportLine, "Found nothing to activate");
        reply.flags |= Reason::InvalidTarget;
        return reply;
    }
    {
        // Lives until the end of this block, so a tag-mate that is itself a switch finds the relay
        // under way and returns before it flips or calls anyone in turn.
        const UseRelay relay(handle());
        for (EntityHandle target : tagged) {
            // Keys share their door's tag name; they are not worked.
            if (!target.isValid() || target.get()->isKey())
                continue;
            // The mate's reply is dropped: a refusal neither stops the remaining mates nor reaches
            // the user, and this switch flips all the same.
            target.get()->use(user, handle());
        }
    }
    if (brainExtractor) {
        // The cast gives null when there is no current world or it is not a World; then no subject
        // is recorded.
        if (auto* world = dynamic_cast<World*>(EntityWorld::current()))
            world->brainExtractionSubject = user;
    }
    // isOn still holds the old state here, as it did while the mates were worked. A switch that
    // was on therefore plays event 1 and closes, and the flip has to stay below this choice.
    if (isOn) {
        playSound(1);
        setSequence(WideString("Closing"));
    } else {
        playSound(0);
        setSequence(WideString("Opening"));
    }
    isOn = !isOn;
    return reply;
}

void Switch::describeProperties(EntityStream& stream)
{
    stream.section("Switch");
    stream.group("Switch");
    stream.boolProperty("On", isOn, false, 1, EntityStream::FlagWorldEditor);
    stream.textProperty("Key TagName", keyTagName, "", EntityStream::FlagWorldEditor | EntityStream::FlagEntityEditor);
    stream.boolProperty("Brain Extractor", brainExtractor, false, 1,
                        EntityStream::FlagWorldEditor | EntityStream::FlagEntityEditor);
    // The type names are collected for these two modes; in the others choiceProperty is handed an
    // empty list.
    const bool sheet = stream.mode() == EntityStream::Apply || stream.mode() == EntityStream::Collect;
    std::vector<WideString> choices;
    if (sheet)
        for (const char* type : switchSoundTypes)
            choices.emplace_back(type);
    // Height of all rows together: 15 types at 20 each make 300, and a type added to the table is
    // counted without a change here.
    const int32_t listHeight =
        static_cast<int32_t>(sizeof(switchSoundTypes) / sizeof(switchSoundTypes[0])) * switchSoundRowHeight;
    stream.choiceProperty("Sound Type", itemType_, "none", choices, listHeight, EntityStream::FlagEntityEditor);
    Usable::describeProperties(stream);
    // Writing or checksumming the list leaves the running animation alone.
    if (stream.changesEntity())
        showState();
}

void Switch::showState()
{
    // A switch already showing its state, or moving towards it, keeps the frame it was read
    // with, so a loaded game goes on from the frame that was saved.
    const WideString shown = sequenceName();
    if (isOn ? shown == WideString("Opened") || shown == WideString("Opening")
             : shown == WideString("Closed") || shown == WideString("Closing"))
        return;
    setSequence(WideString(isOn ? "Opened" : "Closed"));
}

void Switch::stream(StreamContext& context)
{
    if (context.input != nullptr) {
        halcyx::BIStream& in = *context.input;
        if (!readRecordVersion(in))
            return;
        Usable::stream(context);
        if (in.failed())
            return;
        // Read into locals first, in the order they are written, so a record that breaks off here
        // leaves isOn, keyTagName and brainExtractor as they were.
        const uint8_t on = in.readByte();
        WideString key;
        in.readWideString(key);
        const uint8_t extractor = in.readByte();
        if (in.failed())
            return;
        isOn = on != 0;
        keyTagName = key;
        brainExtractor = extractor != 0;
    } else if (context.output != nullptr) {
        halcyx::BOStream& out = *context.output;
        out.writeInt(RecordVersion);
        Usable::stream(context);
        out.writeByte(isOn ? 1 : 0);
        out.writeWideString(keyTagName);
        out.writeByte(brainExtractor ? 1 : 0);
        // Leaves before showState, so saving does not disturb the running animation.
        return;
    }
    // showState is virtual: for a derived switch the override runs here, before that class has
    // read its own fields, so it must not depend on them.
    showState();
}

const Entity::ClassType& Switch::getClassType()
{
    return ClassTypeSwitch;
}

void Switch::destroyOverlay()
{
    // Does nothing without a valid overlay, so callers need not check for one first.
    if (overlay_.isValid())
        overlay_.get()->destroy();
}

} // namespace kyv
