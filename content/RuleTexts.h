#pragma once
// The English texts of the rules and messages, our own words: the reason
// table, the pronouns of the combat table, and the words of the merged
// rules tables ("name_" + every statistic, skill, trait, derived value,
// chem, perk, race, rank and reputation title; the health descriptions).
// Names without a text of their own are spelt out from their keys.
#include <string>
#include <utility>
#include <vector>

namespace kyvcontent {

using TextEntries = std::vector<std::pair<std::string, std::string>>;

// "game/reason.txt": the "ent_" and "log_" texts of every reason key.
TextEntries reasonTexts();
// "game/combat.txt": the eighteen pronoun texts.
TextEntries combatPronounTexts();
// "game/combat.txt": the lines of the combat log: main lines with their variants, amounts, body locations and
// extra lines per physical type, critical phrases, death lines and the pop-up words.
TextEntries combatLineTexts();
// The words of one merged rules file ("stat", "skill", "trait", "perk", "chems", "race" or "misc"),
// leaving out the keys already in the given entries.
TextEntries ruleWords(const std::string& file, const TextEntries& existing);
// A key spelt out as words: "smallGuns" gives "Small Guns".
std::string spellOut(const std::string& key);

} // namespace kyvcontent
