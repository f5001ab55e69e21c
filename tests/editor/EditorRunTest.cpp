// Whole editor runs through scripted input: tiles placed by clicks and an
// area fill, saved through File > Save As, opened again through File > Open
// with the same tiles at the same places, and File > Quit, which asks for the
// title screen over the root and leaves the editor beneath it; and the
// client's editor mode from the title screen, whose granted close comes back
// to it.
#include "editor/WEditorTileWindow.h"
#include "halcyx/gui/WText.h"
#include "tests/editor/EditorFixture.h"
#include "tests/main_menu/MenuTestSupport.h"
#include "tests/support/window/WindowLifeline.h"

namespace editortest {
namespace {

using halcyx::Integer3;
using namespace kyv;

class EditorRunTest : public EditorFixture {
protected:
    EditorRunTest() { std::filesystem::create_directories(folder_ / "missions"); }
    // Tile index and position of every placed tile, in order.
    static std::vector<std::pair<std::string, Integer3>> placedTiles()
    {
        std::vector<std::pair<std::string, Integer3>> out;
        map().forEachTile([&](halcyx::MapObjectCore& t) {
            out.emplace_back(std::string(map().getTileName(t.tileIndex).c_str()), t.box.minimum);
        });
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
            return std::tie(a.second.x, a.second.y, a.second.z, a.first) <
                std::tie(b.second.x, b.second.y, b.second.z, b.first);
        });
        return out;
    }
};

TEST_F(EditorRunTest, PlaceFillSaveReopenAndQuit)
{
    writeTile("floor_stone_NE");
    editor->tilePanel()->refreshList();
    ASSERT_TRUE(editor->tilePanel()->pickTile(halcyx::String("tiles/floor_stone_NE.til"), false));
    editor->setGridResolution(6);
    const Point a = screenPoint(Integer3(1200, 127, 1200));
    const Point b = screenPoint(Integer3(1260, 127, 1200));
    bed.input().move(a).click(a).idle(1).move(b).click(b).idle(1);
    // A drag of more than 5 map units fills the box.
    const Point from = screenPoint(Integer3(1300, 127, 1300));
    const Point to = screenPoint(Integer3(1330, 127, 1318));
    bed.input().move(from).mouseDown(from).move(to).mouseUp(to).idle(1);
    bed.play(2);
    ASSERT_GE(placedTiles().size(), 2u + 4u);
    bed.frames(1);
    EXPECT_EQ(narrow(editor->title()), "missions/.mis*");

    fileMenu(kSaveAsRow);
    typeIntoFileDialog("missions/test.mis");
    bed.play(4);
    EXPECT_EQ(narrow(editor->title()), "missions/test.mis");
    EXPECT_TRUE(std::filesystem::exists(folder_ / "missions/test.mis"));
    // Saving cleared the selection (a tile placed twice on one spot leaves its twin then).
    const auto placed = placedTiles();

    fileMenu(kOpenRow);
    typeIntoFileDialog("missions/test.mis");
    bed.play(4);
    EXPECT_EQ(narrow(editor->documentPath()), "missions/test.mis");
    EXPECT_EQ(placedTiles(), placed);
    EXPECT_FALSE(stack().isModified());

    // Quit on the clean document: the title screen is asked for over the root; the editor stays beneath it.
    int32_t menus = 0;
    WEditorMain::registerWithClient([&menus](WWindow*) { ++menus; });
    fileMenu(kQuitRow);
    bed.play(2);
    WEditorMain::registerWithClient(nullptr);
    EXPECT_EQ(menus, 1);
    EXPECT_FALSE(editor->isClosing());
    EXPECT_EQ(boxes, (std::vector<std::string>{"dialog: Save As", "dialog: Open"}));
}

class EditorModeTest : public menutest::FrontEndTest {};

TEST_F(EditorModeTest, TheClientRunsTheEditorAndAGrantedCloseComesBackToTheTitleScreen)
{
    // As the game registers it: the title screen goes into the menu manager, in place of the client's window.
    WEditorMain::registerWithClient([](WWindow* root) { new WMainMenu(menuManager ? menuManager : root); });
    startFrontEnd();
    WEditorMain* seen = nullptr;
    bool menuAtOnce = false;
    bed.input().idle(2).then([&] {
        seen = dynamic_cast<WEditorMain*>(bed.manager().modalTop());
        if (seen != nullptr)
            seen->requestClose(halcyx::kExitCancel);
        for (WWindow* w = menuManager->firstChild(); w != nullptr; w = w->nextSibling())
            menuAtOnce = menuAtOnce || (dynamic_cast<WMainMenu*>(w) != nullptr && !w->isClosing());
    });
    runClientMode(Client::kWorldEditor);
    Client::setEditorFactory(nullptr);
    WEditorMain::registerWithClient(nullptr);
    EXPECT_NE(seen, nullptr);
    EXPECT_TRUE(menuAtOnce) << "the granted close itself brings the title screen";
    EXPECT_EQ(screenKind(), "main");
    bed.frames(1); // the window manager deletes the closed editor
    EXPECT_FALSE(World::current->hasWorldEditor());
}

} // namespace
} // namespace editortest
