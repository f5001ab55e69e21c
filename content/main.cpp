// kyvcontent: generates the game's built-in content at build time.
//   kyvcontent <data-folder> [--fonts <folder>] [generator ...]
// Without generator names every generator runs, in table order.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "content/Generator.h"
#include "content/AiTable.h"
#include "content/BreakableSounds.h"
#include "content/BreakableSprites.h"
#include "content/ButtonSounds.h"
#include "content/CharacterSprites.h"
#include "content/CampaignContent.h"
#include "content/DemoMission.h"
#include "content/EffectsMission.h"
#include "content/SceneryContent.h"
#include "content/TrapsMission.h"
#include "content/CaptureMission.h"
#include "content/DoubleByteGlyphContent.h"
#include "content/EntityTemplates.h"
#include "content/ActorSounds.h"
#include "content/FixtureSounds.h"
#include "content/FixtureSprites.h"
#include "content/FrontEndTexts.h"
#include "content/InGameMission.h"
#include "content/GameCursorContent.h"
#include "content/IntroMovies.h"
#include "content/ItemContent.h"
#include "content/ItemSounds.h"
#include "content/EffectSprites.h"
#include "content/ItemSprites.h"
#include "content/WeaponLightFiles.h"
#include "content/ItemTables.h"
#include "content/MapContent.h"
#include "content/RulesTables.h"
#include "content/MovieContent.h"
#include "content/MusicContent.h"
#include "content/SceneArt.h"
#include "content/SoundContent.h"
#include "content/SpriteArchive.h"
#include "content/StockCharacters.h"
#include "content/StyleContent.h"
#include "content/TextTables.h"
#include "content/WarningBoxArt.h"
#include "content/TileContent.h"
#include "content/UnitSprites.h"
#include "content/KeyBindingContent.h"
#include "content/LobbyContent.h"
#include "content/WalkMission.h"
#include "content/PopupArt.h"
#include "content/CharacterArt.h"
#include "content/MenuArt.h"
#include "content/OptionsArt.h"
#include "content/HudBarArt.h"
#include "content/WidgetArt.h"
#include "content/HudPortraitArt.h"
#include "content/HandArt.h"
#include "content/VehicleContent.h"
#include "content/VehicleMission.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/font/DoubleByteGlyphs.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/memory/ErrorReport.h"

