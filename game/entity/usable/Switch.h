#pragma once
// A placed lever, button or terminal that works other entities by name: a
// use is passed on to every entity listed under the switch's own tag name,
// with the switch as the second handle, so that a door opens without a key
// and from afar. It may demand a key, toggles between on and off with a
// sequence and a sound of its machine type (the entity's type name), and may
// mark its user as the subject of a brain extraction.
#include <cstdint>

#include "game/entity/usable/Usable.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class Switch : public Usable {
public:
    // The version of the binary record.
    static constexpr int32_t RecordVersion = 1;
    // Where a switch whose tag names nothing is reported.
    static constexpr const char* ReportSource = "game/entity/usable/switch";
    static constexpr long ReportLine = 63;

    // The factory: "Switch", kind 1.
    class ClassType : public Entity::ClassType {
    public:
        // A new switch; in the world it goes into the current table and is initialised and spawned there.
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        int32_t kind() const override;
    };
    static const ClassType ClassTypeSwitch;

    // A switch as constructed, not in a table.
    Switch();

    // Usable's init, off, no key, no brain extractor, seen on the map.
    void init() override;
    // Off, showing "Closed".
    void reset() override;
    // The end of "Closing" shows "Closed", the end of "Opening" "Opened".
    void onSequenceEnd() override;
    // The animation step.
    void think() override;
    // Event 0 the switching-on sound, 1 the switching-off sound of the machine type.
    void playSound(int32_t event) override;
    // True.
    bool isSwitch() override { return true; }
    // Checks reach, tag and key, relays the use to the tag-mates and toggles.
    UseResult use(EntityHandle user, EntityHandle second) override;
    // "On".
    bool isActive() override { return isOn; }
    // The switch's properties, then Usable's; shows "Opened" when on, else "Closed".
    void describeProperties(EntityStream& stream) override;
    // Reads or writes the record: version 1, Usable's record, on, key tag name, brain extractor.
    void stream(StreamContext& context) override;
    // The switch's factory.
    const Entity::ClassType& getClassType() override;

    bool isOn = false;             // "On"
    halcyx::WideString keyTagName; // "Key TagName": the key a user must carry; empty none
    bool brainExtractor = false;   // "Brain Extractor"

protected:
    // Destroys the overlay shown over the switch, when there is one.
    void destroyOverlay();
    // After a read: "Opened" when on, else "Closed", unless already shown or on its way there.
    virtual void showState();
};

} // namespace kyv
