#pragma once
// The install-media look-up: which install disc holds a mission's data, read
// from the install description "cd.cfg" and "campaigns/mission_to_cd.txt".
// On a partial install the disc's "core" folder is mounted before a mission
// or the intro needs it, and a missing disc is asked for until it is there
// or the player cancels.
#include <cstdint>

#include "halcyx/string/WideString.h"
#include "halcyx/text/Dictionary.h"

namespace halcyx {
class WWindow;
}

namespace kyv {

class InstallMedia {
public:
    // Reads "cd.cfg" (a missing key or file gives a "full" install) and the
    // mission table; true in every case.
    static bool load();
    // Forgets the mounted disc.
    static void reset();
    // True when the mission's data is there: at once on a full install or for
    // a mission on no disc, else once its disc is mounted; asks for the disc
    // over the parent until it is there or the player cancels (noPrompt: never asks).
    static bool requireMissionDisc(halcyx::WWindow* parent, const halcyx::WideString& missionName, bool noPrompt);
    // The disc number of the mission (one step of indirection); 0 for none.
    static int32_t discForMission(const halcyx::WideString& missionName);
    // Mounts the disc's "core" folder when its volume file is there; false when it is not.
    static bool mountDisc(int32_t disc);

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

// The disclaimer over the first wait picture; false when the player cancels.
// Nothing calls it.
bool showDisclaimer(halcyx::WWindow* parent);

} // namespace kyv
