// The brain's property list, its binary record and its saved-game extra record.
#include <algorithm>
#include <cstdio>
#include <string_view>

#include "game/core/GameData.h"
#include "game/core/VectorFields.h"
#include "game/entity/EntityTable.h"
#include "game/entity/ai/BaseAI.h"
#include "game/entity/ai/BrainWorld.h"
#include "game/entity/stream/EntityStream.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "halcyx/memory/ErrorReport.h"

namespace kyv {

namespace {

// The least size of a link in a record: a reference is at least its number.
constexpr uint32_t LeastLinkBytes = 4;

} // namespace

// One description serves reading, writing and listing: each call names the key, the field and its
// default, and the stream's mode decides what happens to the field. The flags are bytes, so they
// pass through a local bool and are stored back as 0 or 1 afterwards; without that second step a
// value read would be lost.
void BaseAI::describeProperties(EntityStream& s)
{
    s.group("BaseAI");
    s.textProperty("Item Type", itemType_, "None", 0);
    s.intProperty("Player Index", playerIndex_, 0, 3, 0);
    s.floatProperty("nextEngineThink", nextEngineThink_, 1.0f, 2, 0);
    s.entityProperty("Attached", attached_, false);
    std::vector<halcyx::WideString> natures;
    for (const halcyx::WideString& name : gameData.natures)
        natures.push_back(name);
    s.choiceProperty("Nature", nature, "Default", natures, 18 * static_cast<int32_t>(natures.size()) + 5, 3);
    const std::vector<halcyx::WideString> tactics{halcyx::WideString("Advance"), halcyx::WideString("Hold"),
                                                  halcyx::WideString("Retreat"), halcyx::WideString("Flank")};
    s.choiceProperty("Tactic", tactic, "Hold", tactics, 3, 3);
    bool cover = useCover != 0;
    s.boolProperty("Use Cover", cover, true, 1, 3);
    useCover = cover ? 1 : 0;
    bool sneak = useSneak != 0;
    s.boolProperty("Use Sneak", sneak, false, 1, 3);
    useSneak = sneak ? 1 : 0;
    bool asleep = sleeping != 0;
    s.boolProperty("Sleeping", asleep, false, 1, 3);
    sleeping = asleep ? 1 : 0;
    s.textProperty("Item Tag", itemTag, "", 1);
    std::vector<halcyx::WideString> tauntSets;
    if (s.mode() == EntityStream::Apply || s.mode() == EntityStream::Collect) {
        tauntSets.emplace_back("Racial");
        tauntSets.emplace_back("None");
    }
    s.choiceProperty("Taunts", taunts, "Racial", tauntSets, 41, 3);
    s.entityProperty("Current Target", currentTarget, false);
    s.floatProperty("Target Rating", targetRating, 0.0f, 2, 0);
    s.entityProperty("Controller", controller, false);
    s.floatProperty("Think Rate", thinkRate, 1.5f, 2, 0);
    s.floatProperty("Highest Desire", highestDesire, 0.5f, 2, 0);
    s.intProperty("Path Attempts", pathAttempts, 0, 3, 0);
    s.int64Property("New Think", newThink, 0);
    bool held = suppressed != 0;
    s.boolProperty("Supressed", held, false, 1, 0);
    suppressed = held ? 1 : 0;
    bool tried = attemptSuppressed != 0;
    s.boolProperty("AttemptSupressed", tried, false, 1, 0);
    attemptSuppressed = tried ? 1 : 0;
    s.intProperty("lastAmmo", lastAmmo, -1, 3, 0);
    s.entityProperty("blockobj", blockObject, false);
    // The vis list lives in binary blocks only.
    char key[32];
    if (s.mode() == EntityStream::Write) {
        auto count = static_cast<int32_t>(visibleEntities.size());
        s.intProperty("VisListSz", count, 0, 3, 0);
        for (size_t i = 0; i < visibleEntities.size(); ++i) {
            // The longest key, Link_ with ten digits and the end mark, takes 16 of the 32 bytes.
            std::snprintf(key, sizeof key, "Link_%d", static_cast<int32_t>(i));
            s.entityProperty(key, visibleEntities[i], false);
        }
    } else if (s.mode() == EntityStream::Read) {
        int32_t count = 0;
        s.intProperty("VisListSz", count, 0, 3, 0);
        // A count beyond what a table can hold is damage: no entry is read.
        if (count < 0 || static_cast<uint32_t>(count) > EntityTable::MaxSlots)
            count = 0;
        std::vector<EntityHandle> read;
        for (int32_t i = 0; i < count; ++i) {
            std::snprintf(key, sizeof key, "Link_%d", i);
            EntityHandle link;
            s.entityProperty(key, link, false);
            read.push_back(link);
        }
        visibleEntities = std::move(read);
        // Binding looks up the nature, which has been read further up, and it appends, so a brain
        // that is already bound must not be bound again.
        if (demeanours.empty())
            bindDemeanours();
        // Writing or listing leaves the brain and the world's generator as they were.
        randomiseTargetScan();
    }
}

// Writes the record if there is an output, otherwise reads one if there is an input, and does
// nothing with neither. The two halves must name the same fields with the same widths in the same
// order, since the record carries no keys; a change to the layout needs a new RecordVersion, or
// old records would be read at shifted positions. Reading has two stages: the values go into
// locals, and the members are set after the last check.
void BaseAI::stream(StreamContext& context)
{
    if (context.output != nullptr) {
        halcyx::BOStream& out = *context.output;
        out.writeInt(RecordVersion);
        out.writeWideString(itemType_);
        out.writeInt(playerIndex_);
        out.writeFloat(nextEngineThink_);
        Entity::writeRecordLink(out, attached_, context);
        out.writeWideString(nature);
        out.writeWideString(tactic);
        out.writeByte(useCover);
        out.writeByte(useSneak);
        out.writeByte(sleeping);
        out.writeWideString(itemTag);
        out.writeWideString(taunts);
        Entity::writeRecordLink(out, currentTarget, context);
        out.writeFloat(targetRating);
        Entity::writeRecordLink(out, controller, context);
        out.writeFloat(thinkRate);
        out.writeFloat(highestDesire);
        out.writeInt(pathAttempts);
        out.writeInt64(newThink);
        out.writeByte(suppressed);
        out.writeByte(attemptSuppressed);
        out.writeInt(lastAmmo);
        Entity::writeRecordLink(out, blockObject, context);
        out.writeUInt(static_cast<uint32_t>(visibleEntities.size()));
        for (EntityHandle link : visibleEntities)
            Entity::writeRecordLink(out, link, context);
        if (demeanours.empty())
            bindDemeanours();
        out.writeUInt(static_cast<uint32_t>(demeanours.size()));
        for (const auto& record : demeanours)
            out.writeFloat(record->desire);
        return;
    }
    if (context.input == nullptr)
        return;
    halcyx::BIStream& in = *context.input;
    // Only the exact version is accepted: with no keys in the record there is nothing to tell
    // which fields another layout holds.
    if (in.readInt() != RecordVersion) {
        halcyx::reportErrorAt(halcyx::warningChannel, "game/entity/estream", 328, "incorrect version");
        in.addState(halcyx::Stream::Fail);
        return;
    }
    // Everything is read aside first: a record that breaks off changes nothing.
    halcyx::WideString item, readNature, readTactic, readItemTag, readTaunts;
    in.readWideString(item);
    const int32_t player = in.readInt();
    const float engineThink = in.readFloat();
    // This local hides the member function body() for the rest of the method.
    const EntityHandle body = Entity::readLinkedEntity(in);
    in.readWideString(readNature).readWideString(readTactic);
    const uint8_t cover = in.readByte();
    const uint8_t sneak = in.readByte();
    const uint8_t asleep = in.readByte();
    in.readWideString(readItemTag).readWideString(readTaunts);
    const EntityHandle target = Entity::readLinkedEntity(in);
    const float rating = in.readFloat();
    const EntityHandle squadLink = Entity::readLinkedEntity(in);
    const float rate = in.readFloat();
    const float desire = in.readFloat();
    const int32_t attempts = in.readInt();
    const int64_t decayedTo = in.readInt64();
    const uint8_t held = in.readByte();
    const uint8_t tried = in.readByte();
    const int32_t ammo = in.readInt();
    const EntityHandle blocker = Entity::readLinkedEntity(in);
    const uint32_t visibleCount = in.readUInt();
    // The count is checked before the list is built: 1000 links need at least 4000 bytes. The
    // product is taken in 64 bits, as 1073741824 * 4 would wrap to 0 in 32 and let the count
    // through.
    if (in.failed() || !in.fits(static_cast<uint64_t>(visibleCount) * LeastLinkBytes)) {
        in.addState(halcyx::Stream::Fail);
        return;
    }
    std::vector<EntityHandle> visible;
    for (uint32_t i = 0; i < visibleCount && !in.failed(); ++i)
        visible.push_back(Entity::readLinkedEntity(in));
    if (in.failed())
        return;
    // The desires come last and are counted against the demeanours of the nature read: bind
    // them first, and let a brain that had none go back to none when the desires are damaged.
    const halcyx::WideString previousNature = nature;
    const int32_t previousRow = natureRow;
    // Remembers whether the records are made here, so that the way back removes a list bound for
    // this read and leaves one that was there before.
    const bool hadDemeanours = !demeanours.empty();
    if (!hadDemeanours) {
        nature = readNature;
        bindDemeanours();
    }
    std::vector<float> desires;
    if (!readDesires(in, desires)) {
        if (!hadDemeanours) {
            // Both lists go together, since ranking holds plain pointers to the records that
            // demeanours owns.
            ranking.clear();
            demeanours.clear();
        }
        nature = previousNature;
        natureRow = previousRow;
        in.addState(halcyx::Stream::Fail);
        return;
    }
    // From here on nothing is read, so the members change together or not at all.
    itemType_ = item;
    playerIndex_ = player;
    nextEngineThink_ = engineThink;
    attached_ = body;
    nature = readNature;
    tactic = readTactic;
    useCover = cover;
    useSneak = sneak;
    sleeping = asleep;
    itemTag = readItemTag;
    taunts = readTaunts;
    currentTarget = target;
    targetRating = rating;
    controller = squadLink;
    thinkRate = rate;
    highestDesire = desire;
    pathAttempts = attempts;
    newThink = decayedTo;
    suppressed = held;
    attemptSuppressed = tried;
    lastAmmo = ammo;
    blockObject = blocker;
    visibleEntities = std::move(visible);
    randomiseTargetScan();
    // readDesires has refused any count above the bound list, so the index stays inside it. With 8
    // desires for 10 demeanours the last two keep the desire they have.
    for (size_t i = 0; i < desires.size(); ++i)
        demeanours[i]->desire = desires[i];
}

// Reads a count and that many floats into the caller's vector and leaves the demeanours alone, so
// a caller can still give up. The brain must be bound first: the count is measured against the
// bound list, and with an unbound brain only a count of 0 would pass.
bool BaseAI::readDesires(halcyx::BIStream& in, std::vector<float>& desires)
{
    const uint32_t count = in.readUInt();
    if (in.failed())
        return false;
    // A smaller count is accepted and a larger one is not, because the callers use each desire's
    // position as an index into demeanours.
    if (count > demeanours.size()) {
        debugMessage("Error reading in AI reaction table");
        in.addState(halcyx::Stream::Fail);
        return false;
    }
    if (!in.fits(static_cast<uint64_t>(count) * 4))
        return false;
    desires.clear();
    for (uint32_t i = 0; i < count; ++i)
        desires.push_back(in.readFloat());
    return !in.failed();
}

// Writes nothing outside saved-game streaming, and readExtra tests the same condition; the two
// must agree, or the reader would look for a record that was not written. The tagged header goes
// first, so that the reader can tell this record from another one and knows its version.
void BaseAI::writeExtra(halcyx::BOStream& out)
{
    if (!BrainWorld::current().isSavedGameStreaming())
        return;
    halcyx::writeTaggedHeader(halcyx::TaggedHeader{halcyx::String(ExtraTag), ExtraRecordVersion}, out);
    out.writeUInt(static_cast<uint32_t>(demeanours.size()));
    for (const auto& record : demeanours)
        out.writeFloat(record->desire);
    writeThinkState(out);
}

void BaseAI::readExtra(halcyx::BIStream& in)
{
    if (!BrainWorld::current().isSavedGameStreaming())
        return;
    if (demeanours.empty())
        bindDemeanours();
    const int32_t start = in.tell();
    halcyx::TaggedHeader header;
    halcyx::readTaggedHeader(header, in);
    if (in.failed() || std::string_view(header.tag.c_str()) != ExtraTag) {
        // Another record follows: leave it to its reader.
        in.seek(start);
        return;
    }
    if (header.version < 0 || header.version > ExtraRecordVersion) {
        in.addState(halcyx::Stream::Fail);
        return;
    }
    std::vector<float> desires;
    if (!readDesires(in, desires))
        return;
    // Records below ExtraThinkStateVersion end after the desires. The desires are applied last, so
    // a think state that fails to read leaves them unchanged.
    if (header.version >= ExtraThinkStateVersion && !readThinkState(in))
        return;
    for (size_t i = 0; i < desires.size(); ++i)
        demeanours[i]->desire = desires[i];
}

namespace {

void writeBrainLink(halcyx::BOStream& out, EntityHandle link)
{
    out.writeUShort(link.index());
    out.writeUShort(link.serial());
}

EntityHandle readBrainLink(halcyx::BIStream& in)
{
    // The halves are read into locals because the order in which constructor arguments are
    // evaluated is not fixed; two reads inside the call could swap index and serial.
    const uint16_t index = in.readUShort();
    const uint16_t serial = in.readUShort();
    return EntityHandle(index, serial);
}

// Bytes of one stored move order.
constexpr uint64_t StoredMoveOrderBytes = 33;

} // namespace

// Writes the state in the order in which readThinkState takes it back; a field added here needs
// its counterpart there and a new version.
void BaseAI::writeThinkState(halcyx::BOStream& out)
{
    out.writeWideString(currentDemeanour);
    // The ranking as positions in the demeanour list: its order decides between equal desires.
    out.writeUInt(static_cast<uint32_t>(ranking.size()));
    for (const Demeanour* record : ranking) {
        // A record is stored as its position, as a pointer means nothing once saved: if the fourth
        // demeanour ranks first, the first byte is 3. One byte reaches position 255.
        uint8_t position = 0;
        for (size_t i = 0; i < demeanours.size(); ++i)
            if (demeanours[i].get() == record)
                position = static_cast<uint8_t>(i);
        out.writeByte(position);
    }
    out.writeFloat(nextTargetScan);
    out.writeFloat(waitUntil);
    out.writeFloat(lastActionPoints);
    out.writeFloat(weaponCheckTime);
    out.writeByte(turnDone);
    out.writeByte(sideStepAllowed);
    out.writeByte(moveFinished);
    out.writeByte(actionStarted);
    out.writeInt(stallCount);
    out.writeInt(repeatCount);
    writeBrainLink(out, miscTarget);
    writeVector(out, lastTargetPosition);
    writeVector(out, homeFacing);
    out.writeInt64(nextGameThink_);
    out.writeUInt(static_cast<uint32_t>(moveHistory.size()));
    // Each order takes 33 bytes: two vectors of 12, one byte and two floats of 4.
    // StoredMoveOrderBytes must follow any change here, as the reader's size check rests on it.
    for (const MoveOrder& order : moveHistory) {
        writeVector(out, order.destination);
        out.writeByte(order.run ? 1 : 0);
        out.writeFloat(order.stopDistance);
        out.writeFloat(order.tolerance);
        writeVector(out, order.from);
    }
}

// Reads everything into locals and sets the members after the last test, so a false return leaves
// the brain as it was. The demeanours must be bound before the call, as the stored positions point
// into their list.
bool BaseAI::readThinkState(halcyx::BIStream& in)
{
    halcyx::WideString demeanour;
    in.readWideString(demeanour);
    const uint32_t ranked = in.readUInt();
    if (in.failed() || ranked != ranking.size() || !in.fits(ranked)) {
        in.addState(halcyx::Stream::Fail);
        return false;
    }
    std::vector<Demeanour*> order;
    for (uint32_t i = 0; i < ranked; ++i) {
        const uint8_t position = in.readByte();
        // Each position must lie in the list and appear once; with the count equal to the
        // ranking's, the result is a reordering that leaves no demeanour out. Positions 2, 0, 2
        // fail at the third byte.
        if (position >= demeanours.size() ||
            std::find(order.begin(), order.end(), demeanours[position].get()) != order.end()) {
            in.addState(halcyx::Stream::Fail);
            return false;
        }
        order.push_back(demeanours[position].get());
    }
    const float scan = in.readFloat();
    const float wait = in.readFloat();
    const float points = in.readFloat();
    const float weaponCheck = in.readFloat();
    const uint8_t done = in.readByte();
    const uint8_t sideStep = in.readByte();
    const uint8_t finished = in.readByte();
    const uint8_t started = in.readByte();
    const int32_t stalls = in.readInt();
    const int32_t repeats = in.readInt();
    const EntityHandle misc = readBrainLink(in);
    const halcyx::Vector3 targetAt = readVector(in);
    const halcyx::Vector3 facing = readVector(in);
    const int64_t remark = in.readInt64();
    const uint32_t orders = in.readUInt();
    // The limit and the size test come before the vector is made, so a damaged count cannot ask
    // for a huge allocation. The product is 64 bits wide because StoredMoveOrderBytes is.
    if (in.failed() || orders > MaxStoredMoveOrders || !in.fits(orders * StoredMoveOrderBytes)) {
        in.addState(halcyx::Stream::Fail);
        return false;
    }
    std::vector<MoveOrder> history(orders);
    for (MoveOrder& given : history) {
        given.destination = readVector(in);
        given.run = in.readByte() != 0;
        given.stopDistance = in.readFloat();
        given.tolerance = in.readFloat();
        given.from = readVector(in);
    }
    if (in.failed())
        return false;
    currentDemeanour = demeanour;
    ranking = std::move(order);
    nextTargetScan = scan;
    waitUntil = wait;
    lastActionPoints = points;
    weaponCheckTime = weaponCheck;
    turnDone = done != 0 ? 1 : 0;
    sideStepAllowed = sideStep != 0 ? 1 : 0;
    moveFinished = finished != 0 ? 1 : 0;
    actionStarted = started != 0 ? 1 : 0;
    stallCount = stalls;
    repeatCount = repeats;
    miscTarget = misc;
    lastTargetPosition = targetAt;
    homeFacing = facing;
    nextGameThink_ = remark;
    moveHistory = std::move(history);
    // Set once the whole state is in place; a failed read leaves the mark as it was.
    keepsLoadedState_ = 1;
    return true;
}

} // namespace kyv
