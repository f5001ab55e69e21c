// The actor's stored forms: the property list that feeds the sheets, the text
// print and the "<esh>" block, the "<actor>" record written after that block,
// and the class record of saved games.
#include <algorithm>
#include <array>
#include <cstdio>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "game/core/GameData.h"
#include "game/core/Tables.h"
#include "game/core/VectorFields.h"
#include "game/entity/EntityWorld.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/actor/ActorNames.h"
#include "game/entity/stream/EntityReadFlags.h"
#include "game/entity/stream/EntityStream.h"
#include "game/path/PathPlanner.h"
#include "game/world/World.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "halcyx/memory/ErrorReport.h"

namespace kyv {

namespace {

using halcyx::WideString;

constexpr int32_t actorKindBool = 1;
constexpr int32_t actorKindFloat = 2;
constexpr int32_t actorKindInt = 3;
// writeExtra stores this tag in the header and readExtra compares against it, so changing the text
// makes records already stored unreadable.
constexpr const char* actorExtraTag = "<actor>";
// Longest list a stored record may hold; longer counts are refused before anything is sized.
constexpr uint32_t actorMaxStoredCount = 1u << 20;
// The fewest bytes one embedded entity link takes.
constexpr uint64_t actorLeastLinkBytes = 4;
// Where a class record of another version is reported from.
constexpr const char* actorRecordSource = "game\\entity/estream";
constexpr int32_t actorRecordLine = 328;

// The position in this list is the value of the Sex trait: describeProperties picks the name by
// the trait and later turns a matching name back into its index, so 2 gives "androgynous" and
// "androgynous" gives 2. Reordering the names would change the sex of stored actors.
const char* const actorGenderNames[] = {"male", "female", "androgynous"};
const char* const actorStartPostures[] = {"Stand", "Crouch", "Prone"};
// The lengths of these tables are passed by hand to actorNameList, 8 here and 3 for the two above,
// so a name added here also needs the count at the call raised.
const char* const actorDeathTypes[] = {"Normal", "Explode", "Cutinhalf", "Electrify",
                                       "Melt",   "Fire",    "Riddled",   "Bighole"};

// A flag byte listed as a boolean; the byte comes back as 0 or 1 only when the value changed.
void actorFlag(EntityStream& stream, const char* name, uint8_t& flag, bool defaultValue, int32_t flags)
{
    // A byte of 5 is listed as true and stays 5 as long as the answer is still true; an answer of
    // false makes it 0. Comparing truth values rather than bytes keeps a mere listing from
    // rewriting the field.
    bool value = flag != 0;
    stream.boolProperty(name, value, defaultValue, actorKindBool, flags);
    if (value != (flag != 0))
        flag = value ? 1 : 0;
}

std::vector<WideString> actorNameList(const char* const* names, size_t count)
{
    std::vector<WideString> list;
    for (size_t i = 0; i < count; ++i)
        list.emplace_back(names[i]);
    return list;
}

// The editor shows the race and gender lists at their natural height (size value 0).
bool actorEditorMode()
{
    // The world pointer is tested first because properties can be described while no world exists;
    // that case counts as not editing.
    return World::current != nullptr && World::current->editorFlag != 0;
}

// The passes that show the sheet or print the text want the choice lists; the binary ones do not.
bool actorListsChoices(EntityStream::Mode mode)
{
    // Building the lists means walking race tables and the world's speech names, so the passes
    // that would not use them get empty lists instead.
    return mode != EntityStream::Read && mode != EntityStream::Write && mode != EntityStream::Checksum;
}

// Reads a counted list of kill positions; false (the list untouched) on a count past the bytes left.
bool readActorKillPositions(halcyx::BIStream& in, std::vector<halcyx::Vector3>& positions)
{
    const uint32_t count = in.readUInt();
    // A position takes 12 bytes, so a count of 1000 is accepted only with 12000 bytes still to
    // come. The ceiling of 1048576 entries is tested first, which bounds what the vector below can
    // be made to allocate.
    if (in.failed() || count > actorMaxStoredCount || !in.fits(uint64_t{count} * 12)) {
        in.addState(halcyx::Stream::Fail);
        return false;
    }
    std::vector<halcyx::Vector3> read(count);
    for (halcyx::Vector3& p : read)
        p = readVector(in);
    // The entries went into a local list, so a stream that fails halfway leaves the caller's
    // positions as they were. The Fail state is already set at this point and need not be added
    // again.
    if (in.failed())
        return false;
    positions = std::move(read);
    return true;
}

bool readActorCounters(halcyx::BIStream& in, std::vector<int32_t>& counters)
{
    // Works as readActorKillPositions does, with 4 bytes an entry: the count is checked before the
    // list is sized, and the caller's counters are replaced only after the last one was read.
    const uint32_t count = in.readUInt();
    if (in.failed() || count > actorMaxStoredCount || !in.fits(uint64_t{count} * 4)) {
        in.addState(halcyx::Stream::Fail);
        return false;
    }
    std::vector<int32_t> read(count);
    for (int32_t& c : read)
        c = in.readInt();
    if (in.failed())
        return false;
    counters = std::move(read);
    return true;
}

void writeActorKillLists(halcyx::BOStream& out, const std::vector<halcyx::Vector3>& positions,
                         const std::vector<int32_t>& counters)
{
    // Both lists carry their own count in front, positions before counters. readExtra and
    // readClassRecord call the two readers in this same order, so the halves cannot be swapped on
    // one side alone.
    out.writeUInt(static_cast<uint32_t>(positions.size()));
    for (const halcyx::Vector3& p : positions)
        writeVector(out, p);
    out.writeUInt(static_cast<uint32_t>(counters.size()));
    for (int32_t c : counters)
        out.writeInt(c);
}

} // namespace

// ---- The property list

void Actor::describeProperties(EntityStream& stream)
{
    // One routine serves reading, writing, the checksum and the sheet. The property calls get the
    // fields themselves, or locals copied back afterwards, so the same call can hand a value out
    // or take one in. The mode is looked at only where the passes really differ: choice lists,
    // speech texts and effects.
    const EntityStream::Mode mode = stream.mode();
    const bool lists = actorListsChoices(mode);

    stream.section("Actor");
    stream.group("Race");
    stream.intProperty("Level", level_, 0, actorKindInt, 3);
    std::vector<WideString> ranks;
    if (lists)
        for (int32_t i = 0; i < Tables::kRankCount; ++i)
            ranks.push_back(Tables::rankName(i));
    stream.choiceProperty("Rank", rank_, "Civilian", ranks, 0, 2);
    stream.intProperty("XP Reward", xpReward_, 10, actorKindInt, 2);
    std::vector<WideString> races;
    if (lists)
        for (int32_t i = 0; i < GameData::RaceCount; ++i)
            races.push_back(gameData.getRaceType(i));
    const bool editor = actorEditorMode();
    stream.choiceProperty("Race Type", itemType_, "KYV", races, editor ? 0 : 230, 3);
    actorFlag(stream, "Turret Armed", turretArmed_, false, 3);
    stream.floatProperty("Knock Down Chance", knockDownChance_, 0.1f, actorKindFloat, 2);
    stream.intProperty("Rep", rep_, 0, actorKindInt, 0);
    stream.intProperty("missionscom", missionsCom_, 0, actorKindInt, 0);
    stream.intProperty("startIndex", startIndex_, -1, actorKindInt, 0);

    // The sheet edits the sex by name; the number is taken back after the whole list.
    const int32_t sex = attributes_.base.traits.value(Traits::Sex);
    // A sex outside the three known values is listed as male. With a stored 7 the list shows
    // "male", which matches index 0 in the loop at the end, so the base sex itself becomes 0 after
    // the pass unless another name was chosen.
    WideString gender(actorGenderNames[sex >= Traits::Male && sex <= Traits::Androgynous ? sex : Traits::Male]);
    const std::vector<WideString> genders = lists ? actorNameList(actorGenderNames, 3) : std::vector<WideString>();
    stream.choiceProperty("Gender", gender, "male", genders, editor ? 0 : 60, 3);

    stream.group("NPC Speech");
    // While a template is being reloaded, the posture and the two speeches are not read, so the
    // actor keeps the ones it has instead of taking the template's.
    if (!(mode == EntityStream::Read && EntityReadFlags::templateReload)) {
        stream.textProperty("Start Posture", startPosture_, "Stand", 2);
        stream.textProperty("Random Speech", randomSpeech_, "None", 2);
        stream.textProperty("Click Speech", clickSpeech_, "None", 2);
    }
    // In the listing passes the same three fields go through a second time, under the same names
    // but with their choices. The text entries above carry them in the binary passes, which skip
    // this block.
    if (lists) {
        // Random speech: the world's speech lists; click speech: its speech nodes, then its lists.
        std::vector<WideString> speeches{actorname::None, WideString()};
        // Copied before any names are collected, so both lists start with "None" and an empty
        // entry. The click list then runs: None, empty, speech nodes, empty, speech lists.
        std::vector<WideString> clicks = speeches;
        if (World* world = World::current.get()) {
            world->collectSpeechListNames(speeches);
            world->collectSpeechNodeNames(clicks);
            clicks.emplace_back();
            world->collectSpeechListNames(clicks);
        } else {
            // Without a world there are no names to offer, but the second empty entry is still
            // added, so the click list keeps its divider and holds None and two empty entries.
            clicks.emplace_back();
        }
        stream.choiceProperty("Start Posture", startPosture_, "Stand", actorNameList(actorStartPostures, 3), 0, 1);
        stream.choiceProperty("Random Speech", randomSpeech_, "None", speeches, 0, 1);
        stream.choiceProperty("Click Speech", clickSpeech_, "None", clicks, 0, 1);
    }
    actorFlag(stream, "Enable Script Events", enableScriptEvents_, false, 3);
    actorFlag(stream, "Is General", isGeneral_, false, 3);
    actorFlag(stream, "Is RecruitMaster", isRecruitMaster_, false, 3);
    actorFlag(stream, "Is QuarterMaster", isQuarterMaster_, false, 3);
    actorFlag(stream, "Is Tippable Yakhorn", isTippable_, false, 2);
    actorFlag(stream, "Can Barter", canBarter_, false, 3);
    actorFlag(stream, "Barter in KYVScrip", barterInScrip_, false, 3);
    actorFlag(stream, "Can Gamble", canGamble_, false, 3);
    stream.intProperty("GambleHate", gambleHate_, 0, actorKindInt, 3);
    stream.textProperty("Posture", posture_, "Stand", 0);
    stream.textProperty("CurrentAction", currentAction_, "", 0);

    // The base class lists its own properties here, between the speech group and the corpse group,
    // so its position is part of the order of the whole list.
    Entity::describeProperties(stream);

    stream.intProperty("GuiSlot", guiSlot_, 0, actorKindInt, 4);
    actorFlag(stream, "Always Friend", alwaysFriend_, false, 1);
    // Selection is not a plain field of the actor here: it is read through isSelected into a local
    // and handed back through setSelected once the stream has had its chance to change it.
    bool selected = isSelected();
    stream.boolProperty("Selected", selected, false, actorKindBool, 4);
    EntityWorld* world = EntityWorld::current();
    // The selection is stamped with the frame after the current one: at frame 120 that is 121.
    // With no entity world the stamp is 1, as if the current frame were 0. The call is made in
    // each mode, also when nothing was read.
    setSelected(selected, world != nullptr ? world->entityFrameNumber() + 1 : 1);

    stream.group("Corpse");
    actorFlag(stream, "Make Dead", makeDead_, false, 3);
    actorFlag(stream, "Start Burrowed", startBurrowed_, false, 1);
    actorFlag(stream, "Remove on Exit", removeOnExit_, false, 1);
    // The actor keeps the ordinary death as an empty string. It is spelled out as "Normal" for the
    // list and turned back to empty right after the call, so code that tests for an empty type
    // goes on working and an untouched actor ends the pass with an empty type.
    if (deathType_.isEmpty())
        deathType_ = actorname::Normal;
    const std::vector<WideString> deaths = lists ? actorNameList(actorDeathTypes, 8) : std::vector<WideString>();
    stream.choiceProperty("Death Type", deathType_, "Normal", deaths, 18 * 8 + 5, 3);
    if (deathType_ == actorname::Normal)
        deathType_ = WideString();

    // The name is the key of the stored entry, unusual spelling included. Correcting the text
    // would leave existing entries unmatched when they are read.
    actorFlag(stream, "Unconcious", unconscious_, false, 3);
    stream.floatProperty("UnconciousTime", unconsciousTime_, 0.0f, actorKindFloat, 3);
    actorFlag(stream, "Stunned", stunned_, false, 0);
    stream.int64Property("FinishStun", finishStun_, 0);
    actorFlag(stream, "ImmuneFriendly", immuneFriendly_, false, 1);
    actorFlag(stream, "havingTurn", havingTurn_, false, 0);
    actorFlag(stream, "overwatch", overwatch_, false, 0);
    // The key is built from the table's name for the body location, so renaming a location there
    // also renames the stored entry. Location 0 is listed with flags 0, the others with 3. A name
    // longer than the buffer is cut to 63 bytes.
    for (int32_t i = 0; i < BodyLocationCount; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "Injured %s", Tables::bodyLocationName(i).toUtf8().c_str());
        actorFlag(stream, name, injured_[static_cast<size_t>(i)], false, i == 0 ? 0 : 3);
    }
    stream.int64Property("NextPoisonThink", nextPoisonThink_, 0);

