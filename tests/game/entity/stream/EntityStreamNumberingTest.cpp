// Numbering of the editing and column passes: visibility by editorSet,
// headers, nested and hidden nested records, and clearing the columns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StreamFixtures.h"

namespace kyv {
namespace {

using streamtest::Sheet;

// Keeps the order of the records, because a record's position is the number that the apply pass
// uses.
std::vector<std::string> namesOf(const std::vector<ToolBarParam>& params)
{
    std::vector<std::string> names;
    for (const ToolBarParam& p : params)
        names.push_back(p.name.toNarrow().c_str());
    return names;
}

std::vector<int32_t> kindsOf(const std::vector<ToolBarParam>& params)
{
    std::vector<int32_t> kinds;
    for (const ToolBarParam& p : params)
        kinds.push_back(p.kind);
    return kinds;
}

// The same sheet is numbered twice. The flag decides which properties count, so it yields five
// records in one case and three in the other.
TEST(EntityStreamNumbering, CollectMakesOneRecordPerVisibleProperty)
{
    struct Case {
        bool editorSet;
        std::vector<std::string> names;
        std::vector<int32_t> kinds;
    };
    // The rectangle has no editor kind and leaves a blank record; the hidden
    // record and, in the world editor, the group make none.
    const Case cases[] = {
        {false, {"head", "entityOnly", "both", "number", ""}, {1, 4, 2, 4, 0}},
        {true, {"worldOnly", "both", "number"}, {4, 2, 4}},
    };
    for (const Case& c : cases) {
        Sheet sheet;
        std::vector<ToolBarParam> params(9); // a longer list is cut to the records made
        EntityStream stream;
        stream.collectValues(sheet, params, 0, c.editorSet);
        EXPECT_EQ(namesOf(params), c.names) << c.editorSet;
        EXPECT_EQ(kindsOf(params), c.kinds) << c.editorSet;
        // The blank record takes a number too: with the flag off, the fifth record has no name,
        // yet the index ends at 5.
        EXPECT_EQ(stream.index(), static_cast<int32_t>(c.names.size()));
        for (const ToolBarParam& p : params) {
            EXPECT_TRUE(p.label.isEmpty());
            EXPECT_EQ(p.control, nullptr);
        }
    }
}

// A number means something only together with the flag it was collected under. The nested number
// is 3 with the flag off, after head, entityOnly and both, but 2 with it on, after worldOnly and
// both.
TEST(EntityStreamNumbering, ApplyReachesThePropertyCollectNumbered)
{
    struct Case {
        bool editorSet;
        int32_t target;
        int32_t Sheet::*plain; // null: the nested record's number
    };
    const Case cases[] = {
        {false, 1, &Sheet::entityOnly},
        {false, 3, nullptr},
        {true, 0, &Sheet::worldOnly},
        {true, 2, nullptr},
    };
    for (const Case& c : cases) {
        Sheet sheet;
        std::vector<ToolBarParam> params;
        EntityStream collect;
        collect.collectValues(sheet, params, 0, c.editorSet);
        ToolBarParam newValue;
        // Starting from the collected record keeps its kind and other fields, so only the value
        // differs.
        newValue.assign(params[static_cast<std::size_t>(c.target)]);
        newValue.setInt(99);
        ToolBarParam oldValue;
        EntityStream apply;
        apply.applyValue(sheet, c.target, 0, newValue, oldValue, c.editorSet);
        // The old value is compared with an untouched sheet's member, or with 7, which the nested
        // number starts from.
        const int32_t before = c.plain != nullptr ? Sheet().*c.plain : 7;
        EXPECT_EQ(oldValue.intValue(), before) << c.target;
        EXPECT_EQ(c.plain != nullptr ? sheet.*c.plain : sheet.nested.number, 99) << c.target;
        // The hidden record has a property of the same name and the same starting 7, so a change
        // that landed in the wrong record would show here.
        EXPECT_EQ(sheet.hidden.number, 7);
    }
}

// The column pass takes no flag and numbers properties that the collect pass leaves out: worldOnly
// and entityOnly appear side by side, and number appears twice, once for the hidden record.
TEST(EntityStreamNumbering, HiddenNestedRecordsAreListedToggledAndStored)
{
    Sheet sheet;
    std::vector<uint8_t> columns(12, 1); // earlier choices, longer than the list
    std::vector<ToolBarParam> params;
    EntityStream list;
    list.listColumns(sheet, columns, params, 0);
    EXPECT_EQ(namesOf(params),
              (std::vector<std::string>{"head", "worldOnly", "entityOnly", "both", "number", "number", "box"}));
    EXPECT_EQ(kindsOf(params), (std::vector<int32_t>{1, 2, 2, 2, 2, 2, 2}));
    // Listing resets the choices as well as the length: twelve ones become seven zeros.
    EXPECT_EQ(columns, std::vector<uint8_t>(7, 0));

    EntityStream toggle;
    toggle.toggleColumn(sheet, columns, 5, 0);
    EXPECT_EQ(columns[5], 1);
    EntityStream again;
    // A second listing also clears the column just switched on, so choices have to be toggled
    // after listing, not before.
    again.listColumns(sheet, columns, params, 0);
    EXPECT_EQ(columns, std::vector<uint8_t>(7, 0));

    // Any value other than the initial 7 will do; it proves that hiding a record from the sheet
    // does not keep it out of the stored block.
    sheet.hidden.number = 42;
    Sheet back;
    ASSERT_TRUE(streamtest::readBlock(back, streamtest::writeBlock(sheet)));
    EXPECT_EQ(back.hidden.number, 42);
}

TEST(EntityStreamNumbering, ToggleGrowsColumnsAndFlipsBack)
{
    Sheet sheet;
    std::vector<uint8_t> columns;
    EntityStream first;
    // An empty list grows just far enough to hold the column: number 3 needs four entries, not one
    // for each property. Switching it off again does not shrink the list.
    first.toggleColumn(sheet, columns, 3, 0);
    EXPECT_EQ(columns, (std::vector<uint8_t>{0, 0, 0, 1}));
    EntityStream second;
    second.toggleColumn(sheet, columns, 3, 0);
    EXPECT_EQ(columns, (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST(ToolBarParamRecord, InitialValuesAndChoice)
{
    ToolBarParam p;
    // Kind 0 is also what the rectangle's blank record shows in the collect test.
    EXPECT_EQ(p.kind, 0);
    EXPECT_EQ(p.player, 1);
    EXPECT_EQ(p.qualifiedNumber, QualifiedNumber(0, 1, 1));
    EXPECT_EQ(p.modifier, QualifiedNumber(0, 0, 0));
    EXPECT_EQ(p.tint.colour.r, 1.0f);
    EXPECT_EQ(p.tint.colour.b, 1.0f);
    EXPECT_TRUE(p.quantity.first == halcyx::WideString("Alive"));
    p.setChoice(halcyx::WideString("pick"), halcyx::WideString("Pick"), halcyx::WideString("b"), 40,
                {halcyx::WideString("a"), halcyx::WideString("b")});
    EXPECT_EQ(p.kind, 12);
    EXPECT_EQ(p.choiceListHeight, 40);
    EXPECT_EQ(p.choices.size(), 2u);
}

} // namespace
} // namespace kyv
