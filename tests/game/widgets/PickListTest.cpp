// The pick lists: order by key, the first row picked by Return, the
// description panel following the selection, an empty list, and the perk
// picker's choice of perks.
#include <algorithm>

#include "common/WKYVListBox.h"
#include "game/core/PerkTable.h"
#include "game/core/Attributes.h"
#include "game/gui/WKadloDesc.h"
#include "game/widgets/DialogKeys.h"
#include "game/widgets/WPickList.h"
#include "game/widgets/WPickPerk.h"
#include "halcyx/gui/WStdItem.h"
#include "tests/game/widgets/GameWidgetsKit.h"

namespace gamewidgetstest {
namespace {

using namespace kyv;
using namespace kyv::dialogkeys;

// A pick list that writes down what it picked.
class RecordingPickList : public WPickList {
public:
    using WPickList::WPickList;
    void picked(const WideString& key) override { pickedKeys.push_back(narrow(key)); }
    std::vector<std::string> pickedKeys;
};

class PickListTest : public GameWidgetsFixture {
protected:
    PickListTest()
    {
        // Names sort the other way round from their keys.
        loadTables("genericGui_done = {Done}\r\ngenericGui_cancel = {Cancel}\r\nchar_pickPerk = {Pick a perk}\r\n",
                   "name_Zed = {Aaa}\r\nname_alpha = {Zzz}\r\nname_beta = {Mmm}\r\n"
                   "name_awareness = {Zz Awareness}\r\nname_toughness = {Aa Toughness}\r\n"
                   "name_sniper = {Mm Sniper}\r\n");
    }