    stream.group("Equipped");
    stream.entityFileProperty("Hand1", equipped_[0], 2);
    stream.entityFileProperty("Hand2", equipped_[1], 2);
    stream.entityFileProperty("Armour", equipped_[2], 2);
    actorFlag(stream, "Hand1_override", overrideFlags_[0], false, 1);
    stream.entityFileProperty("Hand1_", overrideItems_[0], 1);
    actorFlag(stream, "Hand2_override", overrideFlags_[1], false, 1);
    stream.entityFileProperty("Hand2_", overrideItems_[1], 1);
    actorFlag(stream, "Armour_override", overrideFlags_[2], false, 1);
    stream.entityFileProperty("Armour_", overrideItems_[2], 1);
    // The stream works on a 32-bit integer while the field is a byte, hence the local. The cast
    // back keeps the low eight bits: 1 stays 1, and 257 would also become 1.
    int32_t hand = currentHand_;
    stream.intProperty("CurrentHand", hand, 0, actorKindInt, 0);
    currentHand_ = static_cast<uint8_t>(hand);

    stream.entityProperty("Inventory", inventory_, true);
    stream.entityProperty("unarmedSlot1", unarmedSlot1_, false);
    stream.entityProperty("unarmedSlot2", unarmedSlot2_, false);
    stream.entityProperty("SneakLink", sneakLink_, false);
    actorFlag(stream, "deactivated", deactivated_, false, 0);
    stream.intProperty("selectedStance", selectedStance_, 0, actorKindInt, 0);
    stream.intProperty("wantedStance", wantedStance_, 0, actorKindInt, 0);
    int32_t standHeight = standHeight_;
    stream.intProperty("Stand Height", standHeight, 9, actorKindInt, 0);
    standHeight_ = standHeight;
    stream.int64Property("TimeSinceRun", timeSinceRun_, -10);

