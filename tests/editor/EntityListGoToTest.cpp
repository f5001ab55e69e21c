// The world editor's entity list (Ctrl+F4, "All") going to an item that a
// soldier or a vehicle of the built-in content carries: a double click on
// the item's row centres the map view on its holder, whether the item is in
// a hand, the armour place, the pack or the vehicle's cargo; an item nothing
// holds leaves the view where it is. The same in the built-in demo mission,
// whose raider chief carries "chiefRounds" in his pack.
#include <string>
#include <vector>

#include "editor/EntityOperations.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/actor/Actor.h"
#include "game/widgets/WEntityItem.h"
#include "game/widgets/WEntityList.h"
#include "halcyx/gui/WCheckBox.h"
#include "halcyx/gui/WListBox.h"
#include "tests/editor/EditorFixture.h"
#include "tests/support/TestPaths.h"

namespace editortest {
namespace {

using halcyx::Integer3;
using halcyx::Vector3;
using namespace kyv;

constexpr uint8_t kF4 = 132;

class EntityListGoToTest : public EditorFixture {
protected:
    EntityListGoToTest()
    {
        fileManager.setSearchPath(WideString::fromUtf8((folder_.string() + ";" + KYV_DATA_DIR + "/core").c_str()));
    }
    ~EntityListGoToTest() override { fileManager.setSearchPath(WideString::fromUtf8(folder_.string().c_str())); }

    // Places an entity file of the content as the entity palette does, for player 1 with the tag; the entity.
    Entity& placeFile(const char* path, const Integer3& at, const char* tag)
    {
        stack().execute(std::make_unique<OperationPlaceEntity>(WideString(path), at, 1, WideString(tag), false));
        return tagged(tag);
    }
    static Entity& tagged(const char* tag)
    {
        std::vector<EntityHandle> found;
        world().entities().findTaggedEntities(WideString(tag), found);
        EXPECT_EQ(found.size(), 1u) << tag;
        return found.empty() ? world().entities().nullEntity() : *found.front().get();
    }
    static EntityHandle loadItem(const char* path)
    {
        EntityHandle item = loadEntityFile(WideString(path), -1);
        EXPECT_TRUE(item.isValid()) << path;
        return item;
    }

    // Ctrl+F4, then the list's "All" box.
    WEntityList* openAll()
    {
        bed.input().key(kF4, 0, halcyx::kModCtrl);
        bed.play(2);
        WEntityList* list = nullptr;
        for (WWindow* c = dialogParent(editor)->firstChild(); c; c = c->nextSibling())
            if (auto* l = dynamic_cast<WEntityList*>(c))
                list = l;
        if (list == nullptr)
            return nullptr;
        const Point box = list->filterBox(WEntityList::FilterAll)->getScreenPosition();
        bed.input().click(Point{box.x + 4, box.y + 4}).idle(2);
        bed.play(1);
        return list;
    }
    // Double-clicks the row of the entity with the tag.
    void doubleClickTagged(WEntityList* list, const std::string& tag)
    {
        const std::vector<halcyx::WListItem*>& rows = list->entityList()->getItems();
        for (size_t i = 0; i < rows.size(); ++i) {
            if (narrow(rows[i]->text()).find("\"" + tag + "\"") == std::string::npos)
                continue;
            list->entityList()->scrollToIndex(static_cast<int32_t>(i));
            bed.frames(1);
            const Point at = rows[i]->getScreenPosition();
            bed.input().doubleClick(Point{at.x + 4, at.y + 4}, 1).idle(2);
            bed.play(1);
            return;
        }
        ADD_FAILURE() << "no row for " << tag;
    }
};

TEST_F(EntityListGoToTest, ACarriedItemsRowCentresTheViewOnTheSoldierOrVehicleThatHoldsIt)
{
    layFloor(0, 0, 600, 600);
    Entity& soldier = placeFile("entities/squad/demo/soldier_1.ent", Integer3(200, 128, 200), "holder");
    Entity& buggy = placeFile("entities/vehicles/buggy.ent", Integer3(420, 128, 400), "car");
    ASSERT_TRUE(WEntityList::isBound(soldier));
    ASSERT_TRUE(WEntityList::isBound(buggy));

    // Each item where the game keeps it: in a hand, in the armour place, in the pack, in the cargo, nowhere.
    EntityHandle displaced;
    EntityHandle pistol = loadItem("entities/weapons/pistols/pistol9mm.ent");
    ASSERT_TRUE(soldier.equipItem(pistol, displaced, Actor::PlaceHand1, false).isEmpty());
    pistol.get()->setTagName(WideString("inHand"));
    EntityHandle armour = loadItem("entities/items/armor/kyvLeather.ent");
    ASSERT_TRUE(soldier.equipItem(armour, displaced, Actor::PlaceArmour, false).isEmpty());
    armour.get()->setTagName(WideString("inArmourPlace"));
    EntityHandle rounds = loadItem("entities/ammo/9mm.ent");
    EntityHandle stack;
    ASSERT_TRUE(soldier.addItem(rounds, stack, rounds.get()->getQuantity(), true).isEmpty());
    stack.get()->setTagName(WideString("inPack"));
    EntityHandle cargo = loadItem("entities/ammo/9mm.ent");
    ASSERT_TRUE(buggy.addItem(cargo, stack, cargo.get()->getQuantity(), true).isEmpty());
    stack.get()->setTagName(WideString("inCargo"));
    loadItem("entities/ammo/9mm.ent").get()->setTagName(WideString("heldByNothing"));

    WEntityList* list = openAll();
    ASSERT_NE(list, nullptr);
    const Vector3 away(3.0f, 0.0f, 3.0f);
    const struct {
        const char* tag;
        const Entity* holder; // null: the view stays
    } cases[] = {{"inHand", &soldier},
                 {"inArmourPlace", &soldier},
                 {"inPack", &soldier},
                 {"inCargo", &buggy},
                 {"heldByNothing", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        view().centerOn(away);
        doubleClickTagged(list, c.tag);
        EXPECT_EQ(view().viewOrigin(), c.holder != nullptr ? c.holder->position : away);
    }
}

TEST_F(EntityListGoToTest, InTheDemoMissionTheChiefsRoundsLeadToTheChief)
{
    ASSERT_TRUE(editor->load(WideString("missions/demo/demo.mis"), false));
    const Entity& chief = tagged("raiderChief");
    WEntityList* list = openAll();
    ASSERT_NE(list, nullptr);
    view().centerOn(Vector3(3.0f, 0.0f, 3.0f));
    doubleClickTagged(list, "chiefRounds");
    EXPECT_EQ(view().viewOrigin(), chief.position);
}

} // namespace
} // namespace editortest
