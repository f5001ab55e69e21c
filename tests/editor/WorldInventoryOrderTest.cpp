// The world editor's entity panel: an actor's inventory list set through the
// property bar holds its items in the order given, after undo and redo too.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/WEditorEditWindow.h"
#include "game/entity/EntityTemplate.h"
#include "tests/editor/EditorFixture.h"

namespace editortest {
namespace {

using namespace kyv;

// Gives an actor three items through entity edit operations and reads them back from its property
// values after each one. The items are template files written first, and the operations reach the
// actor through selectedEntities, so it must be selected before the first is executed. Comparing
// whole lists catches a wrong order as well as a lost item.
class WorldInventoryOrderTest : public EditorFixture {
protected:
    // Finds the row by name, since the operation needs its index; -1 means the entity has no such
    // row.
    static int32_t itemsRow(Entity& entity)
    {
        std::vector<ToolBarParam> values;
        entity.getPropertyValues(values, true);
        for (size_t i = 0; i < values.size(); ++i)
            if (values[i].name == WideString("Items"))
                return static_cast<int32_t>(i);
        return -1;
    }
    // The entity must have an "Items" row, because the index is used unchecked. The test asserts
    // that before its first call.
    static std::vector<std::string> held(Entity& entity)
    {
        std::vector<ToolBarParam> values;
        entity.getPropertyValues(values, true);
        std::vector<std::string> paths;
        for (const ParamChoice& item : values[static_cast<size_t>(itemsRow(entity))].items)
            paths.push_back(item.label.toUtf8());
        return paths;
    }
};

TEST_F(WorldInventoryOrderTest, AnActorsItemsKeepTheOrderTheBarGaveThroughUndoAndRedo)
{
    std::filesystem::create_directories(folder_ / "entities");
    const std::vector<std::string> items{"entities/clip.ent", "entities/shells.ent", "entities/cells.ent"};
    for (const std::string& path : items) {
        std::string text;
        std::string error;
        ASSERT_TRUE(EntityTemplate::writeFile("Ammo", path.c_str(), text, error)) << error;
        halcyx::test::writeBytes(folder_ / path, text);
    }
    const Entity::ClassType* type = EntityClassRegistry::global().classAt(findEntityClass(WideString("Actor")));
    Entity* actor = type->create(true);
    actor->serial = halcyx::MapObjectCore::newSerial();
    // The operation is given a row and a value but no entity, so this selection decides what it
    // edits.
    selectedEntities = {actor->handle()};
    const int32_t row = itemsRow(*actor);
    ASSERT_GE(row, 0);
    const std::vector<std::string> before = held(*actor);

    // The bar's list, one item added after another, each a change of the row.
    std::vector<std::string> want = before;
    std::vector<ToolBarParam> values;
    actor->getPropertyValues(values, true);
    // The copy grows in the loop, so each operation carries the whole list: the second holds the
    // earlier items, then clip and shells.
    ToolBarParam value = values[static_cast<size_t>(row)];
    for (const std::string& path : items) {
        value.items.push_back(ParamChoice{WideString(path.c_str()), 1, 0});
        want.push_back(path);
        stack().execute(std::make_unique<OperationEntityEdit>(row, value, nullptr));
        EXPECT_EQ(held(*actor), want) << "after adding " << path;
    }
    // Undo takes back only the last step, the one with cells.ent, and redo repeats it, so the full
    // list is expected again.
    stack().undo();
    stack().redo();
    EXPECT_EQ(held(*actor), want) << "redone";
    // The selection outlives this function, so the actor's handle is taken out of it.
    selectedEntities.clear();
}

} // namespace
} // namespace editortest
