#pragma once
// A test view of the content tools that fills the screen: it plots, point
// after point and frame after frame, the values of a source (the identity,
// the game's two random generators, the cycle counter) through one of eleven
// transforms onto a canvas that keeps its points, so the shape of the random
// distributions can be judged by eye. A region drawn over the plot takes
// rectangles dragged with the mouse (Alt cuts them out) and, with the space
// bar, those of the file "test.txt". Escape closes it, which brings the title
// screen back.
#include <cstdint>
#include <vector>

#include "halcyx/math/ColorVector.h"
#include "halcyx/math/Random.h"
#include "halcyx/math/Random32.h"
#include "halcyx/math/Region.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {
class Image32;
class TIStream;
class WButton;
} // namespace halcyx

namespace kyv {

// tan(T x pi - pi/2), with the single-precision values of pi and pi/2.
double cauchyFromUniform(double t);
// -ln T.
double negativeLog(double t);
// sqrt(-2 ln T) x cos(U x pi).
double normalFromUniforms(double t, double u);
// low + (normal / (spread x 2) + 0.5) x (high - low), limited to [low, high].
double clampedNormalFromUniforms(double t, double u, double low, double high, double spread);

class WGrapher : public halcyx::WWindow {
public:
    // Number of choices of each caption button.
    static constexpr int32_t sourceCount = 4;
    static constexpr int32_t transformCount = 11;
    static constexpr int32_t plotModeCount = 3;
    // Points plotted per painted frame.
    static constexpr int32_t pointsPerFrame = 1000;

    // The five buttons, the canvas (through layout) and the rectangles of "test.txt".
    WGrapher(halcyx::WWindow* parent, const halcyx::Rect& rect);
    ~WGrapher() override;

    // Plots the next points, shows the canvas, the region and a drag under
    // way, and asks for the next frame.
    void draw(halcyx::DrawContext& context) override;
    // When it may close: a new title screen under the menu manager takes its place.
    void requestClose(int32_t code) override;
    // Left button: takes the mouse and starts a drag on the 8-pixel grid.
    uint8_t onMousePress(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;
    // Releases the mouse; the left button adds the dragged rectangle to the
    // region, or with Alt cuts it out.
    uint8_t onMouseRelease(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;
    // Escape leaves (requestClose with Cancel); space adds the next rectangle of
    // "test.txt" (moved by -1000, -1000); other keys do nothing.
    bool onKeyPress(uint8_t keyCode, uint8_t character, halcyx::KeyModifiers modifiers) override;
    // A new canvas of the window's size, then replot.
    void layout() override;

    // Button callbacks, each followed by replot.
    void nextSource(const halcyx::Event& event);
    void nextTransform(const halcyx::Event& event);
    void nextPlotMode(const halcyx::Event& event);
    void zoomIn(const halcyx::Event& event);
    void zoomOut(const halcyx::Event& event);

    // Restarts the generators and the sweep, names the choices on the
    // buttons and clears the canvas to its quarters, axes and unit square.
    void replot();
    // The next value of the current source.
    float sourceValue(float t);
    // The current transform applied to values of the source.
    float transformValue(float t);
    // A normal deviate by the polar method (one value kept for the next call).
    float gaussian(float t);
    // The colour of a distance from the centre of the unit range.
    static halcyx::ColorVector valueColor(float v);
    // The records "Rect( left, top, right, bottom )" of a text, up to its end or the first that does not match.
    static std::vector<halcyx::Rect> readRects(halcyx::TIStream& in);
    // Writes one point of the current plot mode into the canvas.
    void plotPoint(float t);

    halcyx::Image32* canvas() const { return image_.get(); }
    const halcyx::Region& region() const { return region_; }
    const std::vector<halcyx::Rect>& testRects() const { return testRects_; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    int32_t source() const { return source_; }
    int32_t transform() const { return transform_; }
    int32_t plotMode() const { return plotMode_; }

private:
    // The choice of a caption button's counter, wrapping to 0 after the last.
    static int32_t next(int32_t value, int32_t count) { return value + 1 < count ? value + 1 : 0; }
    // Reads the records "Rect( left, top, right, bottom )" of "test.txt" up
    // to the end or the first that does not match.
    void readTestRects();

    halcyx::RefPtr<halcyx::Image32> image_;
    float t_ = 0.0f;
    float xMax_ = 0.0f;
    float sweepStart_ = 0.0f;
    float step_ = 0.0f;
    float scaleX_ = 200.0f;
    float scaleY_ = -200.0f;
    int32_t originX_ = 0;
    int32_t originY_ = 0;
    halcyx::Random random_;
    halcyx::Random32 random32_;
    int32_t source_ = 0;
    int32_t transform_ = 0;
    int32_t plotMode_ = 0;
    halcyx::WButton* sourceButton_ = nullptr;
    halcyx::WButton* transformButton_ = nullptr;
    halcyx::WButton* plotModeButton_ = nullptr;
    std::vector<halcyx::Rect> testRects_;
    int32_t testIndex_ = 0;
    halcyx::Point dragStart_{0, 0};
    halcyx::Region region_;
};

} // namespace kyv
