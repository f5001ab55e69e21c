#pragma once
// The install-media look-up: which install disc holds a mission's data, read
// from the install description "cd.cfg" and "campaigns/mission_to_cd.txt".
// For now only the start-up and shut-down steps; the disc look-up, mounting
// and the insert-disc prompt come here.
#include <cstdint>

#include "halcyx/string/WideString.h"
#include "halcyx/text/Dictionary.h"

namespace kyv {

class InstallMedia {
public:
    // Reads "cd.cfg" (a missing key or file gives a "full" install) and the
    // mission table; true in every case.
    static bool load();
    // Forgets the mounted disc.
    static void reset();

    // The number of the disc whose folder is mounted; -1 for none.
    static int32_t currentDisc() { return instance.currentDisc_; }
    // The root folder of the install discs.
    static const halcyx::WideString& cdPath() { return instance.cdPath_; }
    // "full", "small", "medium" or "large".
    static const halcyx::WideString& installType() { return instance.installType_; }
    // Mission name (lower case) to disc number or to another entry's key.
    static const halcyx::Dictionary& missionTable() { return instance.missionTable_; }

private:
    static InstallMedia instance;

    int32_t currentDisc_ = -1;
    halcyx::Dictionary missionTable_;
    halcyx::WideString cdPath_;
    halcyx::WideString installType_;
};

} // namespace kyv
