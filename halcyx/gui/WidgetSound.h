#pragma once
// How the engine widgets play their press, release and check sounds. The
// sound system installs a player; without one a widget sound plays nothing.
#include <functional>

#include "halcyx/string/WideString.h"

namespace halcyx {

using WidgetSoundPlayer = std::function<void(const WideString& soundFile)>;

// Installs the player (an empty one: silence); returns the one before.
WidgetSoundPlayer setWidgetSoundPlayer(WidgetSoundPlayer player);
// Plays a sound file once through the installed player; nothing for an empty name.
void playWidgetSound(const WideString& soundFile);

} // namespace halcyx
