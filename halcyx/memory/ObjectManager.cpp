/*
 * Supplies neutral defaults: create just reports success, and neither it nor destroy touches
 * created_ or objects_.
 */
#include "halcyx/memory/ObjectManager.h"

namespace halcyx {

ObjectManager::~ObjectManager() = default;

WideString ObjectManager::className() const
{
    return WideString("ObjectManager");
}

bool ObjectManager::create()
{
    return true;
}

void ObjectManager::destroy()
{
}

} // namespace halcyx