namespace {

// One row of the generator table. main walks the rows from top to bottom when no names are given,
// so a row's position is part of its meaning: the sprites row has to follow the rows that stage
// pictures for it, and the race and AI tables have to come before the entities row. A new row
// belongs after whatever it depends on.
struct Generator {
    // Compared with strcmp in main, so the word on the command line has to match exactly,
    // including case. It must be unique in the table, because the lookup keeps the last match.
    const char* name;
    // Help text only: usage() prints it, and it has no influence on a run.
    const char* what;
    // Returns 0 for success. Any other value stops the whole run and becomes the exit status of
    // the program. The same context object is passed to each generator in turn, as a const
    // reference.
    int (*run)(const kyvcontent::GeneratorContext& context);
};

// Every generator; later content adds its line here.
const Generator generators[] = {
    {"fonts", "font strips of the user interface fonts (core/gui/font/*.tga)", kyvcontent::generateFonts},
    {"glyphs", "the double-byte glyph matrices and work images (core/GLYPHMATRIX*.zqw, core/Chinese*.png)",
     kyvcontent::generateDoubleByteGlyphs},
    {"style", "the default style with its cursors and wallpaper (core/gui/def_style.cfg)", kyvcontent::generateStyle},
    {"text", "the nine locale text tables with their sentinels (core/locale/...)", kyvcontent::generateTextTables},
    {"cursors", "the game cursor table (core/gui/cursors.cfg), pictures staged for the sprite archive",
     kyvcontent::generateGameCursors},
    {"units", "the selection circle and a unit sprite, staged for the sprite archive (sprites/misc, sprites/units)",
     kyvcontent::generateUnitSprites},
    {"characters", "the character, critter and robot sprites and the blood pools, staged for the sprite archive",
     kyvcontent::generateCharacterSprites},
    {"itemsprites",
     "the item pictures, projectiles and impacts, staged for the sprite archive (sprites/items, "
     "sprites/impactfx)",
     kyvcontent::generateItemSprites},
    {"effectsprites",
     "the wound sprays, sparks, blood trails, the invisible flight and the flame, staged for the sprite archive "
     "(sprites/impactfx)",
     kyvcontent::generateEffectSprites},
    {"breakablesprites", "the pictures of the breakable objects, staged for the sprite archive (sprites/breakables)",
     kyvcontent::generateBreakableSprites},
    {"fixturesprites", "the door, switch, locker and alarm pictures, staged for the sprite archive (sprites/fixtures)",
     kyvcontent::generateFixtureSprites},
    {"vehiclesprites", "the vehicle bodies, turret, controls button and dust, staged for the sprite archive",
     kyvcontent::generateVehicleSprites},
    {"scenerysprites",
     "the switched machines, brain extractor, spike trap, power node, leaves and flash, staged for the sprite "
     "archive (sprites/scenery)",
     kyvcontent::generateScenerySprites},
    {"sprites", "the core sprite archive of everything staged (core/spr-sprites_0.kyv); after the stagers",
     kyvcontent::generateSpriteArchive},
    {"sounds", "the synthesised user interface and test sounds (core/sound/...)", kyvcontent::generateSounds},
    {"weaponsounds", "the attack, reload, impact and explosion sounds of the weapons (core/sound/game/...)",
     kyvcontent::generateItemSounds},
    {"breakablesounds", "the hums, breaks and explosions of the breakable objects (core/sound/game/...)",
     kyvcontent::generateBreakableSounds},
    {"fixturesounds", "the lock, door, locker and terminal sounds of the placed fixtures (core/sound/game/...)",
     kyvcontent::generateFixtureSounds},
    {"vehiclesounds", "the engine, tyre, tread, crash and death sounds of the vehicles (core/sound/game/...)",
     kyvcontent::generateVehicleSounds},
    {"actorsounds", "the actors' steps, rustles, voices, falls and deaths, and the glow light (core/sound/game/..., "
                    "core/entities/lights/lumwightLight.ent)",
     kyvcontent::generateActorSounds},
    {"movies", "the test movie (core/movies/test.mkv)", kyvcontent::generateMovies},
    {"widgets", "the themed widget art: buttons, check box, slider, spinner digits, box backings (core/gui/...)",
     kyvcontent::generateWidgetArt},
    {"popups", "the accuracy and aimed-shot backings and the body silhouettes (core/gui/back, core/gui/target)",
     kyvcontent::generatePopupArt},
    {"scenes", "the wait pictures and the title, end, credits and quotes pictures (core/gui/wait, core/gui/back)",
     kyvcontent::generateSceneArt},
    {"clicks", "the sounds of the themed widgets (core/sound/game)", kyvcontent::generateButtonSounds},
    {"music", "the music: end screens, mission tracks and overlays, battle music (core/music/...)", kyvcontent::generateMusic},
    {"rolls", "the credits, quotes and caption texts (core/locale/gui, core/tables, core/gui/back)",
     kyvcontent::generateFrontEndTexts},
    {"intro",
     "the intro movies (core/movie/intro.bik, core/movie/ss00.bik) and the briefing cards "
     "(core/locale/missions/tutorial2)",
     kyvcontent::generateIntroMovies},
    {"tiles", "the map tiles with the stand-ins for missing and damaged tiles (core/tiles/*.til), the floor tile "
                "sets (core/tile sets/floors/*.tse), the editor's clips (core/editor/clips/*.clp) and the file browsers' "
                "folder and file icons (core/gui/misc)",
     kyvcontent::generateTiles},
    {"items", "the multiplayer items table (core/tables/multiplayer items.txt)", kyvcontent::generateItemTables},
    // The actor templates are finished with the race and AI tables: these come first.
    {"rules", "the race table of the character rules (core/tables/races.txt)", kyvcontent::generateRulesTables},
    {"aitable", "the AI table of natures, demeanours and events (core/tables/aitable.txt)",
     kyvcontent::generateAiTable},
    {"entities",
     "the entity templates of the items, weapons, rounds, armour, actors and the demo squad "
     "(core/entities/...)",
     kyvcontent::generateEntityTemplates},
    {"vehicles", "the vehicle templates: a tank with its turret, a buggy and a car (core/entities/vehicles/...)",
     kyvcontent::generateVehicleTemplates},
    {"weaponlights", "the light files of the weapon light effects (core/entities/lights/weapons/...)",
     kyvcontent::generateWeaponLightFiles},
    {"maps", "the maps built on the tiles (core/maps/one_region.map, two_regions.map)", kyvcontent::generateMaps},
    {"demo", "the demo mission, its speech file and its speech list (core/missions/demo/demo.mis, demo.txt, "
             "core/editor/triggers/demo.spe)",
     kyvcontent::generateDemoMission},
    {"mplayer",
     "the stock multiplayer characters and their list (core/characters/multiplayer, core/tables/mplayer.txt)",
     kyvcontent::generateStockCharacters},
    {"walk", "the walk test mission and its scenario (core/missions/test/walk.mis, walk-scenario.txt)",
     kyvcontent::generateWalkMission},
    {"vehiclemission", "the vehicle test mission (core/missions/test/vehicles.mis)", kyvcontent::generateVehicleMission},
    {"effects", "the effects test mission (core/missions/test/effects.mis)", kyvcontent::generateEffectsMission},
    {"scenerysounds", "the brain extractor's and the power node's sounds (core/sound/game/...)",
     kyvcontent::generateScenerySounds},
    {"scenery", "the scenery test mission (core/missions/test/scenery.mis)", kyvcontent::generateSceneryMission},
    {"trapsmission", "the traps test mission (core/missions/test/traps.mis)", kyvcontent::generateTrapsMission},
    {"capturemission", "the capture-the-flag test mission (core/missions/test/capture.mis)",
     kyvcontent::generateCaptureMission},
    {"keys", "the default key bindings of the in-game window (core/keys.cfg)", kyvcontent::generateKeyBindings},
    {"ingame", "the in-game test mission and its speech file (core/missions/test/ingame.mis, ingame.txt)",
     kyvcontent::generateInGameMission},
    {"triggers",
     "the trigger test mission, its speech file, voices, sound and movie (core/missions/test/triggers.mis, "
     "core/movie/triggers.bik)",
     kyvcontent::generateTriggerMission},
    {"portraits", "the squad portraits, rank badges, action-point dots, HUD button faces and clicks (core/gui, core/sound/game)",
     kyvcontent::generateHudPortraitArt},
    {"menus", "the game menu and skill window backings and the skill button faces (core/gui/back, core/gui/btn)",
     kyvcontent::generateMenuArt},
    {"hands", "the hand slots' faces, magazine wells and aimed-shot boxes, and their sounds (core/gui/btn, core/sound/game)",
     kyvcontent::generateHandArt},
    {"warningbox", "the backing of the in-game status icons (core/gui/back/warningbox.zar)",
     kyvcontent::generateWarningBoxArt},
    {"hudbar", "the HUD bar's backings, minimap circles and noise frames (core/gui/back, core/gui/misc)",
     kyvcontent::generateHudBarArt},
    {"tutorials", "the tutorial missions (core/campaigns/missions/tutorials/tut1.mis, tut2a-tut2c.mis)",
     kyvcontent::generateTutorialMissions},
    {"charscreen", "the character screen's backings, buttons, tab faces and portrait lists (core/gui, core/tables)",
     kyvcontent::generateCharacterArt},
    {"lobbyart", "the multiplayer screens' backings, list icons, ready box and its sounds (core/gui, core/sound/game)",
     kyvcontent::generateLobbyArt},
    {"lobbymissions", "the multiplayer missions with their texts (core/missions/assault, core/missions/skirmish)",
     kyvcontent::generateLobbyMissions},
    {"campaign", "the built-in campaign, its missions and landscapes (core/campaigns/kyv.cam, core/campaigns/...)",
     kyvcontent::generateCampaign},
    {"options", "the options screen's plates, pages, tabs, knobs and volume needles (core/gui)",
     kyvcontent::generateOptionsArt},
};

// The generator's own record of its warnings, beside the data it writes: the content tests read it, so a
// warning while generating fails them.
constexpr const char* warningLogName = "generation-warnings.txt";
// Null until main opens the file, and still null if opening fails, in which case warnings reach
// standard error only. The pointer isn't reset after the file is closed, so the handler has to be
// detached first.
FILE* warningLog = nullptr;

// Installed by main as the handler of halcyx::warningChannel, so warnings raised inside the
// library while a generator runs end up here. It is a plain function without a context argument,
// which is why the log is held in a file-level variable.
int32_t warningToStandardError(const char* line)
{
    // fputs adds no line break, so the text goes out exactly as the channel delivers it.
    std::fputs(line, stderr);
    if (warningLog != nullptr) {
        std::fputs(line, warningLog);
        // Flushed after each warning, so that the lines written so far are in the file even if a
        // generator crashes later.
        std::fflush(warningLog);
    }
    return 0;
}

// Prints the help and also supplies the exit status, so that main can return its result directly.
// The stream tells the two cases apart: help that was asked for goes to stdout, a wrong command
// line to stderr.
int usage(FILE* out)
{
    std::fprintf(out, "usage: kyvcontent <data-folder> [--fonts <folder>] [generator ...]\ngenerators:\n");
    // The list is built from the table, so a new row shows up in the help by itself. Names are
    // padded to eight characters but not cut: "style" gets three spaces of padding, while
    // "breakablesprites" with its sixteen letters just pushes its description to the right.
    for (const Generator& g : generators)
        std::fprintf(out, "  %-8s %s\n", g.name, g.what);
    // Status 2 marks a wrong command line and differs from the 1 that fail() returns for a
    // generator's error.
    return out == stdout ? 0 : 2;
}

} // namespace

