#pragma once
// The localised text tables: every text a player reads, looked up by key in
// key = value tables under the locale folder, optionally passed through the
// bad-word filter. Translating the game means replacing that folder.
#include "halcyx/string/Exception.h"
#include "halcyx/string/WideString.h"
#include "halcyx/text/Dictionary.h"

namespace kyv {

class Language {
public:
    // Key and value every table read with the sentinel test must hold.
    static constexpr const char* sentinelKey = "sentinel";
    static constexpr const char* sentinelValue = "!";

    // Keeps the folder and loads every table from it; a table of the
    // sentinel list that is missing or damaged is a fatal error.
    void load(const halcyx::WideString& folder);
    // The path inside the locale folder ("" stays "").
    halcyx::WideString localePath(const halcyx::WideString& path) const;
    // The gui text of the key; "" when the table lacks it.
    halcyx::WideString text(const halcyx::WideString& key) const;
    // Called with the filter whenever it changes: the world passes it on to its speech table.
    using SpeechFilterHook = void (*)(const halcyx::Dictionary* filter);

    // Sets (or with null removes) the filter of the filtered tables and of the world's speech table.
    void setFilter(const halcyx::Dictionary* filter);
    // The filter set last (null: none).
    const halcyx::Dictionary* filter() const { return filter_; }
    // Sets the hook that passes the filter on to the world's speech table (null: none).
    void setSpeechFilterHook(SpeechFilterHook hook) { speechFilterHook_ = hook; }
    // The error text of the key from the error tables, read afresh; the key itself when none has it.
    halcyx::WideString errorText(const halcyx::WideString& key) const;
    // The error text whose key is the exception's message.
    halcyx::WideString errorText(const halcyx::Exception& error) const;
    // The name to show for an entity, given its "customName", its "Display Name", whether it is
    // an actor and the current world's mission text table (null without a world).
    halcyx::WideString getEntityName(const halcyx::WideString& customName, const halcyx::WideString& displayName,
                                     bool isActor, const halcyx::Dictionary* missionText) const;
    // The description to show for an entity, given its "customName", its "Display Name", whether it is
    // an actor and the mission text table: its kind's description; none for an entity with a name of its own.
    halcyx::WideString getEntityDescription(const halcyx::WideString& customName, const halcyx::WideString& displayName,
                                            bool isActor, const halcyx::Dictionary* missionText) const;

    // The tables.
    const halcyx::Dictionary& guiText() const { return guiText_; }
    const halcyx::Dictionary& reason() const { return reason_; }
    const halcyx::Dictionary& combat() const { return combat_; }
    // Statistics, skills, races, traits, perks, chems, categories and terms merged.
    const halcyx::Dictionary& rules() const { return rules_; }
    const halcyx::Dictionary& ammo() const { return ammo_; }
    const halcyx::Dictionary& weapon() const { return weapon_; }
    const halcyx::Dictionary& items() const { return items_; }
    // Word to replacement: the filter itself.
    const halcyx::Dictionary& badWords() const { return badWords_; }
    const halcyx::Dictionary& help() const { return help_; }
    const halcyx::Dictionary& taunts() const { return taunts_; }
    const halcyx::Dictionary& characters() const { return characters_; }
    // The folder last loaded from ("locale", the game's own, before any load).
    const halcyx::WideString& localeFolder() const { return localeFolder_; }

private:
    // The text of "gui/misc/mouse.txt" (16-bit characters); empty when it cannot be read.
    static halcyx::WideString mouseText();
    // Loads one table and ends the process when its sentinel is not there.
    void loadChecked(halcyx::Dictionary& table, const char* path);

    halcyx::Dictionary guiText_;
    halcyx::Dictionary reason_;
    halcyx::Dictionary combat_;
    halcyx::Dictionary rules_;
    halcyx::Dictionary ammo_;
    halcyx::Dictionary weapon_;
    halcyx::Dictionary items_;
    halcyx::Dictionary badWords_;
    halcyx::Dictionary help_;
    halcyx::Dictionary taunts_;
    halcyx::WideString localeFolder_{u"locale"}; // the game's own until a load names another
    halcyx::Dictionary characters_;
    const halcyx::Dictionary* filter_ = nullptr;
    SpeechFilterHook speechFilterHook_ = nullptr;
};

// Writes, for every "name_" entry of the table, "gui/kadlo/<name>.txt" holding
// the name text, CR LF and the "desc_" text. A tool operation.
void exportNameTexts(const halcyx::Dictionary& table);

// The game's text tables.
extern Language language;

} // namespace kyv
