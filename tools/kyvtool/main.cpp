// kyvtool: builds and inspects the game's content without a window.
//   kyvtool <command> [arguments]; "kyvtool help" lists the commands.
#include <cstdio>
#include <cstring>

#include "tools/kyvtool/Commands.h"
#include "tools/kyvtool/SoundRenderCommand.h"
#include "tools/kyvtool/ToolEnvironment.h"

namespace {

// One row of the dispatch table below. The entries are filled by position, so the order of these
// fields must match the order of the values in every entry. A new command needs only a handler
// with the signature of run and one more entry: both the help listing and the lookup in main walk
// the table and pick it up from there. The text pointers refer to string literals, which live as
// long as the program, so nothing here is owned or freed.
struct Command {
    // Compared whole and case-sensitively with the first argument, so "Tile-info" or "tile" does
    // not find "tile-info". Names must be unique, since the first match wins. "help" and "--help"
    // are taken before the table is searched; an entry with either name would be listed but could
    // not be run.
    const char* name;
    // Starts with the command's own name, because the listing puts only "  kyvtool " in front of
    // it. Everything after the first line brings its own layout: explanations are indented by six
    // spaces, and a further form of the same command spells out "  kyvtool play ..." in full.
    // There is no newline at the end, as the listing adds one. The text is printed as an argument
    // and not as a format, so a percent sign such as the one in "replay%04d.bmp" comes out
    // unchanged.
    const char* usage;
    // Gets only what follows the command name, and its result becomes the exit code of the
    // process. It is a plain function pointer, so a handler cannot carry state of its own into the
    // call. It must not be null, since main calls it without a test.
    int (*run)(const kyvtool::Arguments& arguments);
};

// Every subcommand; later tools add their line here.
const Command commands[] = {
    {"anim-import",
     "anim-import <frames-folder> <out.spr> [--single] [--sequence <name>] [--append] [--foot <x>,<y>]\n"
     "      imports the PNG frames <animation>_<layer>_<rotation>_<frame>.png of a folder (or, with\n"
     "      --single, one PNG file) as an animation of the sprite file, played by a sequence\n"
     "      named after the animation (or <name>); --append adds it to an existing sprite file",
     kyvtool::animImport},
    {"sprite-info",
     "sprite-info <file.spr>\n      lists the sprite's animations, sequences, frames, rotations and layers",
     kyvtool::spriteInfo},
    {"sprite-import-dir",
     "sprite-import-dir <folder> [--overwrite]\n      turns every <name>.cfg of the folder with its render <name>_BASE_0_0000.png\n"
     "      into <name>.spr; existing sprite files are kept unless --overwrite is given",
     kyvtool::spriteImportDir},
    {"tile-import",
     "tile-import <file.cfg | folder> [--overwrite]\n      builds <name>.til from a tile configuration and its PNG frames\n"
     "      (<name>*.png), or from every configuration of the folder; existing tile files are kept\n"
     "      unless --overwrite is given",
     kyvtool::tileImport},
    {"tile-info",
     "tile-info <file.til>\n      lists the tile's box, shape, foot position, type, material, flags and frames",
     kyvtool::tileInfo},
    {"sound-render",
     "sound-render <sound-file> <out.wav> [--seconds N]\n      plays the sound offline into a WAV file (44.1 kHz stereo) and prints its peak and rms level",
     kyvtool::soundRender},
    {"play",
     "play --frames N [--frame-ms M]\n      runs a fresh world for N frames of M ms (100) through the local lock-step gate and\n"
     "      prints one line per tick: tick, world time, game time in ms, generator state, wind\n"
     "  kyvtool play (--mission <name> [--squad <file.ent>...] | --load <file.sav>) [--ticks N] [--save <file.sav>]\n"
     "      [--report] [--scenario <file>] [--commands <file>] [--data <folder>]\n"
     "      plays as the local host: the mission with a local participant seated and its squad\n"
     "      spawned, or the saved game; runs N ticks (0), saves, and prints the tick, the generator\n"
     "      state and the checksums; --report lists every unit; --data is the content folder (.);\n"
     "      --scenario (with --mission) gives tagged units orders at ticks from a text dictionary\n"
     "      (\"ticks\", \"order1\" = {<tick> <tag> <walk|run> <x> <y> <z>}, ...) and prints each tagged\n"
     "      unit's place and action after every tick;\n"
     "      --commands (with --mission or --load) hands game commands to the acting units before the ticks run\n"
     "      (a loaded game those due from its tick on),\n"
     "      one a line ('#' starts a comment): <tick> <unit tag> <command> [target=<tag>] [item=<tag>]\n"
     "      [point=<x>,<y>,<z>] [value=<n>] [flags=<0..7>], the command a code 0..255 or a name (move,\n"
     "      stop, attack, pickup, use, drop, equip, unequip, prone, crouch, stand, hand, cyclemode, endturn,\n"
     "      sentrymode, sentryaccuracy, sentrylocation, attackpoint, reload, give, take, takeall, skill,\n"
     "      talk, steal, plant, settimer, setfrequency, aimedshot, endcombat, startcombat, overwatch,\n"
     "      lootclosed, endsquadturn, rotate, playerleft, disembark), or <tick> hex <the 27 bytes in 54\n"
     "      hex digits>; each goes as the player's click orders it: \"use target=<tag> [item=<tag>]\"\n"
     "      walks over and uses the thing (a vehicle: boards it), take and takeall need the loot panel the\n"
     "      unit opened by using the source, and a step answered by a refusal (\"Out of reach.\", \"No room\"\n"
     "      ...) fails the run naming its line and the refusal; a tag \"<tag>:<class>\" picks the entity of the\n"
     "      class among those sharing the tag; a command of tick T runs before the world's tick T (0: the\n"
     "      first); every tick then also prints the generator state and the checksums; --report also\n"
     "      lists every door, switch, alarm and container, and every mission timer (\"timer <name> <seconds>\n"
     "      down|up running|stopped\");\n"
     "      --brains prints a line per think of a computer brain (unit, nature, demeanour, desire),\n"
     "      --moves adds the unit's node, goal and place to each; --sound <out.wav> (with --mission, headless\n"
     "      or --ingame) writes what the run sounds like, each tick's 70 ms mixed offline, and prints its\n"
     "      peak and rms level; headless, the listener stands at the local seat's first unit\n"
     "  kyvtool play --mission <name> --squad <file.chr>... --ticks N --trace (--host <address:port> --peers P\n"
     "      [--port-file <file>] [--paced] | --join <address:port>) [--password <text>] [--wait <seconds>]\n"
     "      one peer per process of a network game on TCP/IP: the host waits for P - 1 joiners (port 0:\n"
     "      the system picks one, written to the port file) to be ready (a joiner is once it has joined\n"
     "      with its squad; the game's own joiners tick the lobby's box) and starts as the lobby's Start\n"
     "      does; --paced runs the host's frames by the clock as the game's own server does, for a game\n"
     "      window at the table; every process prints its per-tick checksums (each line as it comes) and\n"
     "      its hash; a peer not answered within the wait (10) fails with exit 1; a peer without --commands\n"
     "      clicks at random every few frames, one with --commands gives only the script's orders, sent as\n"
     "      its player's clicks to every peer (\"@<n>\": its own n-th squad member; a fallen one takes none)\n"
     "  kyvtool play --replay <file.rep> --ticks N [--trace] [--checksum state|properties] --replay-window\n"
     "      plays the recording in the in-game window (offscreen when headless) to tick N, writing a\n"
     "      screenshot every frame (screenshots/replay/replay%04d.bmp) and printing the headless replay's\n"
     "      per-tick lines; then saves the replaying client's own recording as replays/last.rep\n"
     "  kyvtool play --mission <name> --squad <file.chr>... --peers P [--peer-squad <n> <file.chr>...]...\n"
     "      [--custom-chars] [--game-points <limit>] [--observers]\n"
     "      peer n (0: the host) brings a squad of its own; with --custom-chars the session allows custom\n"
     "      characters and the peer's characters go as whole records; --game-points sets the points limit\n"
     "      per character (the lobby's highest); a peer whose squad the server refuses is kicked, said so,\n"
     "      and the others play on; a peer the mission gives no squad fails the run, unless --observers\n"
     "      lets the peers watch\n"
     "  kyvtool play --mission <name> --squad <file.chr>... --peers P --ticks N [--seed N] [--trace]\n"
     "      [--checksum state|properties] [--record <file.rep>] [--commands <file>] [--extra-draw-tick T]\n"
     "      plays the mission through P game clients in one process (1: a single player's session on a local\n"
     "      server), each peer clicking a stream of orders drawn from --seed (1); compares every tick's\n"
     "      checksums of all the worlds, names the first tick that differs and ends with \"peer <n> tick <t>\n"
     "      hash <h>\" for each peer (exit 0 only when all agreed); --trace prints every tick's checksums,\n"
     "      --checksum chooses the state checksum (the default) or the whole-property one, --record saves the\n"
     "      host's recording, --extra-draw-tick (for tests) makes the last peer's world draw once more in tick T\n"
     "  kyvtool play --mission <name> [--squad <file.ent>...] --ingame <script> [--commands <file>] [--frame-ms M]\n"
     "      [--png-dir <folder>] [--screen 800x600|1024x768] [--checksum state|properties] [--trace] [--data <folder>]\n"
     "      plays the mission in the in-game window (offscreen when headless) under a script of input by frames\n"
     "      (move, down, up, key, press, release, png, walk, report); --png-dir is the folder the script's\n"
     "      pictures go to, --screen the window's display mode (800x600)\n"
     "  kyvtool play --campaign <route> [--trace] [--data <folder>]\n"
     "      plays the built-in campaign from a new campaign along a route, one step a line: leader <character\n"
     "      file>, mission <location> <ticks> [<commands>], save <file>",
     kyvtool::play},
    {"entity-make",
     "entity-make <description> <out.ent> [--path <content path>]\n      writes an entity file made from a description: the class name, then settings of\n"
     "      the entity editor's sheet separated by ';' (\"Physics; Display Name = knife\"); --path\n"
     "      gives the entity path the template records (its own file as the game names it)",
     kyvtool::entityMake},
    {"entity-dump",
     "entity-dump <file.ent> [--save <out.ent>]\n      prints the class and the property rows of the entity an entity file holds;\n"
     "      --save writes the entity read to another entity file",
     kyvtool::entityDump},
    {"mission-dump",
     "mission-dump <file> [--data <folder>] [--contents] [--save <out.mis>]\n      lists the sections of a mission or "
     "saved game with their offsets and counts;\n      --data searches that folder for the base mission and templates, "
     "--contents lists the placed tiles by\n      tile name (\"-\": an index naming no entry of the tile list), the "
     "zones and the triggers\n      (conditions described),\n      --save stores the world read as a mission",
     kyvtool::missionDump},
    {"trigger-file", "trigger-file <file.trg>\n      reads a trigger file and lists its triggers with their conditions and actions",
     kyvtool::triggerFile},
    {"map-picture",
     "map-picture <mission> [<out folder>] [--data <folder>]\n      draws every placed tile of the mission's map with the "
     "software render into\n      \"<mission name> - NNNN.jpg\" in the folder (.), the first number free, and prints "
     "the file and its size",
     kyvtool::mapPicture},
    {"character",
     "character <race> <level> [--data <folder>]\n      makes a character of the race at the level (race set-up, then that level's experience)\n"
     "      with the game tables of the folder (.) and prints its base, effective, modifier and final blocks",
     kyvtool::character},
    {"cdelta",
     "cdelta <race> <level> <out> [--data <folder>]\n      writes the character delta of a new character of a player's race at the level to <out>,\n"
     "      reads it back and prints its records and the four blocks of the character it rebuilds",
     kyvtool::cdelta},
    {"path",
     "path <grid>\n      plans a route over a grid map drawn in a text file, a character a cell: '.' floor, '#' wall,\n"
     "      '^' step, 'o' dip, ' ' nothing, 'S' start, 'G' goal; prints the waypoints and the map\n"
     "      with the route (waypoints numbered in walking order, '*' between them)",
     kyvtool::path},
    {"campaign",
     "campaign info <file.cam>\n      lists a campaign file: its form, grid, locations, forces and landscapes with their cell-weight\n"
     "      totals, prefabs, pending mission and kind, party and view positions and date\n"
     "  kyvtool campaign info <saved game.sav>\n      lists a saved game's header; a campaign save's packed files, party, view, date and\n"
     "      squad (a \"member\" line each: name, hit points, tagged skills)\n"
     "  kyvtool campaign unpack <saved game.sav> <folder>\n      writes a campaign save's packed files into the folder, each under its own file name\n"
     "      only; a name that is no plain file name, or one packed twice, is refused\n"
     "  kyvtool campaign roundtrip <in.cam> <out.cam>\n      reads a campaign file of either form and writes it back in the same form\n"
     "  kyvtool campaign build <table> <map picture> <out.cam> [--cell N]\n      imports every section of a campaign tables "
     "file, cuts the map picture into cells of N pixels\n      (50..100, 75 by default) with <name>_move.png beside it as "
     "the movement picture, and writes the full form",
     kyvtool::campaign},
};

// Lists the commands in table order and turns the choice of stream into the exit code. Callers
// pass stdout when the user asked for the help and stderr when the command line named no command
// that can be run. It needs nothing from the engine, so it works before startEngine.
int usage(FILE* out)
{
    std::fprintf(out, "usage: kyvtool <command> [arguments]\n");
    // The name field is not printed here; the user sees the name at the start of the usage text,
    // so the two have to be changed together.
    for (const Command& command : commands)
        std::fprintf(out, "  kyvtool %s\n", command.usage);
    // The stream pointer itself is compared: "kyvtool help" prints to stdout and ends with 0,
    // while a bare "kyvtool" or an unknown command prints to stderr and ends with 2. That 2 is
    // distinct from the 1 that kyvtool::fail returns, so a calling script can tell a wrong command
    // line from a failure reported that way.
    return out == stdout ? 0 : 2;
}

} // namespace

