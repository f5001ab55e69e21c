// A themed button whose face has cut corners lets the screen under it show
// there, not whatever an earlier screen left in the back buffer.
#include "common/WKYVButton.h"
#include "halcyx/gui/WPicture.h"
#include "tests/common/ThemedControlsKit.h"

namespace themedtest {
namespace {

class ButtonCorners : public ThemedFixture {};

TEST_F(ButtonCorners, TheCutCornersOfAFaceShowTheScreenUnderTheButton)
{
    // Small faces with transparent corners over a green picture; the overlays lie inside.
    const Color32 face = Color32::rgb(200, 20, 20);
    for (int32_t n = 0; n < 11; ++n) {
        RefPtr<Image32> picture = solid(90 + n, 20, face);
        for (const Point corner : {Point{0, 0}, Point{89 + n, 0}, Point{0, 19}, Point{89 + n, 19}})
            picture->setPixel(corner, Color32{0, 0, 0, 0});
        writePicture("gui/btn/small/" + std::to_string(n), *picture);
    }
    writeSolid("gui/btn/small/dn", 30, 10, Color32::rgb(10, 10, 200));
    writeSolid("gui/btn/small/up", 40, 12, Color32::rgb(10, 200, 10));
    writeSolid("gui/back/green", 800, 600, Color32::rgb(0, 255, 0));
    new WPicture(screen, Point{0, 0}, WideString("gui/back/green"));
    auto* b = new WKYVButton(screen, Point{100, 100}, EventCallback(), WideString("Ok"), WKYVButton::Small);
    ASSERT_GT(b->width(), 0);
    // What an earlier screen left in the back buffer (the world editor's pixels).
    bed.display().fill(Color32{255, 0, 255, 255});
    screen->invalidate();
    bed.frames(1);
    const Point at = b->getScreenPosition();
    const Color32 green = Color32::rgb(0, 255, 0);
    const struct {
        const char* where;
        Point point;
        Color32 wanted;
    } cases[] = {
        {"top right corner", Point{at.x + b->width() - 1, at.y}, green},
        {"bottom left corner", Point{at.x, at.y + 19}, green},
        {"bottom right corner", Point{at.x + b->width() - 1, at.y + 19}, green},
        {"face", Point{at.x + b->width() - 3, at.y + 17}, face},
    };
    for (const auto& c : cases) {
        const Color32 got = bed.display().pixel(c.point.x, c.point.y);
        EXPECT_TRUE(got.r == c.wanted.r && got.g == c.wanted.g && got.b == c.wanted.b)
            << c.where << ": " << int(got.r) << "," << int(got.g) << "," << int(got.b);
    }
}

} // namespace
} // namespace themedtest
