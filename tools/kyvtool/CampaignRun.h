#pragma once
// kyvtool play's campaign mode: the built-in campaign played headless from a
// new campaign along a route, mission after mission, as the campaign's own
// loop plays it. The route, one step a line ('#' starts a comment):
//   leader <character file>                 a new campaign ("campaigns/kyv.cam") with the
//                                           character, kitted, as the squad's leader
//   mission <location> <ticks> [<commands>] the party travels straight to the location over
//                                           the world map (the calendar running, no encounter
//                                           rolled), enters it as a press on the marker does,
//                                           plays it for the ticks under the command script
//                                           (see CommandScript.h; named from the route's folder)
//                                           with the mission's triggers,
//                                           then leaves it for the world map unless a trigger
//                                           ended the mission (the exit opens, as in the game,
//                                           once no trigger is left)
//   save <file>                             a campaign saved game of the world map, the file
//                                           named under the content folder ("user/save/...")
// The run stands in for the in-game screen: movies the triggers queue are
// played at once (named), an ended mission ends the route. After each mission
// it prints the mission's objectives and whether each is complete, the
// campaign's locations with their states, its archive, the quarter-master's
// stock and the recruits pool; an ended mission prints its exit.
#include <string>

namespace kyvtool {

class CampaignRun {
public:
    // Plays the route from the content folder (the current one when empty); 0 when every step went
    // through, else the exit status of the failure.
    static int run(const std::string& route, const std::string& data, bool trace);
};

} // namespace kyvtool