    stream.section("Attributes");
    stream.structProperty("Attributes", attributes_.base, false);
    stream.section("Modifiers");
    stream.structProperty("Modifiers", attributes_.modifiers, false);
    stream.section("Current Attributes");
    stream.structProperty("Current Attributes", status_, false);

    actorFlag(stream, "Loner", loner_, false, 0);
    actorFlag(stream, "Leader", leader_, false, 0);
    actorFlag(stream, "Team", team_, false, 0);
    actorFlag(stream, "Vat Skin", vatSkin_, false, 0);
    stream.floatProperty("AttackDirx", attackDir_.x, 0.0f, actorKindFloat, 0);
    stream.floatProperty("AttackDiry", attackDir_.y, 0.0f, actorKindFloat, 0);
    stream.floatProperty("AttackDirz", attackDir_.z, 0.0f, actorKindFloat, 0);

    // The number of effects goes out first, followed by one entry per effect named effectLink_0,
    // effectLink_1 and so on. The reading branch needs the number to know which names to ask for.
    // The listing passes show neither.
    if (mode == EntityStream::Write || mode == EntityStream::Checksum) {
        auto count = static_cast<int32_t>(effects_.size());
        stream.intProperty("effectsSz", count, 0, actorKindInt, 0);
        for (size_t i = 0; i < effects_.size(); ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "effectLink_%d", static_cast<int32_t>(i));
            stream.entityProperty(name, effects_[i], false);
        }
    } else if (mode == EntityStream::Read) {
        // The count stays 0 if the stream leaves it alone, and then no effect is read.
        int32_t count = 0;
        stream.intProperty("effectsSz", count, 0, actorKindInt, 0);
        // Each effect has an entry of its own: a count past the block's entries cannot be right.
        if (count > 0 && static_cast<size_t>(count) <= stream.keyCount()) {
            for (int32_t i = 0; i < count; ++i) {
                char name[32];
                std::snprintf(name, sizeof name, "effectLink_%d", i);
                EntityHandle link;
                stream.entityProperty(name, link, false);
                // Links are appended in index order to what effects_ already holds; the list is
                // not emptied first.
                effects_.push_back(link);
            }
        }
    }

    // The gender the list carried becomes the base sex; an unknown name keeps it.
    int32_t chosen = sex;
    for (int32_t i = 0; i < 3; ++i)
        if (gender == WideString(actorGenderNames[i]))
            chosen = i;
    // The comparison is with the sex from before the pass. If the Gender entry did not change it,
    // a sex that came in with the Attributes block stands; if it did, the named gender is written
    // over the block's value, which is why this step comes last.
    if (chosen != sex) {
        // The value is set directly in the base block, so the derived attributes are stale until
        // recompute has run.
        attributes_.base.traits.values[Traits::Sex] = chosen;
        attributes_.recompute();
    }
}

