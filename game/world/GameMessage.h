#pragma once
// A message for the in-game message list: who posted it (the null handle
// for the world's own messages), its colour and its text.
#include "game/entity/handle/EntityHandle.h"
#include "halcyx/math/Color32.h"
#include "halcyx/string/WideString.h"

namespace kyv {

struct GameMessage {
    EntityHandle source;
    halcyx::Color32 colour;
    halcyx::WideString text;
};

} // namespace kyv
