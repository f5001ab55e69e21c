// Re-reading an entity's template file and cloning entities.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/entity/EntityTable.h"
#include "game/entity/Physics.h"
#include "halcyx/file/FilePath.h"
#include "tests/game/entity/EntityRecordFixture.h"

using halcyx::WideString;
using kyv::Entity;
using kyv::EntityHandle;

namespace {

// Each test serves a template file built from a live entity, places a second entity that names
// that file, and then calls reloadEntPath or clone. The two helpers give the entities different
// tag and custom names, so a check can tell whether a value came from the file or stayed from the
// placement.
class EntityTemplateTest : public entitytest::EntityRecordTest {
protected:
    // Serves a template under the path: an entity with the custom name and the tag name.
    void serveTemplate(const std::string& path, const char* customName)
    {
        // The file bytes come from a real entity, so the template has the format that the entity
        // code itself writes.
        Entity& model = add();
        model.setCustomName(WideString(customName));
        model.setTagName(WideString("fromTemplate"));
        serve(path, entityFileOf(model));
        // The model goes only after its bytes are taken. From here on, the served file alone
        // carries the template's values.
        model.destroy();
    }
    // A placed entity that names its template.
    Entity& addInstance(const char* path)
    {
        Entity& entity = add();
        entity.setTagName(WideString("placed"));
        entity.setCustomName(WideString("before"));
        entity.setEntPath(WideString(path));
        return entity;
    }
};

TEST_F(EntityTemplateTest, TheTemplateGivesItsValuesAndThePlacementKeepsItsOwn)
{
    serveTemplate("entities/items/money/scripKYV.ent", "scrip");
    Entity& entity = addInstance("entities/items/money/scripKYV.ent");
    entity.reloadEntPath();
    EXPECT_EQ(entity.getCustomName().toUtf8(), "scrip");
    // The file holds the tag name "fromTemplate", so "placed" shows that the reload kept the
    // placement's tag while it replaced the custom name.
    EXPECT_EQ(entity.tagName().toUtf8(), "placed");
    EXPECT_EQ(entity.entPath().toUtf8(), "entities/items/money/scripKYV.ent");
    EXPECT_TRUE(entity.isTemplateReloaded());
    // The flag belongs to no single entity. Left set, it would carry over into the next entity
    // read.
    EXPECT_FALSE(kyv::EntityReadFlags::templateReload);
}

TEST_F(EntityTemplateTest, AnEmptyPathIsLeftAlone)
{
    Entity& entity = addInstance("");
    entity.reloadEntPath();
    // A reload that read nothing must not mark the entity as reloaded.
    EXPECT_FALSE(entity.isTemplateReloaded());
    EXPECT_EQ(entity.getCustomName().toUtf8(), "before");
}

TEST_F(EntityTemplateTest, ADriveAndCoreFolderAreCutFromThePath)
{
    serveTemplate("entities/items/money/scripKYV.ent", "scrip");
    // The file is served only under the short path. Finding "scrip" therefore shows that the
    // prefix up to and including core/ was cut before the lookup, and the entity keeps the
    // shortened path afterwards.
    Entity& entity = addInstance("/c:/kyv/core/entities/items/money/scripKYV.ent");
    entity.reloadEntPath();
    EXPECT_EQ(entity.entPath().toUtf8(), "entities/items/money/scripKYV.ent");
    EXPECT_EQ(entity.getCustomName().toUtf8(), "scrip");
}

// Paths from data name content: one that climbs out or is absolute is never opened.
TEST_F(EntityTemplateTest, PathsLeavingTheContentFoldersAreRefusedUnread)
{
    // Two paths climb with "..", one starts at the root and two name a drive.
    // "entities/../../x.ent" goes down one folder and up two, so it ends one level above the
    // start.
    for (const char* path :
         {"../entities/x.ent", "entities/../../x.ent", "/etc/x.ent", "C:\\kyv\\x.ent", "C:/entities/x.ent"}) {
        // A file waits under the normalised form of each path. If the reload looked it up there,
        // the name would become "outside", so "before" points to a refusal and not just to a file
        // that was not found.
        serveTemplate(halcyx::normalisePath(WideString(path)).c_str(), "outside");
        Entity& entity = addInstance(path);
        entity.reloadEntPath();
        EXPECT_EQ(entity.getCustomName().toUtf8(), "before") << path;
        EXPECT_NE(entity.errorLog().toUtf8().find("Refused"), std::string::npos) << path;
        EXPECT_FALSE(kyv::EntityReadFlags::templateReload);
    }
}

TEST_F(EntityTemplateTest, AFolderOutsideEntitiesIsStillRead)
{
    // Refusal depends on leaving the content root, not on the first folder being entities/.
    serveTemplate("props/crate.ent", "crate");
    Entity& entity = addInstance("props/crate.ent");
    entity.reloadEntPath();
    EXPECT_EQ(entity.getCustomName().toUtf8(), "crate");
}

TEST_F(EntityTemplateTest, AMissingDamagedOrForeignTemplateChangesNothing)
{
    // The literal is in two pieces because "\01" in one piece would be a single octal escape.
    // Split, it gives a zero byte followed by the digit 1.
    serve("entities/bad.ent",
          "<tile>\0"
          "1\0");
    // A well-formed entity file, but of class Physics, while addInstance places a plain Entity.
    Entity& physics = add<kyv::Physics>();
    serve("entities/physics.ent", entityFileOf(physics));
    struct Case {
        const char* path;
        const char* problem;
    };
    for (const Case& c : {Case{"entities/missing.ent", "File does not exist"},
                          Case{"entities/bad.ent", "Invalid file format"}, Case{"entities/physics.ent", ""}}) {
        Entity& entity = addInstance(c.path);
        entity.reloadEntPath();
        EXPECT_EQ(entity.getCustomName().toUtf8(), "before") << c.path;
        EXPECT_NE(entity.errorLog().toUtf8().find(c.problem), std::string::npos) << c.path;
        // The failing ways out of the reload have to clear the shared flag as well.
        EXPECT_FALSE(kyv::EntityReadFlags::templateReload);
    }
    // The next block read takes its own path and links as usual.
    Entity& other = add();
    Entity& partner = add();
    Entity& model = add();
    model.setEntPath(WideString("entities/next.ent"));
    model.setAttached(partner.handle());
    // This checks the effect of the cleared flag: a reload keeps the placement's own path, whereas
    // an ordinary read must take both path and attachment from the block.
    ASSERT_TRUE(readInto(other, blockOf(model, false), false));
    EXPECT_EQ(other.entPath().toUtf8(), "entities/next.ent");
    EXPECT_EQ(other.attached(), partner.handle());
}

TEST_F(EntityTemplateTest, ACloneIsFoundUnderTheSourcesTagName)
{
    Entity& source = add();
    source.setTagName(WideString("crate"));
    source.setCustomName(WideString("old crate"));
    source.setEntPath(WideString("entities/crate.ent"));
    const EntityHandle copy = source.clone();
    ASSERT_TRUE(copy.isValid());
    EXPECT_NE(copy, source.handle());
    EntityHandle found = copy;
    EXPECT_EQ(found->getCustomName().toUtf8(), "old crate");
    EXPECT_EQ(found->entPath().toUtf8(), "entities/crate.ent");
    // The values match, but the clone is an entity of its own with its own serial.
    EXPECT_NE(found->serial, source.serial);
    std::vector<EntityHandle> tagged;
    world->table.findTaggedEntities(WideString("crate"), tagged);
    // The source and its clone are both found, so the clone is entered in the table under the
    // copied tag name.
    EXPECT_EQ(tagged.size(), 2u);
    EXPECT_FALSE(kyv::EntityReadFlags::cloning);
}

TEST_F(EntityTemplateTest, ACloneOwnsCopiesOfWhatTheSourceOwns)
{
    Entity& source = add();
    entitytest::TestTrap& trap = addTrapTo(source);
    trap.setCustomName(WideString("mine"));
    EntityHandle copy = source.clone();
    ASSERT_TRUE(copy.isValid());
    const EntityHandle copiedTrap = copy->trap();
    ASSERT_TRUE(copiedTrap.isValid());
    // If clone copied only the handle, both entities would share one trap. The copy needs a new
    // trap with the same values, and the source must keep its original.
    EXPECT_NE(copiedTrap, trap.handle());
    EXPECT_EQ(EntityHandle(copiedTrap)->getCustomName().toUtf8(), "mine");
    EXPECT_EQ(source.trap(), trap.handle());
}

TEST_F(EntityTemplateTest, ACloneOfADestroyedEntityIsNull)
{
    Entity& source = add();
    source.destroy();
    // The object can still be called after destroy, and the null handle is how clone reports that
    // there was nothing to copy.
    EXPECT_TRUE(source.clone().isNull());
}

} // namespace
