/*
 * Holds the fixtures' reply texts in one table and derives both results from it, the prefixed
 * texts and the bare keys. Since both walk the same rows, a reply added to the table appears in
 * each of them, in table order.
 */
#include "content/FixtureTexts.h"

namespace kyvcontent {

namespace {

// The "<user>" mark occurs in log lines only and is passed on unreplaced.
struct FixtureText {
    const char* key;
    const char* floating;
    const char* log;
};

const FixtureText fixtureTexts[] = {
    {"nowUnlocked", "Unlocked.", "<user> unlocks it."},
    {"nowLocked", "Locked.", "<user> locks it."},
    {"isLocked", "Locked!", "It is locked."},
    {"doorBlocked", "Blocked!", "Something stands in the way; it will not shut."},
    {"lockpickFail", "Lockpick failed.", "<user> fails to pick the lock."},
    {"lockpickImpossible", "Too hard!", "That lock is beyond <user>."},
    {"lockpickUnlocked", "Lock picked!", "<user> picks the lock."},
    {"lockpickLocked", "Relocked.", "<user> locks it again with a pick."},
    {"needKey", "Needs a key.", "<user> needs a key to work it."},
    {"brokenScience", "Broken.", "It is wrecked beyond any science."},
    {"needsScience", "Needs science.", "Only someone versed in science can work that."},
    {"failedScience", "Science failed.", "<user> cannot make sense of it."},
    {"usedScience", "Science!", "<user> gets it working."},
    {"alarmBroke", "Sabotaged!", "<user> wrecks the alarm."},
    {"brokenItem", "Broken.", "It is broken."},
    {"tooHeavy", "Too heavy!", "It will not fit: too much weight."},
};

} // namespace

std::vector<std::pair<std::string, std::string>> fixtureReasonTexts()
{
    std::vector<std::pair<std::string, std::string>> texts;
    // Each row yields two neighbouring pairs: "nowLocked" gives {"ent_nowLocked", "Locked."} and
    // then {"log_nowLocked", "<user> locks it."}, so 16 rows make 32 pairs.
    for (const FixtureText& text : fixtureTexts) {
        texts.emplace_back(std::string("ent_") + text.key, text.floating);
        texts.emplace_back(std::string("log_") + text.key, text.log);
    }
    return texts;
}

std::vector<std::string> fixtureReasonKeys()
{
    std::vector<std::string> keys;
    for (const FixtureText& text : fixtureTexts)
        keys.emplace_back(text.key);
    return keys;
}

} // namespace kyvcontent
