// kyvdemo: demonstrations of the engine's parts, one subcommand each.
#include <cstdio>
#include <cstring>

#include "CampaignDemo.h"
#include "CharacterDemo.h"
#include "Commands.h"
#include "RenderDemo.h"
#include "DialogsDemo.h"
#include "EditorDemo.h"
#include "ScriptViewsDemo.h"
#include "GlyphsDemo.h"
#include "MapDemo.h"
#include "PosturesDemo.h"
#include "ThemedDemo.h"
#include "ToolBarDemo.h"
#include "AssetEditorsDemo.h"
#include "ToolsDemo.h"
#include "WidgetsDemo.h"
#include "WindowsDemo.h"

namespace {

// One row of the command table. name is matched against argv[1], usage is the text printed after
// the program name, and run gets the words after the subcommand; what it returns becomes the exit
// code of the process.
struct Command {
    const char* name;
    const char* usage;
    int (*run)(int argc, char** argv);
};

// Both usage() and main() walk this table, so a subcommand added here is listed and found with no
// other change than its header. Names are compared whole and the first match wins, so no two rows
// may share a name. The usage texts are only printed, not parsed, and have to be kept in step with
// the options by hand.
const Command kCommands[] = {
    {"display", "display [--png out.png] [--frames N] [-gdi | -dx3 | -dx7] [-fullscreen]", runDisplayDemo},
    {"windows", "windows [--png out.png] [--data <data-folder>] [-gdi | -dx3 | -dx7]", runWindowsDemo},
    {"widgets", "widgets [--png out.png] [--data <data-folder>]", runWidgetsDemo},
    {"dialogs", "dialogs [--png out.png] [--data <data-folder>]", runDialogsDemo},
    {"themed", "themed [--png out.png] [--data <data-folder>]", runThemedDemo},
    {"render", "render [--png out.png] [--data <data-folder>]", runRenderDemo},
    {"tools", "tools [--png out.png] [--data <data-folder>]", runToolsDemo},
    {"map", "map [--png out.png] --data <data-folder> [--checksum=<hex>]", runMapDemo},
    {"glyphs", "glyphs [--png out.png] --data <data-folder>", runGlyphsDemo},
    {"editor", "editor [--png out.png] --data <data-folder>", runEditorDemo},
    {"postures", "postures --race <race> --armour <armour> [--gender <gender>] [--png out.png] --data <data-folder>",
     runPosturesDemo},
    {"character", "character [--png creation.png] [--review-png review.png] --data <data-folder>", runCharacterDemo},
    {"script-views", "script-views [--png stem.png] --data <data-folder>", runScriptViewsDemo},
    {"travel", "travel [--png travel.png] --data <data-folder> [--campaign <file.cam>]", runTravelDemo},
    {"saveload", "saveload [--png load.png] --data <data-folder>", runSaveLoadDemo},
    {"options", "options [--page game|sound|display] [--png options.png] --data <data-folder>", runOptionsDemo},
    {"property-bar", "property-bar [--png out.png] [--data <data-folder>]", runToolBarDemo},
    {"squads", "squads [--png select.png] [--equip-png equip.png] --data <data-folder>", runSquadsDemo},
    {"entity-editor", "entity-editor [--png out.png] --data <data-folder>", runEntityEditorDemo},
    {"sprite-editor", "sprite-editor [--png out.png] [--frame=N] --data <data-folder>", runSpriteEditorDemo},
};

// Prints one line per table row, in table order, and answers 2 so that main can return it
// directly.
int usage()
{
    std::fprintf(stderr, "usage: kyvdemo <command> ...\n");
    for (const Command& c : kCommands)
        std::fprintf(stderr, "  kyvdemo %s\n", c.usage);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // With no subcommand argv[1] is the null that ends argv, which strcmp must not be given.
    if (argc < 2)
        return usage();
    for (const Command& c : kCommands) {
        // The handler's argv has no program name in front: for "kyvdemo map --data d" it gets argc
        // 2 and argv[0] is "--data".
        if (std::strcmp(argv[1], c.name) == 0)
            return c.run(argc - 2, argv + 2);
    }
    // Reached when no row matched, so an unknown word gives the same list and exit code as no
    // word.
    return usage();
}
