// Feeds arbitrary bytes to the fixtures' readers: the first byte picks the
// class (door, switch, science switch, alarm, container) and the reader
// (binary record or deep property block), the rest is the input. A fixture
// read whole settles its state as after a load, is asked what the game asks
// of it, written again, and must read back.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/FuzzEntities.h"
#include "game/entity/usable/Alarm.h"
#include "game/entity/usable/Container.h"
#include "game/entity/usable/Door.h"
#include "game/entity/usable/ScienceSwitch.h"
#include "game/entity/usable/Switch.h"
#include "halcyx/string/WideString.h"

namespace {

const kyv::Entity::ClassType* const fixtureClasses[] = {
    &kyv::Door::ClassTypeDoor,   &kyv::Switch::ClassTypeSwitch,       &kyv::ScienceSwitch::ClassTypeScienceSwitch,
    &kyv::Alarm::ClassTypeAlarm, &kyv::Container::ClassTypeContainer,
};
constexpr size_t fixtureClassCount = sizeof(fixtureClasses) / sizeof(fixtureClasses[0]);

// What the screens, the AI and the sounds ask of a fixture; none of it may read out of bounds.
void askAbout(kyv::Entity& fixture)
{
    fixture.postLoad();
    (void)fixture.getCurrentAction();
    (void)fixture.isOpen();
    (void)fixture.isLocked();
    (void)fixture.isActive();
    (void)fixture.getRustleSound();
    for (int32_t event = -45; event <= 5; ++event)
        fixture.playSound(event);
    std::vector<kyv::EntityHandle> items;
    fixture.listItems(items);
    std::vector<kyv::EntityHandle> owned;
    fixture.collectOwnedEntities(owned);
    halcyx::WideString lockpick("lockpick");
    (void)fixture.getApplicableSkill(lockpick);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kyv::EntityTable& entities = fuzzing::entityTable();
    if (size < 1)
        return 0;
    const uint8_t pick = data[0];
    const kyv::Entity::ClassType* type = fixtureClasses[(pick & 0x0F) % fixtureClassCount];
    const bool block = (pick & 0x10) != 0;
    {
        fuzzing::ByteInput input(data + 1, size - 1);
        kyv::Entity* fixture = type->create(true);
        if (fixture != nullptr) {
            const bool read = block ? fixture->readProperties(input.stream(), true, (pick & 0x20) != 0)
                                    : fixture->readStreamRecord(input.stream());
            if (read) {
                askAbout(*fixture);
                fuzzing::writeAndReadBack(*fixture);
            }
            fixture->destroy();
        }
    }
    entities.reset();
    return 0;
}