namespace kyvcontent {

// Prints the reason and returns 1, so a generator can report and leave in one statement by
// returning this call. main then adds a second line that names the generator. It stands outside
// the unnamed namespace because the generators in other source files have to link to it.
int fail(const std::string& message)
{
    std::fprintf(stderr, "kyvcontent: %s\n", message.c_str());
    return 1;
}

} // namespace kyvcontent

// Works in two stages. The whole command line is checked first, without touching the disk, so a
// mistyped generator name leaves the data folder as it was. Only then are the folder, the warning
// log and the library managers set up and the chosen generators run one after another until one
// fails.
int main(int argc, char** argv)
{
    // Help is recognised only as the first argument, and before that argument is taken as the data
    // folder. A folder that is really called "help" therefore has to be written as a path such as
    // "./help".
    if (argc >= 2 && (std::strcmp(argv[1], "help") == 0 || std::strcmp(argv[1], "--help") == 0))
        return usage(stdout);
    if (argc < 2)
        return usage(stderr);
    kyvcontent::GeneratorContext context;
    context.output = argv[1];
    // The default, used unless --fonts replaces it. The path is only stored here and isn't
    // checked.
    context.fontFolder = "/usr/share/fonts/truetype/dejavu";
    // Points into the constant table, so the entries stay valid for the whole run. The order of
    // this list is the order of execution.
    std::vector<const Generator*> chosen;
    for (int i = 2; i < argc; ++i) {
        // Needs a following argument. A --fonts at the very end falls through to the name lookup
        // and is reported as an unknown generator. If the option is repeated, the last folder
        // counts.
        if (std::strcmp(argv[i], "--fonts") == 0 && i + 1 < argc) {
            // The extra increment consumes the folder, so it isn't looked up as a generator. With
            // "out --fonts f style", i goes from 2 to 3 here, and the loop continues with "style"
            // at 4.
            context.fontFolder = argv[++i];
            continue;
        }
        const Generator* found = nullptr;
        for (const Generator& g : generators)
            if (std::strcmp(argv[i], g.name) == 0)
                found = &g;
        // One unknown name rejects the whole command line, even if valid names came before it.
        if (found == nullptr) {
            std::fprintf(stderr, "kyvcontent: unknown generator %s\n", argv[i]);
            return usage(stderr);
        }
        // Names run in the order they were typed, not in table order, and a name given twice runs
        // twice. Nothing adds the rows a generator depends on: "entities rules" runs the entities
        // first, although the table puts rules ahead of them.
        chosen.push_back(found);
    }
    // Tests the list rather than argc, so a command line with only --fonts still runs the full
    // table.
    if (chosen.empty())
        for (const Generator& g : generators)
            chosen.push_back(&g);

    std::error_code ignored;
    // The overload with an error code doesn't throw when the folder can't be made. A folder that
    // already exists isn't an error.
    std::filesystem::create_directories(context.output, ignored);
    // Comes after the folder is created, since fopen makes no folders. Mode "w" empties an earlier
    // log, so the file covers this run alone and stays empty when nothing was warned about.
    warningLog = std::fopen((context.output / warningLogName).string().c_str(), "w");
    // Installed before the managers are created, so that warnings raised during their setup are
    // recorded too.
    halcyx::warningChannel.setHandler(&warningToStandardError);
    halcyx::fileManager.setCreated(true);
    halcyx::fileManager.create();
    halcyx::imageFormatManager.setCreated(true);
    halcyx::imageFormatManager.create();
    // The generators draw no double-byte text: their fonts leave no glyph
    // cache in the content.
    halcyx::keepDoubleByteGlyphsOff();
    for (const Generator* g : chosen) {
        // Stops at the first failure, because later generators may build on what this one should
        // have written. Files already produced stay in place.
        if (int result = g->run(context); result != 0) {
            std::fprintf(stderr, "kyvcontent: %s failed\n", g->name);
            // Skips the cleanup below. The log loses nothing by that: each line was flushed when
            // written, and open streams are closed when the program exits.
            return result;
        }
    }
    // Has to come before fclose: the handler tests only whether warningLog is null, and closing
    // doesn't make it so.
    halcyx::warningChannel.setHandler(nullptr);
    if (warningLog != nullptr)
        std::fclose(warningLog);
    // Warnings don't affect the exit status. A run that only warned still returns 0, and the log
    // is what shows it.
    return 0;
}
