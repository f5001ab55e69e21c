// The map manager's view lighting: the last visibility questions and the
// lit corner and overlay colours of each object in view.
#include "halcyx/map/MapManager.h"

namespace halcyx {

bool MapManager::lightObject(MapObjectCore& /*object*/)
{
    return true;
}

} // namespace halcyx
