/*
 * Hands its parent and rectangle to the group box and replaces that box's painting with nothing.
 */
#include "game/gui/ingame/WMMGroup.h"

namespace kyv {

WMMGroup::WMMGroup(halcyx::WWindow* parent, const halcyx::Rect& rect) : WGroupBox(parent, rect) {}

WMMGroup::~WMMGroup() = default;

void WMMGroup::draw(halcyx::DrawContext&) {}

} // namespace kyv
