/*
 * Turns the record of one attack into log lines and pop-ups, and writes and reads it as a tagged
 * binary block. display drives the text side: it tidies the handles and location, fetches phrases
 * from the combat table, fills the tokens of the main line, lets extraLines add its lines, then
 * floats pop-ups and posts or logs what it added. It changes the record on the way, since the
 * location and the death bit are corrected first and the later steps read them. writeBinary and
 * readBinary stand apart from this and depend on each other's field order.
 */
#include "game/core/CombatMessage.h"

#include <string>
#include <utility>

#include "game/core/Attributes.h"
#include "game/core/CombatText.h"
#include "game/core/GameData.h"
#include "game/core/MessageWorld.h"
#include "game/core/Traits.h"
#include "game/core/VectorFields.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "halcyx/gui/FormattedText.h"
#include "halcyx/math/Color32.h"
#include "halcyx/text/Dictionary.h"

namespace kyv {

using halcyx::WideString;

namespace {

// Values reserved at once before they are read.
constexpr uint32_t ReserveLimit = 1024;

// Index first, then serial: the reverse of the handle's own order.
void writeHandle(halcyx::BOStream& out, EntityHandle handle)
{
    out.writeUShort(handle.index());
    out.writeUShort(handle.serial());
}

EntityHandle readHandle(halcyx::BIStream& in)
{
    // Two statements rather than two constructor arguments, because C++ leaves the order in which
    // arguments are evaluated open and the index has to be read first.
    const uint16_t index = in.readUShort();
    const uint16_t serial = in.readUShort();
    return EntityHandle(index, serial);
}

constexpr halcyx::Color32 kLineColour = halcyx::Color32::rgb(255, 255, 255);
constexpr halcyx::Color32 kPopupColour = halcyx::Color32::rgb(255, 0, 0);

// The physical type of the entity's race ("Humanoid" ...).
WideString physicalTypeOf(EntityHandle entity)
{
    // An entity without attributes is treated as race 0, so a type is still looked up for it.
    const Attributes* attributes = MessageWorld::current().attributesOf(entity);
    return gameData.getPhysicalType(attributes ? attributes->traits.values[Traits::Race] : 0);
}

// The entity's display name, escaped for markup.
WideString escapedName(EntityHandle entity)
{
    return halcyx::FormattedText::escape(MessageWorld::current().entityName(entity));
}

// The word that stands for an attacker without a name (a bomb), double-byte text one byte per character.
WideString bombWord()
{
    static const char16_t word[] = {0x00D5, 0x00A8, 0x00B5, 0x00AF, 0};
    return WideString(word);
}

// A token of a line and what replaces it (when `use` is set).
struct Token {
    // The name is a borrowed pointer, here to string literals. A token whose use is false stays in
    // the line as it is, where hasUnfilledToken can find it later.
    const char* name;
    WideString replacement;
    bool use;
};

// The length of the token when the text holds it at the position, else 0.
uint32_t tokenMatch(const WideString& text, uint32_t at, const char* token)
{
    uint32_t n = 0;
    // The bounds test comes before the character is read, so a text that ends in the middle of a
    // token gives 0. The cast through unsigned char keeps a byte above 0x7F from being
    // sign-extended.
    for (; token[n] != 0; ++n)
        if (at + n >= text.length() || text[at + n] != static_cast<char16_t>(static_cast<unsigned char>(token[n])))
            return 0;
    return n;
}

// The text with each used token replaced, in one pass: what was put in is never searched again.
WideString fillTokens(const WideString& text, const Token* tokens, size_t count)
{
    WideString out;
    out.reserve(text.length());
    uint32_t i = 0;
    while (i < text.length()) {
        bool replaced = false;
        // Tokens are tried only at a "<". With "<target> falls" and the replacement "Bob", the
        // match at 0 has length 8, so "Bob" goes out and copying resumes at index 8 with " falls".
        if (text[i] == u'<') {
            for (size_t t = 0; t < count && !replaced; ++t) {
                if (!tokens[t].use)
                    continue;
                const uint32_t length = tokenMatch(text, i, tokens[t].name);
                if (length != 0) {
                    out.append(tokens[t].replacement);
                    i += length;
                    replaced = true;
                }
            }
        }
        if (!replaced) {
            out.appendText(&text.chars()[i], 1);
            ++i;
        }
    }
    return out;
}

// The damage phrase of an amount.
WideString combatAmountText(int32_t amount)
{
    WideString key("CombatAmount");
    // The key picks the grammar: 0 takes CombatAmountNoDamage, 1 takes CombatAmountSingleDamage, 5
    // takes CombatAmountMultipleDamage. The look-up then overwrites the key with the phrase
    // itself.
    key = key + WideString(amount == 0 ? "NoDamage" : amount == 1 ? "SingleDamage" : "MultipleDamage");
    lookupCombatText(MessageWorld::current().combatTable(), key, -1.0f);
    if (amount > 1) {
        // The digits are written from the end of the buffer backwards: 237 puts 7, 3 and 2 at 15,
        // 14 and 13, so the number starts at 13 and is 3 long. A 32-bit value has at most 10
        // digits, so 16 places are enough.
        char16_t digits[16];
        uint32_t at = 16;
        for (auto v = static_cast<uint32_t>(amount); v != 0; v /= 10)
            digits[--at] = static_cast<char16_t>(u'0' + v % 10);
        key.replaceAll(WideString("<amount>"), WideString(digits + at, 16 - at));
    }
    return key;
}

// The phrase of the critical effects: the critical miss's, else the joined critical hits'.
WideString criticalText(const CombatEffects& effects, EntityHandle attacker, EntityHandle target)
{
    const halcyx::Dictionary& table = MessageWorld::current().combatTable();
    // A critical miss wins over any critical hit flags, and its phrase speaks of the attacker,
    // while the hit phrases below speak of the target.
    if (effects.criticalMiss != 0) {
        static const char* const words[] = {"Fumble",     "LoseAmmo", "DropAmmo",     "LoseAP",
                                            "DropWeapon", "HitSelf",  "WeaponDamage", "CriticalSelf"};
        // Only the lowest miss flag is told: 0x14 stops at bit 2 and gives the key
        // CriticalMissDropAmmo. The loop ends because the byte is not 0, and its highest bit, 7,
        // is the last index of words.
        uint32_t bit = 0;
        while ((effects.criticalMiss & (1u << bit)) == 0)
            ++bit;
        WideString text = WideString("CriticalMiss") + WideString(words[bit]);
        lookupCombatText(table, text, -1.0f);
        applySexPronouns(attacker, EntityHandle(), text);
        return text;
    }
    if (effects.criticalHit == 0)
        return WideString();
    // Looked up once before the loop, so the same variant of the joining text stands between all
    // the phrases of this line.
    WideString joiner("CriticalHitMultiple");
    lookupCombatText(table, joiner, -1.0f);
    // The order here is the order of the phrases: 0x006 gives DoubleDamage, the joiner, then
    // KnockOver. The two drop-weapon flags share a row, so 0x030 gives one phrase. HitInjury and
    // HitStunned have no row, so a hit with just these gives an empty text.
    const struct {
        uint16_t bits;
        const char* word;
    } hits[] = {
        {CombatMessage::HitBypassArmour, "BypassArmour"},
        {CombatMessage::HitDoubleDamage, "DoubleDamage"},
        {CombatMessage::HitKnockOver, "KnockOver"},
        {CombatMessage::HitDropWeapon | CombatMessage::HitDropWeaponToo, "DropWeapon"},
        {CombatMessage::HitKnockout, "Knockout"},
        {CombatMessage::HitWeaponDamage, "WeaponDamage"},
        {CombatMessage::HitMegaDamage, "MegaDamage"},
    };
    WideString text;
    bool first = true;
    for (const auto& hit : hits) {
        if ((effects.criticalHit & hit.bits) == 0)
            continue;
        if (!first)
            text.append(joiner);
        first = false;
        WideString phrase = WideString("CriticalHit") + WideString(hit.word);
        text.append(lookupCombatText(table, phrase, -1.0f));
    }
    applySexPronouns(target, EntityHandle(), text);
    return text;
}

// The line with the first "Turret" (read from the low bytes of its characters) replaced by the double-byte
// turret word, one character per byte; a line without it keeps its characters. Lines of any length.
WideString withTurretWord(const WideString& line)
{
    static constexpr char turret[] = "Turret";
    bool found = false;
    // The test i + 6 <= length keeps the inner loop inside the line and skips lines shorter than
    // the word.
    for (uint32_t i = 0; !found && i + 6 <= line.length(); ++i) {
        uint32_t n = 0;
        while (n < 6 && static_cast<char>(line[i + n] & 0xFF) == turret[n])
            ++n;
        found = n == 6;
    }
    // Returning here matters for other lines: the steps below keep only the low byte of each
    // character, which would damage text outside the Latin-1 range.
    if (!found)
        return line;
    std::string bytes;
    bytes.reserve(line.length());
    for (const char16_t c : line)
        bytes.push_back(static_cast<char>(c & 0xFF));
    const size_t at = bytes.find("Turret");
    if (at == std::string::npos)
        return line;
    bytes.replace(at, 6, "\xC5\xDA\xCB\xFE");
    WideString out;
    out.reserve(static_cast<uint32_t>(bytes.size()));
    for (const char b : bytes) {
        // The step through unsigned char keeps the byte 0xC5 as 0x00C5. A signed char would be
        // widened to 0xFFC5.
        const char16_t c = static_cast<char16_t>(static_cast<unsigned char>(b));
        out.appendText(&c, 1);
    }
    return out;
}

// True when a "<" is left that is not an escaped "<<".
bool hasUnfilledToken(const WideString& line)
{
    for (uint32_t i = 0; i < line.length(); ++i) {
        if (line[i] != u'<')
            continue;
        // An escaped pair is skipped as a whole, so "a<<b" counts as filled, while in "<<<" the
        // third "<" stands alone and is reported.
        if (i + 1 < line.length() && line[i + 1] == u'<') {
            ++i;
            continue;
        }
        return true;
    }
    return false;
}

} // namespace

void CombatMessage::display(std::vector<WideString>& lines)
{
    MessageWorld& world = MessageWorld::current();
    // Without a critical hit the location is dropped from the record itself, so mainText leaves
    // "Location" off its key and no location phrase is looked up below.
    if (effects.criticalHit == 0)
        location = 0;
    // Without a valid attacker there is nothing to tell: the handle is made null and lines is left
    // as it came. An invalid target is only made null, and the attack is still shown.
    if (!world.isValid(attacker)) {
        attacker = EntityHandle();
        return;
    }
    if (!world.isValid(target))
        target = EntityHandle();
    const WideString attackerType = physicalTypeOf(attacker);
    const WideString targetType = target == attacker ? attackerType : physicalTypeOf(target);

    const WideString main = mainText();
    const WideString amount = combatAmountText(damage);
    const WideString where = location >= 1 ? locationText(target, location) : WideString();
    const WideString critical = criticalText(effects, attacker, target);
    // Names are escaped for the markup the log shows lines in, and no inserted text is searched for tokens
    // again: a name that looks like a token stays a name.
    const WideString attackerName = escapedName(attacker);
    const WideString targetName = escapedName(target);
    // The attacker and critical tokens are replaced in any case, so an attack without critical
    // effects loses its critical token silently. An empty target, amount or location leaves its
    // token standing, and the check further down reports it.
    const Token tokens[] = {
        {"<attacker>", attackerName.isEmpty() ? bombWord() : attackerName, true},
        {"<target>", targetName, !targetName.isEmpty()},
        {"<amount_string>", amount, !amount.isEmpty()},
        {"<location_string>", where, !where.isEmpty()},
        {"<critical_string>", critical, true},
    };
    // The caller's list may already hold lines, so the start of this attack's own is kept and only
    // those from here on are reworked and sent.
    const size_t first = lines.size();
    lines.push_back(fillTokens(main, tokens, sizeof tokens / sizeof tokens[0]));

    // The extra effects belong to whoever suffered them: the attacker after a critical miss,
    // otherwise the target.
    const bool subjectIsAttacker = effects.criticalMiss != 0;
    const EntityHandle subject = subjectIsAttacker ? attacker : target;
    const WideString& subjectType = subjectIsAttacker ? attackerType : targetType;
    // The death bit is set from the state of the world at display time, whatever the record held.
    // This has to come before extraLines, which reads the bit to add the death line. For an
    // invalid subject the stored bit stays.
    if (world.isValid(subject)) {
        if (world.isAlive(subject))
            effects.extra &= ~ExtraDied;
        else
            effects.extra |= ExtraDied;
    }
    if (effects.extra != 0)
        extraLines(subject, subjectType, lines);
    if ((effects.extra != 0 || effects.criticalHit != 0) && world.isActor(subject) && world.isAlive(subject))
        showPopups();

    const bool friendly = world.ownerOf(target) == world.ownerOf(attacker);
    for (size_t i = first; i < lines.size(); ++i) {
        // A reference, so the turret word also ends up in the caller's list and not just in what
        // is posted.
        WideString& line = lines[i];
        line = withTurretWord(line);
        if (hasUnfilledToken(line))
            world.debugMessage(subject, WideString("Error, didnt replace tokens in string."));
        // Once the death bit is set, every line of this attack, the main one included, goes to the
        // log instead of being posted for the units.
        if (effects.extra != 0 && (effects.extra & ExtraDied) != 0) {
            world.logMessage(line, 1);
            continue;
        }
        // The weightiest content sets the level: any extra effect gives 1, a critical effect or
        // damage gives 2, and the rest, such as a plain miss, stays at 3.
        int32_t level = 3;
        if (effects.extra != 0)
            level = 1;
        else if (effects.criticalHit != 0 || effects.criticalMiss != 0 || damage > 0)
            level = 2;
        world.postUnitMessage(target, line, level, kLineColour);
        // When both sides have the same owner the line is posted for the target alone, so it does
        // not appear twice.
        if (!friendly)
            world.postUnitMessage(attacker, line, level, kLineColour);
    }
}

// Builds the key piece by piece from the outcome, the target and the location. One critical hit on
// another valid entity at location 2 gives CombatCriticalHitTargetLocation; a plain miss without a
// target gives CombatMiss.
WideString CombatMessage::mainText()
{
    MessageWorld& world = MessageWorld::current();
    WideString key("Combat");
    float choice = -1.0f;
    if (hits > 0) {
        key = key + WideString(effects.criticalHit != 0 ? "CriticalHit" : "Hit");
        // Harder hits choose later variants: 40 damage gives 0.5, the third of five variants, and
        // 80 gives 1. The look-up clamps anything above that. A miss keeps the negative choice and
        // so gets a random variant.
        choice = static_cast<float>(damage) * 0.0125f;
    } else {
        key = key + WideString(effects.criticalMiss != 0 ? "CriticalMiss" : "Miss");
    }
    if (world.isValid(target))
        key = key + WideString(target == attacker ? "Self" : "Target");
    if (location > 0 && hits > 0)
        key = key + WideString("Location");
    lookupCombatText(world.combatTable(), key, choice);
    applySexPronouns(attacker, target, key);
    return key;
}

void CombatMessage::extraLines(EntityHandle subject, const WideString& subjectType, std::vector<WideString>& lines)
{
    MessageWorld& world = MessageWorld::current();
    const WideString person = escapedName(subject);
    // Bits 8 to 23 hold the extra amount. An extra of 0x00000502 means amount 5 and injury bit 1.
    const int32_t amount = static_cast<int32_t>((effects.extra >> 8) & 0xFFFFu);
    WideString amountPhrase;
    if (amount != 0) {
        amountPhrase = combatAmountText(amount);
        applySexPronouns(subject, EntityHandle(), amountPhrase);
    }
    // The keys are this prefix and a case word. For a Humanoid, 0x00000502 gives ExtraHumanoid02
    // for the injury and ExtraHumanoid10 for the amount. Words 01 to 08 are the injury bits, 09 is
    // an amount of one and 10 a larger one.
    const WideString prefix = WideString("Extra") + subjectType;
    std::vector<WideString> cases;
    for (uint32_t bit = 0; bit < 8; ++bit) {
        if ((effects.extra & (1u << bit)) != 0) {
            WideString word;
            word.format("%02u", bit + 1);
            cases.push_back(word);
        }
    }
    if (amount == 1)
        cases.push_back(WideString("09"));
    else if (amount > 1)
        cases.push_back(WideString("10"));
    // Death comes last, after injuries and amount, and its key also carries the name of the
    // subject's current action, so each such action needs its own text in the table.
    if ((effects.extra & ExtraDied) != 0)
        cases.push_back(WideString("Death") + world.currentActionName(subject));
    const Token tokens[] = {
        {"<person>", person, true},
        {"<amount_string>", amountPhrase, !amountPhrase.isEmpty()},
    };
    for (const WideString& word : cases) {
        WideString text = prefix + word;
        lookupCombatText(world.combatTable(), text, -1.0f);
        // The pronouns go in before the names, so that a name is never taken for a pronoun token.
        applySexPronouns(subject, EntityHandle(), text);
        lines.push_back(fillTokens(text, tokens, sizeof tokens / sizeof tokens[0]));
    }
}

void CombatMessage::showPopups()
{
    MessageWorld& world = MessageWorld::current();
    // Collects the keys first, critical effects before injuries, and floats them in that order.
    // The pointers lead to string literals, so they stay valid.
    std::vector<const char*> keys;
    if ((effects.criticalHit & (HitDropWeapon | HitDropWeaponToo)) != 0)
        keys.push_back("POPUP_dropWeapon");
    if ((effects.criticalHit & HitKnockout) != 0)
        keys.push_back("POPUP_knockOut");
    if ((effects.criticalHit & HitStunned) != 0)
        keys.push_back("POPUP_stunned");
    if ((effects.criticalHit & HitWeaponDamage) != 0)
        keys.push_back("POPUP_weaponDamage");
    // Indexed by the injury bit, so the order must follow the bits of extra: bit 1 is the head
    // here and case word 02 in extraLines.
    static const char* const injuries[] = {"POPUP_injuryTorso",    "POPUP_injuryHead",    "POPUP_injuryEyes",
                                           "POPUP_injuryRightArm", "POPUP_injuryLeftArm", "POPUP_injuryGroin",
                                           "POPUP_injuryLeftLeg",  "POPUP_injuryRightLeg"};
    for (uint32_t bit = 0; bit < 8; ++bit)
        if ((effects.extra & (1u << bit)) != 0)
            keys.push_back(injuries[bit]);
    for (const char* key : keys) {
        const WideString text = world.combatTable().get(WideString(key));
        // A key without text floats nothing over the target and is reported as a debug message
        // about the attacker instead.
        if (!text.isEmpty()) {
            world.floatText(target, text, kPopupColour);
        } else {
            WideString report;
            report.format("Couldnt find combat popup token: %s", key);
            world.debugMessage(attacker, report);
        }
    }
}

bool CombatMessage::writeBinary(halcyx::BOStream& out) const
{
    halcyx::writeTaggedHeader(halcyx::TaggedHeader{halcyx::String(Tag), Version}, out);
    // This order is the format, and readBinary repeats it step by step. A field added or moved
    // here has to change there too, and FixedFieldBytes with it.
    writeHandle(out, attacker);
    writeHandle(out, target);
    writeHandle(out, weapon);
    writeHandle(out, auxiliary);
    writeVector(out, origin);
    writeVector(out, impact);
    out.writeInt(damage);
    out.writeUShort(effects.criticalHit);
    // extra goes before criticalMiss although it follows it in the record.
    out.writeUInt(effects.extra);
    out.writeByte(effects.criticalMiss);
    out.writeInt(location);
    out.writeInt(hits);
    out.writeUInt(static_cast<uint32_t>(values.size()));
    for (const int32_t value : values)
        out.writeInt(value);
    return true;
}

bool CombatMessage::readBinary(halcyx::BIStream& in)
{
    // The version is read with the tag but not looked at.
    halcyx::TaggedHeader header;
    halcyx::readTaggedHeader(header, in);
    if (in.failed() || !(header.tag == halcyx::String(Tag)))
        return false;

    // Everything is read into a copy first, so a damaged block changes nothing.
    CombatMessage read;
    read.attacker = readHandle(in);
    read.target = readHandle(in);
    read.weapon = readHandle(in);
    read.auxiliary = readHandle(in);
    read.origin = readVector(in);
    read.impact = readVector(in);
    read.damage = in.readInt();
    read.effects.criticalHit = in.readUShort();
    read.effects.extra = in.readUInt();
    read.effects.criticalMiss = in.readByte();
    read.location = in.readInt();
    read.hits = in.readInt();
    const uint32_t count = in.readUInt();
    // The count is widened to 64 bits before the multiplication. In 32 bits a damaged count of
    // 0x40000000 times 4 would wrap to 0 and pass the test.
    if (in.failed() || !in.fits(static_cast<uint64_t>(count) * 4u))
        return false;
    // Grown as the values arrive, so a stream that cannot tell its length
    // still allocates no more than it supplies.
    read.values.reserve(count < ReserveLimit ? count : ReserveLimit);
    for (uint32_t i = 0; i < count && !in.failed(); ++i)
        read.values.push_back(in.readInt());
    if (in.failed())
        return false;

    // Reached only when every read has succeeded; from here on nothing can return false, so the
    // message is replaced as a whole.
    attacker = read.attacker;
    target = read.target;
    weapon = read.weapon;
    auxiliary = read.auxiliary;
    origin = read.origin;
    impact = read.impact;
    damage = read.damage;
    effects = read.effects;
    location = read.location;
    hits = read.hits;
    values = std::move(read.values);
    return true;
}

WideString CombatMessage::locationText(EntityHandle entity, int32_t location)
{
    MessageWorld& world = MessageWorld::current();
    const Attributes* attributes = world.attributesOf(entity);
    const int32_t race = attributes ? attributes->traits.values[Traits::Race] : 0;
    const WideString type = gameData.getPhysicalType(race);
    if (location < 1)
        return WideString();
    WideString number;
    // A literal 0 goes before the number, not a padded width: 3 gives "03" and a key such as
    // CombatLocationHumanoid03, while 12 would give "012".
    number.format("0%d", location);
    WideString key = WideString("CombatLocation") + type + number;
    lookupCombatText(world.combatTable(), key, -1.0f);
    applySexPronouns(entity, EntityHandle(), key);
    return key;
}

} // namespace kyv
