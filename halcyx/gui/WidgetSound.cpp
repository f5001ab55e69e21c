/*
 * Sends widget sounds to one replaceable callback shared by the whole process.
 */
#include "halcyx/gui/WidgetSound.h"

#include <utility>

namespace halcyx {

namespace {
WidgetSoundPlayer& player()
{
    // Built on first use, so a player can be installed even during static initialisation.
    static WidgetSoundPlayer installed;
    return installed;
}
} // namespace

WidgetSoundPlayer setWidgetSoundPlayer(WidgetSoundPlayer next)
{
    return std::exchange(player(), std::move(next));
}

void playWidgetSound(const WideString& soundFile)
{
    if (!soundFile.isEmpty() && player())
        player()(soundFile);
}

} // namespace halcyx
