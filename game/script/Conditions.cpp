/*
 * Decides trigger conditions, mainly by comparing the fields set in a script with the state of the
 * current TriggerWorld. describeProperties() carries a condition's fields through an EntityStream,
 * getDescription() words them for a reader, and evaluate() gives the answer. The numeric
 * conditions first reduce the world to one int32_t and then send it through passes(), which draws
 * on the trigger generator, so a return before that call leaves the generator untouched. The
 * conditions about a skill use, a speech event or a tab click compare against what the
 * TriggerManager holds instead.
 */
#include "game/script/Conditions.h"

#include <vector>

#include "game/core/WeaponMode.h"
#include "game/entity/Entity.h"
#include "game/entity/stream/EntityStream.h"
#include "halcyx/math/Random.h"
#include "halcyx/memory/ErrorReport.h"
#include "game/script/QuantityDescription.h"
#include "game/script/TriggerFieldKind.h"
#include "game/script/TriggerFields.h"
#include "game/script/TriggerManager.h"
#include "game/script/TriggerWorld.h"

namespace kyv {

using halcyx::WideString;
using triggerfields::choice;
using triggerfields::editorPass;
using triggerfields::listHeight;
using triggerfields::playerSelection;
using triggerfields::tagged;
using triggerfields::unitName;

namespace {

constexpr const char* kConditionSource = "script/trigger_condition";
constexpr int32_t kShown = TriggerFieldKind::Shown;

// Stands in for the world generator when no world is current.
halcyx::Random& conditionRandom()
{
    TriggerWorld* world = TriggerWorld::current();
    halcyx::Random* random = world != nullptr ? world->triggerRandom() : nullptr;
    // One spare generator serves all calls, so its state moves on from draw to draw. It is also
    // used when a world exists but has no trigger generator.
    static halcyx::Random spare;
    return random != nullptr ? *random : spare;
}

// A plain function, so that QualifiedNumber::test() can take it as its error callback. Without a
// world the message is dropped.
void postModeError(const char* text)
{
    if (TriggerWorld* world = TriggerWorld::current())
        world->postTriggerMessage(text);
}

// One draw of the world generator against the value.
bool passes(const QualifiedNumber& number, int32_t value)
{
    return number.test(value, conditionRandom(), postModeError);
}

// Keeps the default and the field kinds the same for the numeric fields declared here; a default
// QualifiedNumber is the fallback given to the stream.
void qualifiedNumber(EntityStream& stream, const char* key, QualifiedNumber& field)
{
    stream.qualifiedNumberProperty(key, field, QualifiedNumber(), TriggerFieldKind::QualifiedNumber, kShown);
}

// The tag name of the handle's entity; a stale stored handle is cleared by the forget call.
WideString tagOf(EntityHandle handle, void (TriggerManager::*forget)(), TriggerManager& manager)
{
    // A null handle is not stale: it never named an entity, so there is nothing for the manager to
    // forget. Only a set handle that no longer resolves triggers the call.
    const bool stale = !handle.isNull() && !handle.isValid();
    Entity* entity = handle.get();
    // The handle was passed by value and the entity already fetched, so clearing the manager's
    // stored handle does not affect the name returned below.
    if (stale)
        (manager.*forget)();
    return entity->tagName();
}

// Hit points are treated as a percentage, so the player and unit checks average them instead of
// adding them up. Only the subject is tested, not the type.
bool isHitPoints(const QuantityDescription& quantity)
{
    return quantity.subject.compare(WideString("hitPoints")) == 0;
}

WideString lowered(const WideString& text)
{
    // toLower() changes the text in place, so it works on a copy and leaves the caller's text as
    // it was.
    WideString copy(text);
    copy.toLower();
    return copy;
}

} // namespace

namespace {

// A comparison or a modifier in the form of its mode: one number or a range.
WideString formatModeNumber(const QualifiedNumber& number, const char* const single[3], const char* const range[3])
{
    WideString text;
    // Both tables have three entries, so a mode above 2 must stop here; it gives an empty text.
    if (number.mode > 2)
        return text;
    // Equal ends count as one number. With the comparison wording, mode 1 with 5 and 5 gives "More
    // than 5", and mode 2 with 3 and 7 gives "Exactly 3-7".
    if (number.first == number.second)
        text.format(single[number.mode], static_cast<int>(number.first));
    else
        text.format(range[number.mode], static_cast<int>(number.first), static_cast<int>(number.second));
    return text;
}

} // namespace

WideString formatQualifiedNumber(const QualifiedNumber& number)
{
    // The order of the entries is the meaning of the mode: 0 is less, 1 is more, 2 is exact. Both
    // tables must keep the same order.
    static const char* const kSingle[] = {"Less than %d", "More than %d", "Exactly %d"};
    static const char* const kRange[] = {"Less than %d-%d", "More than %d-%d", "Exactly %d-%d"};
    return formatModeNumber(number, kSingle, kRange);
}

// Uses the same QualifiedNumber as a change instead of a test, so mode 0 reads "Set to" here but
// "Less than" in formatQualifiedNumber(). Mode 1 with 2 and 4 gives "Add 2-4".
WideString formatModifier(const QualifiedNumber& modifier)
{
    static const char* const kSingle[] = {"Set to %d", "Add %d", "Subtract %d"};
    static const char* const kRange[] = {"Set to %d-%d", "Add %d-%d", "Subtract %d-%d"};
    return formatModeNumber(modifier, kSingle, kRange);
}

// The bounds are printed as given, without sorting them: 1 and 6 give "Num 1 >= =< 6".
WideString formatRandomRange(int16_t minimum, int16_t maximum)
{
    WideString text;
    text.format("Num %d >= =< %d", static_cast<int>(minimum), static_cast<int>(maximum));
    return text;
}

WideString formatQuantityParameter(const WideStringPair& quantity)
{
    // Only these types show their second part. Any other type, such as "Kills", is shown by its
    // first part alone, even when the second is filled.
    static const char* const kNamed[] = {"Attribute", "Trait",    "OptionalTrait", "Stat",
                                         "DerivedStat", "Skill", "Perk", "ItemsTagged", "ItemsTaggedEquipped"};
    bool named = false;
    for (const char* type : kNamed)
        named = named || quantity.first == WideString(type);
    if (!named)
        return quantity.first;
    WideString text;
    // The doubled percent sign prints one. "Skill" with "sneak" gives "Skill sneak", while
    // "DerivedStat" with "hitPoints" gives "DerivedStat hitPoints%".
    text.format(quantity.second == WideString("hitPoints") ? "%s %s%%" : "%s %s", quantity.first.c_str(),
                quantity.second.c_str());
    return text;
}

// ---- Always, Never

WideString ConditionAlways::getDescription() const
{
    return WideString("Always");
}
WideString ConditionAlways::getName() const
{
    return WideString("Always");
}
bool ConditionAlways::evaluate()
{
    return true;
}
std::unique_ptr<TriggerProperty> ConditionAlways::newInstance() const
{
    return std::make_unique<ConditionAlways>();
}

WideString ConditionNever::getDescription() const
{
    return WideString("Never");
}
WideString ConditionNever::getName() const
{
    return WideString("Never");
}
bool ConditionNever::evaluate()
{
    return false;
}
std::unique_ptr<TriggerProperty> ConditionNever::newInstance() const
{
    return std::make_unique<ConditionNever>();
}

// ---- Speech Occured

void ConditionSpeechOccured::describeProperties(EntityStream& stream)
{
    std::vector<WideString> names;
    TriggerWorld* world = TriggerWorld::current();
    // Names are collected only for the editor's passes; otherwise the field goes through with an
    // empty list.
    if (world != nullptr && editorPass(stream))
        world->collectSpeechEventNames(names);
    stream.choiceProperty("Speech Event was", node, "", names, listHeight(names), kShown);
}
WideString ConditionSpeechOccured::getDescription() const
{
    return WideString("Speech Event ") + node + WideString(" Occured");
}
WideString ConditionSpeechOccured::getName() const
{
    return WideString("Speech Occured");
}
bool ConditionSpeechOccured::evaluate()
{
    TriggerWorld* world = TriggerWorld::current();
    // An unset node must not hold. Without this check it would equal an empty speech node in the
    // manager.
    if (node.isEmpty() || world == nullptr)
        return false;
    return node == world->triggerManager().speechNode();
}
std::unique_ptr<TriggerProperty> ConditionSpeechOccured::newInstance() const
{
    return std::make_unique<ConditionSpeechOccured>();
}

// ---- Skill Use Occured

void ConditionSkillUseOccured::describeProperties(EntityStream& stream)
{
    // The skill has to pass through the stream before it is tested below, because it decides
    // whether "on Entity" is declared at all.
    unitName(stream, "Entity", user);
    choice(stream, "used Skill", skill, "",
           {"sneak", "lockpick", "steal", "traps", "firstAid", "doctor", "science", "repair"});
    // Sneaking is used on oneself: the target is the user.
    if (skill == WideString("sneak"))
        target = user;
    else
        unitName(stream, "on Entity", target);
}
WideString ConditionSkillUseOccured::getDescription() const
{
    return WideString("'") + user + WideString("' used skill '") + skill + WideString("' on '") + target +
        WideString("'");
}
WideString ConditionSkillUseOccured::getName() const
{
    return WideString("Skill Use Occured");
}
bool ConditionSkillUseOccured::evaluate()
{
    TriggerWorld* world = TriggerWorld::current();
    if (world == nullptr)
        return false;
    TriggerManager& manager = world->triggerManager();
    // The skill is compared first, so on a mismatch the user and target handles are not looked at
    // and stale ones are not cleared by this call.
    if (!(skill == manager.skillName()))
        return false;
    if (!(tagOf(manager.skillUser(), &TriggerManager::forgetSkillUser, manager) == user))
        return false;
    // For sneaking, describeProperties() has set target to the user's tag, so the recorded target
    // must carry that same tag for the condition to hold.
    return tagOf(manager.skillTarget(), &TriggerManager::forgetSkillTarget, manager) == target;
}
std::unique_ptr<TriggerProperty> ConditionSkillUseOccured::newInstance() const
{
    return std::make_unique<ConditionSkillUseOccured>();
}

// ---- Variable

void ConditionVariable::describeProperties(EntityStream& stream)
{
    stream.boolProperty("Campaign", campaign, false, TriggerFieldKind::Boolean, kShown);
    stream.textProperty("Variable", variable, "", kShown);
    stream.textProperty("is Value", value, "", kShown);
}
WideString ConditionVariable::getDescription() const
{
    // The campaign flag picks which set of variables is meant; evaluate() passes the same flag to
    // the world.
    const char* head = campaign ? "If campaign variable '" : "If mission variable '";
    return WideString(head) + variable + WideString("' is '") + value + WideString("'");
}
WideString ConditionVariable::getName() const
{
    return WideString("Variable");
}
bool ConditionVariable::evaluate()
{
    TriggerWorld* world = TriggerWorld::current();
    if (variable.isEmpty() || world == nullptr)
        return false;
    // Both sides are lowered, so a stored "True" matches a value of "true". The variable's name is
    // passed on unchanged. The comparison is of text, so "1" and "01" differ.
    return lowered(world->variableValue(campaign, variable)) == lowered(value);
}
std::unique_ptr<TriggerProperty> ConditionVariable::newInstance() const
{
    return std::make_unique<ConditionVariable>();
}

// ---- Timer

void ConditionTimer::describeProperties(EntityStream& stream)
{
    stream.textProperty("Timer", timer, "", kShown);
    qualifiedNumber(stream, "is", is);
}
WideString ConditionTimer::getDescription() const
{
    return WideString("If Timer '") + timer + WideString("' is ") + formatQualifiedNumber(is);
}
WideString ConditionTimer::getName() const
{
    return WideString("Timer");
}
bool ConditionTimer::evaluate()
{
    TriggerWorld* world = TriggerWorld::current();
    // With no world the timer counts as 0 and the number is still tested, so the condition is not
    // simply false.
    const int64_t ms = world != nullptr ? world->timerValueMs(timer) : 0;
    // Whole seconds, truncated toward zero; a timer's value always fits once divided.
    const int64_t seconds = ms / 1000;
    // Limits the seconds to what an int32_t holds before narrowing: 1999 ms gives 1, -1999 ms
    // gives -1, and 3,000,000,000,000 ms gives INT32_MAX instead of a wrapped number.
    const auto clamped = static_cast<int32_t>(seconds > INT32_MAX       ? INT32_MAX
                                                  : seconds < INT32_MIN ? INT32_MIN
                                                                        : seconds);
    return passes(is, clamped);
}
std::unique_ptr<TriggerProperty> ConditionTimer::newInstance() const
{
    return std::make_unique<ConditionTimer>();
}

// ---- The quantity checks

QuantityCondition::QuantityCondition() : at("Anywhere")
{
    // A new check counts kills anywhere until its fields are changed. This differs from the
    // default pair that describeQuantity() gives the stream.
    type.first = WideString("Kills");
}

// Splits the pair for the world's queries: the first part is the type, the second the subject,
// which isHitPoints() looks at.
QuantityDescription QuantityCondition::quantity() const
{
    QuantityDescription description;
    description.type = type.first;
    description.subject = type.second;
    return description;
}

TriggerLocation QuantityCondition::location() const
{
    TriggerLocation where;
    where.zone = at;
    where.inside = inLocation;
    return where;
}

// Declares the fields that the team, player and unit checks have in common. Each of them declares
// its own subject first and then calls this, which fixes the order of the fields.
void QuantityCondition::describeQuantity(EntityStream& stream)
{
    qualifiedNumber(stream, "has", has);
    // This pair is the default passed along with the field; it does not replace what type already
    // holds before the call.
    WideStringPair alive;
    alive.initAlive();
    stream.teamProperty("type", type, alive, kShown);
    stream.stringProperty("at", at, "Anywhere", TriggerFieldKind::Location, {}, 0, kShown);
    stream.boolProperty("inLocation", inLocation, true, TriggerFieldKind::Boolean, kShown);
}

// Builds the sentence around the subject given by the caller. For "Red", mode 1 with 3 and 3, and
// the constructor's values it reads "Red has More than 3 Kills at Anywhere", provided inLocation
// is true.
WideString QuantityCondition::describeQuantity(const WideString& subject) const
{
    return subject + WideString(" has ") + formatQualifiedNumber(has) + WideString(" ") +
        formatQuantityParameter(type) + WideString(inLocation ? " at " : " not at ") + at;
}

void ConditionQuantityCheckTeam::describeProperties(EntityStream& stream)
{
    std::vector<WideString> names;
    TriggerWorld* world = TriggerWorld::current();
    if (world != nullptr && editorPass(stream))
        world->collectTeamNames(names);
    stream.choiceProperty("Team", team, "", names, listHeight(names), kShown);
    describeQuantity(stream);
}
WideString ConditionQuantityCheckTeam::getDescription() const
{
    return describeQuantity(team);
}
WideString ConditionQuantityCheckTeam::getName() const
{
    return WideString("Quantity - Team");
}
bool ConditionQuantityCheckTeam::evaluate()
{
    TriggerWorld* world = TriggerWorld::current();
    int32_t total = 0;
    // The world fills total and reports whether it could answer. A failed query makes the
    // condition false outright instead of testing 0, and no number is drawn.
    if (world == nullptr || !world->teamQuantity(team, quantity(), location(), total))
        return false;
    return passes(has, total);
}
std::unique_ptr<TriggerProperty> ConditionQuantityCheckTeam::newInstance() const
{
    return std::make_unique<ConditionQuantityCheckTeam>();
}

void ConditionQuantityCheckPlayer::describeProperties(EntityStream& stream)
{
    playerSelection(stream, "Player", player);
    describeQuantity(stream);
}
WideString ConditionQuantityCheckPlayer::getDescription() const
{
    return describeQuantity(player.format());
}
WideString ConditionQuantityCheckPlayer::getName() const
{
    return WideString("Quantity - Player");
}
bool ConditionQuantityCheckPlayer::evaluate()
{
    TriggerWorld* world = TriggerWorld::current();
    std::vector<int32_t> chosen;
    player.collectPlayers(chosen);
    // The quantity and the place are built once, since they are the same for each player in the
    // loop.
    const QuantityDescription asked = quantity();
    const TriggerLocation where = location();
    int32_t total = 0;
    for (int32_t index : chosen)
        total += world->playerQuantity(index, asked, where);
    // Other quantities stay a sum over the players, but hit points become an average: 80 and 41
    // make 121, and 121 / 2 gives 60, the fraction being dropped. The empty case avoids a division
    // by zero.
    if (isHitPoints(asked))
        total = chosen.empty() ? 0 : total / static_cast<int32_t>(chosen.size());
    return passes(has, total);
}
std::unique_ptr<TriggerProperty> ConditionQuantityCheckPlayer::newInstance() const
{
    return std::make_unique<ConditionQuantityCheckPlayer>();
}

void ConditionQuantityCheckPlayerKills::describeProperties(EntityStream& stream)
{
    playerSelection(stream, "Player", killers);
    qualifiedNumber(stream, "has killed", hasKilled);
    playerSelection(stream, "of Player", victims);
}
WideString ConditionQuantityCheckPlayerKills::getDescription() const
{
    return killers.format() + WideString(" has killed ") + formatQualifiedNumber(hasKilled) + WideString(" of ") +
        victims.format();
}
WideString ConditionQuantityCheckPlayerKills::getName() const
{
    return WideString("Quantity - Player Kills");
}
bool ConditionQuantityCheckPlayerKills::evaluate()
{
    TriggerWorld* world = TriggerWorld::current();
    std::vector<int32_t> killing;
    killers.collectPlayers(killing);
    int32_t total = 0;
    // Sums over each pair of killer and victim. Killers 1 and 2 with victims 3 and 4 add up four
    // counts. A player in both selections is also asked for kills of their own side.
    for (int32_t killer : killing) {
        std::vector<int32_t> dying;
        victims.collectPlayers(dying);
        for (int32_t victim : dying)
            total += world->killsOfPlayer(killer, victim);
    }
    return passes(hasKilled, total);
}
std::unique_ptr<TriggerProperty> ConditionQuantityCheckPlayerKills::newInstance() const
{
    return std::make_unique<ConditionQuantityCheckPlayerKills>();
}

void ConditionQuantityCheckUnit::describeProperties(EntityStream& stream)
{
    unitName(stream, "Unit", unit);
    describeQuantity(stream);
}
WideString ConditionQuantityCheckUnit::getDescription() const
{
    return describeQuantity(unit);
}
WideString ConditionQuantityCheckUnit::getName() const
{
    return WideString("Quantity - Unit");
}
bool ConditionQuantityCheckUnit::evaluate()
{
    TriggerWorld* world = TriggerWorld::current();
    const std::vector<EntityHandle> units = tagged(unit);
    int32_t total = 0;
    // An empty tag warns but does not end the check: total stays 0 and still goes through
    // passes(), so a comparison that accepts 0 holds even though no unit was found.
    if (units.empty()) {
        halcyx::reportErrorAt(halcyx::warningChannel, kConditionSource, 0, "script could not find unit %s - aborting",
                              unit.toUtf8().c_str());
    } else {
        const QuantityDescription asked = quantity();
        const TriggerLocation where = location();
        // The world adds up the units in one call, unlike the player check, which asks for one
        // player at a time.
        total = world->sumEntityQuantity(units, asked, where);
        // Averages hit points over the units with the tag. The division is sure to have a divisor,
        // because this branch runs only when units is not empty.
        if (total != 0 && isHitPoints(asked))
            total /= static_cast<int32_t>(units.size());
    }
    return passes(has, total);
}
std::unique_ptr<TriggerProperty> ConditionQuantityCheckUnit::newInstance() const
{
    return std::make_unique<ConditionQuantityCheckUnit>();
}

// ---- Object Script State

void ConditionObjectScriptState::describeProperties(EntityStream& stream)
{
    unitName(stream, "Unit", unit);
    stream.boolProperty("ScriptState", scriptState, true, TriggerFieldKind::Boolean, kShown);
}
WideString ConditionObjectScriptState::getDescription() const
{
    return WideString("Object Script State of ") + unit;
}
WideString ConditionObjectScriptState::getName() const
{
    return WideString("Object Script State");
}
bool ConditionObjectScriptState::evaluate()
{
    std::vector<EntityHandle> units = tagged(unit);
    // A tag without units makes the condition false whichever state was asked for.
    if (units.empty()) {
        halcyx::reportErrorAt(halcyx::warningChannel, kConditionSource, 0, "script did not specify a unit - aborting");
        return false;
    }
    // One unit in the wanted state is enough; the others may differ. So with mixed units the
    // condition holds both for true and for false.
    for (EntityHandle& handle : units)
        if (handle.get()->isActive() == scriptState)
            return true;
    return false;
}
std::unique_ptr<TriggerProperty> ConditionObjectScriptState::newInstance() const
{
    return std::make_unique<ConditionObjectScriptState>();
}

// ---- WeaponMode is

void ConditionWeaponModeEquals::describeProperties(EntityStream& stream)
{
    unitName(stream, "Weapon", weapon);
    // These texts are compared directly with the mode's animationName in evaluate(), so changing
    // one here also changes what it matches.
    choice(stream, "WeaponMode", weaponMode, "Single",
           {"Single", "Burst", "Throw", "Swing", "Slash", "Thrust", "One", "Two", "Three", "Four", "Reload"});
}
WideString ConditionWeaponModeEquals::getDescription() const
{
    return WideString("Weapon ") + weapon + WideString(" mode is ") + weaponMode;
}
WideString ConditionWeaponModeEquals::getName() const
{
    return WideString("WeaponMode is");
}
bool ConditionWeaponModeEquals::isHidden() const
{
    return true;
}
bool ConditionWeaponModeEquals::evaluate()
{
    std::vector<EntityHandle> weapons = tagged(weapon);
    // With no weapon under the tag the condition holds after the warning, whereas
    // ConditionObjectScriptState returns false in the same situation.
    if (weapons.empty()) {
        halcyx::reportErrorAt(halcyx::warningChannel, kConditionSource, 0,
                              "script did not specify a weapon - aborting");
        return true;
    }
    const bool reload = weaponMode == WideString("Reload");
    for (EntityHandle& handle : weapons) {
        const WeaponMode* mode = handle.get()->getWeaponMode();
        // An entity without a weapon mode is passed over, and the next one may still match.
        if (mode == nullptr)
            continue;
        // "Reload" matches in two ways: by the animation name, or by a current mode whose enabled
        // is 0. The other choices match by name alone, whether the mode is enabled or not.
        if (mode->animationName == weaponMode || (mode->enabled == 0 && reload))
            return true;
    }
    return false;
}
std::unique_ptr<TriggerProperty> ConditionWeaponModeEquals::newInstance() const
{
    return std::make_unique<ConditionWeaponModeEquals>();
}

// ---- World mode of play is

void ConditionWorldPlayModeEquals::describeProperties(EntityStream& stream)
{
    choice(stream, "WorldMode", worldMode, "TB", {"TB", "CTB"});
}
WideString ConditionWorldPlayModeEquals::getDescription() const
{
    return WideString("World mode is ") + worldMode;
}
WideString ConditionWorldPlayModeEquals::getName() const
{
    return WideString("World mode of play is");
}
bool ConditionWorldPlayModeEquals::isHidden() const
{
    return true;
}
bool ConditionWorldPlayModeEquals::evaluate()
{
    TriggerWorld* world = TriggerWorld::current();
    if (world == nullptr)
        return false;
    const int32_t mode = world->playMode();
    // Mode 0 answers to "CTB", and modes 1 and 2 both answer to "TB". Any other mode matches
    // neither choice.
    if (mode == 0)
        return worldMode == WideString("CTB");
    if (mode == 1 || mode == 2)
        return worldMode == WideString("TB");
    return false;
}
std::unique_ptr<TriggerProperty> ConditionWorldPlayModeEquals::newInstance() const
{
    return std::make_unique<ConditionWorldPlayModeEquals>();
}

// ---- Gui Open

namespace {

// Ties a name from the "Gui" choices to the number that panelMode() returns for that panel.
struct PanelChoice {
    const char* name;
    int32_t mode;
};

// The names must match the choices in ConditionGUIOpen::describeProperties() letter for letter, or
// evaluate() finds no mode for them. The numbers are not consecutive, so the position in the table
// cannot replace them.
constexpr PanelChoice kPanels[] = {{"None", 0},       {"Inv", 1},     {"Main", 2},   {"Char", 3},
                                   {"Loot", 4},       {"Steal", 5},   {"Barter", 6}, {"Options", 9},
                                   {"Talentrix", 10}, {"Kadlet", 11}, {"Speech", 12}};

// True for the panels that have another party.
bool hasOtherParty(int32_t mode)
{
    // 4, 5 and 6 are "Loot", "Steal" and "Barter" in the table above; describeProperties() tests
    // the same three by name, so the two lists have to change together.
    return mode == 4 || mode == 5 || mode == 6;
}

} // namespace

void ConditionGUIOpen::describeProperties(EntityStream& stream)
{
    choice(stream, "Gui", gui, "None",
           {"None", "Inv", "Main", "Char", "Loot", "Steal", "Barter", "Options", "Talentrix", "Kadlet", "Speech"});
    // The other unit is declared only for the three panels whose check in evaluate() uses it. The
    // choice above must come first, because gui may change while the stream reads it.
    if (gui == WideString("Loot") || gui == WideString("Steal") || gui == WideString("Barter"))
        unitName(stream, "Other Unit", otherUnit);
}
WideString ConditionGUIOpen::getDescription() const
{
    return WideString("Gui '") + gui + WideString("' is open");
}
WideString ConditionGUIOpen::getName() const
{
    return WideString("Gui Open");
}
bool ConditionGUIOpen::isHidden() const
{
    return true;
}
bool ConditionGUIOpen::evaluate()
{
    // The panel is the local player's. In a network game no peer can know the others' panels, so none decides
    // a script shared by all: the condition does not hold there, on every peer alike.
    TriggerWorld* world = TriggerWorld::current();
    if (world == nullptr || !world->hasGameWindow() || world->isMultiplayerSession())
        return false;
    // -1 marks a name that is not in the table, since 0 is already taken by "None". Such a name
    // makes the condition false.
    int32_t wanted = -1;
    for (const PanelChoice& panel : kPanels)
        if (gui == WideString(panel.name))
            wanted = panel.mode;
    // "None" is an ordinary entry with mode 0, so it holds while panelMode() is 0.
    if (wanted < 0 || world->panelMode() != wanted)
        return false;
    if (!hasOtherParty(wanted))
        return true;
    const EntityHandle other = world->panelOtherParty();
    // It is enough that one unit of the tag is the panel's other party. If no unit has the tag,
    // the condition is false even though the right panel is open.
    for (EntityHandle handle : tagged(otherUnit))
        if (handle == other)
            return true;
    return false;
}
std::unique_ptr<TriggerProperty> ConditionGUIOpen::newInstance() const
{
    return std::make_unique<ConditionGUIOpen>();
}

// ---- Right Click on Tab

void ConditionRightClickOnTab::describeProperties(EntityStream& stream)
{
    unitName(stream, "Entity", unit);
}
WideString ConditionRightClickOnTab::getDescription() const
{
    return WideString("user right clicked on ") + unit + WideString(" tab");
}
WideString ConditionRightClickOnTab::getName() const
{
    return WideString("Right Click on Tab");
}
bool ConditionRightClickOnTab::isHidden() const
{
    return true;
}
bool ConditionRightClickOnTab::evaluate()
{
    TriggerWorld* world = TriggerWorld::current();
    if (world == nullptr)
        return false;
    TriggerManager& manager = world->triggerManager();
    // Compares tags, not entities, so a click on any unit that carries the tag counts. A stale tab
    // unit is cleared from the manager on the way.
    return tagOf(manager.tabUnit(), &TriggerManager::forgetTabUnit, manager) == unit;
}
std::unique_ptr<TriggerProperty> ConditionRightClickOnTab::newInstance() const
{
    return std::make_unique<ConditionRightClickOnTab>();
}

// ---- All Alive at Exit Grid

void ConditionAllAliveAtExitGrids::describeProperties(EntityStream& stream)
{
    playerSelection(stream, "Players at Exit Grid", players);
}
WideString ConditionAllAliveAtExitGrids::getDescription() const
{
    return players.format() + WideString(" has all alive at exid grids");
}
WideString ConditionAllAliveAtExitGrids::getName() const
{
    return WideString("All Alive at Exit Grid");
}
bool ConditionAllAliveAtExitGrids::evaluate()
{
    TriggerWorld* world = TriggerWorld::current();
    // Grids that are switched off make the condition false before a single unit is looked at.
    if (world == nullptr || !world->areExitGridsOn())
        return false;
    std::vector<int32_t> chosen;
    players.collectPlayers(chosen);
    // Each chosen player has to pass, and the first failure ends the check. If the selection
    // yields no players, the loop does not run and the result is true.
    for (int32_t index : chosen) {
        std::vector<EntityHandle> squad;
        world->collectSquad(index, squad);
        // A player without a squad fails; otherwise an empty squad would pass with nobody at the
        // grid.
        if (squad.empty())
            return false;
        EntityHandle hero = world->mainCharacter();
        // The main character must be alive even though other dead units are skipped below, so
        // losing a squad member does not block the exit but losing the main character does.
        if (!hero.get()->isAlive())
            return false;
        for (EntityHandle& member : squad) {
            Entity* unit = member.get();
            // Dead members and squad entries that are not actors need not reach a grid.
            if (!unit->isActor() || !unit->isAlive())
                continue;
            // A unit inside a vehicle stands where the vehicle stands.
            const EntityHandle carrier = unit->vehicle();
            // For a unit in a vehicle, the vehicle is tested in its place. An invalid vehicle
            // handle means the unit is tested itself.
            const EntityHandle standing = carrier.isValid() ? carrier : member;
            if (!world->isOnExitGrid(standing))
                return false;
        }
    }
    return true;
}
std::unique_ptr<TriggerProperty> ConditionAllAliveAtExitGrids::newInstance() const
{
    return std::make_unique<ConditionAllAliveAtExitGrids>();
}

// ---- Can See

void ConditionCanSee::describeProperties(EntityStream& stream)
{
    playerSelection(stream, "Player1", viewers);
    playerSelection(stream, "Player2", seen);
}
WideString ConditionCanSee::getDescription() const
{
    return WideString("Player ") + viewers.format() + WideString(" can see player ") + seen.format();
}
WideString ConditionCanSee::getName() const
{
    return WideString("Can See");
}
bool ConditionCanSee::evaluate()
{
    TriggerWorld* world = TriggerWorld::current();
    if (world == nullptr)
        return false;
    // Both selections are expanded once up front, because the seen players are gone through again
    // for each viewer.
    std::vector<int32_t> looking;
    viewers.collectPlayers(looking);
    std::vector<int32_t> watched;
    seen.collectPlayers(watched);
    for (int32_t viewer : looking) {
        // Vision is gathered once per viewer and reused for all watched squads, so the gathering
        // is not repeated for every member tested.
        std::vector<EntityHandle> vision;
        world->gatherVision(viewer, vision);
        for (int32_t target : watched) {
            std::vector<EntityHandle> squad;
            world->collectSquad(target, squad);
            // The first visible member settles the answer: one viewer seeing one unit is enough.
            // An empty selection on either side leaves the condition false.
            for (EntityHandle member : squad)
                if (world->isVisibleToPlayer(viewer, vision, member))
                    return true;
        }
    }
    return false;
}
std::unique_ptr<TriggerProperty> ConditionCanSee::newInstance() const
{
    return std::make_unique<ConditionCanSee>();
}

// ---- Brain Extraction Complete, MP - Game Timed Out, Main Actor Alive

WideString ConditionBrainExtractionComplete::getDescription() const
{
    return WideString("Brain Extraction Complete");
}
WideString ConditionBrainExtractionComplete::getName() const
{
    return WideString("Brain Extraction Complete");
}
bool ConditionBrainExtractionComplete::evaluate()
{
    TriggerWorld* world = TriggerWorld::current();
    // The null test has to come first; && then skips the query when no world is current, and the
    // condition is false.
    return world != nullptr && world->isBrainExtractionComplete();
}
std::unique_ptr<TriggerProperty> ConditionBrainExtractionComplete::newInstance() const
{
    return std::make_unique<ConditionBrainExtractionComplete>();
}

WideString ConditionMulitplayerTimedOut::getDescription() const
{
    return WideString("MP - Game Timed Out");
}
WideString ConditionMulitplayerTimedOut::getName() const
{
    return WideString("MP - Game Timed Out");
}
bool ConditionMulitplayerTimedOut::evaluate()
{
    TriggerWorld* world = TriggerWorld::current();
    return world != nullptr && world->isGameTimedOut();
}
std::unique_ptr<TriggerProperty> ConditionMulitplayerTimedOut::newInstance() const
{
    return std::make_unique<ConditionMulitplayerTimedOut>();
}

WideString ConditionObjHeroAlive::getDescription() const
{
    return WideString("Main Actor Alive");
}
WideString ConditionObjHeroAlive::getName() const
{
    return WideString("Main Actor Alive");
}
// Asks about the world's one main character and takes no fields, so it cannot be pointed at
// another player's hero.
bool ConditionObjHeroAlive::evaluate()
{
    TriggerWorld* world = TriggerWorld::current();
    if (world == nullptr)
        return false;
    EntityHandle hero = world->mainCharacter();
    return hero.get()->isAlive();
}
std::unique_ptr<TriggerProperty> ConditionObjHeroAlive::newInstance() const
{
    return std::make_unique<ConditionObjHeroAlive>();
}

} // namespace kyv
