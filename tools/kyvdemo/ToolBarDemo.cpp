// kyvdemo property-bar: the editors' property bar with one row of every kind
// (groups, headers, boxes, colours, lists, file fields, pickers and an item
// list), the same rows twice: from the top, and scrolled to their end.
#include "ToolBarDemo.h"

#include "DemoSupport.h"
#include "common/Language.h"
#include "editor/toolbar/WToolBar.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/window/WWindowManager.h"

using namespace halcyx;

namespace {

// Kinds 0 to 24 each appear at least once. Kind 1 comes three times and kind 3 twice, which with
// the unknown kind makes 29 rows.
std::vector<kyv::ToolBarParam> everyKind()
{
    std::vector<kyv::ToolBarParam> rows;
    // The explicit reference return type matters: without it the lambda would return a copy, and
    // the values set by the callers would be lost. The reference holds only until the next add,
    // which may move the vector's storage, so each row is filled in the same statement.
    auto add = [&rows](int32_t kind, const char* name) -> kyv::ToolBarParam& {
        rows.emplace_back();
        rows.back().setHeader(kind, WideString(name), WideString());
        return rows.back();
    };
    // Stands ahead of the first kind 1 row, to show a value row with no group above it.
    add(3, "Before Groups").setFloat(1.5f);
    add(1, "Values");
    add(0, "");
    add(2, "Check").setBool(true);
    add(3, "Real").setFloat(0.25f);
    add(4, "Integer").setInt(42);
    add(5, "Text").text = WideString("some text");
    add(6, "Colour").vector = Vector3(0.8f, 0.3f, 0.1f);
    add(7, "Label Only");
    add(12, "Choice").setChoice(WideString("Choice"), WideString(), WideString("second"), 0,
                                {WideString("first"), WideString("second"), WideString("third")});
    add(10, "Skin");
    add(14, "Files");
    add(11, "Sprite").spriteFile = WideString("sprites/demo.spr");
    add(13, "Entity").entityFile = WideString("entities/demo.ent");
    add(15, "Image").zarFile = WideString("gui/misc/file.zar");
    add(23, "Mission").missionFile = WideString("missions/demo/demo.mis");
    add(24, "Sound").wavFile = WideString("sound/game/BUTN_Text.wav");
    add(1, "Trigger Values");
    add(16, "Players").player = 0; // all players
    add(17, "Count").qualifiedNumber = kyv::QualifiedNumber(1, 2, 5);
    add(18, "Unit").unit = WideString("Guard");
    add(19, "Quantity").quantity = kyv::WideStringPair{WideString("Attribute"), WideString("hitPoints")};
    add(20, "Location").zone = WideString("Anywhere");
    add(21, "Modifier").modifier = kyv::QualifiedNumber(1, 3, 3);
    add(22, "Random").randomRange = {1, 6};
    add(1, "Items");
    add(9, "Carried").items = {kyv::ParamChoice{WideString("entities/demo.ent"), 2, 0}};
    add(8, "Inventory");
    // 99 lies outside the kinds used above, so the bar also has to cope with a row it doesn't
    // know.
    add(99, "Unknown Kind");
    return rows;
}

} // namespace

int runToolBarDemo(int argc, char** argv)
{
    demo::DemoOptions options;
    // Set before parsing, so that it acts as the default and a path on the command line can
    // replace it.
    options.pngPath = "property_bar.png";
    if (!demo::parseOptions("property-bar", argc, argv, options))
        return 2;
    demo::DemoScreen screen;
    screen.timers = true;
    if (!screen.open("property-bar", options.dataFolder))
        return 1;
    if (fileManager.exists(WideString("locale/gui/gui_text.txt")))
        kyv::language.load(WideString("locale"));

    int result = 0;
    {
        WWindowManager& root = *screen.wm;
        const std::vector<kyv::ToolBarParam> rows = everyKind();
        // The two bars share the width with a gap of 4 pixels: at a width of 800 this one spans 0
        // to 398 and the other 402 to 800.
        auto* top = new kyv::WToolBar(&root, Rect{0, 0, root.width() / 2 - 2, root.height()}, EventCallback(), false);
        top->setParams(rows, false);
        auto* end = new kyv::WToolBar(&root, Rect{root.width() / 2 + 2, 0, root.width(), root.height()},
                                      EventCallback(), true);
        end->setParams(rows, false);
        // Scrolls only after setParams, because the furthest scroll position depends on the rows
        // in the bar.
        end->scrollTo(end->maxScroll());
        std::printf("%d rows, content %d pixels high\n", top->rowCount(), top->contentHeight());

        // No input is sent here; the script just waits before it writes the picture.
        RefPtr<demo::Script> script = makeRef<demo::Script>();
        script->wait(4);
        script->writePicture(*screen.display, options.pngPath, result);
        screen.play(*script);
    }
    screen.close();
    return result;
}
