/*
 * Loads and stores a mission's description of itself as one versioned record, and turns its game
 * type into localised text. Reading starts from the reset state, fills in what the record's
 * version holds and marks the header valid last; writing puts out the same fields in the same
 * order at the newest version. The team rules follow from the game type, with one switch deciding
 * where the type leaves it open.
 */
#include "game/world/MissionHeader.h"

#include "common/Language.h"
#include "game/core/RecordHeader.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/memory/ErrorReport.h"

namespace kyv {

using halcyx::WideString;

namespace {

const char* const kHeaderTag = "<mph>";

// Text key of each game type, by type.
const char* const kGameTypeKeys[] = {"mm_normal", "mm_skirmish", "mm_assault", "mm_ctf", "mm_scavengerHunt"};

const char* gameTypeKey(int32_t gameType)
{
    // Keeps the index inside the five-entry table whatever number a record held: -1 becomes 0, 7
    // becomes 4.
    if (gameType < MissionHeader::GameNormal)
        gameType = MissionHeader::GameNormal;
    if (gameType > MissionHeader::GameScavengerHunt)
        gameType = MissionHeader::GameScavengerHunt;
    return kGameTypeKeys[gameType];
}

} // namespace

MissionHeader::MissionHeader()
{
    reset();
}

void MissionHeader::reset()
{
    valid = 0;
    gameType = GameNormal;
    teamNames.clear();
    teamIndices.clear();
    playerNames.clear();
    playerIndices.clear();
    playerTeams.clear();
    playerSlots.clear();
    maxPlayers = 2;
    speechFile = WideString();
    teamsOnly = 0;
    allowChooseSquad = 1;
    hasPointsLimit = 1;
    picture.reset();
}

bool MissionHeader::read(halcyx::BIStream& in)
{
    // Fields an older record lacks keep these defaults: a version 2 record sets gameType but
    // leaves maxPlayers at 2 and teamsOnly at 0.
    reset();
    int32_t version = 0;
    if (!RecordHeader::read(kHeaderTag, in, RecordVersion, version)) {
        halcyx::reportErrorAt(halcyx::warningChannel, "game/world/world-utils", __LINE__, "invalid mplayer Header");
        return false;
    }
    RecordHeader::readStrings(in, teamNames);
    RecordHeader::readInts(in, teamIndices);
    RecordHeader::readStrings(in, playerNames);
    RecordHeader::readInts(in, playerIndices);
    RecordHeader::readInts(in, playerTeams);
    RecordHeader::readInts(in, playerSlots);
    if (version > 1)
        gameType = in.readInt();
    if (version > 2)
        maxPlayers = in.readInt();
    if (version > 3)
        in.readWideString(speechFile);
    // Below version 5 the three keys are not read, and as reset leaves them alone, they keep their
    // former values.
    if (version > 4) {
        in.readWideString(nameKey);
        in.readWideString(authorKey);
        in.readWideString(descriptionKey);
    }
    if (version > 5) {
        if (in.readByte() != 0) {
            picture = halcyx::ImageZAR::constructEmpty();
            picture->read(in);
        } else {
            picture.reset();
        }
    }
    if (version > 6) {
        teamsOnly = in.readByte();
        allowChooseSquad = in.readByte();
    }
    if (version > 7)
        hasPointsLimit = in.readByte();
    // A stream that failed on the way leaves the fields partly filled, so valid stays 0.
    if (in.failed())
        return false;
    valid = 1;
    return true;
}

bool MissionHeader::write(halcyx::BOStream& out) const
{
    RecordHeader::write(kHeaderTag, RecordVersion, out);
    RecordHeader::writeStrings(out, teamNames);
    RecordHeader::writeInts(out, teamIndices);
    RecordHeader::writeStrings(out, playerNames);
    RecordHeader::writeInts(out, playerIndices);
    RecordHeader::writeInts(out, playerTeams);
    RecordHeader::writeInts(out, playerSlots);
    out.writeInt(gameType);
    out.writeInt(maxPlayers);
    out.writeWideString(speechFile);
    out.writeWideString(nameKey);
    out.writeWideString(authorKey);
    out.writeWideString(descriptionKey);
    // The flag byte must match what follows, or read would take picture bytes for the switches.
    out.writeByte(picture ? 1 : 0);
    if (picture)
        picture->write(out);
    out.writeByte(teamsOnly);
    out.writeByte(allowChooseSquad);
    out.writeByte(hasPointsLimit);
    return !out.failed();
}

bool MissionHeader::isTeamGame() const
{
    if (gameType == GameAssault)
        return false;
    if (gameType != GameNormal)
        return true;
    return hasPointsLimit != 0;
}

bool MissionHeader::isTeamsOnly() const
{
    if (gameType == GameAssault || gameType == GameCaptureFlag)
        return true;
    return teamsOnly != 0;
}

WideString gameTypeDisplayName(int32_t gameType)
{
    // Type 3 asks for "name_mm_ctf"; type 9 is clamped to 4 and asks for "name_mm_scavengerHunt".
    return language.text(WideString("name_") + WideString(gameTypeKey(gameType)));
}

WideString gameTypeDescription(int32_t gameType)
{
    return language.text(WideString("desc_") + WideString(gameTypeKey(gameType)));
}

} // namespace kyv
