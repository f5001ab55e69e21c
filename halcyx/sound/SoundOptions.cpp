#include "halcyx/sound/SoundOptions.h"

namespace halcyx {

bool musicEnabled = true;

} // namespace halcyx