// ---- The "<actor>" record

void Actor::writeExtra(halcyx::BOStream& out)
{
    // The order from here on is mirrored in readExtra: header, route, kill lists, two messages,
    // attribute changes, resume flag, and then the saved-game part. A new piece belongs at the
    // end, under a higher version, so that older records can still be read.
    halcyx::TaggedHeader header;
    header.tag = halcyx::String(actorExtraTag);
    // What the actor is doing now, in a saved game only: a mission's or an entity file's actor starts afresh,
    // and such a file has no world for the links to name: its record stays the older version, byte for byte.
    const bool resumable = World::savedGameMode != 0;
    header.version = resumable ? ExtraRecordVersion : ExtraResumeVersion;
    halcyx::writeTaggedHeader(header, out);
    writeRouteRecord(out);
    writeActorKillLists(out, killPositions_, killsByRace_);
    lastMessage_.writeBinary(out);
    attackRecord_.writeBinary(out);
    changes_.writeDelta(out);
    // Written in both cases, because a reader that sees ExtraResumeVersion or later expects this
    // byte. Outside a saved game it is 0 and ends the record.
    out.writeByte(resumable ? 1 : 0);
    if (resumable) {
        writeResumeState(out);
        writeSearchRecord(out);
        // The size of the box is stored, not its place: with a minimum of 10 and a maximum of 34
        // on one axis, 24 is written.
        out.writeInt(box.maximum.x - box.minimum.x);
        out.writeInt(box.maximum.y - box.minimum.y);
        out.writeInt(box.maximum.z - box.minimum.z);
        writeVector(out, offset);
    }
}

// ---- What a saved game's actor is doing

struct Actor::ResumeState {
    // Gathers the values of readResumeState until the whole record has proved readable;
    // takeResumeState then copies them into the actor. For a record without resume state that copy
    // is not made, so these defaults do not reach the actor.
    int32_t headedToNode = -1;
    halcyx::Vector3 moveGoal;
    uint8_t running = 1;
    std::deque<Order> orders;
    int32_t blockedTicks = 0;
    halcyx::Vector3 blockedPosition;
    float orderDelay = 0.0f;
    float idleHoldTime = 0.0f;
    halcyx::Integer3 waypointCell;
    int32_t attackReserve = 0;
    float pendingActionCost = 0.0f;
    EntityHandle useTarget, usedItem, reachTarget, reachCompanion, interactTarget;
    int32_t reachParam = -1;
    int64_t nextOverdoseThink = 0;
    int64_t nextGlowCheck = 0;
    uint8_t attackFired = 0;
};

namespace {

void writeActorLink(halcyx::BOStream& out, EntityHandle link)
{
    // The link is stored as two 16-bit numbers, four bytes in all, and the entity itself is not
    // written. It can only be resolved in a world that gives its entities the same index and
    // serial, which is why these links appear in saved games alone.
    out.writeUShort(link.index());
    out.writeUShort(link.serial());
}

EntityHandle readActorLink(halcyx::BIStream& in)
{
    // The halves are read in separate statements because C++ does not fix the order in which
    // function arguments are evaluated; two reads inside the constructor call could swap index and
    // serial.
    const uint16_t index = in.readUShort();
    const uint16_t serial = in.readUShort();
    return EntityHandle(index, serial);
}

// Bytes of a stored order: the command and the stop distance.
constexpr uint64_t actorOrderBytes = GameCommand::kSize + 4;

} // namespace

void Actor::writeResumeState(halcyx::BOStream& out) const
{
    // These values carry no names or tags, so readResumeState must take them in the same order and
    // width. A change here needs the same change there and a new record version.
    out.writeInt(headedToNode_);
    writeVector(out, moveGoal_);
    out.writeByte(running_);
    // The count lets the reader check, before it builds anything, that the stated number of
    // fixed-size orders can still fit in the stream.
    out.writeUInt(static_cast<uint32_t>(orders_.size()));
    for (const Order& order : orders_) {
        const GameCommand::Bytes bytes = order.command.toBytes();
        out.write(bytes.data(), static_cast<int32_t>(bytes.size()));
        out.writeFloat(order.stopDistance);
    }
    out.writeInt(blockedTicks_);
    writeVector(out, blockedPosition_);
    out.writeFloat(orderDelay_);
    out.writeFloat(idleHoldTime_);
    out.writeInt(waypointCell_.x);
    out.writeInt(waypointCell_.y);
    out.writeInt(waypointCell_.z);
    out.writeInt(attackReserve_);
    out.writeFloat(pendingActionCost_);
    // The order of the five links is a plain convention shared with the loop in readResumeState.
    // Swapping two of them on one side would not fail; it would quietly exchange, say, the used
    // item and the reach target.
    for (EntityHandle link : {useTarget_, usedItem_, reachTarget_, reachCompanion_, interactTarget_})
        writeActorLink(out, link);
    out.writeInt(reachParam_);
    out.writeInt64(nextOverdoseThink_);
    out.writeInt64(nextGlowCheck_);
    out.writeByte(attackFired_);
}

