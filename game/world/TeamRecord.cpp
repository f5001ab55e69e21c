/*
 * Saves, restores and queries one team. write and read share one field order: name, enabled,
 * value, then the two counters and wins, which go out only in the longer version that write picks
 * while World::savedGameMode is non-zero. read goes by the version stored in the header, not by
 * the mode, so either form loads. queryQuantity keeps no totals and walks the current world's
 * players at each call.
 */
#include "game/world/TeamRecord.h"

#include "game/core/RecordHeader.h"
#include "game/world/World.h"
#include "game/world/WorldZone.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "game/script/QuantityDescription.h"

namespace kyv {

namespace {
const char* const kTeamTag = "<Team>";
} // namespace

void TeamRecord::reset()
{
    *this = TeamRecord();
}

void TeamRecord::clearRound()
{
    roundCounter = 0;
    wins = 0;
}

bool TeamRecord::write(halcyx::BOStream& out) const
{
    // A saved game's record also holds the score of the match under way; a mission's stays as it was.
    const bool scores = World::savedGameMode != 0;
    RecordHeader::write(kTeamTag, scores ? SavedRecordVersion : RecordVersion, out);
    out.writeWideString(name);
    out.writeByte(enabled);
    out.writeInt(value);
    if (scores) {
        out.writeInt(roundCounter);
        out.writeInt(matchCounter);
        out.writeByte(wins);
    }
    return !out.failed();
}

bool TeamRecord::read(halcyx::BIStream& in)
{
    // Fields that an older record lacks keep these defaults, so value stays 0 below version 2.
    reset();
    int32_t version = 0;
    if (!RecordHeader::read(kTeamTag, in, SavedRecordVersion, version))
        return false;
    in.readWideString(name);
    enabled = in.readByte();
    if (version >= 2)
        value = in.readInt();
    if (version >= SavedRecordVersion) {
        roundCounter = in.readInt();
        matchCounter = in.readInt();
        wins = in.readByte();
    }
    return !in.failed();
}

int32_t TeamRecord::queryQuantity(const QuantityDescription& quantity, const WorldZone& zone) const
{
    World* world = World::current.get();
    if (!world || world->players.empty())
        return 0;
    int32_t index = -1;
    // The team number is found by address, so a copy of a world's record matches none and answers
    // 0.
    for (size_t i = 0; i < world->teams.size(); ++i)
        if (&world->teams[i] == this)
            index = static_cast<int32_t>(i);
    if (index < 0)
        return 0;
    int32_t sum = 0;
    int32_t counted = 0;
    for (Player& player : world->players) {
        if (player.info.team != index)
            continue;
        sum += player.queryQuantity(quantity, zone);
        ++counted;
    }
    if (counted == 0)
        return 0;
    // Integer mean: two players answering 50 and 25 give 75 / 2 = 37.
    if (quantity.subject.compare(halcyx::WideString("hitPoints")) == 0)
        return sum / counted;
    return sum;
}

} // namespace kyv
