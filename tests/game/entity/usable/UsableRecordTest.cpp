// The fixtures' binary records: every class refuses a record of another
// version, and doors, switches and alarms come back with their stored values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/entity/usable/Alarm.h"
#include "game/entity/usable/Container.h"
#include "game/entity/usable/Door.h"
#include "game/entity/usable/ScienceSwitch.h"
#include "game/entity/usable/Switch.h"
#include "game/entity/usable/Usable.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/memory/RefCount.h"
#include "tests/game/entity/usable/UsableFixture.h"

namespace kyv::test {
namespace {

using halcyx::WideString;

// Filled by keepRecordReport and kept beyond a single read, so it has to be cleared before each
// refused read for the first entry to belong to that read.
std::vector<std::string> recordReports;
void keepRecordReport(const char* line)
{
    recordReports.emplace_back(line);
}

class UsableRecordTest : public UsableTest {
protected:
    // The output stream lives in an inner block so that it is finished before the text is taken
    // from the file. The bytes begin with the record's version, which readInto relies on.
    static halcyx::String record(Entity& entity)
    {
        auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
        {
            halcyx::BOStream out(file.get(), true);
            EXPECT_TRUE(entity.writeStreamRecord(out, true));
        }
        return file->text();
    }
    // Reads the bytes, the leading version replaced when one is given; true when the read stays good.
    static bool readInto(Entity& entity, const halcyx::String& bytes, int32_t version = -1)
    {
        // A new file is built for each read, so the caller's bytes stay unchanged and can serve
        // several versions.
        auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
        {
            halcyx::BOStream out(file.get(), true);
            if (version >= 0)
                out.writeInt(version);
        }
        // The version takes the first 4 bytes. With version 2 given, a 2 is written in their place
        // and the copy goes on from byte 4, so the length stays the same; with the default of -1
        // all bytes are copied from byte 0.
        const int32_t skip = version >= 0 ? 4 : 0;
        const auto rest = static_cast<int32_t>(bytes.length()) - skip;
        EXPECT_EQ(file->write(bytes.c_str() + skip, rest), rest);
        halcyx::BIStream in(file.get(), true);
        // Reading has to start at the version, while the writes above have moved on to the end of
        // the file.
        in.seek(0);
        return entity.readStreamRecord(in);
    }
};

TEST_F(UsableRecordTest, EveryFixtureRefusesAnotherVersionAndAnswersAsAUsable)
{
    // Each class is made through its own class type, so one loop covers all of them; the cast to
    // Usable below needs every entry of this list to derive from it.
    const Entity::ClassType* const types[] = {&Usable::ClassTypeUsable, &Door::ClassTypeDoor,
                                              &Switch::ClassTypeSwitch, &ScienceSwitch::ClassTypeScienceSwitch,
                                              &Alarm::ClassTypeAlarm,   &Container::ClassTypeContainer};
    FixtureActor& user = addUser(kUserAt);
    for (const Entity::ClassType* type : types) {
        Entity& fixture = *type->create(true);
        EXPECT_TRUE(fixture.isUsableBy(user.handle(), true)) << type->name().toUtf8();
        EXPECT_EQ(fixture.isUsable(), true) << type->name().toUtf8();
        EXPECT_TRUE(static_cast<Usable&>(fixture).reusable);
        // One record per class serves the two refusals and the good read, so the version is the
        // only difference between them.
        const halcyx::String bytes = record(fixture);
        for (const int32_t version : {0, 2}) {
            // Each attempt reads into a fresh entity, so nothing left by a refused read can affect
            // the next one.
            Entity& other = *type->create(true);
            recordReports.clear();
            halcyx::setReportSink(keepRecordReport);
            EXPECT_FALSE(readInto(other, bytes, version)) << type->name().toUtf8();
            // Taken out before the ASSERT, which leaves the test when it fails and would otherwise
            // leave the sink installed. The ASSERT in turn guards the access to the first report.
            halcyx::setReportSink(nullptr);
            ASSERT_FALSE(recordReports.empty());
            EXPECT_NE(recordReports[0].find("incorrect version"), std::string::npos) << recordReports[0];
        }
        // The counterpart to the refusals: the same bytes with their own version are accepted.
        Entity& copy = *type->create(true);
        EXPECT_TRUE(readInto(copy, bytes)) << type->name().toUtf8();
    }
}

TEST_F(UsableRecordTest, ADoorComesBackWithItsValuesAndAStateFromIsOpen)
{
    Door& door = addFixture<Door>(kNearAt, "gate");
    door.doorOpen = true;
    door.openOutwards = true;
    door.locked = true;
    door.chanceToUnlock = 35;
    door.autoClose = true;
    door.sensorOpen = true;
    door.sensorRange = 4.5f;
    door.timeOpen = 7;
    door.trapDoor = true;
    door.canBreak = true;
    door.laserDoor = true;
    door.soundType = WideString("Metal");
    // A new fixture is reusable, so false can only reach the copy through the record.
    door.reusable = false;

    // The copy is only added, not tagged, placed or settled, so what it holds afterwards comes
    // from the record.
    Door& copy = add<Door>();
    ASSERT_TRUE(readInto(copy, record(door)));
    // The record stores whether the door is open, and postLoad derives the shown action from it.
    // It must therefore run after the read; here it turns doorOpen into "Opened".
    copy.postLoad();
    EXPECT_TRUE(copy.isOpen());
    EXPECT_EQ(copy.getCurrentAction(), WideString("Opened"));
    EXPECT_TRUE(copy.openOutwards);
    EXPECT_TRUE(copy.isLocked());
    EXPECT_TRUE(copy.lockable) << "a door read locked is lockable";
    EXPECT_EQ(copy.chanceToUnlock, 35);
    EXPECT_TRUE(copy.autoClose);
    EXPECT_TRUE(copy.sensorOpen);
    // The float is compared exactly, as a binary record must give back the same value without
    // rounding.
    EXPECT_EQ(copy.sensorRange, 4.5f);
    EXPECT_EQ(copy.timeOpen, 7);
    EXPECT_TRUE(copy.isTrapDoor());
    EXPECT_TRUE(copy.canBreak);
    EXPECT_TRUE(copy.laserDoor);
    EXPECT_EQ(copy.soundType, WideString("Metal"));
    EXPECT_FALSE(copy.reusable);
}

TEST_F(UsableRecordTest, SwitchesAndAlarmsComeBackWithTheirValues)
{
    ScienceSwitch& lab = addFixture<ScienceSwitch>(kNearAt, "lab");
    // A science switch starts switched on, so the copy can be off only if the record said so.
    lab.isOn = false;
    lab.keyTagName = WideString("card");
    lab.brainExtractor = true;
    lab.scienceDifficulty = 70;
    ScienceSwitch& labCopy = add<ScienceSwitch>();
    ASSERT_TRUE(readInto(labCopy, record(lab)));
    // Checked without postLoad: the state comes from the read itself.
    EXPECT_FALSE(labCopy.isActive());
    EXPECT_EQ(labCopy.keyTagName, WideString("card"));
    EXPECT_TRUE(labCopy.brainExtractor);
    EXPECT_EQ(labCopy.scienceDifficulty, 70);

    Alarm& alarm = addFixture<Alarm>(kNearAt);
    alarm.setActive(true);
    Alarm& alarmCopy = add<Alarm>();
    ASSERT_TRUE(readInto(alarmCopy, record(alarm)));
    EXPECT_TRUE(alarmCopy.isActive());
}

} // namespace
} // namespace kyv::test
