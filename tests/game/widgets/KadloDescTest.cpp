// The description panel: the picture's box follows the picture's width and
// the description takes the room left of it, a short description starts
// under the title, and drawing takes any tint off the shared picture.
#include "game/gui/WKadloDesc.h"
#include "halcyx/gui/WPicture.h"
#include "halcyx/gui/WTextList.h"
#include "halcyx/image/Image8Pal.h"
#include "halcyx/image/Palette.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "tests/game/widgets/GameWidgetsKit.h"

namespace gamewidgetstest {
namespace {

using namespace kyv;

class KadloDescTest : public GameWidgetsFixture {
protected:
    KadloDescTest() { loadTables("", "name_key = {Key}\r\ndesc_key = {Short.}\r\n"); }

    // A paletted picture of the width under "gui/kadlo/<name>".
    void writeKadloPicture(const std::string& name, int32_t width)
    {
        RefPtr<Image8Pal> picture = makeRef<Image8Pal>(Size{width, 60});
        RefPtr<Palette> palette = makeRef<Palette>();
        palette->setGrayscale();
        picture->setPalette(palette.get());
        writePicture("gui/kadlo/" + name, *picture);
    }
};

TEST_F(KadloDescTest, ThePictureBoxFollowsThePictureAndTheDescriptionTakesTheRest)
{
    struct Case {
        const char* key;
        int32_t pictureWidth; // 0: no picture file
        int32_t box;
    };
    const Case cases[] = {
        {"narrow", 40, 120}, {"middle", 128, 138}, {"wide", 200, 170}, {"edge", 160, 170}, {"none", 0, 50},
    };
    auto* panel = new WKadloDesc(screen, Point{310, 20});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        if (c.pictureWidth > 0)
            writeKadloPicture(c.key, c.pictureWidth);
        panel->showKey(WideString(c.key));
        EXPECT_EQ(panel->picture()->isVisible(), c.pictureWidth > 0);
        EXPECT_EQ(panel->picture()->rect().right, 288) << "against the panel's right edge";
        EXPECT_EQ(panel->picture()->width(), c.box);
        EXPECT_EQ(panel->descriptionList()->width(), 288 - c.box + 5);
    }
}

TEST_F(KadloDescTest, AShortDescriptionStartsUnderTheTitle)
{
    auto* panel = new WKadloDesc(screen, Point{310, 20});
    panel->showKey(WideString("key"));
    bed.frames(1);
    EXPECT_FALSE(panel->descriptionList()->centreWhenShort()) << "a short text is not centred in its box";
}

TEST_F(KadloDescTest, DrawingTakesTheTintOffThePicture)
{
    writeKadloPicture("key", 100);
    auto* panel = new WKadloDesc(screen, Point{310, 20});
    panel->showKey(WideString("key"));
    ASSERT_NE(panel->picture()->image(), nullptr);
    Palette* palette = panel->picture()->image()->palette();
    ASSERT_NE(palette, nullptr);
    // Another screen tints the shared picture.
    palette->setModulation(ColorVector(1.0f, 0.0f, 0.0f));
    panel->invalidate();
    bed.frames(1);
    EXPECT_EQ(palette->modulation(), ColorVector::white);
}

} // namespace
} // namespace gamewidgetstest
