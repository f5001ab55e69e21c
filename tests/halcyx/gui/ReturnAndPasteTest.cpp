// What a tool user's Return and paste do in the standard dialogs: Return
// answers a box that has one button and processes the name a file dialog
// offers without a click into its name box first, while a box with a choice still
// waits for one; a number pasted into a float box is read only in the form the
// box lets anyone type, so "nan" or "inf" never become its value.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "halcyx/gui/FormattedText.h"
#include "halcyx/gui/WEditBox.h"
#include "halcyx/gui/WFileDialog.h"
#include "halcyx/gui/WFloatBox.h"
#include "halcyx/gui/WMessageBox.h"
#include "halcyx/gui/WTextList.h"
#include "halcyx/window/ExitCode.h"
#include "tests/halcyx/gui/WidgetFixture.h"

namespace {

using namespace widgettest;
namespace fs = std::filesystem;

constexpr uint8_t kNumpadEnter = 155;

class ReturnAndPaste : public Widgets {
protected:
    ReturnAndPaste()
    {
        root = fs::temp_directory_path() /
            ("kyv-returnpaste-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "tables");
        std::ofstream(root / "tables/campaign.txt") << "x";
    }
    ~ReturnAndPaste() override { fs::remove_all(root); }

    std::string path(const char* relative) const { return (root / relative).string(); }

    fs::path root;
    FakeClipboard clipboard;
};

TEST_F(ReturnAndPaste, ReturnAnswersAOneButtonBoxAndNotABoxWithAChoice)
{
    const struct {
        const char* name;
        int32_t buttons;
        uint8_t key;
        int32_t expected; // 0: the box stays, and N closes it afterwards
    } cases[] = {
        {"Ok alone, Return", kExitOk, kReturn, kExitOk},
        {"Ok alone, the keypad's Enter", kExitOk, kNumpadEnter, kExitOk},
        {"Close alone, Return", kExitClose, kReturn, kExitClose},
        {"Yes and No: Return chooses neither", kExitYes | kExitNo, kReturn, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bed.input().idle(2).key(c.key).idle(2);
        if (c.expected == 0)
            bed.input().key('N', 'n').idle(2);
        EXPECT_EQ(c.expected == 0 ? kExitNo : c.expected,
                  WMessageBox::ask(&bed.manager(), WideString("Tile Editor"), WideString("Saved."), c.buttons));
        ASSERT_EQ(0, bed.app().exitCode());
        bed.frames(2);
    }
}

TEST_F(ReturnAndPaste, ReturnTakesTheNameTheFileDialogOffersWithoutAClickIntoItsBox)
{
    // Save offers a new name and takes it. Open offers "campaign" for "tables/campaign.txt": the name without
    // its extension is no file of the folder, which the dialog says, and it stays open.
    const struct {
        const char* name;
        bool save;
        const char* start;
        uint8_t key;
    } cases[] = {
        {"save, Return", true, "tables/new.txt", kReturn},
        {"open, Return", false, "tables/campaign.txt", kReturn},
        {"open, the keypad's Enter", false, "tables/campaign.txt", kNumpadEnter},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string told;
        bed.input().idle(2).key(c.key).idle(2).then([&] {
            if (auto* box = dynamic_cast<WMessageBox*>(bed.manager().modalTop())) {
                for (const FormattedLine& line : box->textList()->formattedText().lines())
                    told += narrow(line.text);
                box->requestClose(1);
            }
        });
        bed.input().idle(2).then([&] {
            // Not taken: the test cancels the dialog so that the run ends.
            if (auto* d = dynamic_cast<WFileDialog*>(bed.manager().modalTop()))
                d->requestClose(kExitCancel);
        });
        WideString p(path(c.start).c_str());
        const bool taken = c.save ? WFileDialog::askSave(&bed.manager(), p, WideString("Save"))
                                  : WFileDialog::askOpen(&bed.manager(), p, WideString("Open"));
        ASSERT_EQ(0, bed.app().exitCode());
        EXPECT_EQ(c.save, taken);
        EXPECT_EQ(c.save ? "" : "<Jc>Could not locate file!", told);
        EXPECT_EQ(path(c.start), narrow(p));
        bed.play(2); // the rest of the case's script
    }
}

TEST_F(ReturnAndPaste, AFloatBoxReadsOnlyTheNumberItsKeysCouldType)
{
    const struct {
        const char* pasted;
        float value;
        const char* shown;
    } cases[] = {
        {"nan", 0.0f, "0"},   {"-nan", 0.0f, "0"},      {"NAN(1)", 0.0f, "0"}, {"inf", 0.0f, "0"},
        {"-infinity", 0.0f, "0"}, {"0x1p4", 0.0f, "0"}, {"12.5", 12.5f, "12.5"}, {" 7.25x", 7.25f, "7.25"},
        {"-2.5e2", -250.0f, "-250"},
    };
    auto* box = new WFloatBox(&bed.manager(), Rect{100, 100, 200, 120}, 900.0f, EventCallback());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted);
        clipboard.text = WideString(c.pasted);
        // A click selects the whole text; the paste replaces it; Return commits.
        bed.input().click(Point{150, 110}).key('V', 'v', kModCtrl).key(kReturn);
        bed.play();
        EXPECT_TRUE(std::isfinite(box->getValue()));
        EXPECT_EQ(c.value, box->getValue());
        EXPECT_EQ(c.shown, narrow(box->text()));
    }
    delete box;
}

} // namespace
