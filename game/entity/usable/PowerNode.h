#pragma once
// A placed machine that soldiers switch off with the science skill and that
// can be shot to pieces. Intact it hums; damaged it repairs itself over
// game time with a repair loop and hums again at full hit points. Disabled
// ("Death") it drops to -50 hit points and climbs back by itself; triggers
// destroy it for good ("DeathFinal") or restore it.
#include <cstdint>

#include "game/entity/usable/Usable.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class PowerNode : public Usable {
public:
    static constexpr int32_t RecordVersion = 1;
    // The hit points of a disabled node.
    static constexpr float DisabledHitPoints = -50.0f;

    // The factory: "PowerNode", kind 1.
    class ClassType : public Entity::ClassType {
    public:
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        int32_t kind() const override;
    };
    static const ClassType ClassTypePowerNode;

    PowerNode();

    // Usable's init, full hit points in "default", seen.
    void init() override;
    // Entity's postLoad; a mission's node (not a saved game's) at full hit points; the hum while working.
    void postLoad() override;
    // Restored.
    void reset() override;
    // End of "Repair": hums at full hit points, else repairs again. End of "DeathFinal": thinks no more.
    void onSequenceEnd() override;
    // Steps the animation and heals by the game time passed (never after "DeathFinal").
    void think() override;
    // The science attempt: success disables the node (paid from the second on), failure "scienceFailed".
    UseResult use(EntityHandle user, EntityHandle second) override;
    // "Armour Class".
    int32_t getArmourClass() override { return armourClass; }
    // The state: "default", "Repair", "Death" or "DeathFinal".
    halcyx::WideString getCurrentAction() override { return currentAction; }
    // Science on a working node is the use; another skill answers "thingNeedsScience".
    UseResult applySkill(const halcyx::WideString& skill, EntityHandle user, EntityHandle tool) override;
    // True for "science" while the node works.
    bool getApplicableSkill(halcyx::WideString& skill) override;
    // While it works.
    bool isUsableBy(EntityHandle user, bool quiet) override;
    // Hit points above 0.
    bool isAlive() override { return hitPoints > 0.0f; }
    // Loses the damage (disabled at 0 or below) and posts the message; nothing once disabled.
    void takeDamage(CombatMessage& message) override;
    // True: restored at full hit points. False: destroyed for good.
    void setActive(bool on) override;
    // At full hit points exactly.
    bool isActive() override { return hitPoints == maxHitPoints; }
    // The node's properties, then Usable's; a working node not under repair shows "default".
    void describeProperties(EntityStream& stream) override;
    // Reads or writes the record: version 1, Usable's record, the node's fields.
    void stream(StreamContext& context) override;
    const Entity::ClassType& getClassType() override;

    // The state and its sequence.
    void setAction(const halcyx::WideString& name);
    using Entity::setAction;

    int64_t lastHealTime = 0;                 // "lastHealTime": game clock (ms) of the last think
    float hitPoints = 100.0f;                 // "hitPoints"
    halcyx::WideString currentAction{"default"}; // "currentAction"
    float maxHitPoints = 100.0f;              // "Max Hit Points"
    int32_t armourClass = 80;                 // "Armour Class"
    float healRate = 1.0f;                    // "Heal Rate": hit points per second
    int32_t skillDifficulty = 80;             // "SkillDifficulty"

private:
    // -50 hit points, "Death", the disable sound.
    void disable();
    // The looping hum.
    void startHum();
    // Plays one of the node's sounds.
    void playNodeSound(const char* name, int32_t type, bool loop);
    // A working node not under repair shows "default".
    void settleAction();
};

} // namespace kyv
