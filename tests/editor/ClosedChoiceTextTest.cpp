// A closed choice box shows its choice whole with the built-in content's
// fonts: drawn on the screen, the box shows every row and every pixel of the
// line the same font draws in a box with room to spare, so an underscore
// ("HOUSE_INTRO") is not cut away with the glyphs' lowest rows.
#include <algorithm>
#include <vector>

#include "halcyx/font/Font.h"
#include "halcyx/gui/WPullDownList.h"
#include "halcyx/gui/WText.h"
#include "halcyx/style/DefaultStyle.h"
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

// The pixels a line of text changes in a rectangle of the screen: the screen drawn with the text, then with none.
struct Ink {
    int32_t pixels = 0;
    int32_t top = -1;    // the first row holding ink, -1 for none
    int32_t bottom = -1; // the last
    int32_t rows() const { return top < 0 ? 0 : bottom - top + 1; }
};

std::vector<Color32> snapshot(const windowtest::MemoryDisplay& display, const Rect& area)
{
    std::vector<Color32> pixels;
    for (int32_t y = area.top; y < area.bottom; ++y)
        for (int32_t x = area.left; x < area.right; ++x)
            pixels.push_back(display.pixel(x, y));
    return pixels;
}

Ink inkBetween(const std::vector<Color32>& with, const std::vector<Color32>& without, const Rect& area)
{
    Ink ink;
    const int32_t width = area.right - area.left;
    for (size_t i = 0; i < with.size(); ++i) {
        const Color32 a = with[i];
        const Color32 b = without[i];
        if (a.r == b.r && a.g == b.g && a.b == b.b)
            continue;
        const int32_t row = static_cast<int32_t>(i) / width;
        ++ink.pixels;
        ink.top = ink.top < 0 ? row : std::min(ink.top, row);
        ink.bottom = std::max(ink.bottom, row);
    }
    return ink;
}

TEST_F(ClosedChoiceTextTest, TheChoiceOfAClosedBoxIsDrawnWholeFromTopToBottom)
{
    // The editor's own windows took their fonts before the style file's were put in: only the boxes are drawn,
    // on a stage that draws with the style the game reads from its style file (the test style only writes its
    // texts down).
    editor->hide();
    RefPtr<halcyx::DefaultStyle> game = makeRef<halcyx::DefaultStyle>();
    auto* stage = new halcyx::WWindow(screen, Rect{0, 0, 800, 600});
    stage->setStyle(game.get());
    // The heights the editors give their choice boxes: the property bar's 16, the dialogs' 20.
    for (const int32_t height : {16, 20}) {
        const Rect box{10, 10, 210, 10 + height};
        auto* list = new halcyx::WPullDownList(stage, box, halcyx::EventCallback());
        list->setEntries({WideString("HOUSE_INTRO")});
        list->setSelectedIndex(0);
        const halcyx::WText& label = *list->selectionLabel();
        ASSERT_EQ(narrow(label.text()), "HOUSE_INTRO");
        halcyx::Font* font = label.labelFont() != nullptr ? label.labelFont() : game->normalFont();
        ASSERT_NE(font, nullptr);
        // The same text in a box with room to spare: the whole line's ink.
        const Rect roomy{10, 100, 210, 100 + 3 * font->getHeight()};
        auto* reference = new halcyx::WPullDownList(stage, roomy, halcyx::EventCallback());
        reference->setEntries({WideString("HOUSE_INTRO")});
        reference->setSelectedIndex(0);
        ASSERT_EQ(reference->selectionLabel()->labelFont(), label.labelFont());

        screen->invalidate();
        bed.frames(1);
        const std::vector<Color32> boxWith = snapshot(bed.display(), box);
        const std::vector<Color32> roomyWith = snapshot(bed.display(), roomy);
        list->setEntries({WideString()});
        reference->setEntries({WideString()});
        screen->invalidate();
        bed.frames(1);
        const Ink shown = inkBetween(boxWith, snapshot(bed.display(), box), box);
        const Ink whole = inkBetween(roomyWith, snapshot(bed.display(), roomy), roomy);

        ASSERT_GT(whole.pixels, 0) << "box " << height << ": the text drew nothing in a roomy box";
        // The closed box shows every row of the line, the underscore's lowest ones too, and every pixel of it.
        EXPECT_EQ(shown.rows(), whole.rows()) << "box " << height << ": font " << font->getHeight();
        EXPECT_EQ(shown.pixels, whole.pixels) << "box " << height << ": font " << font->getHeight();
        delete reference;
        delete list;
    }
    delete stage;
}

} // namespace
