#pragma once
// What a replayed character delta hands to the entity that carries the
// character: its own name, display name, type word and three sprite tints.
// The entity copies these into its "customName", "Display Name",
// "Item Type", "Hair", "Skin" and "Team" properties.
#include "halcyx/render/RenderInfo.h"
#include "halcyx/string/WideString.h"

namespace kyv {

struct CharacterProfile {
    halcyx::WideString customName;
    halcyx::WideString displayName;
    halcyx::WideString itemType;
    halcyx::SpriteTint hairTint;
    halcyx::SpriteTint skinTint;
    halcyx::SpriteTint teamTint;
};

} // namespace kyv
