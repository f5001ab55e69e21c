#pragma once
// What the item tests share: the actor tests' world, a unit that notes the
// sprites it is given and the sounds it plays and may refuse items, item
// makers, and the record and property-block round trips of an item.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/entity/classes/EntityClassList.h"
#include "game/entity/collectable/Ammo.h"
#include "game/entity/collectable/Armour.h"
#include "game/entity/collectable/Collectable.h"
#include "game/entity/collectable/Weapon.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/memory/RefCount.h"
#include "tests/game/entity/actor/ActorFixture.h"

namespace kyv::test {

// A unit that notes its sprites and sounds and refuses items while `refusal` is set.
class ItemUser : public ProbeActor {
public:
    bool setSprite(const halcyx::WideString& name) override
    {
        sprites.push_back(name.toUtf8());
        return true;
    }
    void playSound(int32_t event) override { sounds.push_back(event); }
    UseResult checkWeaponUse(EntityHandle) override { return Reason(refusal); }

    int32_t refusal = 0;
    std::vector<std::string> sprites;
    std::vector<int32_t> sounds;
};

class ItemTest : public ActorTest {
protected:
    void SetUp() override
    {
        ActorTest::SetUp();
        registerEntityClasses();
        halcyx::setReportSink(&ItemTest::noteReport);
        reports().clear();
    }
    void TearDown() override
    {
        halcyx::setReportSink(nullptr);
        ActorTest::TearDown();
    }

    // A new item of the class in the world.
    template <class T> T& make()
    {
        Entity* made = typename T::ClassType().create(true);
        EXPECT_NE(made, nullptr);
        return *static_cast<T*>(made);
    }
    // A stack of rounds of a caliber from a template path.
    Ammo& rounds(int32_t count, const char* calibre = "9mm", const char* path = "entities/ammo/9mm_ball.ent")
    {
        Ammo& made = make<Ammo>();
        made.setQuantity(count);
        made.setAmmoType(halcyx::WideString(calibre));
        made.setEntPath(halcyx::WideString(path));
        return made;
    }
    // A pistol for 9mm with a 12-round magazine, one single-shot mode using a round.
    Weapon& pistol()
    {
        Weapon& gun = make<Weapon>();
        gun.setAmmoType(halcyx::WideString("9mm"));
        gun.setMagazineCapacity(12);
        gun.setDamage(10, 20);
        WeaponMode& single = gun.modeAt(0);
        single.enabled = 1;
        single.weaponSkill = halcyx::WideString("smallGuns");
        single.rangeClass = halcyx::WideString("Short");
        single.maximumRange = 25.0f;
        single.ammoUsage = 1;
        single.actionCost = halcyx::WideString("Ranged Single");
        return gun;
    }
    // A unit in the world, alive, with an inventory.
    ItemUser& user()
    {
        auto* made = static_cast<ItemUser*>(world().entities().addEntity(std::make_unique<ItemUser>()));
        made->init();
        made->onSpawn();
        made->attributes_.final.derived.values[Derived::MaxHitPoints] = 20;
        made->status_.hitPoints = 20;
        return *made;
    }
    // Puts all of an item into the unit's pack; the stack that holds it.
    static EntityHandle give(Entity& unit, Entity& item)
    {
        EntityHandle holder;
        EXPECT_TRUE(unit.addItem(item.handle(), holder, item.getQuantity(), false).isEmpty());
        return holder;
    }

    // Sets a text or choice property through the entity editor's sheet.
    static void setSheetText(Entity& entity, const char* name, const char* text)
    {
        std::vector<ToolBarParam> params;
        entity.getPropertyValues(params, false);
        for (size_t i = 0; i < params.size(); ++i) {
            if (params[i].name.toUtf8() == name) {
                (params[i].kind == 12 ? params[i].choice : params[i].text) = halcyx::WideString(text);
                entity.applyPropertyValues(params, static_cast<int32_t>(i), false);
                return;
            }
        }
        ADD_FAILURE() << "no row " << name;
    }

    // The binary record of an entity, and an entity of a class read from bytes (null when refused).
    static halcyx::String record(Entity& entity)
    {
        auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
        {
            halcyx::BOStream out(file.get(), true);
            EXPECT_TRUE(entity.writeStreamRecord(out, true));
        }
        return file->text();
    }
    template <class T> T* readRecord(const halcyx::String& bytes)
    {
        auto file = halcyx::makeRef<halcyx::StringFile>(bytes);
        halcyx::BIStream in(file.get(), true);
        in.seek(0);
        T& read = make<T>();
        if (!read.readStreamRecord(in))
            return nullptr;
        return &read;
    }
    // The property block of an entity, and an entity of a class read from it.
    static halcyx::String block(Entity& entity)
    {
        auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
        {
            halcyx::BOStream out(file.get(), true);
            EXPECT_TRUE(entity.writeProperties(out, true));
        }
        return file->text();
    }
    template <class T> T* readBlock(const halcyx::String& bytes)
    {
        auto file = halcyx::makeRef<halcyx::StringFile>(bytes);
        halcyx::BIStream in(file.get(), true);
        in.seek(0);
        T& read = make<T>();
        if (!read.readProperties(in, true, false))
            return nullptr;
        return &read;
    }

    // The reports and entity messages made since the test began.
    static std::vector<std::string>& reports()
    {
        static std::vector<std::string> noted;
        return noted;
    }
    static bool reported(const char* text)
    {
        for (const std::string& line : reports())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

private:
    static void noteReport(const char* text) { reports().emplace_back(text); }
};

} // namespace kyv::test
