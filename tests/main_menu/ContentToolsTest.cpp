// The content tools on the title screen: Alt+T opens their dialog, each of
// its buttons starts its tool (or the stand-in of one not built yet), and the
// picture converter writes ZAR images beside PNG files.
#include "tests/main_menu/MenuTestSupport.h"

#include <png.h>

#include <cstdio>
#include <memory>

#include "common/LogList.h"
#include "common/WLog.h"
#include "game/gui/saveload/WSaveLoad.h"
#include "halcyx/event/EventManager.h"
#include "halcyx/event/InputEvents.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WCheckBox.h"
#include "halcyx/gui/WEditBox.h"
#include "halcyx/gui/WFileDialog.h"
#include "halcyx/gui/WText.h"
#include "main_menu/ConvertPngFile.h"
#include "main_menu/WContentTools.h"
#include "sprite/WEntityEditor.h"
#include "sprite/WSpriteEditor.h"
#include "tile/WTileMain.h"
#include "halcyx/gui/WMessageBox.h"
#include "campaign/editor/WCampaignMain.h"
#include "main_menu/WGrapher.h"
#include "tests/support/window/WindowLifeline.h"
#include "tests/support/KeyCodes.h"

namespace menutest {
namespace {

using testkeys::kKeyEscape;
// The flag for Alt and the one for the left Alt key are set together, so code that tests either of
// the two sees the key as held.
constexpr KeyModifiers kAlt = kModAlt | kModLeftAlt;
constexpr KeyModifiers kCtrl = kModCtrl | kModLeftCtrl;

// Writes an RGBA picture of the size as a PNG file.
void writePng(const fs::path& path, uint32_t width, uint32_t height)
{
    // fopen creates no folders, so the path down to the picture, such as maps or pics/sub, has to
    // be there first.
    fs::create_directories(path.parent_path());
    FILE* out = std::fopen(path.string().c_str(), "wb");
    // ASSERT_NE and FAIL return from the function they stand in, which is why this helper returns
    // void. The test that called it still goes on to its next line.
    ASSERT_NE(out, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point, where setjmp then gives a nonzero
    // value. It must be set before the first call that writes, so that a failure in any of them
    // frees the structs and closes the file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(out);
        FAIL() << "PNG not written";
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // One row is reused for the whole picture, at four bytes a pixel: a width of 7 makes a row of
    // 28 bytes.
    std::vector<png_byte> row(width * 4);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            png_byte* p = &row[x * 4];
            // Red grows with the column and green with the row, so neighbouring pixels differ. In
            // a 7 by 5 picture red reaches 180 and green 160, both within a byte; a tenth column
            // would wrap, as 9 * 30 is 270 and is stored as 14.
            p[0] = static_cast<png_byte>(x * 30);
            p[1] = static_cast<png_byte>(y * 40);
            p[2] = 90;
            p[3] = 255;
        }
        png_write_row(png, row.data());
    }
    // This writes the closing chunk, so it comes before the structs are freed. Closing the file
    // afterwards flushes it, and the converter can then read the whole picture.
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
}

// A test first queues its steps on the bed's input (startTool, chooseFile, answerConverterBox) and
// then calls bed.play(), which runs them. Each step waits for its own kind of window on top of the
// modal stack and notes what it met in seen, so the test can check afterwards which windows came
// up and in what order.
class ContentToolsTest : public FrontEndTest {
protected:
    ContentToolsTest()
    {
        // The starters and the locale text are put in place before startFrontEnd(), so the title
        // screen finds them from the beginning.
        WCampaignMain::registerWithTitleScreen();
        // The program sets the editors' starters at start-up, as here.
        WMainMenu::spriteEditorStarter = [](WWindow* parent, const Rect& area, std::function<void()> closer) {
            new WSpriteEditor(parent, area, std::move(closer));
        };
        WMainMenu::tileEditorStarter = [](WWindow* parent, const Rect& area, std::function<void()> closer) {
            new WTileMain(parent, area, std::move(closer));
        };
        WMainMenu::entityEditorStarter = [](WWindow* parent, const Rect& area, std::function<void()> closer) {
            new WEntityEditor(parent, area, std::move(closer));
        };
        // Only a few of the dialog's texts are given here. A caption without an entry shows its
        // key instead, which the test of the captions relies on.
        writeLocale("{mainMenu_intro} = {Intro}\n{frontEnd_notAvailable} = {Not available yet.}\n"
                    "{contentTools_title} = {Tools}\n{contentTools_grapher} = {Grapher}\n"
                    "{contentTools_wholeFolder} = {Whole folder}\n");
        // The log list is shared by the whole process, so lines from an earlier test would
        // otherwise still be in it.
        logList.clear();
        startFrontEnd();
        title = dynamic_cast<WMainMenu*>(menuManager->firstChild());
    }
    ~ContentToolsTest() override
    {
        logList.clear();
        // The starters are static and outlive the fixture; cleared, they cannot carry over into a
        // test that expects none to be set.
        WMainMenu::campaignEditorStarter = nullptr;
        WMainMenu::spriteEditorStarter = nullptr;
        WMainMenu::tileEditorStarter = nullptr;
        WMainMenu::entityEditorStarter = nullptr;
    }

