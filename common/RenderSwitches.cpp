/*
 * Copies three of the five render options into the engine's global settings; dynamic light and
 * shadow are not passed on here.
 */
#include "common/RenderSwitches.h"

#include "common/Options.h"
#include "halcyx/renders/software/RenderSettings.h"

namespace kyv {

void applyRenderSwitches()
{
    halcyx::renderSettings.aaTiles = options.render.aaTiles;
    halcyx::renderSettings.aaSprites = options.render.aaSprites;
    halcyx::renderSettings.smoothShade = options.render.smoothShade;
}

} // namespace kyv