// Decides in a fixed order: no command, a request for help, then a search of the table. The first
// two and an unknown name end in the usage text with its exit code; a match hands over completely,
// and the handler's return value is what the process ends with. At most one command runs per
// process.
int main(int argc, char** argv)
{
    // argc counts the program name too, so fewer than 2 means that no command was given. This has
    // to stay ahead of the comparisons below, because argv[argc] is a null pointer and strcmp must
    // not be given one.
    if (argc < 2)
        return usage(stderr);
    // Only the first argument is looked at. "kyvtool help play" therefore prints the whole list,
    // while "kyvtool play --help" is not caught here and passes "--help" on to the play handler.
    if (std::strcmp(argv[1], "help") == 0 || std::strcmp(argv[1], "--help") == 0)
        return usage(stdout);
    for (const Command& command : commands) {
        // strcmp gives 0 for equal strings, hence the comparison with 0.
        if (std::strcmp(argv[1], command.name) == 0) {
            // Started only once a name has matched, so the help and a mistyped command create no
            // managers. The return right after it ends the loop, which keeps it to one start per
            // process. It comes before the handler so that the file manager and the image formats
            // are ready when the handler begins. No search folder is chosen here; that is a
            // separate call to searchFolder.
            kyvtool::startEngine();
            // The two pointers form a half-open range that skips the program name and the command
            // name. For "kyvtool tile-info floor.til" argc is 3 and the handler gets the single
            // argument "floor.til"; for "kyvtool play" argc is 2, both pointers are equal and it
            // gets none. The Arguments object is a temporary that lives until run returns, so a
            // handler must not keep a reference to it beyond the call.
            return command.run(kyvtool::Arguments(argv + 2, argv + argc));
        }
    }
    // Reached only when the whole table was searched without a match. The message has the same
    // "kyvtool: " prefix as kyvtool::fail but is printed directly, because the exit code is to
    // come from the usage call and not be fail's 1. It goes out ahead of the listing, so the
    // rejected word stands first.
    std::fprintf(stderr, "kyvtool: unknown command %s\n", argv[1]);
    return usage(stderr);
}
