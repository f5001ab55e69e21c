/*
 * Writes one fixed text, the AI's lists and weight matrices, below the output folder. The numbers
 * are tied to the names by position alone: a matrix row belongs to the event or nature at the same
 * place in its list, and a column to the demeanour at that place. In the third event row,
 * tookDamage, the first column is 8, so it weighs Attack at 0.8. A demeanour added or moved
 * therefore changes starting_demeanours and every row of both matrices.
 */
#include "content/AiTable.h"

#include <string>

#include "content/ContentFiles.h"

namespace kyvcontent {
namespace {

// Desires and weights are tenths: 10 stands for 1.0.
// Columns of every row, in this order: Attack MoveFlee MoveCover MoveWander
// MiscAssistHeal MiscEatCorpse MiscLayTrap MiscDisarmTrap MiscTriggerAlarm
// MiscInvestigate.
const char* const aiTableText =
    "// The AI vocabulary and its weight tables (tenths: 10 stands for 1.0).\r\n"
    "natures = {Default RepairBot Looter Coward Dummy}\r\n"
    "demeanours = {Attack MoveFlee MoveCover MoveWander MiscAssistHeal MiscEatCorpse MiscLayTrap MiscDisarmTrap "
    "MiscTriggerAlarm MiscInvestigate}\r\n"
    "events = {seeTarget seeCorpse tookDamage hearCombat caughtThief overrideFlee seeTrap}\r\n"
    "// The desire each demeanour relaxes to.\r\n"
    "starting_demeanours = {1 0 0 3 0 0 0 0 0 1}\r\n"
    "// How strongly each demeanour answers an event: one row per event, in the order of the list.\r\n"
    "demeanours_versus_events = {\r\n"
    "    {9 1 3 0 0 0 1 0 2 2}\r\n"
    "    {0 1 0 0 2 6 0 0 1 4}\r\n"
    "    {8 4 6 0 1 0 0 0 2 1}\r\n"
    "    {5 1 3 0 0 0 0 0 1 7}\r\n"
    "    {7 0 0 0 0 0 0 0 3 2}\r\n"
    "    {0 10 0 0 0 0 0 0 0 0}\r\n"
    "    {0 0 2 0 0 0 0 6 0 1}\r\n"
    "}\r\n"
    "// How strongly a kind of unit feels each demeanour: one row per nature, in the order of the list.\r\n"
    "demeanours_versus_natures = {\r\n"
    "    {8 3 5 5 2 1 2 3 4 6}\r\n"
    "    {2 5 3 4 10 0 0 2 2 3}\r\n"
    "    {5 4 4 5 1 10 1 2 2 5}\r\n"
    "    {3 10 8 4 1 1 1 1 6 3}\r\n"
    "    {0 0 0 0 0 0 0 0 0 0}\r\n"
    "}\r\n";

} // namespace

int generateAiTable(const GeneratorContext& context)
{
    const std::filesystem::path file = context.output / "core" / "tables" / "aitable.txt";
    // The text carries its own CRLF line ends and closing braces, so it goes out whole in a single
    // write.
    if (!writeFile(file, std::string(aiTableText)))
        return fail("cannot write " + file.string());
    return 0;
}

} // namespace kyvcontent