    // Presses and releases the left button in the middle of the window, now.
    static void clickNow(WWindow* window)
    {
        // The events go straight to the event manager instead of the input queue, so this also
        // works inside a queued step, where the window is known to be up. A window at (100, 40) of
        // 80 by 20 is clicked at (140, 50).
        const Point at = window->getScreenPosition();
        const Point middle{at.x + window->width() / 2, at.y + window->height() / 2};
        eventManager.sendEvent(MouseMoveEvent(middle, 0, 0));
        eventManager.sendEvent(MousePressEvent(middle, kMouseLeft, 0, 0));
        eventManager.sendEvent(MouseReleaseEvent(middle, kMouseLeft, 0, 0));
    }

    // At one of the next polls (the first with a T on top of the modal stack):
    // runs the action on it; notes "<none>" when none comes.
    template <class T> void whenModal(std::function<void(T&)> action, int32_t tries = 10)
    {
        // Each poll makes one attempt, and a miss queues the next with one try less, so the
        // default of 10 gives up after the tenth poll. The action and the count are captured by
        // value because the step runs after this call has returned.
        bed.input().then([this, action, tries] {
            if (auto* window = dynamic_cast<T*>(bed.manager().modalTop())) {
                action(*window);
            } else if (tries > 1) {
                whenModal<T>(action, tries - 1);
            } else {
                // A miss leaves an entry as well, so a step that found no window shows up in seen
                // instead of passing unnoticed.
                seen.push_back("<none>");
            }
        });
    }

    // Alt+T, then in the dialog: the boxes given are clicked and the starter's button pressed.
    void startTool(size_t starter, std::vector<bool> clickBoxes = {false, false})
    {
        // The key press is only queued here, and the dialog it opens is met by a later poll. The
        // starter is an index into starterButtons(), and clickBoxes must hold two entries: whole
        // folder, then subfolders.
        bed.input().key('T', 't', kAlt);
        whenModal<WContentTools>([this, starter, clickBoxes](WContentTools& tools) {
            seen.push_back("tools");
            // A click flips a box and does not set it, so true means "change this box". The boxes
            // are clicked before the button because the button starts the tool with the options as
            // they are then.
            if (clickBoxes[0])
                clickNow(tools.wholeFolderBox());
            if (clickBoxes[1])
                clickNow(tools.subFoldersBox());
            clickNow(tools.starterButtons()[starter]);
        });
    }

    // Answers the file dialog with a file's path and its Open button.
    void chooseFile(const fs::path& file)
    {
        whenModal<WFileDialog>([this, file](WFileDialog& dialog) {
            // The dialog's title is noted so that a test can tell which file dialog it answered.
            seen.push_back(narrow(dialog.text()));
            // The full path is typed in, so the choice does not depend on the folder the dialog
            // opens in.
            dialog.nameBox()->setText(wide(file.string()));
            // The dialog's button is found by its caption among the direct children. With no
            // button called Open nothing is clicked, and the file stays unchosen.
            for (WWindow* c = dialog.firstChild(); c; c = c->nextSibling())
                if (auto* button = dynamic_cast<WButton*>(c); button && narrow(button->text()) == "Open")
                    clickNow(button);
        });
    }

