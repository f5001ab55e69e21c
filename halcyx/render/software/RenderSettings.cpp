/*
 * Defines the settings object shared by the whole process.
 */
#include "halcyx/render/software/RenderSettings.h"

namespace halcyx {

RenderSettings renderSettings;

} // namespace halcyx
