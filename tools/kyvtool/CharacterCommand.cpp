// kyvtool character: makes a character of a race at a level the way the
// rules do (race set-up, then the experience of that level) and prints its
// four attribute blocks, so that the derivation can be checked by eye and
// compared with a stored listing.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/core/ActorAttributes.h"
#include "game/core/Experience.h"
#include "game/core/GameData.h"
#include "game/core/PerkTable.h"
#include "halcyx/string/WideString.h"
#include "tools/kyvtool/Commands.h"
#include "tools/kyvtool/ToolEnvironment.h"

namespace kyvtool {

namespace {

// One line: a label and every value of a record by its name.
void printValues(const char* label, const kyv::NameList& names, const int32_t* values)
{
    std::printf("  %s:", label);
    // The name list sets the length, so values must hold at least names.count() entries; nothing
    // here checks it.
    for (int32_t i = 0; i < names.count(); ++i)
        std::printf(" %s %d", names.name(i), values[i]);
    std::printf("\n");
}

// One line: a label and the names of the set flags ("-" when none is set).
void printFlags(const char* label, const kyv::NameList& names, const uint8_t* flags)
{
    std::printf("  %s:", label);
    bool any = false;
    for (int32_t i = 0; i < names.count(); ++i) {
        if (flags[i] != 0) {
            std::printf(" %s", names.name(i));
            any = true;
        }
    }
    // Each flag printed already has a space before it, so a non-empty line needs only its end.
    std::printf(any ? "\n" : " -\n");
}

void printBlock(const char* title, const kyv::Attributes& block)
{
    std::printf("[%s] temporaryEffect %d levSincePerk %d\n", title, block.temporaryEffect, block.levSincePerk);
    printValues("stats", kyv::Stats::names, block.stats.values);
    printValues("traits", kyv::Traits::names, block.traits.values);
    printValues("derived", kyv::Derived::names, block.derived.values);
    printValues("skills", kyv::Skills::names, block.skills.values);
    printFlags("tags", kyv::Skills::names, block.skills.tags);
    printFlags("otraits", kyv::OTraits::names, block.otraits.flags);
    std::printf("  perks:");
    bool any = false;
    // One index serves both the ranks and perkTable, so the two must keep the same order. Perks of
    // rank 0 are left out.
    for (int32_t i = 0; i < kyv::kPerkCount; ++i) {
        if (block.perks.ranks[i] != 0) {
            std::printf(" %s %d", kyv::perkTable[static_cast<size_t>(i)].name, block.perks.ranks[i]);
            any = true;
        }
    }
    std::printf(any ? "\n" : " -\n");
    printValues("chems", kyv::Chems::names, block.chems.values);
}

} // namespace

// Splits the arguments into the data folder and plain words, checks the words, then loads the game
// tables. On success the tables stay loaded for the caller, which releases them as character does.
// The second word is always read as the level, so wordCount must be at least 2.
int readCharacterRequest(const Arguments& arguments, const std::string& command, const std::string& usage,
                         size_t wordCount, CharacterRequest& request)
{
    std::string folder = ".";
    for (size_t i = 0; i < arguments.size(); ++i) {
        // The option needs a word after it. A trailing "--data" is kept as an ordinary word and so
        // usually fails the count below, and when the option is repeated the last folder wins.
        if (arguments[i] == "--data" && i + 1 < arguments.size())
            folder = arguments[++i];
        else
            request.words.push_back(arguments[i]);
    }
    if (request.words.size() != wordCount)
        return fail(command + ": " + usage + " is needed");
    char* end = nullptr;
    request.level = std::strtol(request.words[1].c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so checking the end refuses "12a" as well
    // as values out of range.
    if (request.words[1].empty() || *end != '\0' || request.level < 1 || request.level > kyv::kMaxLevel)
        return fail(command + ": the level is a whole number from 1 to 50");

    searchFolder(folder);
    if (!kyv::gameData.load())
        return fail(command + ": the game tables could not be loaded from " + folder);
    request.race = halcyx::WideString::fromUtf8(request.words[0].c_str());
    return 0;
}

int character(const Arguments& arguments)
{
    CharacterRequest request;
    if (const int failed = readCharacterRequest(arguments, "character", "<race> <level> [--data <folder>]", 2, request))
        return failed;
    const Arguments& words = request.words;
    const long level = request.level;
    const halcyx::WideString& race = request.race;
    // The race can be checked only now, since raceIndexOf looks in the tables that
    // readCharacterRequest has loaded.
    if (kyv::gameData.raceIndexOf(race) < 0)
        return fail("character: unknown race " + words[0]);

    kyv::ActorAttributes attributes;
    // The race comes first as the starting point; the experience is then added on top of the
    // recomputed values.
    attributes.initForRace(race);
    attributes.recompute();
    attributes.addExperience(kyv::experienceForLevel(static_cast<int32_t>(level)));
    // The level is worked back from the stored experience, so the heading shows whether the two
    // conversions agree.
    std::printf("character %s level %ld (level by experience %d)\n", words[0].c_str(), level,
                kyv::levelForExperience(attributes.base.traits.values[kyv::Traits::Experience]));
    printBlock("base", attributes.base);
    printBlock("effective", attributes.effective);
    printBlock("modifiers", attributes.modifiers);
    printBlock("final", attributes.final);
    kyv::gameData.release();
    return 0;
}

// Prints the same four blocks in the same order as character, but without the heading line. It
// shows the attributes as they are and recomputes nothing, so the caller must have them up to
// date.
void printCharacterSheet(const kyv::ActorAttributes& attributes)
{
    printBlock("base", attributes.base);
    printBlock("effective", attributes.effective);
    printBlock("modifiers", attributes.modifiers);
    printBlock("final", attributes.final);
}

} // namespace kyvtool