    // Notes a box the converter might open (it opens none) and closes it.
    void answerConverterBox()
    {
        whenModal<halcyx::WMessageBox>([this](halcyx::WMessageBox& box) {
            // Without blanks: the box may break the line at any of them.
            std::string text;
            // "Not available yet." would be noted as "Notavailableyet.", wherever the box breaks
            // the line.
            for (char c : listText(box.textList()))
                if (c != ' ')
                    text.push_back(c);
            seen.push_back(text);
            box.requestClose(1);
        });
    }

    // The starter of a caption key.
    static size_t starterOf(const std::string& key)
    {
        // The index found here also picks the button in the dialog, since the buttons stand in the
        // starters' order.
        const auto& all = WContentTools::starters();
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].key == key)
                return i;
        // The function returns a value, so a fatal assertion cannot be used in it. The unknown key
        // is recorded as a failure and the first starter stands in for it.
        ADD_FAILURE() << key;
        return 0;
    }

    // The title screen now showing, or null if the first child is of another kind. A test that
    // puts up a new title screen has to set this again.
    WMainMenu* title = nullptr;
    std::vector<std::string> seen;
};

TEST_F(ContentToolsTest, AltTOpensTheDialogWithOneButtonPerStarterAndEscapeClosesIt)
{
    // The screen reports the key as handled even without Alt, so the modal stack is what shows
    // that no dialog opened.
    EXPECT_TRUE(title->onKeyPress('T', 't', 0));
    EXPECT_EQ(bed.manager().modalTop(), nullptr) << "T alone opens nothing";

    bed.input().key('T', 't', kAlt);
    // These checks run only while the dialog is up, during play() below.
    whenModal<WContentTools>([this](WContentTools& tools) {
        seen.push_back(narrow(tools.text()));
        EXPECT_EQ(tools.parent(), title);
        std::vector<std::string> captions;
        for (WButton* button : tools.starterButtons())
            captions.push_back(narrow(button->text()));
        // Of the ten captions only the grapher's has an entry in the fixture's locale; the other
        // nine appear as their keys.
        EXPECT_EQ(captions,
                  (std::vector<std::string>{"contentTools_gameSetup", "contentTools_worldEditor",
                                            "contentTools_campaignEditor", "contentTools_spriteEditor",
                                            "contentTools_tileEditor", "contentTools_entityEditor", "Grapher",
                                            "contentTools_log", "contentTools_loadGame", "contentTools_convertPng"}))
            << "in the starters' order, gui texts where the table has them";
        EXPECT_EQ(narrow(tools.wholeFolderBox()->captionLabel()->text()), "Whole folder");
        EXPECT_FALSE(tools.wholeFolderBox()->isChecked());
        EXPECT_FALSE(tools.subFoldersBox()->isChecked());
        EXPECT_TRUE(tools.onKeyPress('L', 'l', kAlt)) << "the title screen's keys wait while it is up";
    });
    bed.input().key(kKeyEscape, 27);
    bed.play(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"Tools"}));
    EXPECT_EQ(bed.manager().modalTop(), nullptr);
    EXPECT_EQ(playedPath(), "");
    EXPECT_TRUE(boxes.empty()) << "Alt+L did not run under the dialog";
    EXPECT_EQ(bed.app().exitCode(), 0) << "Escape closed the dialog, not the game";
    EXPECT_EQ(menuManager->firstChild(), title);
}

