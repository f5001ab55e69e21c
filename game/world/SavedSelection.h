#pragma once
// The selected members of one player at the moment a dialog opened, so the
// selection can be put back when it closes.
#include <vector>

#include "game/entity/handle/EntityHandle.h"

namespace kyv {

class Player;

class SavedSelection {
public:
    // Empty.
    SavedSelection() = default;

    // Replaces the stored units by the player's valid, selected members, in squad order.
    void capture(const Player& player);
    // When a stored unit is still alive, clears the player's selection and selects
    // every stored unit still alive, stamping each; otherwise does nothing.
    void restore(Player& player);

    std::vector<EntityHandle> units;
};

} // namespace kyv
