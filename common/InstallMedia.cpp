#include "common/InstallMedia.h"

namespace kyv {

using halcyx::Dictionary;
using halcyx::WideString;

InstallMedia InstallMedia::instance;

bool InstallMedia::load()
{
    Dictionary description;
    description.load(WideString("cd.cfg"));
    instance.cdPath_ = description.value(WideString("cdPath"));
    instance.installType_ = description.value(WideString("installType"));
    if (instance.cdPath_.isEmpty() || instance.installType_.isEmpty())
        instance.installType_ = WideString("full");
    instance.missionTable_.load(WideString("campaigns/mission_to_cd.txt"));
    return true;
}

void InstallMedia::reset()
{
    instance.currentDisc_ = -1;
}

} // namespace kyv
