#include "game/gui/ingame/TextStack.h"

#include "game/gui/ingame/WPopupLine.h"

namespace kyv {

WPopupLine* TextStack::push(halcyx::WWindow* view, int32_t kind)
{
    // The lines taken off leave the stack before their fade closes them.
    while (lastKind > 0 && !lines.empty() && count() >= lastKind) {
        WPopupLine* oldest = lines.front();
        lines.pop_front();
        oldest->fadeOut();
    }
    lastKind = kind;
    auto* line = new WPopupLine(view);
    lines.push_back(line);
    return line;
}

} // namespace kyv
