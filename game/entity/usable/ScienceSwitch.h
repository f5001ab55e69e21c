#pragma once
// A switch that only the science skill operates: a character applies
// "science" to it, a roll against its difficulty decides, and on success it
// acts as a plain switch. It shows "default" while on and "off" while off;
// any other sequence (a "Death" one) means it is broken, and a broken one
// refuses every use.
#include <cstdint>

#include "game/entity/usable/Switch.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class ScienceSwitch : public Switch {
public:
    // The version of the binary record.
    static constexpr int32_t RecordVersion = 1;

    // The factory: "ScienceSwitch", kind 1.
    class ClassType : public Entity::ClassType {
    public:
        // A new science switch; in the world it goes into the current table and is initialised and spawned there.
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        int32_t kind() const override;
    };
    static const ClassType ClassTypeScienceSwitch;

    // A science switch as constructed, not in a table.
    ScienceSwitch();

    // The switch's init, then on, difficulty 0.
    void init() override;
    // The switch's reset; no science under way.
    void reset() override;
    // Nothing: the science switch does not step through the movements' ends.
    void onSequenceEnd() override {}
    // Intact: showing "off" or "default".
    bool isAlive() override;
    // Refuses a plain use ("needsScience"); with science applied, rolls and then works as a switch.
    UseResult use(EntityHandle user, EntityHandle second) override;
    // True for "science" on an intact switch.
    bool getApplicableSkill(halcyx::WideString& skill) override;
    // "science" on an intact switch: the switch's use with the science applied.
    UseResult applySkill(const halcyx::WideString& skill, EntityHandle user, EntityHandle tool) override;
    // Breaks with the named death when the sprite has "Death" + the name.
    void killOutright(const halcyx::WideString& deathType) override;
    // Switches on or off without a user; the tag-mates are not worked.
    void setActive(bool on) override;
    // The science switch's properties, then the switch's; shows its on or off sequence while intact.
    void describeProperties(EntityStream& stream) override;
    // Reads or writes the record: version 1, the switch's record, the difficulty.
    void stream(StreamContext& context) override;
    // The science switch's factory.
    const Entity::ClassType& getClassType() override;

    int32_t scienceDifficulty = 0; // "Science Difficulty"
    bool scienceApplied = false;   // set while applySkill runs the use; not stored

protected:
    // After a read, while intact: the on or off sequence unless already shown; broken, the switch's.
    void showState() override;

private:
    // Shows "default" when on, else "off" with the overlay destroyed.
    void showOnOff();
};

} // namespace kyv
