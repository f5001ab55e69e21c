/*
 * Draws the pictures, synthesises the two ready sounds and builds the missions of the multiplayer
 * screens. The larger pictures are composed from shared plate and screen helpers, the icons from
 * plain shapes, and generateLobbyArt() writes them all under core/gui. generateLobbyMissions()
 * walks one static table: for each entry it writes the speech file, then has a world built whose
 * header names its texts by keys cut from that same speech text. Both entry points stop at the
 * first failure and leave the files already written in place.
 */
#include "content/LobbyContent.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "content/Canvas.h"
#include "content/ContentFiles.h"
#include "content/DemoMission.h"
#include "content/MapBuilder.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/world/MissionHeader.h"
#include "game/world/World.h"

namespace fs = std::filesystem;
using halcyx::Vector3;
using halcyx::WideString;

namespace kyvcontent {

namespace {

constexpr Rgba kRim = hex(0x10161c, 230);
constexpr Rgba kSteelTop = hex(0x4c5864);
constexpr Rgba kSteelBottom = hex(0x262e36);
constexpr Rgba kScreen = hex(0x041008, 235);
constexpr Rgba kGreen = hex(0x58e070);
constexpr double kPi = 3.14159265358979323846;

// A steel plate with a rim over the whole picture.
Canvas plateCanvas(int32_t width, int32_t height)
{
    Canvas canvas(width, height);
    canvas.gradient(0, 0, width, height, kSteelTop, kSteelBottom);
    // The second argument depends on the size alone (800 x 600 passes 25400), so plates of one
    // size pass the same value on each run.
    canvas.grain(6.0f, static_cast<uint32_t>(width * 31 + height));
    canvas.bevel(0, 0, width, height, withAlpha(hex(0x8c98a4), 150), kRim);
    canvas.frame(3, 3, width - 3, height - 3, kRim);
    return canvas;
}

// A dark console screen inset into a plate.
void screenArea(Canvas& canvas, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    canvas.fill(x0, y0, x1, y1, kScreen);
    // The light and dark colours are swapped against the plate's own bevel, which makes the area
    // look sunk instead of raised. The bevel runs one pixel outside the given box.
    canvas.bevel(x0 - 1, y0 - 1, x1 + 1, y1 + 1, kRim, withAlpha(hex(0x8c98a4), 120));
}

Canvas gameSetupBacking()
{
    Canvas canvas = plateCanvas(800, 600);
    // Boxes are left, top, right and bottom in picture pixels: this one is 244 wide and 32 high.
    screenArea(canvas, 156, 60, 400, 92);   // team list
    screenArea(canvas, 156, 104, 434, 134); // slot list
    screenArea(canvas, 30, 156, 412, 412);  // player list
    screenArea(canvas, 505, 90, 752, 302);  // summary
    screenArea(canvas, 140, 446, 410, 469); // chat entry
    screenArea(canvas, 26, 496, 420, 590);  // chat
    canvas.clearTransparent();
    return canvas;
}

Canvas multiBacking()
{
    Canvas canvas = plateCanvas(800, 600);
    screenArea(canvas, 22, 96, 318, 123);   // name
    screenArea(canvas, 388, 90, 766, 343);  // sessions
    screenArea(canvas, 572, 380, 758, 402); // address
    canvas.clearTransparent();
    return canvas;
}

Canvas createServerBacking()
{
    Canvas canvas = plateCanvas(330, 330);
    // Three equal boxes of 276 x 20, one every 73 pixels down.
    screenArea(canvas, 25, 95, 301, 115);
    screenArea(canvas, 25, 168, 301, 188);
    screenArea(canvas, 25, 241, 301, 261);
    canvas.clearTransparent();
    return canvas;
}

// Wide enough for the controls of the right column (labels up to x 900).
Canvas serverOptionsBacking()
{
    Canvas canvas = plateCanvas(920, 600);
    screenArea(canvas, 300, 90, 900, 500);
    canvas.clearTransparent();
    return canvas;
}

Canvas folderUpIcon()
{
    Canvas canvas(16, 19);
    canvas.fill(0, 7, 7, 9, hex(0xD8B048));
    canvas.fill(0, 9, 16, 19, hex(0xE8C858));
    canvas.frame(0, 9, 16, 19, hex(0x806020));
    // The arrow's base lies at y 6, just above the folder's tab, which starts at 7.
    canvas.polygon({{8.0f, 0.0f}, {14.0f, 6.0f}, {2.0f, 6.0f}}, hex(0x40a040));
    return canvas;
}

Canvas newFileIcon()
{
    Canvas canvas(14, 16);
    canvas.fill(0, 0, 12, 16, hex(0xF0F0F0));
    canvas.frame(0, 0, 12, 16, hex(0x606060));
    // The badge reaches x 14 (10.5 + 3.5), so the canvas is two pixels wider than the page.
    canvas.disc(10.5f, 4.5f, 3.5f, hex(0xF0D040));
    return canvas;
}

Canvas checkIcon()
{
    Canvas canvas(10, 10);
    // Both strokes share the point (4, 8.5), so the tick has no gap at its corner.
    canvas.line(1.0f, 5.0f, 4.0f, 8.5f, 2.0f, hex(0xFFFFFF));
    canvas.line(4.0f, 8.5f, 9.0f, 1.0f, 2.0f, hex(0xFFFFFF));
    return canvas;
}

Canvas lockIcon()
{
    Canvas canvas(14, 18);
    // Two frames, one inside the other, make a shackle two pixels thick. The body is filled
    // afterwards from y 8 and hides their lower edges.
    canvas.frame(3, 1, 11, 10, hex(0xC0C8D0));
    canvas.frame(4, 2, 10, 9, hex(0xC0C8D0));
    canvas.fill(1, 8, 13, 18, hex(0xD8B048));
    canvas.fill(6, 11, 8, 15, hex(0x403010));
    return canvas;
}

Canvas runningIcon()
{
    Canvas canvas(20, 20);
    canvas.polygon({{4.0f, 2.0f}, {18.0f, 10.0f}, {4.0f, 18.0f}}, hex(0xFFFFFF));
    return canvas;
}

// The ready box's plate: opaque, since the lobby draws no background under a picture.
Canvas readyText()
{
    Canvas canvas = plateCanvas(240, 56);
    screenArea(canvas, 14, 12, 226, 44);
    return canvas;
}

// The ready box: a round lamp, lit when ticked.
Canvas readyLamp(bool lit)
{
    Canvas canvas(40, 40);
    // The larger dark disc stays visible as a ring 3 pixels wide (18 - 15) around the lamp.
    canvas.disc(20.0f, 20.0f, 18.0f, kRim);
    canvas.disc(20.0f, 20.0f, 15.0f, lit ? kGreen : hex(0x203024));
    if (lit)
        canvas.glow(20.0f, 20.0f, 14.0f, withAlpha(hex(0xc0ffc0), 120));
    return canvas;
}

platform::PcmBuffer readySound(bool on)
{
    // Ticking steps up from 880 to 1320 Hz at 0.06 s, unticking steps down. The decay restarts
    // every 0.06 s: the tone falls to about 0.22 of its level (exp(-1.5)) and jumps back to full,
    // so the second pitch is struck anew.
    return synthesiseWave(0.14, 22050, [on](double t, int32_t i) {
        const double f = on ? (t < 0.06 ? 880.0 : 1320.0) : (t < 0.06 ? 1320.0 : 880.0);
        return 0.35 * std::sin(2 * kPi * f * t) * std::exp(-std::fmod(t, 0.06) * 25) + 0.04 * soundNoise(i);
    });
}

// ---- The missions

struct LobbyMission {
    const char* path;   // below core
    const char* speech; // below core
    // The key prefix is whatever stands before the first "_NAME" in this text, so the name's key
    // has to come first.
    const char* texts;  // the speech file
    int32_t gameType;
    // Both entries of the table list as many seats as this number, four.
    int32_t maxPlayers;
    const char* teams[2];
    std::vector<HumanSeat> seats;
    std::vector<TeamEntry> teamEntries;
};

const std::vector<LobbyMission>& lobbyMissions()
{
    // Built on the first call and kept until the program ends, so references to its entries stay
    // valid.
    static const std::vector<LobbyMission> missions = {
        {"missions/assault/uphill battle.mis", "missions/assault/uphill battle.txt",
         "MISSION_UPHILL_NAME = {Uphill Battle}\nMISSION_UPHILL_AUTHOR = {The Skirmark team}\n"
         "MISSION_UPHILL_DESC = {Take the yard at the top of the hill, or hold it.}\n",
         kyv::MissionHeader::GameAssault, 4, {"Team 1", "Team 2"},
         {{"Attacker", 1, Vector3(4.0f, 0.25f, 4.0f)},
          {"Defender", 2, Vector3(24.0f, 0.25f, 24.0f)},
          {"Second Attacker", 1, Vector3(6.0f, 0.25f, 4.0f)},
          {"Second Defender", 2, Vector3(22.0f, 0.25f, 24.0f)}},
         {{1, Vector3(8.0f, 0.25f, 4.0f)}, {2, Vector3(20.0f, 0.25f, 24.0f)}}},
        {"missions/skirmish/crossroads.mis", "missions/skirmish/crossroads.txt",
         "MISSION_CROSSROADS_NAME = {Crossroads}\nMISSION_CROSSROADS_AUTHOR = {The Skirmark team}\n"
         "MISSION_CROSSROADS_DESC = {Every squad for itself where four roads meet.}\n",
         kyv::MissionHeader::GameSkirmish, 4, {"Red", "Blue"},
         {{"North", 0, Vector3(14.0f, 0.25f, 4.0f)},
          {"South", 0, Vector3(14.0f, 0.25f, 24.0f)},
          {"East", 0, Vector3(24.0f, 0.25f, 14.0f)},
          {"West", 0, Vector3(4.0f, 0.25f, 14.0f)}},
         {{1, Vector3(10.0f, 0.25f, 6.0f)}, {2, Vector3(18.0f, 0.25f, 22.0f)}}},
    };
    return missions;
}

// The mission's key prefix from its speech texts ("MISSION_UPHILL").
std::string keyPrefix(const char* texts)
{
    const std::string all(texts);
    // For the uphill mission find() gives 14, the length of "MISSION_UPHILL". A text without
    // "_NAME" would come back whole.
    return all.substr(0, all.find("_NAME"));
}

// Fills the world for one mission; the result is an error text, empty on success.
std::string buildLobbyMission(kyv::World& world, const LobbyMission& mission)
{
    MapBuilder b(world.map());
    // startMap() has to come first: it makes the grid and the group 0 that ground() places its
    // tiles in. Only whole tiles of 6 units are laid, so the last one starts at 120 and the stone
    // ends at 126, 21 tiles a side.
    if (!b.startMap(0, 0, 128, 128) || !b.ground(0, 0, 128, 128))
        return "the map cannot be built";
    if (std::string error = seatHumanTeams(world, mission.teams[0], mission.teams[1], mission.seats, mission.teamEntries);
        !error.empty())
        return error;
    const std::string prefix = keyPrefix(mission.texts);
    // The header holds keys, not the words themselves. They must match the keys in the speech
    // file, which is why both come from the same text.
    world.header.nameKey = WideString((prefix + "_NAME").c_str());
    world.header.authorKey = WideString((prefix + "_AUTHOR").c_str());
    world.header.descriptionKey = WideString((prefix + "_DESC").c_str());
    // The same path below core that generateLobbyMissions() writes the texts to.
    world.header.speechFile = WideString(mission.speech);
    world.header.gameType = mission.gameType;
    world.header.maxPlayers = mission.maxPlayers;
    world.header.picture = yardPicture();
    return std::string();
}

} // namespace

int generateLobbyArt(const GeneratorContext& context)
{
    const fs::path gui = context.output / "core/gui";
    // Every picture is drawn in memory before the first one is written.
    const std::vector<std::pair<fs::path, Canvas>> pictures = {
        {gui / "back/game_setup.zar", gameSetupBacking()},
        {gui / "back/multi.zar", multiBacking()},
        {gui / "back/createServer.zar", createServerBacking()},
        {gui / "back/server_options.zar", serverOptionsBacking()},
        {gui / "misc/folder_up.zar", folderUpIcon()},
        {gui / "misc/new_file.zar", newFileIcon()},
        {gui / "misc/check.zar", checkIcon()},
        {gui / "misc/lock.zar", lockIcon()},
        {gui / "misc/running.zar", runningIcon()},
        {gui / "btn/ready_txt.zar", readyText()},
        {gui / "btn/ready_up.zar", readyLamp(false)},
        {gui / "btn/ready_dn.zar", readyLamp(true)},
    };
    for (const auto& [path, canvas] : pictures)
        if (!canvas.writeZar(path))
            return fail("cannot write " + path.string());
    const fs::path sound = context.output / "core/sound/game";
    if (!writeWav(sound / "BUTN_ReadyOn.wav", readySound(true)) ||
        !writeWav(sound / "BUTN_ReadyOff.wav", readySound(false)))
        return fail("cannot write the ready sounds");
    return 0;
}

int generateLobbyMissions(const GeneratorContext& context)
{
    kyv::registerEntityClasses();
    const fs::path core = context.output / "core";
    for (const LobbyMission& mission : lobbyMissions()) {
        if (!writeFile(core / mission.speech, std::string(mission.texts)))
            return fail("cannot write " + (core / mission.speech).string());
        // The callback reports trouble as text, while a nonzero code from this call is handed on
        // unchanged and ends the loop, so later missions are not written.
        const int result = writeBuiltMission(
            context, mission.path, [&mission](kyv::World& world) { return buildLobbyMission(world, mission); }, true);
        if (result != 0)
            return result;
    }
    return 0;
}

} // namespace kyvcontent
