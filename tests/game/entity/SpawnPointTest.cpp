// The spawn point: created by name as a not-blocking marker, its sheet, and
// its four values carried by the property block and by its binary record.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/entity/EntityClassRegistry.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/entity/placed/SpawnPoint.h"
#include "game/entity/stream/EntityStream.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/map/MapSearch.h"
#include "halcyx/memory/RefCount.h"

namespace kyv {
namespace {

using halcyx::WideString;

// A spawn point with every value changed from what init gives.
void setValues(SpawnPoint& point)
{
    // These have to differ from init's values, or a read that did nothing would still pass
    // expectValues.
    point.spawnCounter = 4;
    point.desiredTeam = 3;
    point.type = WideString("Specific Team");
    point.mainHeroOnly = 1;
}

// Must be kept in step with setValues, since it checks the same four fields after either way of
// reading.
void expectValues(const SpawnPoint& point)
{
    EXPECT_EQ(point.spawnCounter, 4);
    EXPECT_EQ(point.desiredTeam, 3);
    EXPECT_EQ(point.type, WideString("Specific Team"));
    EXPECT_EQ(point.mainHeroOnly, 1);
}

TEST(SpawnPoint, CreatedByNameAsANotBlockingMarkerMatchedByNoKindYet)
{
    // Registration comes first, because findEntityClass looks the name up among the registered
    // classes.
    registerEntityClasses();
    const int32_t index = findEntityClass(WideString("SpawnPoint"));
    ASSERT_GE(index, 0);
    std::unique_ptr<Entity> entity(EntityClassRegistry::global().classAt(index)->create(false));
    entity->init();
    auto* point = dynamic_cast<SpawnPoint*>(entity.get());
    ASSERT_NE(point, nullptr);
    EXPECT_TRUE(point->isSpawnPoint());
    EXPECT_EQ(point->type, WideString("Single Player"));
    // The not-blocking state is the ethereal bit in flags, tested by mask so that other bits do
    // not matter.
    EXPECT_NE(point->flags & halcyx::MapSearch::FlagEthereal, 0);
    // A count other than 0 is set first, so the 0 after reset is the work of reset.
    point->spawnCounter = 2;
    point->reset();
    EXPECT_EQ(point->spawnCounter, 0);
    EXPECT_FALSE(point->isRemovalRequested()) << "a reset point stays";

    std::vector<ToolBarParam> params;
    EntityStream().collectValues(*point, params, 0, false);
    // The entry is searched for by its name, so the check does not depend on its position in the
    // sheet.
    const auto type =
        std::find_if(params.begin(), params.end(), [](const ToolBarParam& p) { return p.name == WideString("Type"); });
    // Stops the test before the end iterator could be dereferenced below.
    ASSERT_NE(type, params.end());
    EXPECT_EQ(type->choices.size(), 5u);
    EXPECT_EQ(type->choiceListHeight, 95);
}

TEST(SpawnPoint, TheBlockAndTheRecordCarryItsValues)
{
    SpawnPoint point;
    point.init();
    setValues(point);

    auto block = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        // The inner scope ends the writing stream before the file is read back.
        halcyx::BOStream out(block.get(), true);
        ASSERT_TRUE(point.writeProperties(out, false));
    }
    SpawnPoint fromBlock;
    // Starts from init's values, all of which setValues changed, so a match has to come from the
    // block.
    fromBlock.init();
    halcyx::BIStream blockIn(block.get(), true);
    blockIn.seek(0);
    ASSERT_TRUE(fromBlock.readProperties(blockIn, false, false));
    expectValues(fromBlock);

    auto record = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(record.get(), true);
        ASSERT_TRUE(point.writeStreamRecord(out, false));
    }
    SpawnPoint fromRecord;
    fromRecord.init();
    // Clearing the flags removes the ethereal bit that init gave. Finding it set after the read
    // shows that reading the record puts it back.
    fromRecord.flags = 0;
    halcyx::BIStream recordIn(record.get(), true);
    recordIn.seek(0);
    ASSERT_TRUE(fromRecord.readStreamRecord(recordIn));
    expectValues(fromRecord);
    EXPECT_NE(fromRecord.flags & halcyx::MapSearch::FlagEthereal, 0);

    // A record cut inside its own fields keeps the point's values.
    const halcyx::String& bytes = record->text();
    auto cut = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    // Drops the last 3 bytes, so a record of 40 bytes would leave 37. The length is made signed
    // before the subtraction, and the returned count confirms that the whole shortened record was
    // written.
    ASSERT_EQ(cut->write(bytes.c_str(), static_cast<int32_t>(bytes.length()) - 3),
              static_cast<int32_t>(bytes.length()) - 3);
    SpawnPoint fromCut;
    fromCut.init();
    halcyx::BIStream cutIn(cut.get(), true);
    // The write above moved the file's position, so reading has to start again from 0.
    cutIn.seek(0);
    EXPECT_FALSE(fromCut.readStreamRecord(cutIn));
    // The source held "Specific Team" and 4. Seeing init's values here means a failed read stores
    // none of what it had already taken from these fields.
    EXPECT_EQ(fromCut.type, WideString("Single Player"));
    EXPECT_EQ(fromCut.spawnCounter, 0);
}

} // namespace
} // namespace kyv
