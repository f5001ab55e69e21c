// The actor's answers to the quantities trigger conditions ask: kills,
// deaths, life, selection, posture, movement, attribute values and tagged
// items. The types are compared exactly, letter case included; all but
// "Kills", "Deaths" and "Reputation" answer 0 for an actor outside the zone.
#include <cstdint>
#include <vector>

#include "game/entity/actor/Actor.h"
#include "game/world/WorldZone.h"
#include "halcyx/math/Conversion.h"
#include "game/script/QuantityDescription.h"

namespace kyv {

namespace {

using halcyx::WideString;

// The types in the order they are recognised.
enum class Quantity : int32_t {
    Kills,
    Deaths,
    Alive,
    Selected,
    Sneaking,
    Attribute,
    Trait,
    OptionalTrait,
    Stat,
    DerivedStat,
    Skill,
    Perk,
    ItemsTagged,
    ItemsTaggedEquipped,
    Standing,
    Crouching,
    Prone,
    Running,
    Moving,
    Unconcious,
    IsAlert,
    Reputation,
    // Stays last: its value, 22, is both the number of names the search goes through and the
    // answer when none of them matches.
    Unknown,
};

// Entry i must spell the type of enumerator i, because the search casts the index straight to
// Quantity. "Attribute" at index 5 gives Quantity::Attribute, so a word added or moved here needs
// the same change in the enum.
const char* const kQuantityNames[] = {
    "Kills",       "Deaths",        "Alive",     "Selected", "Sneaking",    "Attribute",           "Trait",
    "OptionalTrait", "Stat",        "DerivedStat", "Skill",  "Perk",        "ItemsTagged",         "ItemsTaggedEquipped",
    "Standing",    "Crouching",     "Prone",     "Running",  "Moving",      "Unconcious",          "IsAlert",
    "Reputation",
};

Quantity quantityOf(const WideString& type)
{
    for (int32_t i = 0; i < static_cast<int32_t>(Quantity::Unknown); ++i)
        if (type.compare(WideString(kQuantityNames[i])) == 0)
            return static_cast<Quantity>(i);
    return Quantity::Unknown;
}

// Gives exactly 0 or 1, so the answers can also be added up, as the count of kills does.
int32_t flag(bool value)
{
    return value ? 1 : 0;
}

} // namespace

// Works in two passes: the first switch answers the types that don't depend on where the actor is,
// then the zone test cuts off the rest, and the second switch reads the actor's state.
int32_t Actor::queryQuantity(const QuantityDescription& quantity, const WorldZone& zone)
{
    const Quantity type = quantityOf(quantity.type);
    const WideString& name = quantity.subject;
    switch (type) {
    case Quantity::Kills: {
        // The zone is tested against each stored kill position, not against the actor, so kills
        // made inside it still count after the actor has left.
        if (zone.isAnywhere())
            return static_cast<int32_t>(killPositions_.size());
        int32_t count = 0;
        for (const halcyx::Vector3& at : killPositions_)
            count += flag(zone.containsPosition(at));
        return count;
    }
    case Quantity::Deaths:
        return flag(!isAlive());
    case Quantity::Reputation:
        return rep_;
    // Handled before the zone test, so an unrecognised type is reported wherever the actor is.
    case Quantity::Unknown:
        debugMessage("Unknown quantity type %s", quantity.type.toUtf8().c_str());
        return 0;
    default:
        break;
    }
    if (!zone.isAnywhere() && !zone.containsEntity(handle()))
        return 0;

    const Attributes& finalBlock = attributes_.final;
    switch (type) {
    case Quantity::Alive:
        return flag(isAlive());
    case Quantity::Selected: {
        EntityWorld* world = EntityWorld::current();
        if (world != nullptr && world->isMultiplayerGame())
            return 0;
        return flag(isSelected());
    }
    case Quantity::Sneaking:
        return flag(isSneaking());
    case Quantity::Attribute: {
        // Hit points are answered as a percentage of the maximum; other names give the plain
        // status value.
        if (name.compare(WideString("hitPoints")) != 0)
            return status_.valueByName(name);
        const int32_t most = finalBlock.derived.value(Derived::MaxHitPoints);
        // Without a maximum there is no share to tell.
        if (most == 0)
            return 0;
        // The division is done in float, since whole numbers would drop the fraction: 45 of 60
        // gives 0.75 and so 75.
        return halcyx::toIntChecked(static_cast<float>(status_.hitPoints) / static_cast<float>(most) * 100.0f);
    }
    case Quantity::Trait:
        return finalBlock.traits.valueByName(name);
    case Quantity::OptionalTrait:
        return finalBlock.otraits.valueByName(name);
    case Quantity::Stat:
        return finalBlock.stats.valueByName(name);
    case Quantity::DerivedStat:
        return finalBlock.derived.valueByName(name);
    case Quantity::Skill:
        return finalBlock.skills.valueByName(name);
    case Quantity::Perk:
        return finalBlock.perks.valueByName(name);
    case Quantity::ItemsTagged:
    case Quantity::ItemsTaggedEquipped: {
        int32_t sum = 0;
        // Carried items count only for ItemsTagged, while the equipped places below count for both
        // types. Quantities are summed, not items: a matching stack of 12 and a single one give
        // 13.
        if (type == Quantity::ItemsTagged) {
            std::vector<EntityHandle> items;
            listItems(items);
            for (EntityHandle item : items)
                if (item.get()->tagName().compare(name) == 0)
                    sum += item.get()->getQuantity();
        }
        for (int32_t place = 0; place < PlaceCount; ++place) {
            Entity* item = equippedAt(place).get();
            // An empty name would equal the tag of an untagged item, so it is ruled out first.
            if (!name.isEmpty() && item->tagName().compare(name) == 0)
                sum += item->getQuantity();
        }
        return sum;
    }
    case Quantity::Standing:
        return flag(isStanding());
    case Quantity::Crouching:
        return flag(isCrouching());
    case Quantity::Prone:
        return flag(isProne());
    case Quantity::Running:
        // The running flag alone isn't enough, as it says nothing about the current action; an
        // actor at rest with it set answers 0.
        return flag(running_ != 0 && isMoving());
    case Quantity::Moving:
        return flag(isMoving());
    case Quantity::Unconcious:
        return flag(isUnconscious());
    case Quantity::IsAlert:
        return flag(attached_.get()->isAlert());
    default:
        return 0;
    }
}

} // namespace kyv
