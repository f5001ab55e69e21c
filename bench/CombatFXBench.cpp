// A 30-round burst and three grenades flown as combat effects from launch
// to the end of their impacts, against the line searches of their flights
// alone (one per step of every round, over the same segments). Goal: the
// effects cost their searches and little besides.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "game/core/CombatMessage.h"
#include "game/core/WeaponMode.h"
#include "game/entity/Entity.h"
#include "game/entity/unusable/CombatFX.h"
#include "game/world/World.h"
#include "halcyx/file/FileDevice.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/map/LineSearch.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/sprite/Sprite.h"
#include "halcyx/sprite/SpriteAnimation.h"

namespace {

using halcyx::Vector3;
using halcyx::WideString;

// Places a shooter and a target kRange apart in a small world and times two loops over it. The
// first launches effects from messages made by FlightWorld::round and steps the world clock until
// the launched entities are gone; the second runs map searches directly along the same path. Each
// benchmark builds its own FlightWorld, which installs a global world, report sink and file device
// and takes them down again, so only one may exist at a time. The sprites are text that
// flightSprite writes and FlightFiles serves.
constexpr int32_t kBurstRounds = 30;
constexpr int32_t kGrenades = 3;
constexpr float kRange = 12.0f;

// The flight and impact sprites, served from memory.
class FlightFiles : public halcyx::FileDevice {
public:
    // Matches the path as an exact key and ignores the open mode. An unknown path gives null; a
    // hit gives a new StringFile each time, so two readers never share one file object.
    halcyx::RefPtr<halcyx::File> open(const halcyx::String& path, halcyx::OpenMode) override
    {
        const auto found = files.find(path.c_str());
        if (found == files.end())
            return nullptr;
        return halcyx::RefPtr<halcyx::File>::adopt(new halcyx::StringFile(found->second));
    }
    std::map<std::string, halcyx::String> files;
};

// Writes a sprite built in memory to a StringFile and returns the text, which FlightFiles can then
// hand out as a file. Both sequences get the same value on each frame: 40 frames of 1.0 add up to
// 40, well beyond the 12 of kRange, while the impact sprite's two frames carry 0.
halcyx::String flightSprite(int32_t frames, float step)
{
    halcyx::RefPtr<halcyx::Sprite> sprite = halcyx::makeRef<halcyx::Sprite>(WideString("flight"));
    sprite->setBoundingBox({1, 1, 1});
    halcyx::RefPtr<halcyx::SpriteAnimation> animation = halcyx::makeRef<halcyx::SpriteAnimation>();
    animation->resize(1, 1);
    sprite->addAnimation(animation.get());
    for (const char* name : {"default", "floor"}) {
        for (int32_t f = 0; f < frames; ++f)
            sprite->setSequenceFrame(f, 0, 0, WideString(name));
        const int32_t index = sprite->findSequence(WideString(name));
        for (int32_t f = 0; f < frames; ++f)
            sprite->setFrameValue(index, f, step);
    }
    auto file = halcyx::RefPtr<halcyx::StringFile>::adopt(new halcyx::StringFile(halcyx::String()));
    halcyx::BOStream out(file.get(), true);
    sprite->write(out);
    return file->text();
}

class Soldier : public kyv::Entity {
public:
    bool isActor() override { return true; }
    bool isAlive() override { return true; }
    // Ignoring damage leaves the target unchanged, so each iteration flies against the same live
    // actor.
    void takeDamage(kyv::CombatMessage&) override {}
};

class Launcher : public kyv::Entity {
public:
    bool isWeapon() override { return true; }
    // Points into this launcher, so the result is valid only while the entity lives.
    const kyv::WeaponMode* getWeaponMode() override { return &mode; }
    int32_t getMinDamage(kyv::EntityHandle) override { return 5; }
    int32_t getMaxDamage(kyv::EntityHandle) override { return 10; }
    float getBlastRadius() override { return blast; }
    float getDamageRadius() override { return blast; }
    WideString getDamageType() override { return WideString("normal"); }
    WideString getProjectileSprite() override { return WideString("sprites/bench/flight.spr"); }
    WideString getImpactFx() override { return WideString("sprites/bench/impact.spr"); }
    WideString getAmmoType() override { return ammo; }
    kyv::WeaponMode mode;
    float blast = 0.0f;
    WideString ammo{"Cell"};
};

struct FlightWorld {
    FlightWorld()
    {
        halcyx::setReportSink([](const char*) {});
        kyv::World::current = std::make_unique<kyv::World>();
        world().reset();
        // The grid must exist before add is called, because add places its entity on the map. At
        // four cells to a unit, the flight from z 10 to z 22 runs from cell 40 to cell 88, well
        // inside the grid.
        world().map().buildGrid(halcyx::IntegerBox{{0, -16, 0}, {256, 64, 256}});
        files = halcyx::RefPtr<FlightFiles>::adopt(new FlightFiles);
        files->files["sprites/bench/flight.spr"] = flightSprite(40, 1.0f);
        files->files["sprites/bench/impact.spr"] = flightSprite(2, 0.0f);
        halcyx::fileManager.addDevice(files.get());
        shooter = add<Soldier>(Vector3(10.0f, 0.0f, 10.0f));
        target = add<Soldier>(Vector3(10.0f, 0.0f, 10.0f + kRange));
        gun = add<Launcher>(Vector3(10.0f, 0.0f, 10.0f));
    }
    ~FlightWorld()
    {
        // The world goes before the report sink is restored, so reports made while it is torn down
        // stay silent.
        halcyx::fileManager.removeDevice(files.get());
        kyv::World::current.reset();
        halcyx::setReportSink(nullptr);
    }
    static kyv::World& world() { return *kyv::World::current; }
    template <class T> T* add(const Vector3& at)
    {
        auto* entity = static_cast<T*>(world().entities().addEntity(std::make_unique<T>()));
        entity->box = halcyx::IntegerBox{{0, 0, 0}, {3, 8, 3}};
        // Centres the box on the position: three cells are 0.75 units, and half of that is 0.375.
        entity->offset = Vector3(-0.375f, 0.0f, -0.375f);
        entity->position = at;
        // Comes last because the placement depends on the box, offset and position set above.
        entity->updateMapPlacement();
        return entity;
    }
    // Spreads the rounds over five parallel lines: i = 7 gives 7 % 5 = 2 and x = 10.1. The widest,
    // x = 10.2, is 40.8 in cells, so all five stay in cell column 40, the fixed x of the baseline.
    kyv::CombatMessage round(kyv::Entity& weapon, int32_t i) const
    {
        kyv::CombatMessage m;
        m.attacker = shooter->handle();
        m.target = target->handle();
        m.weapon = weapon.handle();
        m.origin = Vector3(10.0f + 0.05f * static_cast<float>(i % 5), 1.0f, 10.0f);
        m.impact = Vector3(10.0f + 0.05f * static_cast<float>(i % 5), 1.0f, 10.0f + kRange);
        return m;
    }

