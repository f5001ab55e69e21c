// A closed choice box shows its choice whole with the built-in content's
// fonts: the line of text fits the box's label from the top of its tallest
// glyph to the bottom of its lowest, so an underscore ("HOUSE_INTRO") is not
// cut away with the glyphs' lowest rows.
#include "halcyx/font/Font.h"
#include "halcyx/gui/WPullDownList.h"
#include "halcyx/gui/WText.h"
#include "tests/editor/EditorFixture.h"
#include "tests/support/TestPaths.h"
#include "tests/support/window/TextFit.h"

namespace {

using namespace editortest;
using halcyx::Rect;

class ClosedChoiceTextTest : public EditorFixture {
protected:
    ClosedChoiceTextTest()
    {
        fileManager.setSearchPath(WideString::fromUtf8(
            (windowtest::scratchUserFolder(folder_).string() + ";" + KYV_DATA_DIR + "/core").c_str()));
        windowtest::useStyleFileFonts(*style);
    }
    ~ClosedChoiceTextTest() override { fileManager.setSearchPath(WideString::fromUtf8(folder_.string().c_str())); }
};

TEST_F(ClosedChoiceTextTest, TheChoiceOfAClosedBoxFitsItsLabelFromTopToBottom)
{
    // The heights the editors give their choice boxes: the property bar's 16, the dialogs' 20.
    for (const int32_t height : {16, 20}) {
        auto* list = new halcyx::WPullDownList(screen, Rect{10, 10, 210, 10 + height}, halcyx::EventCallback());
        list->setEntries({WideString("HOUSE_INTRO")});
        list->setSelectedIndex(0);
        const halcyx::WText& label = *list->selectionLabel();
        ASSERT_EQ(narrow(label.text()), "HOUSE_INTRO");
        halcyx::Font* font = label.labelFont() != nullptr ? label.labelFont() : style->normalFont();
        ASSERT_NE(font, nullptr);
        // The style draws a line of text centred in the label's height, inside the label.
        const int32_t top = (label.height() - font->getHeight()) / 2;
        EXPECT_GE(top, 0) << "box " << height << ": font " << font->getHeight() << " in a label of " << label.height();
        EXPECT_LE(top + font->getHeight(), label.height())
            << "box " << height << ": font " << font->getHeight() << " in a label of " << label.height();
        delete list;
    }
}

} // namespace
