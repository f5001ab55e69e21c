// The text print: header and value rows of the chosen columns, cell width,
// value texts, and nested records inside the row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StreamFixtures.h"
#include "halcyx/text/TOStream.h"

namespace kyv {
namespace {

using halcyx::WideString;

const std::string dashes = "------------------------------------------------------\r\n\r\n";

// Prints one row into a file in memory and answers its bytes. The row is either the names or the
// values of the columns whose flag is set, and a failed print is reported from here.
std::string dump(EntityStreamStruct& record, std::vector<uint8_t>& columns, bool headerRow)
{
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    halcyx::TOStream text(file.get(), true);
    EntityStream stream;
    EXPECT_TRUE(stream.dumpRow(record, columns, text, 0, headerRow));
    text.sync();
    return streamtest::bytesOf(file);
}

struct Row : EntityStreamStruct {
    int32_t test = 10;
    bool btest = true;
    void describeProperties(EntityStream& s) override
    {
        s.intProperty("test", test, 10, 3, 3);
        s.boolProperty("btest", btest, true, 1, 3);
    }
};

TEST(PropertyDump, HeaderAndValueRowsOfTwoColumns)
{
    Row row;
    std::vector<uint8_t> columns;
    std::vector<ToolBarParam> params;
    // Sizes the column flags for the record. They start switched off, so one toggle for each
    // column shows it.
    EntityStream().listColumns(row, columns, params, 0);
    EntityStream().toggleColumn(row, columns, 0, 0);
    EntityStream().toggleColumn(row, columns, 1, 0);
    // Each cell is a comma, a blank and 13 characters: "test" is filled with nine blanks. The
    // dashes follow the header row only.
    EXPECT_EQ(dump(row, columns, true), ", test         , btest        \r\n" + dashes);
    EXPECT_EQ(dump(row, columns, false), ", 10           , true         \r\n");
}

TEST(PropertyDump, CellsAreCutOrFilledToFifteen)
{
    struct Cells : EntityStreamStruct {
        float f = 1.5f;
        WideString empty;
        halcyx::Vector3 v;
        bool off = false;
        int32_t unchosen = 3;
        void describeProperties(EntityStream& s) override
        {
            // The name has 19 characters and the cell has room for 13, so the header shows
            // "a_name_of_twe".
            s.floatProperty("a_name_of_twenty_ch", f, 0, 2, 0);
            s.textProperty("empty", empty, "", 0);
            s.vector3Property("v", v, halcyx::Vector3(), 0);
            s.boolProperty("off", off, false, 1, 0);
            s.intProperty("unchosen", unchosen, 0, 3, 0);
            s.teamProperty("team", team, team, 0); // takes no column
        }
        WideStringPair team;
    } cells;
    // Five flags for six properties, because the team takes no column. The last flag is 0 and
    // leaves out "unchosen". All properties have visibility 0 here, so it is the flags that pick
    // the cells.
    std::vector<uint8_t> columns{1, 1, 1, 1, 0};
    EXPECT_EQ(dump(cells, columns, true), ", a_name_of_twe, empty        , v            , off          \r\n" + dashes);
    // The float is printed with six decimals. The vector has no text form in a cell and shows a
    // placeholder.
    EXPECT_EQ(dump(cells, columns, false), ", 1.500000     ,              , ###          , false        \r\n");
}

TEST(PropertyDump, NestedRecordAtTheStartStaysInsideTheRow)
{
    struct Outer : EntityStreamStruct {
        streamtest::Inner inner;
        int32_t after = 4;
        void describeProperties(EntityStream& s) override
        {
            s.structProperty("inner", inner, true);
            s.intProperty("after", after, 0, 3, 0);
        }
    } outer;
    // The nested record takes no flag itself: the first one belongs to the number inside it, the
    // second to "after".
    std::vector<uint8_t> columns{1, 1};
    EXPECT_EQ(dump(outer, columns, false), ", 7            , 4            \r\n");
    // The header names the nested property, not the record that holds it, and the row ends only
    // once, after the last cell.
    EXPECT_EQ(dump(outer, columns, true), ", number       , after        \r\n" + dashes);
}

} // namespace
} // namespace kyv