bool Actor::readResumeState(halcyx::BIStream& in, ResumeState& state)
{
    state.headedToNode = in.readInt();
    state.moveGoal = readVector(in);
    // Any nonzero byte becomes 1, so the field holds 0 or 1 whatever the record contained. The
    // attackFired byte is treated the same way.
    state.running = in.readByte() != 0 ? 1 : 0;
    const uint32_t count = in.readUInt();
    // An order takes GameCommand::kSize bytes plus 4 for the stop distance. A count that needs
    // more than is left is refused here, before the loop starts filling the queue.
    if (in.failed() || count > actorMaxStoredCount || !in.fits(uint64_t{count} * actorOrderBytes)) {
        in.addState(halcyx::Stream::Fail);
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        GameCommand::Bytes bytes{};
        in.read(bytes.data(), static_cast<int32_t>(bytes.size()));
        Order order;
        order.command = GameCommand::read(bytes.data());
        order.stopDistance = in.readFloat();
        state.orders.push_back(order);
    }
    state.blockedTicks = in.readInt();
    state.blockedPosition = readVector(in);
    state.orderDelay = in.readFloat();
    state.idleHoldTime = in.readFloat();
    state.waypointCell.x = in.readInt();
    state.waypointCell.y = in.readInt();
    state.waypointCell.z = in.readInt();
    state.attackReserve = in.readInt();
    state.pendingActionCost = in.readFloat();
    for (EntityHandle* link :
         {&state.useTarget, &state.usedItem, &state.reachTarget, &state.reachCompanion, &state.interactTarget})
        *link = readActorLink(in);
    state.reachParam = in.readInt();
    state.nextOverdoseThink = in.readInt64();
    state.nextGlowCheck = in.readInt64();
    state.attackFired = in.readByte() != 0 ? 1 : 0;
    // A single test covers the reads after the count check. Values taken after a failure land in
    // the state object, which the caller then drops.
    return !in.failed();
}

void Actor::takeResumeState(ResumeState& state)
{
    headedToNode_ = state.headedToNode;
    moveGoal_ = state.moveGoal;
    running_ = state.running;
    // The queue is moved, not copied, so the state's orders are spent after this call and the
    // state must not be taken a second time.
    orders_ = std::move(state.orders);
    blockedTicks_ = state.blockedTicks;
    blockedPosition_ = state.blockedPosition;
    orderDelay_ = state.orderDelay;
    idleHoldTime_ = state.idleHoldTime;
    waypointCell_ = state.waypointCell;
    attackReserve_ = state.attackReserve;
    pendingActionCost_ = state.pendingActionCost;
    useTarget_ = state.useTarget;
    usedItem_ = state.usedItem;
    reachTarget_ = state.reachTarget;
    reachCompanion_ = state.reachCompanion;
    interactTarget_ = state.interactTarget;
    reachParam_ = state.reachParam;
    nextOverdoseThink_ = state.nextOverdoseThink;
    nextGlowCheck_ = state.nextGlowCheck;
    attackFired_ = state.attackFired;
}

void Actor::readExtra(halcyx::BIStream& in)
{
    int32_t version = 0;
    // Versions 1 up to ExtraRecordVersion are accepted; another tag or version fails the stream
    // and leaves the actor unchanged.
    if (!halcyx::readKnownHeader(in, actorExtraTag, 1, ExtraRecordVersion, version)) {
        in.addState(halcyx::Stream::Fail);
        return;
    }
    bool hasRoute = false;
    // The route comes first in each accepted version, so it is read without a version test. It is
    // held locally until the rest of the record has been read.
    std::unique_ptr<PathPlanner> route = readRouteRecord(in, hasRoute);
    if (in.failed())
        return;
    // The copies start from the actor's present values, so parts an older record lacks stay as
    // they are. A version 2 record, for example, brings kill lists, while both messages and the
    // attribute changes are copied back unchanged.
    std::vector<halcyx::Vector3> positions = killPositions_;
    std::vector<int32_t> counters = killsByRace_;
    CombatMessage message = lastMessage_;
    CombatMessage attack = attackRecord_;
    AttributeChanges changes = changes_;
    // The list readers set the Fail state themselves, so a plain return is enough; the message and
    // delta readers below report by their result, and the state is added here for them.
    if (version > 1 && (!readActorKillPositions(in, positions) || !readActorCounters(in, counters)))
        return;
    if (version > 2 && (!message.readBinary(in) || !attack.readBinary(in))) {
        in.addState(halcyx::Stream::Fail);
        return;
    }
    if (version > 3 && !changes.readDelta(in)) {
        in.addState(halcyx::Stream::Fail);
        return;
    }
    bool resumes = false;
    ResumeState state;
    std::unique_ptr<PathPlanner> search;
    halcyx::Integer3 extent;
    halcyx::Vector3 pictureOffset;
    if (version >= ExtraResumeVersion) {
        resumes = in.readByte() != 0;
        // Later versions also come from files that are not saved games, so the version alone does
        // not say that a state follows; the byte just read does.
        if (resumes && !readResumeState(in, state))
            return;
        // A record with resume state but older than ExtraSearchVersion ends here. The search then
        // stays null, and extent and offset keep their initial values.
        if (resumes && version >= ExtraSearchVersion) {
            search = readSearchRecord(in);
            extent.x = in.readInt();
            extent.y = in.readInt();
            extent.z = in.readInt();
            pictureOffset = readVector(in);
        }
    }
    if (in.failed())
        return;
    // From here on nothing can fail any more, so the actor changes as a whole or not at all.
    killPositions_ = std::move(positions);
    killsByRace_ = std::move(counters);
    lastMessage_ = message;
    attackRecord_ = attack;
    changes_ = changes;
    if (resumes)
        takeResumeState(state);
    // Set for each record that was read, also when it held no extent or offset; the initial values
    // then replace what an earlier read had left.
    savedExtent_ = extent;
    savedOffset_ = pictureOffset;
    // A stored route takes precedence: when there is one, a search read alongside it is discarded.
    // With neither, the actor's current route is left alone.
    if (hasRoute)
        setRoute(std::move(route));
    else if (search)
        setRoute(std::move(search));
}

