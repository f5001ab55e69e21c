#pragma once
// A character's history as change records. Every edit a player makes to a
// character outside combat (race, name, age, sex, appearance, statistics,
// traits and tags when it is made; experience, perks, traits, tags and skill
// points as it levels) is checked, applied to the actor's attribute blocks
// and recorded as a packed AttributeChange, with the few payloads (strings,
// tints, statistics) kept beside the list. The list is stored and sent as a
// "<cdelta>" block and replayed by whoever receives it.
#include <cstdint>
#include <vector>

#include "game/core/AttributeChange.h"
#include "game/core/Stats.h"
#include "halcyx/render/RenderInfo.h"
#include "halcyx/string/WideString.h"

namespace halcyx {
class BIStream;
class BOStream;
} // namespace halcyx

namespace kyv {

class ActorAttributes;
class Attributes;
struct CharacterProfile;

class AttributeChanges {
public:
    // The block's tag and the version written.
    static constexpr const char* Tag = "<cdelta>";
    static constexpr int32_t Version = 1;

    // Zero statistics, empty strings, default tints, no records, no pending flags.
    AttributeChanges() = default;
    // Records an experience gain (low and high records) without applying it.
    explicit AttributeChanges(int32_t experience);

    // Starts a new character: empties the list and applies the race; refused for a race a player cannot pick.
    bool setRace(ActorAttributes& actor, const halcyx::WideString& race, bool check);
    // Stores and applies the name (1 to 11 characters); the previous name comes back on failure.
    bool setName(ActorAttributes& actor, const halcyx::WideString& name, bool check);
    // Applies the age (16..65 under check), rewriting an earlier age record.
    bool setAge(ActorAttributes& actor, int32_t age, bool check);
    // Applies the sex (0..2), rewriting an earlier sex record.
    bool setSex(ActorAttributes& actor, int32_t sex, bool check);
    // Stores and applies the display name.
    bool setDisplayName(ActorAttributes& actor, const halcyx::WideString& text, bool check);
    // Store and apply one of the three sprite tints.
    bool setHairTint(ActorAttributes& actor, const halcyx::SpriteTint& tint, bool check);
    bool setSkinTint(ActorAttributes& actor, const halcyx::SpriteTint& tint, bool check);
    bool setTeamTint(ActorAttributes& actor, const halcyx::SpriteTint& tint, bool check);
    // Moves statistic points between a statistic and statsAvailable (records nothing; the caller recomputes).
    bool adjustStat(ActorAttributes& actor, int32_t index, int32_t delta, bool check);
    // Stores and applies the seven statistics; the previous payload comes back on failure.
    bool setStats(ActorAttributes& actor, const Stats& stats, bool check);
    // Switches an optional trait on or off (off first undoes an earlier switch when no mutation is pending).
    bool setTrait(ActorAttributes& actor, int32_t index, bool on, bool check);
    // Tags or untags a skill.
    bool setTag(ActorAttributes& actor, int32_t skill, bool on, bool check);
    // Buys points of a skill; a negative count gives the latest point back.
    bool addSkillPoints(ActorAttributes& actor, int32_t skill, int32_t count, bool check);
    // Takes a perk.
    bool takePerk(ActorAttributes& actor, int32_t perk, bool check);
    // Applies and records an experience gain; true.
    bool addExperience(ActorAttributes& actor, int32_t amount, bool check);

    // Applies one change (modifiers set aside meanwhile) and records it; under check a failed change records nothing.
    bool apply(ActorAttributes& actor, int32_t type, int32_t index, int32_t amount, bool check);
    // Carries out one record on the base block (may rewrite its amount); types 0, 1 and 8 are refused here.
    bool applyChange(ActorAttributes& actor, AttributeChange& record, bool check);
    // Applies a change and rewrites the first record of its type with it; false when there is none.
    bool replaceChange(ActorAttributes& actor, int32_t type, int32_t index, int32_t amount, bool check);
    // Undoes the latest trait switch (type 9) or skill point (type 14) of an index; amount must be -1.
    bool undo(ActorAttributes& actor, int32_t type, int32_t index, int32_t amount, bool check);
    // Rebuilds a character from the whole list, handing the entity's strings and tints to the profile.
    bool replay(CharacterProfile* profile, ActorAttributes& actor, bool check);
    // Applies another list's records as levelling changes and appends them.
    bool applyLevelChanges(ActorAttributes& actor, const AttributeChanges& other, bool refuseExperience, bool check);
    // Appends the other list's records.
    void appendAll(const AttributeChanges& other);
    // True when the list starts with a race record.
    bool startsWithNewCharacter() const;
    // Folds runs of skill-point records and drops repeated payload records.
    void compact();

    // Compacts, then writes the "<cdelta>" block; true when the stream is good.
    bool writeDelta(halcyx::BOStream& out);
    // Empties the list, then reads a "<cdelta>" block; false on another tag, a count past the bytes left or a failed stream.
    bool readDelta(halcyx::BIStream& in);

    // The records in the order applied.
    const std::vector<AttributeChange>& records() const { return changes_; }
    // True when the list holds no record.
    bool isEmpty() const { return changes_.empty(); }
    // Removes every record (payloads stay).
    void clearRecords() { changes_.clear(); }

    friend bool operator==(const AttributeChanges& a, const AttributeChanges& b);

    Stats stats;                     // payload of statsChange
    halcyx::WideString name;         // payload of nameChange
    halcyx::WideString race;         // payload of raceChange
    halcyx::WideString displayName;  // payload of displayNameChange
    halcyx::SpriteTint hairTint;     // payload of hairTintChange
    halcyx::SpriteTint skinTint;     // payload of skinTintChange
    halcyx::SpriteTint teamTint;     // payload of teamTintChange
    bool traitAddPending = false;    // a mutation lets one trait be switched on
    bool traitRemovePending = false; // a mutation lets one trait be switched off
    bool tagPending = false;         // a "tag" perk lets one tag change

private:
    // Race or name record: the string checks and, for a race, a new character.
    bool applyStringChange(ActorAttributes& actor, const AttributeChange& record);
    // The statistics record: the payload becomes the base statistics, checked against the race's rows.
    bool applyStatsChange(ActorAttributes& actor, bool check);
    // One levelling record with the pending-flag rules.
    bool applyLevelChange(ActorAttributes& actor, AttributeChange record, bool check);
    // Reverts one trait switch or one skill point.
    bool revertChange(ActorAttributes& actor, AttributeChange record, bool check);

    std::vector<AttributeChange> changes_;
};

// Whether a character of the block's race may switch on the optional trait of the index.
bool traitAllowedForRace(const Attributes& block, int32_t index);
// Whether a player may pick the race (exact name).
bool isPlayableRace(const halcyx::WideString& race);

} // namespace kyv
