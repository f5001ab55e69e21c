// Entities placed from the entity palette: an empty Tag box keeps the tag the
// template carries (the tag a door's key and switch name); a tag in the box
// replaces it.
#include <filesystem>

#include "editor/EntityOperations.h"
#include "game/entity/EntityRecords.h"
#include "tests/editor/EditorFixture.h"

namespace editortest {
namespace {

using halcyx::Vector3;
using namespace kyv;

class PlacedTagTest : public EditorFixture {};

TEST_F(PlacedTagTest, AnEmptyTagBoxKeepsTheTemplatesTagAndAFilledOneReplacesIt)
{
    std::filesystem::create_directories(folder_ / "entities");
    EntityHandle model = addWayPoint(Vector3(100.0f, 32.0f, 100.0f));
    model.get()->setTagName(WideString("VAULT_DOOR"));
    ASSERT_TRUE(saveEntityFile(WideString("entities/door_mark.ent"), model));
    layFloor(540, 380, 600, 420);
    const struct {
        const char* box;
        const char* placed;
    } cases[] = {{"", "VAULT_DOOR"}, {"GATE", "GATE"}};
    for (const auto& c : cases) {
        paletteTag = WideString(c.box);
        auto place = std::make_unique<OperationPlaceEntity>(WideString("entities/door_mark.ent"),
                                                             halcyx::Integer3(560, 128, 400), 1, paletteTag, false);
        const int32_t id = place->id();
        stack().execute(std::move(place));
        EntityHandle placed = world().findEntityById(id);
        ASSERT_TRUE(placed.isValid()) << c.box;
        EXPECT_EQ(placed.get()->tagName(), WideString(c.placed)) << "box \"" << c.box << "\"";
        // Redo places it again the same way.
        stack().undo();
        stack().redo();
        placed = world().findEntityById(id);
        ASSERT_TRUE(placed.isValid()) << c.box;
        EXPECT_EQ(placed.get()->tagName(), WideString(c.placed)) << "redone, box \"" << c.box << "\"";
    }
    paletteTag = WideString();
}

} // namespace
} // namespace editortest
