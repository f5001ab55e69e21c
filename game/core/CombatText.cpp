/*
 * Finds the text for a key, choosing among its numbered variants, and puts gendered pronouns into
 * it. Two pieces of state live for the whole run: a random generator, seeded on its first draw
 * unless it was seeded before, and a cache of pronoun texts filled through lookupCombatText
 * itself. applySexPronouns works on text that has already been looked up, so callers do the
 * look-up first.
 */
#include "game/core/CombatText.h"

#include <array>

#include "game/core/MessageWorld.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/math/Random.h"
#include "halcyx/text/Dictionary.h"
#include "halcyx/text/TIStringStream.h"
#include "halcyx/time/Clock.h"

namespace kyv {

using halcyx::WideString;

namespace {

struct VariantGenerator {
    halcyx::Random random;
    bool seeded = false;
};

// A local static is built on the first call, so use from another static initialiser does not
// depend on the order of initialisation.
VariantGenerator& variantGenerator()
{
    static VariantGenerator generator;
    return generator;
}

halcyx::Random& seededGenerator()
{
    VariantGenerator& generator = variantGenerator();
    if (!generator.seeded)
        seedCombatTextGenerator(halcyx::calendarSeconds());
    return generator.random;
}

// The pronoun words, in the order of the texts of one gender.
constexpr std::array<const char*, 6> pronounWords = {"He", "Him", "Himself", "His", "Other1", "Other2"};
// The position is the index into Pronouns::sets, and pronounSet returns 0, 1 and 2 by the same
// order.
constexpr std::array<const char*, 3> genderWords = {"Male", "Female", "Thing"};
// Matched with pronounWords by position, since replaceTokens uses one index for the token and its
// text.
constexpr std::array<const char*, 6> firstTokens = {"<sex1_he>",  "<sex1_him>",    "<sex1_himself>",
                                                    "<sex1_his>", "<sex1_other1>", "<sex1_other2>"};
constexpr std::array<const char*, 6> secondTokens = {"<sex2_he>",  "<sex2_him>",    "<sex2_himself>",
                                                     "<sex2_his>", "<sex2_other1>", "<sex2_other2>"};

using PronounSet = std::array<WideString, pronounWords.size()>;

struct Pronouns {
    std::array<PronounSet, genderWords.size()> sets;
    bool loaded = false;
};

Pronouns& pronouns()
{
    static Pronouns texts;
    return texts;
}

// The pronoun texts, read from the combat table on first use and kept.
const Pronouns& loadedPronouns()
{
    Pronouns& texts = pronouns();
    if (texts.loaded)
        return texts;
    const halcyx::Dictionary& table = MessageWorld::current().combatTable();
    for (size_t g = 0; g < genderWords.size(); ++g)
        for (size_t p = 0; p < pronounWords.size(); ++p) {
            // Keys look like CombatSexFemaleHim, one for each gender and word, 18 in all.
            WideString key = WideString("CombatSex") + WideString(genderWords[g]) + WideString(pronounWords[p]);
            texts.sets[g][p] = lookupCombatText(table, key, -1.0f);
        }
    texts.loaded = true;
    return texts;
}

const PronounSet& pronounSet(const Pronouns& texts, const WideString& gender)
{
    if (gender == WideString("Male"))
        return texts.sets[0];
    if (gender == WideString("Female"))
        return texts.sets[1];
    // Any gender name other than the two above falls back to the texts for things.
    return texts.sets[2];
}

bool hasSexToken(const WideString& text)
{
    return text.find(WideString("<sex")) >= 0;
}

// Replaces the tokens [first, end) of the list by the matching texts of the set.
void replaceTokens(WideString& text, const std::array<const char*, 6>& tokens, const PronounSet& set, size_t first,
                   size_t end)
{
    for (size_t i = first; i < end; ++i)
        text.replaceAll(WideString(tokens[i]), set[i]);
}

} // namespace

void seedCombatTextGenerator(int64_t seconds)
{
    VariantGenerator& generator = variantGenerator();
    // Unsigned arithmetic, so large times wrap without harm. Equal seconds give an equal seed, and
    // with it the same run of choices.
    generator.random.seed = static_cast<uint32_t>(seconds) * 214013u + 2531011u;
    generator.seeded = true;
}

void forgetCombatPronouns()
{
    // A fresh object has loaded false, which makes loadedPronouns read the table again. Without
    // this the old texts would outlive a change of table.
    pronouns() = Pronouns();
}

WideString& lookupCombatText(const halcyx::Dictionary& table, WideString& key, float choice)
{
    if (choice > 1.0f)
        choice = 1.0f;

    int32_t count = -1;
    {
        halcyx::TIStringStream in = table.valueStream(key + u"_Size");
        in.readInt(count);
        if (in.failed())
            count = -1;
    }

    WideString suffix;
    // Without a readable size, or with one below 1, the suffix stays empty and the plain key is
    // used.
    if (count >= 1) {
        int32_t n = 1;
        // With 4 variants a choice of 0 gives 0.5, cut to 0, so variant 1; 0.5 gives 2.0, so
        // variant 3; and 1 gives 3.5, cut to 3, so variant 4.
        if (choice >= 0.0f) {
            // The sum is at least 0.5, so truncation is the floor.
            n = halcyx::toIntChecked(static_cast<float>(count - 1) * choice + 0.5f, 0, count - 1, 0) + 1;
        } else {
            // The extreme variants are half as likely as the others.
            const float drawn = seededGenerator().range(1.0f, static_cast<float>(count));
            n = halcyx::toIntChecked(drawn + 0.5f, 1, count, 1);
        }
        // "_<n>", written without a format pass: a line or two of text for every hit.
        char16_t digits[16];
        uint32_t at = 16;
        // The test at == 16 makes sure of at least one digit. For 12 the buffer ends in "_12",
        // starting at 13 with length 3.
        for (uint32_t v = static_cast<uint32_t>(n); at == 16 || v != 0; v /= 10)
            digits[--at] = static_cast<char16_t>(u'0' + v % 10);
        digits[--at] = u'_';
        suffix.appendText(digits + at, 16 - at);
    }

    WideString text = table.value(key + suffix);
    if (text.isEmpty() && !suffix.isEmpty())
        text = table.value(key);
    if (text.isEmpty())
        MessageWorld::current().printMessage(WideString("Could not find combat string: ") + key + suffix);
    // The caller's key is overwritten, so the report above has to come first, while the key can
    // still be named.
    key = text;
    return key;
}

void applySexPronouns(EntityHandle first, EntityHandle second, WideString& text)
{
    const Pronouns& texts = loadedPronouns();
    if (!hasSexToken(text))
        return;

    MessageWorld& world = MessageWorld::current();
    const PronounSet& firstSet = pronounSet(texts, world.genderName(first));
    // The four common tokens go first and the two rarer ones after them, with a return as soon as
    // no token is left. A text about one person thus never reaches the second person's part.
    replaceTokens(text, firstTokens, firstSet, 0, 4);
    if (!hasSexToken(text))
        return;
    replaceTokens(text, firstTokens, firstSet, 4, 6);
    if (!hasSexToken(text))
        return;

    const bool secondValid = world.isValid(second);
    if (!secondValid)
        world.printMessage(WideString("Remaining sex strings and no second person in: ") + text);
    // Without a valid second person the tokens are still filled, with the texts for things, after
    // the report above.
    const PronounSet& secondSet = pronounSet(texts, secondValid ? world.genderName(second) : WideString("Thing"));
    replaceTokens(text, secondTokens, secondSet, 0, 4);
    if (!hasSexToken(text))
        return;
    replaceTokens(text, secondTokens, secondSet, 4, 6);
    if (hasSexToken(text))
        world.printMessage(WideString("Remaining sex strings in: ") + text);
}

} // namespace kyv
