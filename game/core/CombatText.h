#pragma once
// The shared machinery of combat and feedback lines: the look-up of a key
// with its numbered variants (K_1 .. K_n, their count under K_Size), and the
// pronouns of the people a line names. Variant choices draw from a generator
// of this module, seeded from the calendar clock at its first use, never
// from the world's, so text choices leave the lock-step simulation alone.
#include <cstdint>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/string/WideString.h"

namespace halcyx {
class Dictionary;
}

namespace kyv {

// Replaces key by the text of the key's variant chosen by choice (0..1, clamped
// above 1; negative: a random variant), by the plain key's text when the variant
// has none, or by the empty string (reported to the game's messages).
halcyx::WideString& lookupCombatText(const halcyx::Dictionary& table, halcyx::WideString& key, float choice);

// Replaces the pronoun tokens of the first and second person in text by the
// pronouns of their genders; either handle may be null.
void applySexPronouns(EntityHandle first, EntityHandle second, halcyx::WideString& text);

// Seeds the variant generator as if first used at the calendar time in seconds.
void seedCombatTextGenerator(int64_t seconds);
// Forgets the pronoun texts, so that the next substitution reads them afresh.
void forgetCombatPronouns();

} // namespace kyv
