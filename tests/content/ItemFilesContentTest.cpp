// The generated item files: the natural weapons every actor carries, a
// weapon of each skill and range class, rounds of each caliber and each
// armour, loaded as items of their classes and stored again as written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/WeaponMode.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/EntityTable.h"
#include "game/entity/classes/EntityClassList.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BOStream.h"
#include "tests/support/TestPaths.h"

namespace {

using namespace halcyx;

// Loads chosen item files and proves two things about each: that the entity has the class, skill,
// range class or type expected of it, and that writing it out gives back the bytes it was read
// from. The fixture registers the entity classes, points the global file manager at the core
// folder and makes its table current, all before a test loads anything. Each test then goes
// through load, which does the byte comparison itself, so the test bodies only look at the
// properties of the returned entity.
class ItemFilesContent : public ::testing::Test {
protected:
    void SetUp() override
    {
        kyv::registerEntityClasses();
        fileManager.setSearchPath(WideString::fromUtf8((KYV_DATA_DIR + "/core").c_str()));
        table.makeCurrent();
    }
    void TearDown() override { fileManager.setSearchPath(WideString()); }

    // Loads the file; it must be stored again byte for byte.
    kyv::EntityHandle load(const char* path)
    {
        RefPtr<File> file = fileManager.open(WideString(path), openRead);
        EXPECT_TRUE(file) << path;
        // The EXPECT above does not stop the function, so this return guards the calls on the file
        // below.
        if (!file)
            return kyv::EntityHandle();
        // Sized before reading, because read fills the buffer in place; the next line confirms
        // that the whole file arrived.
        std::string written(static_cast<size_t>(file->length()), '\0');
        EXPECT_EQ(file->read(written.data(), file->length()), file->length());
        kyv::EntityHandle item = kyv::loadEntityFile(WideString(path), -1);
        EXPECT_TRUE(item.isValid()) << path;
        // The entity is written into memory, so the data folder stays untouched.
        auto again = RefPtr<StringFile>::adopt(new StringFile(String()));
        BOStream out(again.get(), true);
        EXPECT_TRUE(kyv::writeEntity(out, item));
        // Built from pointer and length, so a zero byte inside the data does not cut the
        // comparison short.
        EXPECT_EQ(std::string(again->text().c_str(), again->text().length()), written) << path;
        return item;
    }

    kyv::EntityTable table;
};

TEST_F(ItemFilesContent, PunchesAndKicksAreUnarmedWeapons)
{
    for (const char* path : {"entities/weapons/Punches/Punch.ent", "entities/weapons/Punches/Claw.ent",
                             "entities/weapons/Kicks/Kick.ent", "entities/weapons/Kicks/Trample.ent"}) {
        SCOPED_TRACE(path);
        kyv::EntityHandle weapon = load(path);
        EXPECT_EQ(weapon->className().toUtf8(), "Weapon");
        EXPECT_TRUE(weapon->isWeapon());
        EXPECT_TRUE(weapon->isUnarmedWeapon());
        EXPECT_EQ(weapon->getModeCount(), 1);
        EXPECT_EQ(weapon->getWeaponMode()->rangeClass.toUtf8(), "Hand2Hand");
        // Fires straight after loading, with nothing put into it.
        EXPECT_TRUE(weapon->canFire()) << "no ammunition needed";
        EXPECT_GT(weapon->getMaxDamage(kyv::EntityHandle()), 0);
    }
}

TEST_F(ItemFilesContent, WeaponsOfEachSkillRoundsOfEachCalibreAndEachArmourLoad)
{
    // Covers six skills and seven range classes; "smallGuns" appears three times because it is
    // tried at short, long and scoped range.
    const struct {
        const char* path;
        const char* skill;
        const char* rangeClass;
    } weapons[] = {
        {"entities/weapons/pistols/pistol9mm.ent", "smallGuns", "Short"},
        {"entities/weapons/rifles/rifle762.ent", "smallGuns", "Long"},
        {"entities/weapons/rifles/scopedRifle.ent", "smallGuns", "Scoped"},
        {"entities/weapons/heavy/minigun.ent", "bigGuns", "Long"},
        {"entities/weapons/heavy/rocketLauncher.ent", "bigGuns", "OnlyLong"},
        {"entities/weapons/energy/laserRifle.ent", "energyWeapons", "Long"},
        {"entities/weapons/melee/knife.ent", "meleeWeapons", "Melee"},
        {"entities/weapons/thrown/grenade.ent", "throwing", "Thrown"},
        {"entities/weapons/unarmed/knuckles.ent", "unarmed", "Hand2Hand"},
    };
    for (const auto& w : weapons) {
        SCOPED_TRACE(w.path);
        kyv::EntityHandle weapon = load(w.path);
        EXPECT_TRUE(weapon->isWeapon());
        EXPECT_EQ(weapon->getWeaponMode()->weaponSkill.toUtf8(), w.skill);
        EXPECT_EQ(weapon->getWeaponMode()->rangeClass.toUtf8(), w.rangeClass);
    }
    kyv::EntityHandle rounds = load("entities/ammo/9mm.ent");
    EXPECT_TRUE(rounds->isAmmo());
    EXPECT_EQ(rounds->getAmmoType().toUtf8(), "9mm");
    EXPECT_EQ(rounds->getQuantity(), 20);
    // The file name and the caliber differ here: "lightchargepack.ent" holds "Light Charge Pack",
    // so one cannot be derived from the other.
    EXPECT_EQ(load("entities/ammo/lightchargepack.ent")->getAmmoType().toUtf8(), "Light Charge Pack");
    kyv::EntityHandle armour = load("entities/armour/metal.ent");
    EXPECT_TRUE(armour->isArmour());
    EXPECT_EQ(armour->itemType().toUtf8(), "Metal");
}

} // namespace
