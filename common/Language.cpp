/*
 * Fills a set of key-to-text tables from files under one locale folder and answers look-ups from
 * them. Language::load empties the tables, reads each file and installs the bad-word filter last,
 * so a second load can switch folders. The name and description look-ups build a "name_" or
 * "desc_" key and try several tables in a fixed order. Error texts bypass the loaded tables and
 * are read from their files at each call. The filter is shared state: setFilter hands one
 * dictionary to the filtered tables and to the speech hook.
 */
#include "common/Language.h"

#include <string>
#include <vector>

#include "common/Options.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/memory/ErrorReport.h"

namespace kyv {

using halcyx::Dictionary;
using halcyx::WideString;

Language language;

void Language::load(const WideString& folder)
{
    // Stored before the first read, because localePath builds each path from this member.
    localeFolder_ = folder;
    // Loading adds to what a table holds and the earlier value answers, so without this a second
    // load would keep the old folder's texts.
    for (Dictionary* table : {&guiText_, &reason_, &combat_, &rules_, &ammo_, &weapon_, &items_, &badWords_, &help_,
                              &taunts_, &characters_})
        table->clear();

    // The bad-word table is empty until the end, so a filter that is still
    // set cannot change the sentinels.
    loadChecked(guiText_, "gui/gui_text.txt");
    loadChecked(help_, "gui/help_text.txt");
    loadChecked(reason_, "game/reason.txt");
    loadChecked(combat_, "game/combat.txt");
    loadChecked(characters_, "game/characters.txt");
    loadChecked(items_, "game/items.txt");
    loadChecked(ammo_, "game/ammo.txt");
    loadChecked(weapon_, "game/weapon.txt");
    loadChecked(taunts_, "game/taunts.txt");

    // Merged: where two files hold a key, the earlier file's value answers.
    for (const char* path : {"game/stat.txt", "game/skill.txt", "game/race.txt", "game/trait.txt", "game/perk.txt",
                             "game/chems.txt", "game/category.txt", "game/misc.txt"})
        rules_.load(localePath(WideString(path)));

    // Read without the sentinel test, as are the merged rules files, so a missing list does not
    // end the process.
    badWords_.load(localePath(WideString("game/badwords.txt")));
    // The option must already hold its final value here, which is why Options::loadConfig reads
    // the settings before it calls this method.
    if (options.languageFilter)
        setFilter(&badWords_);
}

// One test covers both a missing and a damaged file, since either leaves the sentinel out. The
// table must be empty before the call: a sentinel left from an earlier load would pass for a file
// that failed.
void Language::loadChecked(Dictionary& table, const char* path)
{
    table.load(localePath(WideString(path)));
    if (table.get(WideString(sentinelKey)).compare(WideString(sentinelValue)) != 0)
        HX_FATAL("Failed to parse: %s", path);
}

WideString Language::localePath(const WideString& path) const
{
    if (path.isEmpty())
        return WideString();
    // With the folder "locale", both "game/ammo.txt" and "/game/ammo.txt" give
    // "locale/game/ammo.txt".
    if (path[0] == u'/')
        return localeFolder_ + path;
    return localeFolder_ + u"/" + path;
}

WideString Language::text(const WideString& key) const
{
    return guiText_.value(key);
}

// The ammo, weapon and help tables stay unfiltered. The pointer itself is kept in filter_, so the
// dictionary must live until another filter is set.
void Language::setFilter(const Dictionary* filter)
{
    for (Dictionary* table : {&guiText_, &reason_, &combat_, &rules_, &items_, &taunts_, &characters_})
        table->setSubstitutionTable(filter);
    filter_ = filter;
    if (speechFilterHook_)
        speechFilterHook_(filter);
}

WideString Language::errorText(const WideString& key) const
{
    Dictionary errors;
    for (const char* path : {"errors/generic.txt", "errors/network.txt", "errors/game.txt"})
        errors.load(localePath(WideString(path)));
    // An entry whose text is empty counts as missing too, so the caller gets the key to show.
    WideString value = errors.value(key);
    return value.isEmpty() ? key : value;
}

WideString Language::errorText(const halcyx::Exception& error) const
{
    return errorText(error.message());
}

void exportNameTexts(const Dictionary& table)
{
    const WideString prefix("name_");
    std::vector<WideString> keys;
    table.getKeys(keys);
    WideString last;
    bool any = false;
    for (const WideString& key : keys) {
        // The key must be longer than the prefix, so a bare "name_" gives no file; "name_rat"
        // gives "gui/kadlo/rat.txt" with the text of "desc_rat" as its second part.
        if (key.length() <= prefix.length() || key.compare(0, prefix.length(), prefix) != 0)
            continue;
        if (any && key == last)
            continue; // a key that repeats is written once
        any = true;
        last = key;
        const WideString name = key.substr(prefix.length());
        halcyx::RefPtr<halcyx::File> file =
            halcyx::fileManager.open(WideString("gui/kadlo/") + name + u".txt", halcyx::openWrite);
        // A file that cannot be opened costs only its own entry.
        if (!file)
            continue;
        std::string bytes = table.value(key).toNarrow().c_str();
        bytes += "\r\n";
        bytes += table.value(WideString("desc_") + name).toNarrow().c_str();
        file->write(bytes.data(), static_cast<int32_t>(bytes.size()));
    }
}

WideString Language::getEntityName(const WideString& customName, const WideString& displayName, bool isActor,
                                   const Dictionary* missionText) const
{
    // The entity's values come from the caller, so that the text tables need
    // nothing of the entities.
    if (!customName.isEmpty())
        return customName;
    if (displayName.isEmpty())
        return WideString();
    const WideString key = WideString("name_") + displayName;
    WideString name = isActor ? characters_.value(key) : items_.value(key);
    if (name.isEmpty() && missionText)
        name = missionText->value(key);
    // The character table is the last resort for a thing that neither the items nor the mission
    // text name.
    if (name.isEmpty() && !isActor)
        name = characters_.value(key);
    // Only an actor falls back to its raw display name; a thing without a text gives an empty
    // name.
    if (name.isEmpty() && isActor)
        name = displayName;
    return name;
}

WideString Language::getEntityDescription(const WideString& customName, const WideString& displayName, bool isActor,
                                          const Dictionary* missionText) const
{
    // An entity named on its own is no longer one of its kind: the kind's text does not describe it.
    if (!customName.isEmpty() || displayName.isEmpty())
        return WideString();
    const WideString key = WideString("desc_") + displayName;
    WideString description;
    if (isActor)
        description = characters_.value(key);
    else if (key == WideString("desc_mouseDebacle"))
        description = mouseText();
    else
        description = items_.value(key);
    // The mission text is asked only when the game's own table has nothing, so a mission can add a
    // description but not replace one.
    if (description.isEmpty() && missionText)
        description = missionText->value(key);
    return description;
}

WideString Language::mouseText()
{
    // The file holds 16-bit little-endian characters; a last odd byte is dropped.
    halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(WideString("gui/misc/mouse.txt"), halcyx::openRead);
    if (!file)
        return WideString();
    const int32_t length = file->length();
    // The bound of 1 MiB and the test for zero or less come before the length is used as a buffer
    // size.
    if (length <= 0 || length > 1024 * 1024)
        return WideString();
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    if (file->read(bytes.data(), length) != length)
        return WideString();
    std::u16string text;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        text.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
    return WideString(text.c_str(), static_cast<uint32_t>(text.size()));
}

} // namespace kyv
