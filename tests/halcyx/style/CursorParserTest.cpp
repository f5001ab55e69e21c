// The cursor record and its one-line text form.
#include <gtest/gtest.h>

#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/style/CursorParser.h"
#include "StyleTestSupport.h"

namespace halcyx {
namespace {

using namespace styletest;

class CursorParserTest : public StyleFixture {};

TEST_F(CursorParserTest, ReadsTheTextFormAndRefusesEveryMalformedText)
{
    // The same image is stored under two names. One has a blank in it, which the unquoted form
    // cannot express, because there the name ends at a blank.
    RefPtr<Image32> arrow = solid(4, 6, Color32::red);
    writeZar("cp/arrow.zar", *arrow);
    writeZar("cp/my arrow.zar", *arrow);

    const struct {
        const char* text;
        bool reads;
        Point hotSpot;
    } cases[] = {
        {"Cursor( cp/arrow , Point( 3, 4 ) )", true, {3, 4}},
        {"Cursor(\"cp/arrow\",Point(3,4))", true, {3, 4}},
        {"  Cursor ( \"cp/my arrow\" , Point ( -2 , 0x10 ) )  trailing", true, {-2, 16}},
        {"Cursor(cp/arrow,Point(3,4))", false, {}},        // the name runs up to the next blank
        {"cursor( cp/arrow , Point( 3, 4 ) )", false, {}}, // letters matched with case
        {"CURSOR( cp/arrow , Point( 3, 4 ) )", false, {}},
        {"Cursor( cp/arrow , point( 3, 4 ) )", false, {}},
        {"Cursor( cp/arrow , Point( 3 4 ) )", false, {}},
        {"Cursor( cp/arrow , Point( x, 4 ) )", false, {}},
        {"Cursor( cp/arrow , Point( 3, 4 )", false, {}},
        {"Cursor( cp/arrow , Point( 99999999999, 4 ) )", false, {}},
        {"Cursor( cp/arrow ", false, {}},
        {"Cursor( \"\" , Point( 3, 4 ) )", false, {}},
        {"Cursor( cp/missing , Point( 3, 4 ) )", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        RefPtr<Cursor> cursor = parseCursor(WideString(c.text));
        // A failed ASSERT leaves the whole test, so the cases after it do not run; the trace names
        // the text at fault.
        ASSERT_EQ(static_cast<bool>(cursor), c.reads);
        if (!cursor)
            continue;
        EXPECT_EQ(cursor->refCount(), 1);
        EXPECT_EQ(cursor->hotSpot(), c.hotSpot);
        // The text form has no place for a colour, so a parsed cursor starts out black.
        EXPECT_EQ(cursor->colour(), Color32::black);
        ASSERT_NE(cursor->image(), nullptr);
        EXPECT_EQ(cursor->image()->size(), (Size{4, 6}));
    }
    EXPECT_TRUE(warnings().empty()) << "parsing reports nothing";
}

TEST_F(CursorParserTest, TheCursorSharesTheCachedImageAndHoldsOneReference)
{
    writeZar("cp/shared.zar", *solid(2, 2, Color32::blue));
    RefPtr<Image> cached = imageProxyCache.getProxy(WideString("cp/shared"), 0);
    ASSERT_TRUE(cached);
    // Others may hold references too, so the checks count changes from here: one more for the
    // cursor, another for its clone, and none once both are gone.
    const int32_t before = cached->refCount();
    {
        RefPtr<Cursor> cursor = parseCursor(WideString("Cursor( cp/shared , Point( 0, 0 ) )"));
        ASSERT_TRUE(cursor);
        EXPECT_EQ(cursor->image(), cached.get());
        EXPECT_EQ(cached->refCount(), before + 1);

        // The clone is a second record around the same image; the pixels are not copied.
        RefPtr<Cursor> copy = cursor->clone();
        EXPECT_EQ(copy->image(), cached.get());
        EXPECT_EQ(copy->hotSpot(), cursor->hotSpot());
        EXPECT_EQ(copy->colour(), cursor->colour());
        EXPECT_EQ(cached->refCount(), before + 2);
    }
    EXPECT_EQ(cached->refCount(), before);
}

TEST(Cursor, SetImageKeepsTheHotSpotAndSurvivesItsOwnImage)
{
    RefPtr<Cursor> cursor = makeRef<Cursor>(nullptr, Color32::black, Point{5, 6});
    {
        // The inner scope drops the local reference, which leaves the cursor as the only owner of
        // the image.
        RefPtr<Image32> image = solid(1, 1, Color32::white);
        cursor->setImage(image.get(), Color32::red);
    }
    Image* image = cursor->image();
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->refCount(), 1); // the cursor holds the only reference
    // Sets the image the cursor already holds, at a count of 1. Letting go of the old image before
    // taking the new one would destroy it, and the pixel read below needs it alive.
    cursor->setImage(image, Color32::green);
    ASSERT_EQ(cursor->image(), image);
    EXPECT_EQ(image->refCount(), 1);
    EXPECT_EQ(image->getPixel(Point{0, 0}), Color32::white);
    EXPECT_EQ(cursor->colour(), Color32::green);
    EXPECT_EQ(cursor->hotSpot(), (Point{5, 6}));
    EXPECT_EQ(cursor->className(), WideString("Object"));
}

} // namespace
} // namespace halcyx