TEST_F(ContentToolsTest, EachButtonOpensItsToolOrTheStandInOfOneNotBuilt)
{
    // The key picks the starter, and opens is the description the test builds from the window that
    // came up.
    struct Case {
        const char* key;
        const char* opens;
    };
    const Case cases[] = {
        // The client runs the mode, whose screen is not built yet.
        {"contentTools_gameSetup", "box in the client"},
        {"contentTools_worldEditor", "box in the client"},
        {"contentTools_campaignEditor", "campaign editor"},
        {"contentTools_spriteEditor", "sprite editor"},
        {"contentTools_tileEditor", "tile editor"},
        {"contentTools_entityEditor", "entity editor"},
        {"contentTools_grapher", "grapher"},
        {"contentTools_log", "log"},
        {"contentTools_loadGame", "load screen"},
        {"contentTools_convertPng", "file dialog: Open png to convert"},
    };
    ASSERT_EQ(WContentTools::starters().size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Closed windows are deleted before firstChild() is read, so that the title taken is the
        // one just made and not a leftover of the round before.
        new WMainMenu(menuManager); // a fresh title screen for each tool
        bed.manager().deleteClosedWindows();
        title = dynamic_cast<WMainMenu*>(menuManager->firstChild());
        // Both lists are emptied each round, as seen.front() has to be this round's entry.
        boxes.clear();
        seen.clear();

        startTool(starterOf(c.key));
        std::string opened;
        // The first box or file dialog that comes up, noted while it is there, and closed.
        std::function<void(int32_t)> noteBoxOrDialog = [&](int32_t tries) {
            // The step holds references to locals of this round, such as opened, which is sound
            // because play() runs it before the round ends. Only tries is copied, since each
            // attempt needs its own count.
            bed.input().then([&, tries] {
                WWindow* top = bed.manager().modalTop();
                if (auto* box = dynamic_cast<WKYVMessageBox*>(top)) {
                    const std::string text = listText(box->textList());
                    opened = text != "Not available yet."         ? "box: " + text
                        : box->parent() == title                  ? "box on main"
                        : dynamic_cast<Client*>(box->parent())    ? "box in the client"
                                                                  : "box elsewhere";
                    // Whatever came up is closed again, because the round must end with an empty
                    // modal stack.
                    box->requestClose(kExitCancel);
                } else if (auto* load = dynamic_cast<WSaveLoad*>(top)) {
                    opened = "load screen";
                    load->requestClose(kExitCancel);
                } else if (auto* dialog = dynamic_cast<WFileDialog*>(top)) {
                    opened = "file dialog: " + narrow(dialog->text());
                    dialog->requestClose(kExitCancel);
                } else if (tries > 1) {
                    // The tools dialog itself may still be on top, or nothing at all, so the next
                    // poll looks again. For a tool that opens no box or dialog, opened stays empty
                    // until the checks below.
                    noteBoxOrDialog(tries - 1);
                }
            });
        };
        noteBoxOrDialog(10);
        bed.play(3);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.front(), "tools");

        // The editors and the grapher replace the title screen as first child of the menu manager,
        // while the log is a child of the title screen. If none of these is found, opened keeps
        // what the polls noted. A wrong size or parent gives a different text, so the comparison
        // below fails with a telling message.
        if (auto* grapher = dynamic_cast<WGrapher*>(menuManager->firstChild()))
            opened = grapher->rect() == (Rect{0, 0, 800, 600}) ? "grapher" : "grapher of another size";
        else if (auto* tiles = dynamic_cast<kyv::WTileMain*>(menuManager->firstChild()))
            opened = tiles->rect() == (Rect{0, 0, 800, 600}) ? "tile editor" : "tile editor of another size";
        else if (auto* sprites = dynamic_cast<kyv::WSpriteEditor*>(menuManager->firstChild()))
            opened = sprites->rect() == (Rect{0, 0, 800, 600}) ? "sprite editor" : "sprite editor of another size";
        else if (auto* editor = dynamic_cast<kyv::WEntityEditor*>(menuManager->firstChild()))
            opened = editor->rect() == (Rect{0, 0, 800, 600}) ? "entity editor" : "entity editor of another size";
        else if (auto* editor = dynamic_cast<WCampaignMain*>(menuManager->firstChild()))
            opened = editor->parent() == menuManager ? "campaign editor" : "campaign editor elsewhere";
        else if (kyv::openLogWindow && kyv::openLogWindow->parent() == title)
            opened = "log";
        EXPECT_EQ(opened, c.opens);
        if (opened == "campaign editor") {
            // Ctrl+Q on an unchanged campaign: the editor goes and a title screen takes its place.
            bed.input().key('Q', 0, halcyx::kModCtrl);
            bed.play(1);
            bed.manager().deleteClosedWindows();
            EXPECT_EQ(screenKind(), "main") << "Ctrl+Q leaves the campaign editor for a title screen";
            EXPECT_EQ(menuManager->firstChild()->nextSibling(), nullptr) << "nothing piles up under the title screen";
        }
        if (opened == "grapher") {
            // Only the space bar acts in the grapher: Escape, as a player presses it, does nothing.
            bed.input().key(11);
            bed.play(1);
            EXPECT_NE(dynamic_cast<kyv::WGrapher*>(menuManager->firstChild()), nullptr) << "Escape leaves the grapher showing";
            // Asked to close, it brings a title screen back.
            menuManager->firstChild()->requestClose(kExitCancel);
            bed.play(1);
            EXPECT_EQ(screenKind(), "main") << "the grapher closes to a title screen";
        }
        if (opened == "sprite editor") {
            // A fresh sprite counts as modified: leaving asks first.
            auto* sprites = dynamic_cast<kyv::WSpriteEditor*>(menuManager->firstChild());
            ASSERT_NE(sprites, nullptr);
            // The answer is queued before the close is requested, so it is already waiting when
            // the question appears.
            whenModal<halcyx::WMessageBox>([this](halcyx::WMessageBox& box) {
                seen.push_back("question");
                box.requestClose(2); // No
            });
            sprites->requestClose(kExitCancel);
            bed.play(1);
            EXPECT_EQ(seen.back(), "question");
            EXPECT_EQ(screenKind(), "main");
        }
        if (opened == "tile editor") {
            // A fresh tile is clean: Quit leaves at once for a title screen, the frame timer stopped.
            auto* tiles = dynamic_cast<kyv::WTileMain*>(menuManager->firstChild());
            ASSERT_NE(tiles, nullptr);
            tiles->requestClose(kExitCancel);
            // The timer is checked before play() runs again, while the closed editor can still be
            // reached through the pointer.
            EXPECT_FALSE(tiles->frameTimer().isRunning());
            bed.play(1);
            EXPECT_EQ(screenKind(), "main");
        }
        if (opened == "entity editor") {
            EXPECT_EQ(World::current->editorFlag, 1) << "the world is in editor mode";
            bed.input().key('Q', 'q', kCtrl);
            bed.play(1);
            EXPECT_EQ(screenKind(), "main") << "Ctrl+Q leaves the unchanged editor for a title screen";
        }
        EXPECT_EQ(bed.manager().modalTop(), nullptr);
        // The open log is held in a global pointer. Left open, it would still be there in the
        // rounds that follow.
        if (kyv::openLogWindow)
            kyv::openLogWindow->close(kExitCancel);
    }
}