    static std::vector<std::string> rowKeys(const WPickList* list)
    {
        std::vector<std::string> keys;
        for (const WListItem* row : list->keyList()->getItems())
            keys.push_back(narrow(row->extraText()));
        return keys;
    }
    static std::vector<std::string> rowTexts(const WPickList* list)
    {
        std::vector<std::string> texts;
        for (const WListItem* row : list->keyList()->getItems())
            texts.push_back(narrow(row->text()));
        return texts;
    }
    static std::vector<WideString> keys(std::initializer_list<const char*> list)
    {
        std::vector<WideString> out;
        for (const char* k : list)
            out.emplace_back(k);
        return out;
    }
};

using Strings = std::vector<std::string>;

TEST_F(PickListTest, RowsFollowTheKeysNotTheNamesAndReturnPicksTheFirstAtOnce)
{
    auto* list = new RecordingPickList(&bed.manager(), WideString("Title"));
    EXPECT_EQ(list->rect(),
              (Rect{(800 - kPerksBackSize.x) / 2, (600 - kPerksBackSize.y) / 2, (800 + kPerksBackSize.x) / 2,
                    (600 + kPerksBackSize.y) / 2}));
    // Sorted by the case-sensitive key order: capitals first.
    list->fill(keys({"beta", "alpha", "missing", "Zed"}), true);
    EXPECT_EQ(rowKeys(list), (Strings{"Zed", "alpha", "beta", "missing"}));
    // A key without a name text gives an empty row.
    EXPECT_EQ(rowTexts(list), (Strings{"Aaa", "Zzz", "Mmm", ""}));
    EXPECT_EQ(list->keyList()->getSelectedIndex(), 0);
    EXPECT_EQ(narrow(list->descPanel()->shownKey()), "Zed");
    EXPECT_EQ(narrow(list->descPanel()->name()), "Aaa");

    bed.input().idle(2).key(kReturn).idle(2);
    EXPECT_EQ(list->runModal(), kExitOk);
    EXPECT_EQ(list->pickedKeys, (Strings{"Zed"}));
}

TEST_F(PickListTest, UnsortedKeysKeepTheirOrderAndSelectingARowDescribesIt)
{
    auto* list = new RecordingPickList(&bed.manager(), WideString("Title"));
    list->fill(keys({"beta", "missing", "alpha"}), false);
    EXPECT_EQ(rowKeys(list), (Strings{"beta", "missing", "alpha"}));

    // A click on the third row selects it and shows it in the panel; Done picks it.
    bed.frames(1);
    WListItem* third = list->keyList()->getItems()[2];
    const Point at = third->getScreenPosition();
    bed.input().idle(2).click(Point{at.x + 5, at.y + 5}).idle(2).then([&] {
        EXPECT_EQ(narrow(list->descPanel()->shownKey()), "alpha");
        list->done();
    });
    EXPECT_EQ(list->runModal(), kExitOk);
    EXPECT_EQ(list->pickedKeys, (Strings{"alpha"}));
}

TEST_F(PickListTest, AnEmptyListPicksNothingAndOnlyCancels)
{
    for (uint8_t closeKey : {kEscape, uint8_t{0}}) {
        auto* list = new RecordingPickList(&bed.manager(), WideString("Title"));
        list->fill({}, true);
        EXPECT_TRUE(list->keyList()->getItems().empty());
        EXPECT_EQ(list->keyList()->getSelectedItem(), nullptr);
        EXPECT_TRUE(narrow(list->descPanel()->shownKey()).empty());
        bed.input().idle(2).key(kReturn).then([&] {
            list->done();
            EXPECT_FALSE(list->isClosing());
        });
        if (closeKey)
            bed.input().key(closeKey);
        else
            bed.input().then([&] { list->requestClose(kExitCancel); }); // the Cancel button's callback
        bed.input().idle(2);
        EXPECT_EQ(list->runModal(), kExitCancel);
        EXPECT_TRUE(list->pickedKeys.empty());
    }
}

TEST_F(PickListTest, ThePerkPickerOffersThePerksTheRulesAllowAtTheLevelAndStoresThePick)
{
    // A strong, skilled human: what the rules allow grows with the level.
    Attributes block;
    for (int32_t& value : block.stats.values)
        value = 10;
    for (int32_t& value : block.skills.values)
        value = 150;
    const std::vector<int32_t> atOne = WPickPerk::offered(block, 1, false);
    const std::vector<int32_t> atTwelve = WPickPerk::offered(block, 12, false);
    ASSERT_FALSE(atTwelve.empty());
    EXPECT_LT(atOne.size(), atTwelve.size()) << "perks of a higher level are not offered at level 1";
    for (int32_t index : atTwelve)
        EXPECT_TRUE(isPerkAvailable(block, index, 12)) << perkTable[static_cast<size_t>(index)].name;
    // A perk held at its last rank is not offered again.
    Attributes holding = block;
    const int32_t first = atTwelve.front();
    holding.perks.ranks[first] = std::max(1, perkTable[static_cast<size_t>(first)].ranks);
    const std::vector<int32_t> after = WPickPerk::offered(holding, 12, false);
    EXPECT_EQ(std::count(after.begin(), after.end(), first), 0);

    WideString result("unchanged");
    auto* picker = new WPickPerk(&bed.manager(), &result, block, 12, false);
    Strings expected;
    for (int32_t index : atTwelve)
        expected.emplace_back(perkTable[static_cast<size_t>(index)].name);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(rowKeys(picker), expected);
    picker->keyList()->selectIndex(1, true);
    bed.input().idle(2).key(kReturn).idle(2);
    EXPECT_EQ(picker->runModal(), kExitOk);
    EXPECT_EQ(narrow(result), expected[1]);

    // Show all lists every perk with a key, whatever the block says; Cancel leaves the result.
    auto* all = new WPickPerk(&bed.manager(), &result, Attributes(), 1, true);
    EXPECT_EQ(all->keyList()->getItems().size(), 101u);
    bed.input().idle(2).key(kEscape).idle(2);
    EXPECT_EQ(all->runModal(), kExitCancel);
    EXPECT_EQ(narrow(result), expected[1]);
}

} // namespace
} // namespace gamewidgetstest