// ---- The class record

struct Actor::StoredFields {
    // Staging area for the class record: readClassRecord fills it from the stream, and
    // takeStoredFields moves it into the actor only once reading has succeeded.
    int32_t level = 0;
    int32_t xpReward = 0;
    uint8_t turretArmed = 0;
    float knockDownChance = 0.0f;
    WideString rank;
    int32_t rep = 0;
    int32_t missionsCom = 0;
    int32_t startIndex = 0;
    WideString startPosture, randomSpeech, clickSpeech;
    std::array<uint8_t, 8> flags8{}; // enableScriptEvents .. canGamble in record order
    int32_t gambleHate = 0;
    int32_t guiSlot = 0;
    uint8_t alwaysFriend = 0;
    uint8_t selected = 0;
    uint8_t makeDead = 0;
    uint8_t startBurrowed = 0;
    WideString deathType;
    uint8_t unconscious = 0;
    float unconsciousTime = 0.0f;
    uint8_t stunned = 0;
    int64_t finishStun = 0;
    uint8_t immuneFriendly = 0;
    uint8_t havingTurn = 0;
    uint8_t overwatch = 0;
    std::array<uint8_t, BodyLocationCount> injured{};
    int64_t nextPoisonThink = 0;
    std::array<EntityHandle, PlaceCount> equipped{};
    std::array<uint8_t, PlaceCount> overrideFlags{};
    std::array<EntityHandle, PlaceCount> overrideItems{};
    uint8_t currentHand = 0;
    EntityHandle inventory, unarmed1, unarmed2;
    WideString posture, currentAction;
    EntityHandle sneakLink;
    uint8_t deactivated = 0;
    int32_t selectedStance = 0;
    int32_t wantedStance = 0;
    int32_t standHeight = 0;
    int64_t timeSinceRun = 0;
    Attributes base, modifiers;
    ActorStatus status;
    std::array<uint8_t, 4> social{}; // loner, leader, team, vatSkin
    bool hasRoute = false;
    std::unique_ptr<PathPlanner> route;
    halcyx::Vector3 attackDir;
    CombatMessage lastMessage, attackRecord;
    std::vector<EntityHandle> effects;
    std::vector<halcyx::Vector3> killPositions;
    std::vector<int32_t> killsByRace;
    AttributeChanges changes;

    // Every link read, for taking back the entities a failed read made.
    std::vector<EntityHandle*> links()
    {
        // The pointers lead into this object, so they hold only while it lives and its effects
        // list is not resized. A new link field must be added here, or the entity it embedded
        // would be left behind after a failed read.
        std::vector<EntityHandle*> all{&inventory, &unarmed1, &unarmed2, &sneakLink};
        for (size_t i = 0; i < PlaceCount; ++i) {
            all.push_back(&equipped[i]);
            all.push_back(&overrideItems[i]);
        }
        for (EntityHandle& e : effects)
            all.push_back(&e);
        return all;
    }
};

void Actor::stream(StreamContext& context)
{
    // The direction follows from which stream the context carries. Input is looked at first, and
    // with neither set the call does nothing.
    if (context.input != nullptr)
        readClassRecord(*context.input, context);
    else if (context.output != nullptr)
        writeClassRecord(*context.output, context);
}

void Actor::writeClassRecord(halcyx::BOStream& out, StreamContext& context)
{
    // The version precedes even the base class part, so readClassRecord can turn down a record
    // before any of it has reached the entity.
    out.writeInt(ClassRecordVersion);
    Entity::stream(context);
    out.writeInt(level_);
    out.writeInt(xpReward_);
    out.writeByte(turretArmed_);
    out.writeFloat(knockDownChance_);
    out.writeWideString(rank_);
    out.writeInt(rep_);
    out.writeInt(missionsCom_);
    out.writeInt(startIndex_);
    out.writeWideString(startPosture_);
    out.writeWideString(randomSpeech_);
    out.writeWideString(clickSpeech_);
    // The sequence is the index order of flags8: canBarter_ is the sixth here and comes back from
    // flags8[5]. takeStoredFields depends on it.
    for (uint8_t flag : {enableScriptEvents_, isGeneral_, isRecruitMaster_, isQuarterMaster_, isTippable_, canBarter_,
                         barterInScrip_, canGamble_})
        out.writeByte(flag);
    out.writeInt(gambleHate_);
    out.writeInt(guiSlot_);
    out.writeByte(alwaysFriend_);
    out.writeByte(isSelected() ? 1 : 0);
    out.writeByte(makeDead_);
    out.writeByte(startBurrowed_);
    out.writeWideString(deathType_);
    out.writeByte(unconscious_);
    out.writeFloat(unconsciousTime_);
    out.writeByte(stunned_);
    out.writeInt64(finishStun_);
    out.writeByte(immuneFriendly_);
    out.writeByte(havingTurn_);
    out.writeByte(overwatch_);
    for (uint8_t injured : injured_)
        out.writeByte(injured);
    out.writeInt64(nextPoisonThink_);
    for (EntityHandle item : equipped_)
        Entity::writeRecordLink(out, item, context);
    // Flag and link alternate place by place, unlike the equipped items above, which come as one
    // run of links. The reader's loop has the same shape.
    for (size_t i = 0; i < PlaceCount; ++i) {
        out.writeByte(overrideFlags_[i]);
        Entity::writeRecordLink(out, overrideItems_[i], context);
    }
    out.writeByte(currentHand_);
    Entity::writeRecordLink(out, inventory_, context);
    Entity::writeRecordLink(out, unarmedSlot1_, context);
    Entity::writeRecordLink(out, unarmedSlot2_, context);
    out.writeWideString(posture_);
    out.writeWideString(currentAction_);
    Entity::writeRecordLink(out, sneakLink_, context);
    out.writeByte(deactivated_);
    out.writeInt(selectedStance_);
    out.writeInt(wantedStance_);
    out.writeInt(standHeight_);
    out.writeInt64(timeSinceRun_);
    writeAttributes(out, attributes_.base);
    writeAttributes(out, attributes_.modifiers);
    writeActorStatus(out, status_);
    for (uint8_t flag : {loner_, leader_, team_, vatSkin_})
        out.writeByte(flag);
    writeVector(out, attackDir_);
    lastMessage_.writeBinary(out);
    attackRecord_.writeBinary(out);
    out.writeUInt(static_cast<uint32_t>(effects_.size()));
    for (EntityHandle effect : effects_)
        Entity::writeRecordLink(out, effect, context);
    writeActorKillLists(out, killPositions_, killsByRace_);
    // The route follows the kill lists in this record, whereas writeExtra puts it ahead of them.
    // The two layouts are separate and have separate version numbers.
    writeRouteRecord(out);
    changes_.writeDelta(out);
}

