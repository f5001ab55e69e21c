#pragma once
// An entity class that exists to exercise every property kind through the
// property stream: the editors, blocks, checksum and text print can be tried
// on it without any game class.
#include <cstdint>
#include <vector>

#include "game/entity/Entity.h"
#include "game/entity/TestClass.h"
#include "game/entity/stream/ParamChoice.h"
#include "game/entity/stream/QualifiedNumber.h"
#include "halcyx/math/Matrix34.h"
#include "halcyx/math/Rect.h"
#include "halcyx/math/Vector3.h"
#include "halcyx/render/RenderInfo.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class LinkHack : public Entity {
public:
    // The factory: "LinkHack", kind 0.
    class ClassType : public Entity::ClassType {
    public:
        // A new test entity; in the world it goes into the current table and is initialised there.
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        int32_t kind() const override;
    };
    static const ClassType ClassTypeLinkHack;

    TestClass structTest;
    halcyx::WideString lsttest;
    int32_t test = 0;
    bool btest = false;
    float rtest = 0.0f;
    halcyx::Vector3 ctest;
    halcyx::SpriteTint sgtest;
    halcyx::WideString sttest;
    halcyx::WideString sprtest;
    std::vector<ParamChoice> invtest;
    halcyx::Matrix34 frameTest;
    halcyx::Rect r2Test;
    int16_t player = 1;
    QualifiedNumber qualifiedNumber;

    // The nested record's number 3089, qualified number (0, 1, 1), player 1.
    LinkHack();
    // Entity's init, then the test values of every kind.
    void init() override;
    // Lists one property of every kind.
    void describeProperties(EntityStream& stream) override;
    // The test factory.
    const Entity::ClassType& getClassType() override;
};

} // namespace kyv