    halcyx::RefPtr<FlightFiles> files;
    // The world owns these entities; the pointers are borrowed and end with it in the destructor.
    Soldier* shooter = nullptr;
    Soldier* target = nullptr;
    Launcher* gun = nullptr;
};

void BM_BurstAndGrenadesFlownAsEffects(benchmark::State& state)
{
    FlightWorld flights;
    kyv::World& world = FlightWorld::world();
    for (auto _ : state) {
        for (int32_t i = 0; i < kBurstRounds; ++i)
            if (kyv::CombatFX* effect = kyv::CombatFX::createInWorld())
                effect->launchProjectile(flights.round(*flights.gun, i), true);
        for (int32_t i = 0; i < kGrenades; ++i) {
            // Grenades are added anew in each iteration because destroyOnUse marks them to be used
            // up, unlike the gun, which serves the whole burst.
            Launcher* grenade = flights.add<Launcher>(Vector3(10.0f, 0.0f, 10.0f));
            grenade->ammo = WideString("None");
            grenade->mode.destroyOnUse = 1;
            grenade->blast = 2.0f;
            if (kyv::CombatFX* effect = kyv::CombatFX::createInWorld())
                effect->launchProjectile(flights.round(*grenade, i), true);
        }
        int32_t ticks = 0;
        // The shooter, target and gun remain, so a count of 3 means that all effects and grenades
        // are gone. The limit of 100 ticks, 7 units of world time, ends the loop even if something
        // lingers.
        while (world.entities().countEntities() > 3 && ticks < 100) {
            world.worldTime += 0.07f;
            world.thinkEntities();
            ++ticks;
        }
        benchmark::DoNotOptimize(ticks);
    }
}
BENCHMARK(BM_BurstAndGrenadesFlownAsEffects)->Unit(benchmark::kMicrosecond);

void BM_LineSearchesOfTheFlightsAlone(benchmark::State& state)
{
    FlightWorld flights;
    halcyx::MapManager& map = FlightWorld::world().map();
    const int32_t steps = static_cast<int32_t>(kRange);
    for (auto _ : state) {
        int32_t found = 0;
        for (int32_t i = 0; i < kBurstRounds + kGrenades; ++i) {
            // Starting at 1 leaves out the stretch beside the shooter. Step 1 covers cells 44 to
            // 48 and step 11 cells 84 to 88, so an iteration makes 33 * 11 = 363 searches.
            for (int32_t s = 1; s < steps; ++s) {
                const int32_t x = 40;
                const halcyx::Integer3 a(x, 4, 40 + 4 * s);
                const halcyx::Integer3 b(x, 4, 44 + 4 * s);
                // The two points differ only in z, so without the added 1 the box would have no
                // extent in x and y.
                halcyx::LineSearch search(a, halcyx::Integer3(b.x + 1, b.y + 1, b.z + 1), nullptr);
                search.boxMode = 0;
                search.segment.p0 = b;
                search.segment.p1 = a;
                search.anyKind = 1;
                map.runSearch(search);
                found += search.result != nullptr ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_LineSearchesOfTheFlightsAlone)->Unit(benchmark::kMicrosecond);

} // namespace