void Actor::readClassRecord(halcyx::BIStream& in, StreamContext& context)
{
    const int32_t version = in.readInt();
    // Only the current version is accepted; unlike the "<actor>" record there is no path for older
    // ones.
    if (version != ClassRecordVersion) {
        // A stream that ran out gives a meaningless version number, so the warning is kept for
        // records that really carried a different one.
        if (!in.failed())
            halcyx::reportErrorAt(halcyx::warningChannel, actorRecordSource, actorRecordLine, "incorrect version");
        in.addState(halcyx::Stream::Fail);
        return;
    }
    // The base class reads its part straight from the same stream. Only what follows is staged in
    // StoredFields.
    Entity::stream(context);
    if (in.failed())
        return;

    StoredFields read;
    read.level = in.readInt();
    read.xpReward = in.readInt();
    read.turretArmed = in.readByte();
    read.knockDownChance = in.readFloat();
    in.readWideString(read.rank);
    read.rep = in.readInt();
    read.missionsCom = in.readInt();
    read.startIndex = in.readInt();
    in.readWideString(read.startPosture).readWideString(read.randomSpeech).readWideString(read.clickSpeech);
    for (uint8_t& flag : read.flags8)
        flag = in.readByte();
    read.gambleHate = in.readInt();
    read.guiSlot = in.readInt();
    read.alwaysFriend = in.readByte();
    read.selected = in.readByte();
    read.makeDead = in.readByte();
    read.startBurrowed = in.readByte();
    in.readWideString(read.deathType);
    read.unconscious = in.readByte();
    read.unconsciousTime = in.readFloat();
    read.stunned = in.readByte();
    read.finishStun = in.readInt64();
    read.immuneFriendly = in.readByte();
    read.havingTurn = in.readByte();
    read.overwatch = in.readByte();
    for (uint8_t& injured : read.injured)
        injured = in.readByte();
    read.nextPoisonThink = in.readInt64();
    for (EntityHandle& item : read.equipped)
        item = Entity::readLinkedEntity(in);
    // Read in pairs, as written: the flag of a place, then its item. Two separate loops would take
    // link bytes for flags.
    for (size_t i = 0; i < PlaceCount; ++i) {
        read.overrideFlags[i] = in.readByte();
        read.overrideItems[i] = Entity::readLinkedEntity(in);
    }
    read.currentHand = in.readByte();
    read.inventory = Entity::readLinkedEntity(in);
    read.unarmed1 = Entity::readLinkedEntity(in);
    read.unarmed2 = Entity::readLinkedEntity(in);
    in.readWideString(read.posture).readWideString(read.currentAction);
    read.sneakLink = Entity::readLinkedEntity(in);
    read.deactivated = in.readByte();
    read.selectedStance = in.readInt();
    read.wantedStance = in.readInt();
    read.standHeight = in.readInt();
    read.timeSinceRun = in.readInt64();
    // The blocks are read into copies of the actor's present values, as are the two messages
    // further down, so the actor's own stay intact until takeStoredFields.
    read.base = attributes_.base;
    read.modifiers = attributes_.modifiers;
    read.status = status_;
    // The tests run from left to right and stop at the first failure, so a broken base block keeps
    // the modifiers and the status from being read out of place.
    if (!in.failed() &&
        (!readAttributes(in, read.base) || !readAttributes(in, read.modifiers) || !readActorStatus(in, read.status)))
        in.addState(halcyx::Stream::Fail);
    for (uint8_t& flag : read.social)
        flag = in.readByte();
    read.attackDir = readVector(in);
    read.lastMessage = lastMessage_;
    read.attackRecord = attackRecord_;
    if (!in.failed() && (!read.lastMessage.readBinary(in) || !read.attackRecord.readBinary(in)))
        in.addState(halcyx::Stream::Fail);
    const uint32_t effectCount = in.readUInt();
    // At 4 bytes or more for a link, 100 effects need at least 400 bytes still in the stream. The
    // product is formed in 64 bits, so a large count cannot wrap round to a small size.
    if (!in.failed() && (effectCount > actorMaxStoredCount || !in.fits(effectCount * actorLeastLinkBytes)))
        in.addState(halcyx::Stream::Fail);
    // The list is sized only after the count has passed. The steps below repeat the test for
    // failure so that none of them starts on a stream that has already broken off.
    if (!in.failed()) {
        read.effects.resize(effectCount);
        for (EntityHandle& effect : read.effects)
            effect = Entity::readLinkedEntity(in);
    }
    if (!in.failed())
        readActorKillPositions(in, read.killPositions);
    if (!in.failed())
        readActorCounters(in, read.killsByRace);
    if (!in.failed())
        read.route = readRouteRecord(in, read.hasRoute);
    if (!in.failed() && !read.changes.readDelta(in))
        in.addState(halcyx::Stream::Fail);

    if (in.failed()) {
        // The entities the record embedded go again; the actor keeps what it held.
        std::vector<EntityHandle> held;
        // Links the actor still owns are collected first: a record may name an entity that is
        // already here, and that one must survive the failed read, as must the actor itself.
        collectOwnedEntities(held);
        for (EntityHandle* link : read.links())
            if (link->isValid() && std::find(held.begin(), held.end(), *link) == held.end() && *link != handle())
                link->get()->destroy();
        return;
    }
    takeStoredFields(read);
}

