/*
 * Implements body armour on top of Collectable, which does the equipping itself. Around that, this
 * code watches whether the worn effect is applied and changes the wearer's sprite when that state
 * changes. The item type inherited from Entity serves as the armour type, so the class adds no
 * field to its property list or record.
 */
#include "game/entity/collectable/Armour.h"

#include <vector>

#include "game/core/CharacterSprite.h"
#include "game/entity/stream/EntityStream.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"

namespace kyv {

namespace {

using halcyx::WideString;

const char* const armourTypes[] = {"None",   "Leather",  "Metal",     "Environmental", "Power",
                                   "Raider", "Tholvane", "Sallowkin", "Hulker",        "Yakhorn"};

} // namespace

const Armour::ClassType Armour::ClassTypeArmour;

Entity* Armour::ClassType::create(bool inWorld) const
{
    return createEntity<Armour>(inWorld);
}

WideString Armour::ClassType::name() const
{
    return WideString("Armour");
}

int32_t Armour::ClassType::kind() const
{
    return 1;
}

Armour::Armour()
{
    className_ = WideString("Armour");
}

void Armour::describeProperties(EntityStream& stream)
{
    stream.section("Armour");
    stream.group("Armour");
    // The armour type is the entity's own "Item Type"; the sheets offer it under this name.
    if (stream.mode() == EntityStream::Apply || stream.mode() == EntityStream::Collect) {
        // Built only for the sheets. Ten types give a list height of 18 * 10 + 5 = 185.
        std::vector<WideString> types;
        for (const char* type : armourTypes)
            types.emplace_back(type);
        stream.choiceProperty("Armour Type", itemType_, "Armour", types, 18 * static_cast<int32_t>(types.size()) + 5,
                              2);
    }
    Collectable::describeProperties(stream);
}

void Armour::stream(StreamContext& context)
{
    if (context.input != nullptr) {
        // A record whose version is not accepted ends here, before any of Collectable's part is
        // read.
        if (!readRecordVersion(*context.input, RecordVersion))
            return;
    } else if (context.output != nullptr) {
        context.output->writeInt(RecordVersion);
    }
    Collectable::stream(context);
}

const Entity::ClassType& Armour::getClassType()
{
    return ClassTypeArmour;
}

// The handle is used without a test, so the wearer must be an existing unit. The sequence is set
// again by name after the sprite changes, so the unit goes on with the same named sequence in its
// new sprite.
void Armour::dressWearer(EntityHandle wearer, const WideString& armourType)
{
    Entity* unit = wearer.get();
    unit->setSprite(characterSpriteName(unit->getSexName(), unit->itemType(), armourType));
    const WideString sequence = unit->sequenceName();
    unit->setSequence(sequence);
}

void Armour::onEquip(EntityHandle wearer, int32_t slot)
{
    // Worn again without being taken off, the armour changes nothing.
    const bool worn = beenApplied_;
    // The base call may change beenApplied_, so the value from before it is kept. The sprite
    // changes only when the flag goes from false to true in the armour slot.
    Collectable::onEquip(wearer, slot);
    if (!worn && beenApplied_ && slot == ArmourSlot)
        dressWearer(wearer, itemType());
}

void Armour::onUnequip(EntityHandle wearer, int32_t slot)
{
    // Armour whose effect was never put on has nothing to take off, so neither Collectable's
    // unequip nor the sprite change runs.
    if (!beenApplied_)
        return;
    Collectable::onUnequip(wearer, slot);
    dressWearer(wearer, WideString());
}

} // namespace kyv