TEST_F(ContentToolsTest, TheConverterWritesAZarBesideTheChosenPngOnly)
{
    // The capital extension checks that the converter accepts it, and the second picture shows
    // that a single choice leaves its neighbours alone.
    writePng(folder / "maps/Tile.PNG", 7, 5);
    writePng(folder / "maps/other.png", 3, 3);
    startTool(starterOf("contentTools_convertPng"));
    chooseFile(folder / "maps/Tile.PNG");
    answerConverterBox();
    bed.play(3);
    // The three entries are the tools dialog, the file dialog's title and the missing box. The
    // size is asserted first because the lines below index into the list.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1], "Open png to convert");
    EXPECT_EQ(seen[2], "<none>") << "no box after the file dialog";
    EXPECT_TRUE(fs::exists(folder / "maps/Tile.zar")) << "the name as it was, the new extension in lower case";
    EXPECT_FALSE(fs::exists(folder / "maps/other.zar"));

    // Loading the image again shows that the file is a readable ZAR and not merely present. With
    // sides of 7 and 5, a swap of width and height would be noticed.
    RefPtr<Image> back = imageFormatManager.loadImage(WideString("maps/Tile.zar"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->format().name.toUtf8(), "zar");
    EXPECT_EQ(back->size(), (Size{7, 5})) << "read back at the same size";
}

TEST_F(ContentToolsTest, TheWholeFolderOptionConvertsEveryPngOfTheFolderAndSubFoldersOnlyWhenAsked)
{
    // The folder holds a PNG with each spelling of the extension, a file of another kind and a
    // picture one level down, so each rule of the whole folder option has a file to show it.
    writePng(folder / "pics/a.png", 4, 4);
    writePng(folder / "pics/b.PNG", 6, 2);
    writeFile("pics/c.txt", std::string("text"));
    writePng(folder / "pics/sub/d.png", 2, 2);

    // The first run checks whole folder only, so sub/d.png must be left out.
    startTool(starterOf("contentTools_convertPng"), {true, false});
    chooseFile(folder / "pics/a.png");
    answerConverterBox();
    bed.play(3);
    EXPECT_EQ(seen.back(), "<none>") << "no summary box";
    EXPECT_TRUE(title->convertWholeFolder) << "the options stay with the title screen";
    EXPECT_FALSE(title->convertSubFolders);
    EXPECT_TRUE(fs::exists(folder / "pics/a.zar"));
    EXPECT_TRUE(fs::exists(folder / "pics/b.zar"));
    EXPECT_FALSE(fs::exists(folder / "pics/c.zar"));
    // The text file must keep its contents as well as gain no image beside it.
    EXPECT_EQ(halcyx::test::readBytes(folder / "pics/c.txt"), "text");
    EXPECT_FALSE(fs::exists(folder / "pics/sub/d.zar"));
    EXPECT_EQ(bed.manager().modalTop(), nullptr) << "the progress dialog is gone";

    bed.input().key('T', 't', kAlt);
    // The dialog is worked by hand here so that the kept option can be checked before anything is
    // clicked. Whole folder is not clicked again, as that would turn it off; only subfolders is
    // added.
    whenModal<WContentTools>([this](WContentTools& tools) {
        EXPECT_TRUE(tools.wholeFolderBox()->isChecked()) << "the dialog shows the options kept";
        clickNow(tools.subFoldersBox());
        clickNow(tools.starterButtons()[starterOf("contentTools_convertPng")]);
    });
    // Any picture of the folder will do, since the option takes in the whole folder around the
    // chosen file.
    chooseFile(folder / "pics/b.PNG");
    answerConverterBox();
    bed.play(3);
    EXPECT_TRUE(fs::exists(folder / "pics/sub/d.zar"));
    EXPECT_EQ(seen.back(), "<none>") << "no summary box";
}

TEST_F(ContentToolsTest, AnUndecodablePngIsReportedOnceAndWritesNothing)
{
    // The 18 bytes are the 8 of the PNG signature and 10 of plain text, so the file passes for a
    // PNG at first glance and fails once its chunks are read.
    writeFile("maps/bad.png", std::string("\x89PNG\r\n\x1a\nnot really", 18));
    halcyx::test::WarningCapture warnings;
    // The result is true even though nothing could be decoded, so the failure has to be looked for
    // in the warnings and in the absent file.
    EXPECT_TRUE(convertPngFile(WideString("maps/bad.png")));
    size_t reports = 0;
    for (const std::string& line : warnings.all())
        reports += line.find("Couldn't open png") != std::string::npos;
    EXPECT_EQ(reports, 1u);
    EXPECT_FALSE(fs::exists(folder / "maps/bad.zar"));

    writePng(folder / "maps/good.png", 2, 3);
    EXPECT_TRUE(convertPngFile(WideString("maps/missing.png")));
    EXPECT_TRUE(warnings.saw("Couldn't open png"));
    // A good picture still converts after the two failures, so they leave nothing behind that
    // stops the next one.
    EXPECT_TRUE(convertPngFile(WideString("maps/good.png")));
    EXPECT_TRUE(fs::exists(folder / "maps/good.zar"));
}

TEST_F(ContentToolsTest, TheLogButtonShowsTheLogListAndASecondLogReplacesTheFirst)
{
    kyv::addLogLine(WideString("first warning"));
    startTool(starterOf("contentTools_log"));
    bed.play(2);
    ASSERT_NE(kyv::openLogWindow, nullptr);
    WLog* first = kyv::openLogWindow;
    // The second log destroys the first, after which the pointer must not be followed. The
    // lifeline is attached while the window still exists and can be asked about it later.
    WindowLifeline firstLife(first);
    EXPECT_EQ(first->parent(), title);
    startTool(starterOf("contentTools_log"));
    bed.play(2);
    EXPECT_FALSE(firstLife.alive());
    ASSERT_NE(kyv::openLogWindow, nullptr);
    EXPECT_EQ(kyv::openLogWindow->parent(), title);
    // The global pointer outlives the test, so the log is closed here and not left to the next
    // one.
    kyv::openLogWindow->close(kExitCancel);
}

} // namespace
} // namespace menutest
