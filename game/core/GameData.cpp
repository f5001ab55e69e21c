#include "game/core/GameData.h"

namespace kyv {

GameData gameData;

bool GameData::load()
{
    return true;
}

} // namespace kyv
