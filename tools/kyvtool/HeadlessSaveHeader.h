#pragma once
// The header of a save written without a window: the texts, hit points and
// portraits as the game's own saves fill them, and the pictures the game's
// view would give, drawn without a display.

namespace kyv {
class Player;
class SaveHeader;
class World;
} // namespace kyv

namespace kyvtool {

class HeadlessSaveHeader {
public:
    // The view's size in the game's 800 x 600 screen: the screen less the squad bar.
    static constexpr int ViewWidth = 800, ViewHeight = 472;

    // Fills the header of a mission save: the map drawn by the software render with the view centred on the
    // squad as the game's "centre on squad" puts it (the first selected member, else the first living one),
    // the camera and the map's render put back afterwards.
    static void fillFromWorld(kyv::SaveHeader& header, kyv::World& world, kyv::Player* local);
    // Fills the header of a save made on the campaign's world map: the travel view's picture, taken from a
    // travel view opened on the campaign as the game opens it when the squad comes back to the map.
    static void fillFromCampaign(kyv::SaveHeader& header);
};

} // namespace kyvtool
