// The world editor's Undo Options dialog with the built-in content's fonts:
// each label's words end before the number box beside it, which would
// otherwise cover their end.
#include <string>
#include <vector>

#include "editor/WEditorMain.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/FormattedText.h"
#include "halcyx/gui/WIntBox.h"
#include "halcyx/gui/WMessageBox.h"
#include "halcyx/gui/WTextList.h"
#include "halcyx/gui/WText.h"
#include "halcyx/gui/WUndoOptionsDialog.h"
#include "tests/editor/EditorFixture.h"
#include "tests/support/TestPaths.h"
#include "tests/support/window/TextFit.h"

namespace {

using namespace editortest;
using halcyx::Rect;

// Opens the Undo Options dialog in an editor built with the data folder's fonts, and checks it by
// measured text and by played input. One test compares the columns that each label's words cover
// with the number box beside it; the other types too large a size and reads the message that
// answers. The search path and the style's fonts must be set before the editor is built, so the
// constructor replaces the fixture's editor. The destructor points the search path back at the
// fixture's folder.
class UndoOptionsWordsTest : public EditorFixture {
protected:
    UndoOptionsWordsTest()
    {
        fileManager.setSearchPath(WideString::fromUtf8(
            (windowtest::scratchUserFolder(folder_).string() + ";" + KYV_DATA_DIR + "/core").c_str()));
        windowtest::useStyleFileFonts(*style);
        // The editor takes its fonts when it is built.
        delete editor;
        editor = new kyv::WEditorMain(screen, nullptr);
    }
    ~UndoOptionsWordsTest() override { fileManager.setSearchPath(WideString::fromUtf8(folder_.string().c_str())); }
};

// Pairs each label that has text with the number boxes that share some of its height and start to
// its right, then collects the pairs where the words run into the box.
TEST_F(UndoOptionsWordsTest, EachLabelEndsBeforeTheBoxBesideIt)
{
    auto* dialog = new halcyx::WUndoOptionsDialog(screen, &stack());
    std::vector<std::string> covered;
    int32_t labels = 0;
    for (WWindow* child = dialog->firstChild(); child != nullptr; child = child->nextSibling()) {
        auto* label = dynamic_cast<halcyx::WText*>(child);
        if (label == nullptr || label->text().isEmpty())
            continue;
        // A label without a font of its own is measured with the style's normal font.
        halcyx::Font* font = label->labelFont() != nullptr ? label->labelFont() : style->normalFont();
        ASSERT_NE(font, nullptr);
        const auto [first, last] = windowtest::drawnColumns(font, label->text(), label->rect(), label->alignment());
        EXPECT_LE(font->getHeight(), label->height()) << narrow(label->text());
        for (WWindow* other = dialog->firstChild(); other != nullptr; other = other->nextSibling()) {
            auto* box = dynamic_cast<halcyx::WIntBox*>(other);
            // Boxes that only touch the label's band do not count: for a label from 40 to 60, a
            // box starting at 60 is skipped and one starting at 59 is compared.
            if (box == nullptr || box->rect().bottom <= label->rect().top || box->rect().top >= label->rect().bottom ||
                label->rect().left >= box->rect().left)
                continue;
            ++labels;
            // With words from column 10 to 95 and a box at 90, the line tells of 85 columns in a
            // room of 80.
            if (first < box->rect().left && last > box->rect().left)
                covered.push_back(windowtest::overflowLine("label", label->text(), last - first,
                                                           box->rect().left - first));
        }
    }
    // Without this count the test would also pass when no label was paired with a box.
    EXPECT_EQ(labels, 2) << "the two labels beside their boxes";
    EXPECT_EQ(windowtest::differences(covered, {}), "");
    dialog->close(0);
}

TEST_F(UndoOptionsWordsTest, ASizeBeyondTheLargestIsToldWholeInItsBox)
{
    auto* dialog = new halcyx::WUndoOptionsDialog(screen, &stack());
    const halcyx::Point box = dialog->bufferBox()->getScreenPosition();
    // The click gives the box the keys and End puts the caret last, so eight Backspaces empty a
    // value of up to eight digits before the new one is typed.
    bed.input().click(halcyx::Point{box.x + 4, box.y + 4}).key(keyCode("end"));
    for (int32_t i = 0; i < 8; ++i)
        bed.input().key(keyCode("back"));
    for (char digit : std::string("5000000"))
        bed.input().key(static_cast<uint8_t>(digit), static_cast<uint8_t>(digit));
    bed.input().key(keyCode("return")).idle(1);
    halcyx::WButton* ok = nullptr;
    for (WWindow* c = dialog->firstChild(); c; c = c->nextSibling())
        if (auto* button = dynamic_cast<halcyx::WButton*>(c); button && narrow(button->text()) == "Ok")
            ok = button;
    ASSERT_NE(ok, nullptr);
    const halcyx::Point at = ok->getScreenPosition();
    std::string told;
    int32_t textHeight = -1;
    int32_t room = -1;
    // Looks while the message is still up, then closes it. If none came, `told` stays empty and
    // the search for the size fails.
    bed.input().click(halcyx::Point{at.x + 4, at.y + 4}).idle(2).then([&] {
        if (auto* message = dynamic_cast<halcyx::WMessageBox*>(bed.manager().modalTop())) {
            for (const halcyx::FormattedLine& line : message->textList()->formattedText().lines())
                told += narrow(line.text);
            textHeight = message->textList()->formattedText().totalHeight();
            room = message->textList()->height();
            message->requestClose(1);
        }
    });
    bed.play(4);
    EXPECT_NE(told.find("2147483 KB"), std::string::npos) << told;
    EXPECT_LE(textHeight, room) << told;
    EXPECT_EQ(dialog->bufferBox()->getValue(), 2147483);
    // Ok has only corrected the box to 2147483; the stack keeps its old limit.
    EXPECT_EQ(stack().sizeLimit(), 1000000) << "nothing stored before Ok takes the largest size";
    dialog->close(0);
}

} // namespace
