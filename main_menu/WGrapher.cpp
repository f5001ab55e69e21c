/*
 * Plots points from a chosen source of numbers, transform and plot mode, and lets the mouse build
 * a region of rectangles on top. The points gather on a canvas image that lasts between frames:
 * each draw() adds a batch, shows the canvas with the region over it and asks for the next frame.
 * layout() makes the canvas and calls replot(), which restarts the generators and the sweep and
 * repaints the canvas; the button handlers change their setting and call replot() too. plotPoint()
 * gets its values through transformValue(), which draws from sourceValue(). The region is kept
 * apart from the canvas and outlasts a replot.
 */
#include "main_menu/WGrapher.h"

#include <cmath>
#include <utility>

#include "halcyx/file/FileManager.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/ImageDraw.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/math/StrictMath.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/text/TIStream.h"
#include "halcyx/time/Clock.h"
#include "halcyx/window/ExitCode.h"
#include "main_menu/FrontEnd.h"
#include "main_menu/WMainMenu.h"
#include "main_menu/WMenuManager.h"

namespace kyv {

using halcyx::Color32;
using halcyx::ColorVector;
using halcyx::Point;
using halcyx::Rect;
using halcyx::WideString;

namespace {

constexpr double singlePi = 3.1415927;
constexpr double singleHalfPi = 1.5707964;
// The Alt modifier bit of mouse events.
constexpr halcyx::KeyModifiers altBit = 0x40;
constexpr uint8_t spaceKey = 32;

// The order must match the cases of sourceValue(), since source_ indexes both.
const char* const sourceNames[WGrapher::sourceCount] = {"None", "Random::unit()", "Random32::unit()", "Clock"};
// Indexed by transform_, so the order must match the cases of transformValue().
const char* const transformNames[WGrapher::transformCount] = {"None",
                                                              "Cauchy(T) = tan( T[-pi/2, +pi/2] )",
                                                              "Exp(T) = -ln( T )",
                                                              "Normal(T,U) = sqrt( 2 ln(T) ) x cos( pi x U )",
                                                              "Clamped Normal(T,U) = Normal(T,U) [0,1]",
                                                              "Gaussian",
                                                              "Sqr(T) = T x T",
                                                              "Cube(T) = T x T x T",
                                                              "Pow(T) = T ^ T",
                                                              "Cos(T) = cos(T)",
                                                              "Sqrt(T) = T ^ 1/2"};
const char* const plotModeNames[WGrapher::plotModeCount] = {"x = t; y = f(t)", "x = f(t); y = f(t)",
                                                            "x = f(t); y = f(1-t)"};

const Color32 opaqueBlue = Color32::rgb(0, 0, 255);
const Color32 opaqueCyan = Color32::rgb(0, 255, 255);

// The state the polar method keeps between calls: one copy for the program.
struct GaussianState {
    int32_t toggle = 0;
    double p = 0.0;
    double q = 0.0;
    double s = 0.0;
};
GaussianState gaussianState;

// A multiple of 8, rounded toward minus infinity.
int32_t snap(int32_t v)
{
    // Clearing the low three bits turns 13 into 8 and -3 into -8, so the grid stays even across
    // zero.
    return v & ~7;
}

// A plotted coordinate: cut toward zero and kept far enough inside the
// integer range that adding the origin stays exact (such points lie off the canvas).
int32_t pixelOf(float scaled)
{
    constexpr int32_t far = 1 << 24;
    return halcyx::toIntChecked(scaled, -far, far, 0);
}

// Reads one character (white space skipped before it); another one is put back and fails the stream.
void expect(halcyx::TIStream& in, char wanted)
{
    char c = 0;
    in.readChar(c);
    if (!in.failed() && c != wanted) {
        in.unget(c);
        in.addState(halcyx::Stream::Fail);
    }
}

} // namespace

// Maps t from 0 to 1 onto an angle from -pi/2 to pi/2 and returns its tangent, which spreads
// uniform input as a Cauchy distribution. For example t = 0.5 gives 0 and t = 0.75 gives about 1.
double cauchyFromUniform(double t)
{
    const double angle = t * singlePi - singleHalfPi;
    return halcyx::strictSin(angle) / halcyx::strictCos(angle);
}

// Uniform input between 0 and 1 comes out exponentially distributed with mean 1: t = 1 gives 0 and
// t = 0.5 gives about 0.693.
double negativeLog(double t)
{
    return -halcyx::strictLog(t);
}

// For t above 1 the logarithm is positive, so the root is taken of a negative number and the
// result is not a number; plotPoint() drops such values.
double normalFromUniforms(double t, double u)
{
    return std::sqrt(-2.0 * halcyx::strictLog(t)) * halcyx::strictCos(u * singlePi);
}

double clampedNormalFromUniforms(double t, double u, double low, double high, double spread)
{
    // Normal value 0 lands in the middle of the range, and values of plus or minus spread land on
    // its ends. With range 0 to 1 and spread 4, a normal value of 2 gives 2 / 8 + 0.5 = 0.75.
    const double v = low + (normalFromUniforms(t, u) / (spread * 2.0) + 0.5) * (high - low);
    if (v < low)
        return low;
    if (v > high)
        return high;
    return v; // not a number stays: it plots nothing
}

WGrapher::WGrapher(halcyx::WWindow* parent, const Rect& rect) : WWindow(parent, rect)
{
    // The generators are restarted at 0 by every replot, the first included.
    random_.seed = 0;
    random32_.seed(0);
    using halcyx::EventCallback;
    // Children: the window tree owns them.
    sourceButton_ =
        new halcyx::WButton(this, Rect{5, 5, 305, 23}, EventCallback(this, &WGrapher::nextSource), WideString());
    transformButton_ =
        new halcyx::WButton(this, Rect{5, 25, 305, 43}, EventCallback(this, &WGrapher::nextTransform), WideString());
    plotModeButton_ =
        new halcyx::WButton(this, Rect{5, 45, 305, 63}, EventCallback(this, &WGrapher::nextPlotMode), WideString());
    new halcyx::WButton(this, Rect{5, 65, 105, 83}, EventCallback(this, &WGrapher::zoomIn), WideString("Zoom In"));
    new halcyx::WButton(this, Rect{5, 85, 105, 103}, EventCallback(this, &WGrapher::zoomOut), WideString("Zoom Out"));
    // Must follow the creation of the three setting buttons, because replot() writes their
    // captions.
    layout();
    readTestRects();
    // A fixed shuffle: the order only has to differ from the file's.
    halcyx::Random order;
    order.seed = 1;
    // Swaps each place, from the last down, with a random one at or before it. With i = 4 and a
    // draw of 0.6 the product 2.4 gives j = 2, so places 3 and 2 change over. The bound i - 1
    // keeps j inside the list.
    for (std::size_t i = testRects_.size(); i > 1; --i) {
        const auto j = static_cast<std::size_t>(
            halcyx::toIntChecked(order.unit() * static_cast<float>(i), 0, static_cast<int32_t>(i - 1), 0));
        std::swap(testRects_[i - 1], testRects_[j]);
    }
}

WGrapher::~WGrapher() = default;

void WGrapher::readTestRects()
{
    // The file is optional: without it the list stays empty and the space bar adds nothing.
    halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(WideString("test.txt"), halcyx::openRead);
    if (!file)
        return;
    halcyx::TIStream in(file.get(), true);
    testRects_ = readRects(in);
}

// Reads entries such as Rect(8,16,24,32) one after another until one does not fit the pattern or
// the text ends.
std::vector<Rect> WGrapher::readRects(halcyx::TIStream& in)
{
    std::vector<Rect> rects;
    for (;;) {
        Rect r{};
        for (char c : {'R', 'e', 'c', 't', '('})
            expect(in, c);
        in.readInt(r.left);
        expect(in, ',');
        in.readInt(r.top);
        expect(in, ',');
        in.readInt(r.right);
        expect(in, ',');
        in.readInt(r.bottom);
        expect(in, ')');
        // Tested before the entry is stored, so a half-read rectangle is dropped while the
        // complete ones before it are returned.
        if (in.failed())
            return rects;
        rects.push_back(r);
    }
}

void WGrapher::layout()
{
    // A window without area gets no canvas; replot() and draw() both check for that.
    image_.reset();
    if (width() > 0 && height() > 0)
        image_ = halcyx::makeRef<halcyx::Image32>(halcyx::Size{width(), height()});
    replot();
}

void WGrapher::replot()
{
    // The same seeds each time make the pseudo-random sources repeat their sequence, so settings
    // can be compared on equal input.
    random_.seed = 0;
    random32_.seed(0);
    const int32_t w = width();
    const int32_t h = height();
    originX_ = w / 2;
    originY_ = h / 2;
    const float xMin = -static_cast<float>(originX_) / scaleX_;
    xMax_ = static_cast<float>(w - originX_) / scaleX_;
    // One step of t is one pixel column. With a width of 800 and a scale of 100, t runs from -4 to
    // 4 in steps of 0.01.
    step_ = w > 0 ? (xMax_ - xMin) / static_cast<float>(w) : 0.0f;
    sweepStart_ = t_ = xMin;

    sourceButton_->setText(WideString(sourceNames[source_]));
    transformButton_->setText(WideString(transformNames[transform_]));
    plotModeButton_->setText(WideString(plotModeNames[plotMode_]));

    // The sweep and the captions are already set here, so they are right even without a canvas.
    if (!image_)
        return;
    halcyx::Image& canvas = *image_;
    // Four dark tints mark the quadrants, and painting them also wipes the points of the previous
    // plot.
    halcyx::drawRect(canvas, Rect{0, 0, originX_, originY_}, Color32::rgb(12, 0, 0), true, nullptr);
    halcyx::drawRect(canvas, Rect{originX_, 0, w, originY_}, Color32::rgb(0, 12, 0), true, nullptr);
    halcyx::drawRect(canvas, Rect{originX_, originY_, w, h}, Color32::rgb(0, 0, 12), true, nullptr);
    halcyx::drawRect(canvas, Rect{0, originY_, originX_, h}, Color32::rgb(12, 12, 12), true, nullptr);
    halcyx::drawLine(canvas, Point{originX_, 0}, Point{originX_, h}, opaqueBlue, nullptr);
    halcyx::drawLine(canvas, Point{0, originY_}, Point{w, originY_}, opaqueBlue, nullptr);
    // The cyan outline marks the square from -1 to 1 on both axes at the current scale.
    const int32_t sx = pixelOf(scaleX_);
    const int32_t sy = pixelOf(scaleY_);
    halcyx::drawRect(canvas, Rect{originX_ - sx, originY_ + sy, originX_ + sx, originY_ - sy}, opaqueCyan, false,
                     nullptr);
}

// Only the default source depends on t. The others give a new number on each call, so the number
// and order of calls decide what is plotted.
float WGrapher::sourceValue(float t)
{
    switch (source_) {
    case 1:
        return random_.unit();
    case 2:
        return random32_.unit();
    case 3:
        // The last four decimal digits of the counter become a fraction from 0 to 0.9999: a count
        // of 123456 gives 0.3456.
        return static_cast<float>(halcyx::readTimestampCounter() % 10000) * 0.0001f;
    default:
        return t;
    }
}

float WGrapher::transformValue(float t)
{
    // Drawn before the switch for each transform, so the transforms of two values always take T
    // first and U second.
    const float a = sourceValue(t);
    switch (transform_) {
    case 1:
        return static_cast<float>(cauchyFromUniform(a));
    case 2:
        return static_cast<float>(negativeLog(a));
    case 3:
        return static_cast<float>(normalFromUniforms(a, sourceValue(t)));
    case 4:
        return static_cast<float>(clampedNormalFromUniforms(a, sourceValue(t), 0.0, 1.0, 4.0));
    case 5:
        return gaussian(t);
    case 6:
        return a * a;
    case 7:
        return a * a * a;
    case 8: {
        // U to the power T as 2 to the power (T x log2 U), that is e to the power (T x ln U).
        const double u = sourceValue(t);
        // T = 2 and U = 0.5 give 0.25. With source None both are t, which makes it the T ^ T of
        // the caption.
        return static_cast<float>(halcyx::strictExp(static_cast<double>(a) * halcyx::strictLog(u)));
    }
    case 9:
        return halcyx::strictCos(a);
    case 10:
        return halcyx::strictSqrt(a);
    default:
        return a;
    }
}

// Marsaglia's polar method: a point picked inside the unit circle yields two normal values. The
// first is returned at once and the second waits in the shared state for the next call. With a = b
// = 0.75, p and q are 0.5 and s is 0.5, so both values are about 0.83.
float WGrapher::gaussian(float t)
{
    GaussianState& g = gaussianState;
    // Uses q and s from the previous call, so nothing else may change them while toggle is set.
    if (g.toggle) {
        g.toggle = 0;
        return static_cast<float>(std::sqrt(-2.0 * halcyx::strictLog(g.s) / g.s) * g.q);
    }
    // Points outside the circle, and the centre, where the logarithm has no finite value, are
    // rejected. The limit is needed because source None repeats the same t: at t = 0, s is 2 on
    // every try.
    for (int32_t tries = 0; tries < 5; ++tries) {
        const double a = sourceValue(t);
        const double b = sourceValue(t);
        g.p = 2.0 * a - 1.0;
        g.q = 2.0 * b - 1.0;
        g.s = g.p * g.p + g.q * g.q;
        if (g.s < 1.0 && g.s != 0.0) {
            g.toggle = 1;
            return static_cast<float>(std::sqrt(-2.0 * halcyx::strictLog(g.s) / g.s) * g.p);
        }
    }
    const double a = sourceValue(t);
    const double b = sourceValue(t);
    g.p = 2.0 * a - 1.0;
    g.q = 2.0 * b - 1.0;
    g.s = g.p * g.p + g.q * g.q;
    // The toggle is still 0 here, so the next call starts a new pair.
    return 0.0f;
}

// Colours by distance from the middle, as scaled by plotPoint(). The limits are tested from the
// top down and are exclusive: 1.0 is yellow, 0.95 green, 0.7 red and 0.5 cyan.
ColorVector WGrapher::valueColor(float v)
{
    if (v > 1.0f)
        return ColorVector(1.0f, 1.0f, 1.0f);
    if (v > 0.99f)
        return ColorVector(1.0f, 1.0f, 0.0f);
    if (v > 0.89f)
        return ColorVector(0.0f, 1.0f, 0.0f);
    if (v > 0.667f)
        return ColorVector(1.0f, 0.0f, 0.0f);
    return ColorVector(0.0f, 1.0f, 1.0f);
}

void WGrapher::plotPoint(float t)
{
    float x = 0.0f;
    float y = 0.0f;
    float key = 0.0f;
    float whitening = 0.0f;
    if (plotMode_ == 0) {
        y = transformValue(t);
        x = t;
        // Twice the distance from 0.5, so y = 0 and y = 1 both give 1, and y = 1.2 gives 1.4.
        key = 2.0f * std::fabs(y - 0.5f);
        whitening = 0.75f;
    } else {
        x = transformValue(t);
        // A second, separate call: random sources give x and y different draws, which fills an
        // area instead of a line.
        y = transformValue(plotMode_ == 1 ? t : 1.0f - t);
        // Twice the distance from the point (0.5, 0.5): the corner (1, 1) gives about 1.41, the
        // edge point (1, 0.5) gives 1.
        key = 2.0f * halcyx::strictSqrt((x - 0.5f) * (x - 0.5f) + (y - 0.5f) * (y - 0.5f));
        whitening = 0.9f;
    }
    // Logarithms, roots and tangents can leave the finite range, and such values have no pixel.
    if (!image_ || !std::isfinite(x) || !std::isfinite(y))
        return;
    const ColorVector c = valueColor(key);
    // Moves each channel toward 1 by the given share: with 0.75 a channel of 0 becomes 0.75 and a
    // channel of 1 stays.
    const ColorVector whitened(c.r + (1.0f - c.r) * whitening, c.g + (1.0f - c.g) * whitening,
                               c.b + (1.0f - c.b) * whitening);
    const Point pixel{pixelOf(scaleX_ * x) + originX_, pixelOf(scaleY_ * y) + originY_};
    image_->writePixel(pixel, whitened.toColor32(), nullptr);
}

void WGrapher::draw(halcyx::DrawContext& context)
{
    for (int32_t i = 0; i < pointsPerFrame; ++i) {
        plotPoint(t_);
        t_ += step_;
    }
    // Tested after the whole batch, so a sweep may run some points past the right edge before it
    // restarts.
    if (t_ > xMax_) {
        // Each sweep starts a tenth of a step further right, until the offset passes a step.
        const float xMin = -static_cast<float>(originX_) / scaleX_;
        // With a step of 0.01 from -4 the sweeps start at -4, -3.999, -3.998 and so on, which
        // fills in the curve between the pixel columns.
        if (sweepStart_ - xMin > step_)
            sweepStart_ = xMin;
        sweepStart_ += 0.1f * step_;
        t_ = sweepStart_;
    }
    if (image_)
        context.drawImage(*image_, Point{0, 0});
    for (const Rect& r : region_) {
        context.rect(r, Color32::rgb(0, 0, 127), true);
        context.rect(r, opaqueBlue, false);
    }
    // The mouse is captured only during a drag with button 1, so the outline previews the
    // rectangle that the release will use.
    if (hasCapture()) {
        const Rect drag{dragStart_.x, dragStart_.y, snap(mousePos().x), snap(mousePos().y)};
        context.rect(drag, opaqueCyan, false);
    }
    // Keeps the frames coming; without it the plot would stop growing until something else caused
    // a redraw.
    invalidate();
}

void WGrapher::requestClose(int32_t code)
{
    if (!canClose())
        return;
    // Without a menu manager there is no front end to return to, so the window just closes with
    // the given code.
    if (!menuManager) {
        close(code);
        return;
    }
    new WMainMenu(menuManager); // replaces the grapher, which closes with Cancel
}

uint8_t WGrapher::onMousePress(const Point& point, uint8_t button, halcyx::KeyModifiers)
{
    if (button == 1) {
        captureMouse();
        // Both corners are snapped to the grid of 8: a drag from (13, 21) to (50, 70) covers (8,
        // 16) to (48, 64).
        dragStart_ = Point{snap(point.x), snap(point.y)};
    }
    return 1;
}

uint8_t WGrapher::onMouseRelease(const Point& point, uint8_t button, halcyx::KeyModifiers modifiers)
{
    releaseMouse();
    if (button == 1) {
        const Rect dragged{dragStart_.x, dragStart_.y, snap(point.x), snap(point.y)};
        // Alt is read at the release, not at the press, so it can still be changed during the
        // drag.
        if ((modifiers & altBit) != 0)
            region_.subtractRect(dragged);
        else
            region_.addRect(dragged);
    }
    return 1;
}

bool WGrapher::onKeyPress(uint8_t keyCode, uint8_t, halcyx::KeyModifiers)
{
    // Only the space bar acts; every other key, Escape too, does nothing.
    if (keyCode != spaceKey)
        return true;
    // Wraps after the last rectangle, and also brings the index back when the list is empty.
    if (testIndex_ >= static_cast<int32_t>(testRects_.size()))
        testIndex_ = 0;
    if (!testRects_.empty()) {
        const Rect& r = testRects_[static_cast<std::size_t>(testIndex_)];
        // Entries are moved 1000 left and up, so one starting at 1008 appears at 8.
        region_.addRect(Rect{r.left - 1000, r.top - 1000, r.right - 1000, r.bottom - 1000});
    }
    ++testIndex_;
    return true;
}

void WGrapher::nextSource(const halcyx::Event&)
{
    source_ = next(source_, sourceCount);
    replot();
}

void WGrapher::nextTransform(const halcyx::Event&)
{
    transform_ = next(transform_, transformCount);
    replot();
}

void WGrapher::nextPlotMode(const halcyx::Event&)
{
    plotMode_ = next(plotMode_, plotModeCount);
    replot();
}

// Scales both axes alike, so the aspect stays. The factor of zoomOut() is its inverse: one of each
// returns to the old scale apart from rounding.
void WGrapher::zoomIn(const halcyx::Event&)
{
    scaleX_ *= 1.5f;
    scaleY_ *= 1.5f;
    replot();
}

void WGrapher::zoomOut(const halcyx::Event&)
{
    scaleX_ *= 0.6666667f;
    scaleY_ *= 0.6666667f;
    replot();
}

} // namespace kyv
