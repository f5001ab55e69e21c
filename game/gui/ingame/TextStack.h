#pragma once
// The texts over one unit's head, oldest first: floating texts of the world
// and players' messages about the unit. A floating text replaces whatever
// the unit showed before it; messages stack up below one another.
#include <cstdint>
#include <deque>

#include "game/entity/handle/EntityHandle.h"

namespace halcyx {
class WWindow;
}

namespace kyv {

class WPopupLine;

class TextStack {
public:
    // Kinds of the texts: a player's message about the unit, the world's floating text.
    static constexpr int32_t KindMessage = 0;
    static constexpr int32_t KindFloat = 1;

    // An empty stack of the unit.
    explicit TextStack(EntityHandle unit) : unit(unit) {}

    // Makes room for a text of the kind (after a floating text the older lines
    // fade out) and appends a new line, a child of the view.
    WPopupLine* push(halcyx::WWindow* view, int32_t kind);
    // Number of lines.
    int32_t count() const { return static_cast<int32_t>(lines.size()); }

    EntityHandle unit;              // the unit the texts belong to
    std::deque<WPopupLine*> lines;  // children of the view, oldest first
    int32_t lastKind = KindMessage; // kind of the text added last
};

} // namespace kyv