void Actor::takeStoredFields(StoredFields& read)
{
    // The entities the actor owned and the record replaced are destroyed; one kept by both stays.
    std::vector<EntityHandle> before;
    // Taken before the first field changes, since the old links are overwritten below and could
    // not be found afterwards.
    collectOwnedEntities(before);
    // Noted now so that the entity attached at the start is spared by the loop at the end, even if
    // it is missing from the new list.
    EntityHandle controller = attached_;

    // A record without a route leaves the current one in place.
    if (read.hasRoute)
        setRoute(std::move(read.route));
    level_ = read.level;
    xpReward_ = read.xpReward;
    turretArmed_ = read.turretArmed;
    knockDownChance_ = read.knockDownChance;
    rank_ = read.rank;
    rep_ = read.rep;
    missionsCom_ = read.missionsCom;
    startIndex_ = read.startIndex;
    startPosture_ = read.startPosture;
    randomSpeech_ = read.randomSpeech;
    clickSpeech_ = read.clickSpeech;
    enableScriptEvents_ = read.flags8[0];
    isGeneral_ = read.flags8[1];
    isRecruitMaster_ = read.flags8[2];
    isQuarterMaster_ = read.flags8[3];
    isTippable_ = read.flags8[4];
    canBarter_ = read.flags8[5];
    barterInScrip_ = read.flags8[6];
    canGamble_ = read.flags8[7];
    gambleHate_ = read.gambleHate;
    guiSlot_ = read.guiSlot;
    alwaysFriend_ = read.alwaysFriend;
    EntityWorld* world = EntityWorld::current();
    setSelected(read.selected != 0, world != nullptr ? world->entityFrameNumber() + 1 : 1);
    makeDead_ = read.makeDead;
    startBurrowed_ = read.startBurrowed;
    deathType_ = read.deathType;
    unconscious_ = read.unconscious;
    unconsciousTime_ = read.unconsciousTime;
    stunned_ = read.stunned;
    finishStun_ = read.finishStun;
    immuneFriendly_ = read.immuneFriendly;
    havingTurn_ = read.havingTurn;
    overwatch_ = read.overwatch;
    injured_ = read.injured;
    nextPoisonThink_ = read.nextPoisonThink;
    equipped_ = read.equipped;
    overrideFlags_ = read.overrideFlags;
    overrideItems_ = read.overrideItems;
    currentHand_ = read.currentHand;
    inventory_ = read.inventory;
    unarmedSlot1_ = read.unarmed1;
    unarmedSlot2_ = read.unarmed2;
    posture_ = read.posture;
    currentAction_ = read.currentAction;
    sneakLink_ = read.sneakLink;
    deactivated_ = read.deactivated;
    selectedStance_ = read.selectedStance;
    wantedStance_ = read.wantedStance;
    standHeight_ = read.standHeight;
    timeSinceRun_ = read.timeSinceRun;
    attributes_.base.assign(read.base);
    attributes_.modifiers.assign(read.modifiers);
    // Base and modifiers are both replaced first; a recompute between the two would mix new base
    // values with old modifiers.
    attributes_.recompute();
    status_ = read.status;
    loner_ = read.social[0];
    leader_ = read.social[1];
    team_ = read.social[2];
    vatSkin_ = read.social[3];
    attackDir_ = read.attackDir;
    lastMessage_ = read.lastMessage;
    attackRecord_ = read.attackRecord;
    effects_ = std::move(read.effects);
    killPositions_ = std::move(read.killPositions);
    killsByRace_ = std::move(read.killsByRace);
    changes_ = read.changes;

    std::vector<EntityHandle> after;
    collectOwnedEntities(after);
    // If the actor owned A, B and C before and owns B and D now, A and C are destroyed unless one
    // of them is the attached entity. Validity is tested before the handle is followed, because an
    // owned entity may already be gone.
    for (EntityHandle old : before)
        if (old != controller && old.isValid() && std::find(after.begin(), after.end(), old) == after.end())
            old.get()->destroy();
}

// ---- Ownership

void Actor::collectOwnedEntities(std::vector<EntityHandle>& owned)
{
    // Entries are appended, with the base class's first; the list passed in is not cleared. One
    // entity can appear more than once, for example if two slots hold it, which does not matter to
    // callers that search the list.
    Entity::collectOwnedEntities(owned);
    const auto add = [&owned](EntityHandle link) {
        if (link.isValid())
            owned.push_back(link);
    };
    // This list decides which entities are destroyed after a class record is read. A link field
    // left out would let its old entity linger after a successful read, and after a failed one an
    // entity still in use could be taken for a newly made one.
    add(attached_);
    add(inventory_);
    for (size_t i = 0; i < PlaceCount; ++i) {
        add(equipped_[i]);
        add(overrideItems_[i]);
    }
    add(sneakLink_);
    add(unarmedSlot1_);
    add(unarmedSlot2_);
    for (EntityHandle effect : effects_)
        add(effect);
}

} // namespace kyv
