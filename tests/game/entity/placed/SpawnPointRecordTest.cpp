// The spawn point's record of another version, and the marker bits of a new point.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/entity/placed/SpawnPoint.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/map/MapObjectCore.h"
#include "halcyx/map/MapSearch.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/memory/RefCount.h"

namespace kyv {
namespace {

// The report sink is a plain function with no state of its own, so the lines gather at namespace
// level and must be cleared before each use.
std::vector<std::string> spawnReports;
void keepSpawnReport(const char* line)
{
    spawnReports.emplace_back(line);
}

TEST(SpawnPointRecord, ANewPointIsAHiddenMarkerAndAForeignVersionChangesNothing)
{
    SpawnPoint point;
    point.init();
    EXPECT_NE(point.flags & halcyx::MapObjectCore::FlagInvisible, 0) << "not drawn";
    EXPECT_NE(point.flags & halcyx::MapSearch::FlagEthereal, 0) << "not blocking";
    // All three values differ from those of a new point, so even a partly applied record would
    // show in the other point.
    point.spawnCounter = 3;
    point.desiredTeam = 2;
    point.type = halcyx::WideString("Generic");

    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(file.get(), true);
        ASSERT_TRUE(point.writeStreamRecord(out, false));
    }
    // The same record stamped version 2.
    const halcyx::String bytes = file->text();
    // Only the leading version number is replaced; everything after its 4 bytes is copied
    // unchanged. The version alone can then be the cause of the refusal.
    auto stamped = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(stamped.get(), true);
        out.writeInt(2);
    }
    const auto rest = static_cast<int32_t>(bytes.length()) - 4;
    ASSERT_EQ(stamped->write(bytes.c_str() + 4, rest), rest);

    SpawnPoint other;
    other.init();
    spawnReports.clear();
    halcyx::setReportSink(keepSpawnReport);
    halcyx::BIStream in(stamped.get(), true);
    // Writing left the file at its end, so the read has to go back to the start first.
    in.seek(0);
    EXPECT_FALSE(other.readStreamRecord(in));
    // Taken out before the assertions, since a failing ASSERT returns at once and would leave the
    // sink in place for later tests.
    halcyx::setReportSink(nullptr);
    ASSERT_EQ(spawnReports.size(), 1u);
    EXPECT_NE(spawnReports[0].find("game/entity/estream(328): warning: incorrect version"), std::string::npos)
        << spawnReports[0];
    EXPECT_EQ(other.spawnCounter, 0);
    EXPECT_EQ(other.desiredTeam, 0);
    EXPECT_EQ(other.type, halcyx::WideString("Single Player"));
}

} // namespace
} // namespace kyv
