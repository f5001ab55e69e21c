// kyvtool cdelta: records a new character of a player's race at a level as a
// character delta (race, name, then that level's experience), writes the
// "<cdelta>" block to a file, reads it back and prints its records and the
// character its replay rebuilds, whose blocks match "kyvtool character".
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/core/ActorAttributes.h"
#include "game/core/AttributeChanges.h"
#include "game/core/CharacterProfile.h"
#include "game/core/Experience.h"
#include "game/core/GameData.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/string/WideString.h"
#include "tools/kyvtool/Commands.h"
#include "tools/kyvtool/ToolEnvironment.h"

namespace kyvtool {

namespace {

// Turns a record's type number into its printed name by using it as an index, so the table must
// keep the order of the type values. An unlisted type still prints instead of reading past the
// table.
const char* deltaTypeName(int32_t type)
{
    static const char* const names[] = {"raceChange",        "nameChange",     "ageChange",        "sexChange",
                                        "displayNameChange", "hairTintChange", "skinTintChange",   "teamTintChange",
                                        "statsChange",       "traitChange",    "tagChange",        "experienceLow",
                                        "experienceHigh",    "perkChange",     "skillPointsChange"};
    // The bound comes from the table's own size: with 15 names, 14 gives "skillPointsChange",
    // while 15 and -1 give "unknown".
    return type >= 0 && type < static_cast<int32_t>(sizeof(names) / sizeof(names[0])) ? names[type] : "unknown";
}

// One line per record: its position, type, index and amount, and its string payload.
void printRecords(const kyv::AttributeChanges& changes)
{
    std::printf("delta records %zu\n", changes.records().size());
    size_t position = 0;
    for (const kyv::AttributeChange record : changes.records()) {
        std::printf("  %zu %s index %d amount %d", position++, deltaTypeName(record.type()), record.index(),
                    record.amount());
        // The string is a field of the whole delta, not of the record, so a race or name record
        // prints the delta's one race or name. Other types end the line after the amount.
        if (record.type() == kyv::raceChange)
            std::printf(" \"%s\"", changes.race.toUtf8().c_str());
        else if (record.type() == kyv::nameChange)
            std::printf(" \"%s\"", changes.name.toUtf8().c_str());
        std::printf("\n");
    }
}

} // namespace

// Takes the character through a full round trip: made and changes are filled together, changes
// goes to the file, and read, profile and rebuilt come only from that file. Once the request has
// succeeded, each way out releases the game tables first.
int cdelta(const Arguments& arguments)
{
    CharacterRequest request;
    if (const int failed =
            readCharacterRequest(arguments, "cdelta", "<race> <level> <out> [--data <folder>]", 3, request))
        return failed;
    const Arguments& words = request.words;
    const long level = request.level;
    const halcyx::WideString& race = request.race;

    kyv::ActorAttributes made;
    kyv::AttributeChanges changes;
    // The name is set only after the race is accepted, and a refusal of either one ends the
    // command before a file is opened.
    if (!changes.setRace(made, race, true) || !changes.setName(made, halcyx::WideString("Recruit"), true)) {
        kyv::gameData.release();
        return fail("cdelta: " + words[0] + " is not a race a player can pick");
    }
    // The delta takes experience, not a level, so the level is first converted to its experience
    // value.
    changes.addExperience(made, kyv::experienceForLevel(static_cast<int32_t>(level)), true);

    bool written = false;
    {
        // The block drops the stream and the file before the same path is opened again for
        // reading. If the open fails, written stays false.
        halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.openNative(nativePath(words[2]), halcyx::openWrite);
        if (file) {
            halcyx::BOStream out(file.get(), true);
            written = changes.writeDelta(out);
        }
    }
    kyv::AttributeChanges read;
    bool readBack = false;
    {
        halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.openNative(nativePath(words[2]), halcyx::openRead);
        if (file) {
            halcyx::BIStream in(file.get(), true);
            readBack = read.readDelta(in);
        }
    }
    // Both flags are needed: after a failed write, an older file at that path could still read
    // back well.
    if (!written || !readBack) {
        kyv::gameData.release();
        return fail("cdelta: the delta could not be written to and read back from " + words[2]);
    }

    kyv::CharacterProfile profile;
    kyv::ActorAttributes rebuilt;
    // The result is kept rather than returned at once, so a failed replay still prints the records
    // and the sheet before the command exits with 1.
    const bool replayed = read.replay(&profile, rebuilt, true);
    printRecords(read);
    std::printf("replay %s: %s, type %s\n", replayed ? "ok" : "failed", profile.customName.toUtf8().c_str(),
                profile.itemType.toUtf8().c_str());
    printCharacterSheet(rebuilt);
    kyv::gameData.release();
    return replayed ? 0 : 1;
}

} // namespace kyvtool
