// 5000 items (weapons with a mode, stacks of rounds, suits of armour) read
// back from their keyed property blocks, the path of the editors, entity
// files and saved games, against a flat read of the same items from their
// binary records, fields in a fixed order without keys, in the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/core/WeaponMode.h"
#include "game/entity/EntityClassRegistry.h"
#include "game/entity/EntityTable.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/entity/collectable/Ammo.h"
#include "game/entity/collectable/Armour.h"
#include "game/entity/collectable/Weapon.h"
#include "halcyx/file/RamFile.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"

namespace {

constexpr int itemCount = 5000;

struct ItemFixture {
    kyv::EntityTable table;
    std::vector<kyv::Entity*> items;   // the written items
    std::vector<kyv::Entity*> targets; // items of the same classes that the reads fill
    std::string blocks;                // the property blocks, one after the other
    std::string records;               // the binary records, one after the other

    ItemFixture()
    {
        kyv::registerEntityClasses();
        kyv::buildClassNameTable();
        table.makeCurrent();
        for (int i = 0; i < itemCount; ++i) {
            items.push_back(makeItem(i));
            targets.push_back(items.back()->getClassType().create(true));
        }
        blocks = writeAll(true);
        records = writeAll(false);
    }

    // Every third item a weapon, a stack of rounds or a suit of armour, with values of its own.
    static kyv::Entity* makeItem(int i)
    {
        const halcyx::WideString name = halcyx::WideString::fromUtf8(("item " + std::to_string(i)).c_str());
        if (i % 3 == 0) {
            auto* gun = static_cast<kyv::Weapon*>(kyv::Weapon::ClassTypeWeapon.create(true));
            gun->setCustomName(name);
            gun->setAmmoType(halcyx::WideString("9mm"));
            gun->setMagazineCapacity(12 + i % 8);
            gun->setDamage(8 + i % 5, 14 + i % 7);
            gun->setWeight(2.0f);
            gun->setValueBase(150 + i);
            kyv::WeaponMode& single = gun->modeAt(0);
            single.enabled = 1;
            single.weaponSkill = halcyx::WideString("smallGuns");
            single.rangeClass = halcyx::WideString("Short");
            single.maximumRange = 25.0f;
            single.ammoUsage = 1;
            single.actionCost = halcyx::WideString("Ranged Single");
            return gun;
        }
        if (i % 3 == 1) {
            auto* rounds = static_cast<kyv::Ammo*>(kyv::Ammo::ClassTypeAmmo.create(true));
            rounds->setCustomName(name);
            rounds->setAmmoType(halcyx::WideString("9mm"));
            rounds->setQuantity(1 + i % 50);
            rounds->setWeight(0.05f);
            rounds->setValueBase(3);
            return rounds;
        }
        auto* suit = static_cast<kyv::Armour*>(kyv::Armour::ClassTypeArmour.create(true));
        suit->setCustomName(name);
        suit->setWeight(12.0f);
        suit->setValueBase(700 + i);
        return suit;
    }

    // The items' property blocks (or binary records), one after the other.
    std::string writeAll(bool keyed)
    {
        auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
        {
            halcyx::BOStream out(file.get(), true);
            for (kyv::Entity* item : items)
                keyed ? item->writeProperties(out, true) : item->writeStreamRecord(out, true);
        }
        return std::string(file->text().c_str(), file->text().length());
    }
};

ItemFixture& fixture()
{
    static ItemFixture f;
    f.table.makeCurrent();
    return f;
}

// Reads every item from the bytes into the targets, keyed or flat; stops at the first refusal.
void readAll(benchmark::State& state, ItemFixture& f, std::vector<char>& bytes, bool keyed)
{
    auto memory = halcyx::makeRef<halcyx::RamFile>();
    memory->open(bytes.data(), static_cast<int32_t>(bytes.size()));
    halcyx::BIStream in(memory.get(), true);
    for (kyv::Entity* target : f.targets) {
        const bool read = keyed ? target->readProperties(in, true, false) : target->readStreamRecord(in);
        if (!read) {
            state.SkipWithError("an item was refused");
            return;
        }
    }
    benchmark::DoNotOptimize(f.targets.back());
}

// Baseline: the 5000 items read flat from their binary records.
void BM_ItemsFlatRecordRead(benchmark::State& state)
{
    ItemFixture& f = fixture();
    std::vector<char> bytes(f.records.begin(), f.records.end());
    for (auto _ : state)
        readAll(state, f, bytes, false);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
    state.SetItemsProcessed(state.iterations() * itemCount);
}
BENCHMARK(BM_ItemsFlatRecordRead);

// The 5000 items read through the property stream from their keyed blocks.
void BM_ItemsPropertyStreamRead(benchmark::State& state)
{
    ItemFixture& f = fixture();
    std::vector<char> bytes(f.blocks.begin(), f.blocks.end());
    for (auto _ : state)
        readAll(state, f, bytes, true);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
    state.SetItemsProcessed(state.iterations() * itemCount);
}
BENCHMARK(BM_ItemsPropertyStreamRead);

} // namespace
