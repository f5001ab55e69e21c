/*
 * Defines the one shared set of render switches.
 */
#include "halcyx/renders/software/RenderSettings.h"

namespace halcyx {

RenderSettings renderSettings;

} // namespace halcyx
