#pragma once
// What the vehicle tests share: the movement tests' world (a wide slab with
// its top at height 0), a vehicle 6 x 8 x 14 map units facing +z whose
// sprite has every state's sequence unless a test takes one away and whose
// sounds are noted instead of played, and walking soldiers to crew it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/core/Skills.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/entity/vehicle/Vehicle.h"
#include "tests/game/entity/actor/MovementFixture.h"

namespace kyv::test {

class ProbeVehicle : public Vehicle {
public:
    using Vehicle::engineKey;
    using Vehicle::surfaceKey;

    bool setSequence(const halcyx::WideString& name) override
    {
        const std::string n = name.toUtf8();
        if (std::find(missing.begin(), missing.end(), n) != missing.end())
            return false;
        shown.push_back(n);
        return true;
    }
    void emitSound(int32_t key, const halcyx::WideString& file, bool /*loop*/, int32_t /*channel*/) override
    {
        sounds.push_back(file.toUtf8());
        keys.push_back(key);
    }

    void setType(const char* type) { itemType_ = halcyx::WideString(type); }

    std::vector<std::string> missing; // sequences the sprite lacks
    std::vector<std::string> shown;
    std::vector<std::string> sounds;
    std::vector<int32_t> keys;
};

class VehicleTest : public MovementTest {
protected:
    void SetUp() override
    {
        MovementTest::SetUp();
        registerEntityClasses();
        world().resizePlayers(3);
    }

    // A vehicle of 100 hit points standing on the slab at the point, facing +z.
    ProbeVehicle& vehicle(const halcyx::Vector3& at = halcyx::Vector3(50.0f, 0.0f, 50.0f))
    {
        auto* v = static_cast<ProbeVehicle*>(world().entities().addEntity(std::make_unique<ProbeVehicle>()));
        v->init();
        v->onSpawn();
        v->vehicleAttributes.derived.values[Derived::MaxHitPoints] = 100;
        v->status.hitPoints = 100;
        v->offset = halcyx::Vector3(-0.75f, 0.0f, -1.75f);
        v->box = halcyx::IntegerBox{{0, 0, 0}, {6, 8, 14}};
        v->position = at;
        v->updateMapPlacement();
        return *v;
    }

    // A soldier of the player with the pilot skill, standing beside the point.
    WalkingActor& soldier(int32_t pilot, int32_t player = 1,
                          const halcyx::Vector3& at = halcyx::Vector3(47.0f, 0.0f, 50.0f))
    {
        WalkingActor& s = walker(at);
        s.attributes_.final.skills.values[Skills::Pilot] = pilot;
        s.setPlayerIndex(player);
        return s;
    }

    // Boards the vehicle; the reply's flags.
    static int32_t board(Vehicle& v, Entity& user) { return v.use(user.handle(), EntityHandle()).flags; }
};

} // namespace kyv::test
