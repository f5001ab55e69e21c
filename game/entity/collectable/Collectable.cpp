/*
 * Keeps stacks of carried items: their record, their splitting and merging, the effect they put on
 * a wearer, and their repair. init, describeProperties and stream fill the same fields from
 * defaults, from a property list and from a binary record, and each ends by setting the item flag.
 * Equipping runs from setHolder to onEquip, which puts the effect on, while onUnequip takes it
 * off. Both rely on beenApplied_, which is part of the record, so that the effect is neither added
 * nor removed twice.
 */
#include "game/entity/collectable/Collectable.h"

#include <algorithm>

#include "game/core/SkillRoll.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/collectable/ItemWorld.h"
#include "game/entity/stream/EntityReadFlags.h"
#include "game/entity/stream/EntityStream.h"
#include "game/world/World.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/memory/ErrorReport.h"

namespace kyv {

namespace {

using halcyx::WideString;

// Where the item records report a record of another version, as the other entity records do.
constexpr const char* itemRecordSource = "game/entity/estream";
constexpr long itemRecordVersionLine = 328;
// Where splitting a unique item is reported.
constexpr const char* collectableSource = "game/entity/collectable/collectable";
constexpr long uniqueSplitLine = 63;

} // namespace

// Consumes the integer at the front of a record. On a mismatch the stream is left in the Fail
// state, so a caller has only to return and the code reading after it can see the failure.
bool Collectable::readRecordVersion(halcyx::BIStream& in, int32_t version)
{
    if (in.readInt() == version)
        return true;
    halcyx::reportErrorAt(halcyx::warningChannel, itemRecordSource, itemRecordVersionLine, "incorrect version");
    in.addState(halcyx::Stream::Fail);
    return false;
}

const Collectable::ClassType Collectable::ClassTypeCollectable;

Entity* Collectable::ClassType::create(bool inWorld) const
{
    return createEntity<Collectable>(inWorld);
}

WideString Collectable::ClassType::name() const
{
    return WideString("Collectable");
}

int32_t Collectable::ClassType::kind() const
{
    return 0;
}

Collectable::Collectable()
{
    className_ = WideString("Collectable");
}

// Resets the stored fields and also those the binary record doesn't carry: removeOnExit_, holder_
// and holderSlot_. After a load these three keep what was set here or by a property list until
// something sets them again.
void Collectable::init()
{
    Entity::init();
    removeOnExit_ = false;
    unique_ = false;
    canBeRemoved_ = true;
    beenApplied_ = false;
    weight_ = 0.0f;
    count_ = 1;
    nlCount_ = 0;
    lootable_ = true;
    valueBase_ = 0;
    rankReq_ = 0;
    requirements_ = Attributes();
    effect_ = Attributes();
    holder_ = EntityHandle();
    holderSlot_ = -1;
    markItem();
}

// Sets the bit with an OR, which leaves the other flags alone and makes repeated calls harmless.
void Collectable::markItem()
{
    flags |= 0x0001;
}

void Collectable::describeProperties(EntityStream& stream)
{
    Entity::describeProperties(stream);
    stream.group("Collectable");
    stream.intProperty("Count", count_, 1, 3, 3);
    // A template read over a placed item keeps the held-back count of the instance.
    if (!EntityReadFlags::templateReload)
        stream.intProperty("NLCount", nlCount_, 0, 3, 0);
    stream.floatProperty("Weight", weight_, 0.0f, 2, 2);
    stream.intProperty("ValueBase", valueBase_, 0, 3, 2);
    stream.boolProperty("CanBeRemoved", canBeRemoved_, true, 1, 0);
    stream.boolProperty("BeenApplied", beenApplied_, false, 1, 0);
    stream.boolProperty("Unique", unique_, false, 1, 0);
    stream.intProperty("RankReq", rankReq_, 0, 3, 2);
    stream.boolProperty("Lootable", lootable_, true, 1, 2);
    stream.boolProperty("Remove on Exit", removeOnExit_, false, 1, 2);
    stream.section("Requirements");
    stream.structProperty("Requirements", requirements_, false);
    stream.section("Effect");
    stream.structProperty("Effect", effect_, false);
    // Two story items are found by their names.
    if (displayName_ == WideString("mis23_Locket") || displayName_ == WideString("m12_generalsLetter"))
        setTagName(displayName_);
    markItem();
}

// Reading and writing must keep the same order and widths: version, Entity's record, the stack
// fields, then requirements before effect. A field added on one side only shifts everything that
// follows it, including the fields of derived items.
void Collectable::stream(StreamContext& context)
{
    if (context.input != nullptr) {
        halcyx::BIStream& in = *context.input;
        if (!readRecordVersion(in, RecordVersion))
            return;
        Entity::stream(context);
        if (in.failed())
            return;
        // The values go into locals first, so a failure halfway can't leave a new count beside an
        // old weight. Entity's part has already been read by then and isn't rolled back.
        const int32_t count = in.readInt();
        const int32_t nlCount = in.readInt();
        const float weight = in.readFloat();
        const int32_t value = in.readInt();
        const uint8_t removable = in.readByte();
        const uint8_t applied = in.readByte();
        const uint8_t unique = in.readByte();
        const int32_t rank = in.readInt();
        const uint8_t lootable = in.readByte();
        Attributes requirements;
        Attributes effect;
        const bool blocks = readAttributes(in, requirements) && readAttributes(in, effect);
        // A record cut short keeps the item's values.
        if (blocks && !in.failed()) {
            count_ = count;
            nlCount_ = nlCount;
            weight_ = weight;
            valueBase_ = value;
            canBeRemoved_ = removable != 0;
            beenApplied_ = applied != 0;
            unique_ = unique != 0;
            rankReq_ = rank;
            lootable_ = lootable != 0;
            requirements_ = requirements;
            effect_ = effect;
        } else {
            // Marks the stream failed also when an attribute block was refused without the stream
            // itself having failed, so the code that asked for the record learns of it.
            in.addState(halcyx::Stream::Fail);
        }
    } else if (context.output != nullptr) {
        halcyx::BOStream& out = *context.output;
        out.writeInt(RecordVersion);
        Entity::stream(context);
        out.writeInt(count_);
        out.writeInt(nlCount_);
        out.writeFloat(weight_);
        out.writeInt(valueBase_);
        out.writeByte(canBeRemoved_ ? 1 : 0);
        out.writeByte(beenApplied_ ? 1 : 0);
        out.writeByte(unique_ ? 1 : 0);
        out.writeInt(rankReq_);
        out.writeByte(lootable_ ? 1 : 0);
        writeAttributes(out, requirements_);
        writeAttributes(out, effect_);
    }
    markItem();
}

const Entity::ClassType& Collectable::getClassType()
{
    return ClassTypeCollectable;
}

// A stack of 5 with 2 held back at 0.5 each weighs 1.5. Should more be held back than the stack
// contains, the lower bound of 0 prevents a negative weight.
float Collectable::getTotalWeight()
{
    return weight_ * static_cast<float>(std::max(0, count_ - nlCount_));
}

bool Collectable::meetsRequirements(const Attributes& attributes)
{
    Stats margin;
    margin.subtractClamped(attributes.stats, requirements_.stats);
    for (int32_t index = 0; index < Stats::Count; ++index) {
        // A margin of exactly 0 passes: a statistic of 6 meets a requirement of 6, and 5 doesn't.
        if (margin.value(index) < 0)
            return false;
    }
    return true;
}

// The new stack is a clone of this one with its quantity changed. A unique item is never cloned:
// its own handle comes back for whatever count is asked.
EntityHandle Collectable::splitStack(int32_t count)
{
    if (isUnique()) {
        if (count < getQuantity())
            halcyx::reportErrorAt(halcyx::warningChannel, collectableSource, uniqueSplitLine,
                                  "trying to split a unique item");
        return handle();
    }
    // Refused before cloning, so that no stray clone is left behind with nothing in it.
    if (count <= 0 || getQuantity() <= 0)
        return EntityHandle();
    EntityHandle part = clone();
    if (!part.isValid())
        return EntityHandle();
    // Asking 12 of a stack of 10 is cut to 10, so the two quantities still add up to what was
    // there before.
    if (getQuantity() < count) {
        debugMessage("trying to split off more items than exist");
        count = getQuantity();
    }
    part.get()->setQuantity(count);
    setQuantity(getQuantity() - count);
    // Splitting off the whole stack destroys this item and leaves only the clone. Callers must
    // carry on with the returned handle and not touch this item afterwards.
    if (getQuantity() < 1)
        destroy();
    return part;
}

bool Collectable::mergeStack(EntityHandle source, int32_t count)
{
    Entity* other = source.get();
    // Without this test a merge with itself would add and subtract the same count and report
    // success with nothing moved.
    if (other == this) {
        debugMessage("trying to merge with self - this is bad");
        return false;
    }
    if (!canMergeWith(source))
        return false;
    // Cut to what the source has: 8 asked of a source of 5 moves 5, empties it, and so destroys it
    // below.
    if (other->getQuantity() < count) {
        debugMessage("trying to merge more items than exist");
        count = other->getQuantity();
    }
    setQuantity(getQuantity() + count);
    other->setQuantity(other->getQuantity() - count);
    if (other->getQuantity() < 1)
        other->destroy();
    return true;
}

bool Collectable::canMergeWith(EntityHandle otherHandle)
{
    if (isUnique())
        return false;
    Entity* other = otherHandle.get();
    if (!other->isCollectable())
        return false;
    if (other->getDisplayName() != getDisplayName() || other->itemType() != itemType() || other->tagName() != tagName())
        return false;
    if (other->entPath() != entPath())
        return false;
    // A stack is one entity with a count, so it can hold only one state for all its items. Two
    // broken items don't stack either, nor do two armed ones.
    if (isBroken() || other->isBroken())
        return false;
    if (isArmed() || other->isArmed())
        return false;
    // Equal loads are required for the same reason: merging would drop the source's own ammunition
    // count.
    return getLoadedAmmoCount() == other->getLoadedAmmoCount();
}

void Collectable::setHolder(EntityHandle holder, int32_t slot)
{
    // Slots 0 to 2 equip the item. Any other slot, or an invalid holder, falls through to the
    // clearing below, which leaves beenApplied_ set so that onUnequip can still take the effect
    // off.
    if (holder.isValid() && slot >= 0 && slot <= ArmourSlot) {
        holder_ = holder;
        holderSlot_ = slot;
        onEquip(holder, slot);
        return;
    }
    // The item leaves its holder. Its effect is taken off by the unit that unequips it (onUnequip with the
    // slot): the holder is not stored, so after a load only the unit knows the slot the item was worn in.
    holder_ = EntityHandle();
    holderSlot_ = -1;
}

// onEquip and onUnequip both ask this, so it must give the same answer for the same slot at both
// times; otherwise an effect would stay on the wearer.
bool Collectable::effectAppliesIn(int32_t slot)
{
    if (isArmour() && slot == ArmourSlot)
        return true;
    return getItemCategory() == WideString("kits") && slot != ArmourSlot;
}

// Both directions pass the same block and the factor 1.0, so that they cancel out. Changing
// effect_ while the item is worn would break that balance.
void Collectable::changeWearerEffect(EntityHandle wearer, bool on)
{
    auto* actor = dynamic_cast<Actor*>(wearer.get());
    if (actor == nullptr)
        return;
    if (on)
        actor->addAttributeEffect(effect_, false, 1.0f);
    else
        actor->removeAttributeEffect(effect_, false, 1.0f);
}

void Collectable::onEquip(EntityHandle wearer, int32_t slot)
{
    if (!wearer.get()->isActor() || beenApplied_)
        return;
    // A non-empty answer is a refusal. beenApplied_ then stays false, and the later onUnequip
    // takes nothing off.
    if (!wearer.get()->checkWeaponUse(handle()).isEmpty())
        return;
    if (effectAppliesIn(slot))
        changeWearerEffect(wearer, true);
    // Set even when the slot gives no effect; onUnequip asks effectAppliesIn again before it
    // removes anything.
    beenApplied_ = true;
}

// The slot must be the one the item was worn in. Armour taken off with slot 0 would clear
// beenApplied_ but leave its effect on the wearer.
void Collectable::onUnequip(EntityHandle wearer, int32_t slot)
{
    if (!wearer.get()->isActor() || !beenApplied_)
        return;
    if (effectAppliesIn(slot))
        changeWearerEffect(wearer, false);
    beenApplied_ = false;
}

bool Collectable::getApplicableSkill(WideString& skill)
{
    return skill == WideString("repair");
}

UseResult Collectable::applySkill(const WideString& skill, EntityHandle user, EntityHandle /*tool*/)
{
    UseResult result;
    result.thing = handle();
    if (skill != WideString("repair")) {
        result.flags = Reason::DoesNothing;
        return result;
    }
    if (!isBroken()) {
        result.flags = 0x001;
        result.key = WideString("repairDoesntNeed");
        return result;
    }
    const Attributes& userBlock = *user.get()->getAttributes();
    const RollResult roll = rollSkill(itemRandom(), userBlock, userBlock.skills.value(Skills::Repair),
                                      userBlock.derived.value(Derived::CriticalChance));
    // A failed roll leaves the item broken and changes nothing on it, so the repair can be tried
    // again.
    if (!roll.succeeded()) {
        result.flags = 0x001;
        result.key = WideString("repairFail");
        return result;
    }
    clearBroken();
    result.key = WideString("repair");
    // xpFlag_ lets an item pay its 15 experience once; mending it after a second break gives none.
    if (xpFlag_ == 0) {
        xpFlag_ = 1;
        result.experience = RepairExperience;
    }
    return result;
}

} // namespace kyv
