/*
 * Offers the property stream one entity holding values of many kinds, each with a name and a
 * default of its own. The start values come from two places: the constructor sets the nested
 * record, the qualified number and the player, and init sets the simple fields, strings, vector
 * and tint. describeProperties then passes them all to the stream in a fixed order.
 */
#include "game/entity/LinkHack.h"

#include "game/entity/stream/EntityStream.h"

namespace kyv {

const LinkHack::ClassType LinkHack::ClassTypeLinkHack;

Entity* LinkHack::ClassType::create(bool inWorld) const
{
    return createEntity<LinkHack>(inWorld);
}

halcyx::WideString LinkHack::ClassType::name() const
{
    return halcyx::WideString("LinkHack");
}

int32_t LinkHack::ClassType::kind() const
{
    return 0;
}

LinkHack::LinkHack()
{
    className_ = halcyx::WideString("LinkHack");
    structTest.test = 3089;
    qualifiedNumber = QualifiedNumber(0, 1, 1);
    player = 1;
}

// Running this again resets only the fields assigned here; structTest, qualifiedNumber, player,
// invtest, frameTest and r2Test keep what they hold.
void LinkHack::init()
{
    Entity::init();
    test = 5;
    btest = false;
    rtest = 4.03f;
    sttest = "string test";
    sprtest = halcyx::WideString();
    lsttest = "op1";
    ctest = halcyx::Vector3(1.0f, 0.0f, 0.0f);
    sgtest.colour = halcyx::ColorVector(1.0f, 1.0f, 0.0f);
    sgtest.amount = 1.0f;
    sgtest.desaturation = 0.5f;
}

// Several defaults differ from what init assigns, so a freshly initialised entity does not count
// as all default: test is 5 against 10, rtest 4.03 against 3.5, lsttest "op1" against "op2".
void LinkHack::describeProperties(EntityStream& stream)
{
    // Built on the first call and shared by later ones; the default "op2" is one of its entries.
    static const std::vector<halcyx::WideString> choices{halcyx::WideString("op1"), halcyx::WideString("op2"),
                                                         halcyx::WideString("op3")};
    const halcyx::SpriteTint white{halcyx::ColorVector(1.0f, 1.0f, 1.0f), 0.0f, 0.0f};
    // The handle list is a temporary the class does not keep.
    std::vector<EntityHandle> invlinks;

    stream.structProperty("structTest", structTest, false);
    stream.choiceProperty("lsttest", lsttest, "op2", choices, 100, 2);
    stream.intProperty("test", test, 10, 3, 3);
    stream.boolProperty("btest", btest, true, 1, 3);
    stream.floatProperty("rtest", rtest, 3.5f, 2, 2);
    stream.group("testgropu");
    stream.vector3Property("ctest", ctest, halcyx::Vector3(0.0f, 0.0f, 1.0f), 2);
    stream.tintProperty("sgtest", sgtest, white, 2);
    stream.stringProperty("sttest", sttest, "def", 4, {}, 0, 2);
    stream.stringProperty("sprtest", sprtest, "", 8, {}, 0, 2);
    stream.itemListProperty("invtest", invtest, {}, 2);
    stream.frameProperty("frameTest", frameTest, halcyx::Matrix34(), 0);
    stream.rectProperty("r2Test", r2Test, halcyx::Rect{}, 0);
    stream.charProperty("player", player, 1, 17, 2);
    stream.qualifiedNumberProperty("qualifiedNumber", qualifiedNumber, QualifiedNumber(), 18, 2);
    stream.handleListProperty("invlinks", invlinks, {}, 0);
}

const Entity::ClassType& LinkHack::getClassType()
{
    return ClassTypeLinkHack;
}

} // namespace kyv
