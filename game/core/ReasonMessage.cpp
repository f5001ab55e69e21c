/*
 * Looks up the "ent_" and "log_" texts of a key, fills their tokens and hands the results to the
 * current MessageWorld. The path runs from display(), which settles on one key, through
 * fillTokens(), which replaces names by marks, then number, location and pronouns, and swaps the
 * names in at the end. postStatChangeMessages() does not use a Reason: it works straight from a
 * set of deltas and shares only the name insertion and the world's output calls.
 */
#include "game/core/ReasonMessage.h"

#include "game/core/CombatMessage.h"
#include "game/core/CombatText.h"
#include "game/core/MessageWorld.h"
#include "game/core/Reason.h"
#include "game/core/Stats.h"
#include "halcyx/gui/FormattedText.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/text/Dictionary.h"

namespace kyv {

using halcyx::WideString;

namespace {

constexpr halcyx::Color32 white = halcyx::Color32::rgb(255, 255, 255);
constexpr int32_t actionLevel = 1;
constexpr int32_t statLevel = 3;

// Stand-ins for the names while the other tokens are filled; names are put
// in last, in one pass, so that nothing inside a name is taken for a token.
constexpr char16_t thingMark = u'\uE000';
constexpr char16_t userMark = u'\uE001';

// The word shown for a thing that has no localised name (a device), double-byte text one byte per character.
WideString unnamedThing()
{
    static const char16_t word[] = {0x00D7, 0x00B0, 0x00D6, 0x00C3, 0};
    return WideString(word);
}

// True when a "<" that does not stand for itself ("<<") is followed somewhere by ">".
bool hasUnfilledToken(const WideString& text)
{
    // A "<<" is skipped as a pair, so "<<b>" gives false while "<amount>" gives true.
    for (uint32_t i = 0; i < text.length(); ++i) {
        if (text[i] != u'<')
            continue;
        if (i + 1 < text.length() && text[i + 1] == u'<') {
            ++i;
            continue;
        }
        // The first single "<" settles the answer: if no ">" follows it, none can follow a later
        // "<" either.
        return text.find(WideString(">"), i) >= 0;
    }
    return false;
}

// The text with the marks replaced by the (escaped) names.
WideString insertNames(const WideString& text, const WideString& thingName, const WideString& userName)
{
    WideString filled;
    // Only the incoming text is scanned, never what has been appended, so a mark character inside
    // a name is copied as it is and not expanded again.
    for (uint32_t i = 0; i < text.length(); ++i) {
        const char16_t c = text[i];
        if (c == thingMark)
            filled += thingName;
        else if (c == userMark)
            filled += userName;
        else
            filled += c;
    }
    return filled;
}

WideString decimal(int32_t value)
{
    WideString text;
    text.format("%d", value);
    return text;
}

} // namespace

void ReasonMessage::display(std::vector<WideString>& /*lines*/)
{
    MessageWorld& world = MessageWorld::current();
    const Reason& reason = *reason_;
    if (!world.isValid(entity_)) {
        halcyx::reportErrorAt(halcyx::warningChannel, "game/core/reason", 127, "No focus character for msg: %s",
                              reason.key.toUtf8().c_str());
        return;
    }
    // Everything below, the experience included, is for units of a human player only.
    if (!world.hasHumanPlayer(entity_))
        return;
    // Only flags and key count here, so a Reason that carries nothing but experience ends at this
    // point and grants none.
    if (reason.isEmpty())
        return;

    // An explicit key takes precedence; the flags are consulted only when there is none.
    WideString key = reason.key;
    if (key.isEmpty())
        key = Reason::flagKey(reason.flags);
    // Flags without a key of their own, such as 0x200, stop here with neither text nor experience.
    if (key.isEmpty())
        return;

    const halcyx::Dictionary& table = world.reasonTable();
    const WideString entText = table.value(WideString("ent_") + key);
    const WideString logText = table.value(WideString("log_") + key);
    // Two missing texts are reported but do not end the method, so the experience below is still
    // granted.
    if (entText.isEmpty() && logText.isEmpty())
        world.debugMessage(entity_, WideString("No localised message set for ") + key);
    if (!logText.isEmpty())
        world.postUnitMessage(entity_, fillTokens(logText), actionLevel, white);
    if (!entText.isEmpty())
        world.floatText(entity_, fillTokens(entText), white);

    // The grant does not depend on the gain text: without "log_userGainExperience" the experience
    // is added silently.
    if (reason.experience > 0 && world.experienceAllowed()) {
        const WideString gained = table.value(WideString("log_userGainExperience"));
        if (!gained.isEmpty())
            world.postUnitMessage(entity_, fillTokens(gained), actionLevel, white);
        world.gainExperience(entity_, reason.experience);
    }
}

WideString ReasonMessage::fillTokens(WideString text) const
{
    MessageWorld& world = MessageWorld::current();
    const Reason& reason = *reason_;

    WideString thingName;
    // An invalid thing leaves any "<thing>" in the text, where hasUnfilledToken() can find it at
    // the end.
    if (world.isValid(reason.thing)) {
        thingName = world.entityName(reason.thing);
        if (thingName.isEmpty()) {
            world.debugMessage(reason.thing, WideString("No localised name found."));
            thingName = unnamedThing();
        }
        text.replaceAll(WideString("<thing>"), WideString::WideStringFilled(1, thingMark));
    }
    WideString userName;
    if (world.isValid(reason.user)) {
        userName = world.entityName(reason.user);
        if (userName.isEmpty()) {
            world.debugMessage(reason.user, WideString("No localised name set."));
            userName = WideString("[") + world.rawDisplayName(reason.user) + WideString("]");
        }
        text.replaceAll(WideString("<user>"), WideString::WideStringFilled(1, userMark));
    }

    // A set amount goes before the experience: amount 5 with experience 50 puts 5 in the text,
    // amount -1 with experience 50 puts 50.
    if (reason.amount >= 0)
        text.replaceAll(WideString("<amount>"), decimal(reason.amount));
    else if (reason.experience >= 0)
        text.replaceAll(WideString("<amount>"), decimal(reason.experience));
    // Location 0 counts as none here, just like -1, and leaves its token in place.
    if (reason.location > 0)
        text.replaceAll(WideString("<location_string>"), CombatMessage::locationText(reason.thing, reason.location));
    // The pronouns are filled while the names are still marks, so this step cannot alter letters
    // inside a name.
    applySexPronouns(reason.thing, EntityHandle(), text);
    const WideString filled =
        insertNames(text, halcyx::FormattedText::escape(thingName), halcyx::FormattedText::escape(userName));
    // The test looks at the text that still holds marks, because a "<" and ">" within a name would
    // otherwise count as an unfilled token. The report prints the filled text, which is easier to
    // recognise.
    if (hasUnfilledToken(text))
        world.debugMessage(reason.user, WideString("Error, didnt replace tokens in message: ") + filled);
    return filled;
}

void postStatChangeMessages(EntityHandle entity, const Stats& deltas)
{
    MessageWorld& world = MessageWorld::current();
    if (!world.isValid(entity) || !world.hasHumanPlayer(entity))
        return;

    const halcyx::Dictionary& table = world.reasonTable();
    const WideString entText = table.value(WideString("ent_statChanged"));
    WideString logText = table.value(WideString("log_statChanged"));
    const WideString raisedText = table.value(WideString("log_statRaised"));
    const WideString loweredText = table.value(WideString("log_statLowered"));
    const WideString person = world.entityName(entity);
    // One of these missing drops the whole report before anything is shown, so the player never
    // sees half of it.
    if (entText.isEmpty() || raisedText.isEmpty() || loweredText.isEmpty() || person.isEmpty()) {
        world.debugMessage(entity, WideString("No localised message set for stat person/change/lowered/raised"));
        return;
    }
    logText.replaceAll(WideString("<user>"), WideString::WideStringFilled(1, userMark));
    logText = insertNames(logText, WideString(), halcyx::FormattedText::escape(person));

    // The lines are collected before anything is posted, since the headline has to come first but
    // may appear only if some value changed.
    std::vector<WideString> lines;
    for (int32_t i = 0; i < Stats::Count; ++i) {
        const int32_t change = deltas.values[i];
        if (change == 0)
            continue;
        // A copy, so that the template keeps its tokens for the next statistic.
        WideString line = change > 0 ? raisedText : loweredText;
        // The magnitude in 64 bits: the lowest change has no positive counterpart.
        const int64_t magnitude = change > 0 ? int64_t(change) : -int64_t(change);
        // A change of -2147483648 is printed as 2147483648, which needs the 64-bit format.
        WideString amount;
        amount.format("%lld", static_cast<long long>(magnitude));
        line.replaceAll(WideString("<amount>"), amount);
        // The visible name comes from the rules table, under a key such as "name_strength".
        line.replaceAll(WideString("<stat>"),
                        world.rulesTable().value(WideString("name_") + WideString(Stats::names.name(i))));
        lines.push_back(line);
    }
    if (lines.empty())
        return;
    world.floatText(entity, entText, white);
    world.postUnitMessage(entity, logText, statLevel, white);
    for (const WideString& line : lines)
        world.postUnitMessage(entity, line, statLevel, white);
}

} // namespace kyv
