// The property-exercising entity class: created by name, its editor sheet
// and its block written and read back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/entity/EntityClassRegistry.h"
#include "game/entity/LinkHack.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/entity/stream/EntityStream.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"

namespace kyv {
namespace {

using halcyx::WideString;

TEST(LinkHack, CreatedByNameWithItsConstructorValues)
{
    // The lookup by name depends on the classes being registered first.
    registerEntityClasses();
    const int32_t index = findEntityClass(WideString("LinkHack"));
    // A negative index means the name was not found, so the test stops before classAt is given
    // one.
    ASSERT_GE(index, 0);
    std::unique_ptr<Entity> entity(EntityClassRegistry::global().classAt(index)->create(false));
    auto* hack = dynamic_cast<LinkHack*>(entity.get());
    ASSERT_NE(hack, nullptr);
    // init has not been called here, so these values come from construction alone.
    EXPECT_EQ(hack->structTest.test, 3089);
    EXPECT_EQ(hack->player, 1);
    EXPECT_EQ(hack->getClassType().kind(), 0);
}

TEST(LinkHack, EntityEditorSheetListsEveryVisibleKind)
{
    LinkHack hack;
    hack.init();
    std::vector<ToolBarParam> params;
    EntityStream().collectValues(hack, params, 0, false);
    std::vector<std::string> names;
    std::vector<int32_t> kinds;
    // Names and kinds go into parallel lists, so each comparison below checks order and count
    // together.
    for (const ToolBarParam& p : params) {
        names.push_back(p.name.toNarrow().c_str());
        kinds.push_back(p.kind);
    }
    // The names are the exact strings the class exposes, spelling included. "test" appears twice:
    // entry 1 follows "struct" and is the nested record's field, and entry 3 is the entity's own.
    EXPECT_EQ(names,
              (std::vector<std::string>{"struct", "test", "lsttest", "test", "btest", "rtest", "testgropu", "ctest",
                                        "sgtest", "sttest", "sprtest", "invtest", "player", "qualifiedNumber"}));
    EXPECT_EQ(kinds, (std::vector<int32_t>{1, 4, 12, 4, 2, 3, 1, 6, 10, 5, 11, 9, 16, 17}));
    EXPECT_EQ(params[2].choices.size(), 3u);
    EXPECT_EQ(params[2].choiceListHeight, 100);
    EXPECT_TRUE(params[2].choice == WideString("op1"));
    // The value 3089 is that of structTest.test, which confirms that entry 1 is the nested field.
    EXPECT_EQ(params[1].intValue(), 3089);
}

TEST(LinkHack, BlockCarriesTheInitialisedValues)
{
    LinkHack hack;
    hack.init();
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    halcyx::BOStream out(file.get(), true);
    EntityStream writer;
    ASSERT_TRUE(writer.writeBlock(hack, out, false));
    // The nested record, the seven changed values and the extra record.
    EXPECT_EQ(writer.index(), 9);

    // init is not called on this one, so what init set in hack can reach it only through the
    // block.
    LinkHack back;
    halcyx::BIStream in(file.get(), true);
    // Both streams use the same file, so reading has to go back to where the block starts.
    in.seek(0);
    EntityStream reader;
    ASSERT_TRUE(reader.readBlock(back, in, false, false));
    EXPECT_EQ(back.test, 5);
    EXPECT_FALSE(back.btest);
    // 4.03 has no exact binary form, so plain equality holds only if the round trip returns the
    // very same float.
    EXPECT_EQ(back.rtest, 4.03f);
    EXPECT_TRUE(back.sttest == WideString("string test"));
    EXPECT_TRUE(back.lsttest == WideString("op1"));
    EXPECT_EQ(back.sgtest.desaturation, 0.5f);
    EXPECT_EQ(back.structTest.test, 3089);
}

} // namespace
} // namespace kyv
