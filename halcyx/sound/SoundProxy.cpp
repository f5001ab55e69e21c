/*
 * Each load call builds a separate Sound from the stored name; the override itself keeps no
 * reference.
 */
#include "halcyx/sound/SoundProxy.h"

#include "halcyx/sound/Sound.h"

namespace halcyx {

SoundProxy::SoundProxy(const WideString& name) : name_(name)
{
}

RefPtr<Object> SoundProxy::load()
{
    RefPtr<Sound> sound = makeRef<Sound>();
    if (!sound->load(name_))
        return {};
    return sound;
}

} // namespace halcyx
