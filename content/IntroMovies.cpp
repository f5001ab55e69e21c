/*
 * Paints five short movies frame by frame and hands each, with a computed sound track, to the
 * movie writer. generateIntroMovies paints each still backdrop once; a frame function then copies
 * it into one shared view, draws the moving parts on top and lets toPixels fade the result into
 * the pixel buffer. The sound is a function of the sample number, so no state runs from sample to
 * sample. The movies are written one after another, and the first problem text ends the run.
 */
#include "content/IntroMovies.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "content/Canvas.h"
#include "content/ContentFiles.h"
#include "content/Lettering.h"

namespace kyvcontent {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
constexpr int32_t kFramesPerSecond = 12;
constexpr int32_t kFrames = 42; // 3.5 seconds
constexpr int32_t kSampleRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// The frame as 0x00RRGGBB pixels, faded towards black by the level (0 to 1).
void toPixels(const Canvas& canvas, int32_t left, float level, std::vector<uint32_t>& pixels)
{
    uint32_t scaled[256];
    // Rounding is done once per possible byte here, not for each pixel. The level must stay within
    // 0 to 1: a larger one gives entries above 255, which would spill into the neighbouring
    // colour's bits.
    for (int32_t v = 0; v < 256; ++v)
        scaled[v] = static_cast<uint32_t>(static_cast<float>(v) * level + 0.5f);
    // The clamp keeps the table index within 0 to 255 when glows have pushed a channel beyond it.
    auto channel = [&](float v) { return scaled[static_cast<int32_t>(std::clamp(v, 0.0f, 255.0f))]; };
    for (int32_t y = 0; y < kHeight; ++y) {
        // Nothing here resizes the buffer, so it must already hold kWidth * kHeight pixels.
        uint32_t* out = &pixels[static_cast<size_t>(y) * kWidth];
        for (int32_t x = 0; x < kWidth; ++x) {
            const Rgba& p = canvas.at(x + left, y);
            out[x] = channel(p.r) << 16 | channel(p.g) << 8 | channel(p.b);
        }
    }
}

float fadeAt(int32_t frame)
{
    // Ten frames in and ten out: frame 0 gives 0, frame 5 gives 0.5, frames 10 to 31 give 1, and
    // frame 41, the last, is black again.
    return std::min({1.0f, static_cast<float>(frame) / 10.0f, static_cast<float>(kFrames - 1 - frame) / 10.0f});
}

// A slow pan across burned hills at dusk; the name rises out of the glow.
void introFrame(const Canvas& backdrop, Canvas& view, const Lettering& letters, int32_t frame,
                std::vector<uint32_t>& pixels)
{
    // The backdrop is 160 pixels wider than the view, so left runs from 0 to 160 (frame 20 gives
    // 78). Dividing by kFrames - 1 makes the last frame end exactly on the right edge.
    const int32_t left = frame * (backdrop.width() - kWidth) / (kFrames - 1);
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
            view.at(x, y) = backdrop.at(x + left, y);
    const float t = static_cast<float>(frame) / (kFrames - 1);
    // Sparks: the noise takes the spark's number but not the frame, so a spark keeps its own path.
    // It sways by 10 pixels and rises 260 over the movie; fmod brings it back in at the bottom.
    for (int32_t i = 0; i < 30; ++i) {
        const float x = hashNoise(i, 1, 5) * kWidth + std::sin(t * 6 + static_cast<float>(i)) * 10;
        const float y = kHeight - std::fmod(hashNoise(i, 2, 5) * kHeight + t * 260, static_cast<float>(kHeight));
        view.disc(x, y, 1.2f, hex(0xffb060, 200));
    }
    // The name starts at frame 13 (13/41 is about 0.32) and is fully opaque from frame 25, before
    // the closing fade begins after frame 31.
    if (t > 0.3f) {
        const float alpha = std::min(1.0f, (t - 0.3f) / 0.3f) * 255;
        const std::string name = "CINDERMARCH SKIRMARK";
        // measure and draw must get the same last argument, or the name is no longer centred. The
        // dark copy goes first so that the letters cover it.
        const int32_t x = (kWidth - letters.measure(name, 2)) / 2;
        letters.draw(view, x + 2, 252, name, hex(0x000000, alpha * 0.6f), 2);
        letters.draw(view, x, 250, name, hex(0xf4b050, alpha), 2);
    }
    toPixels(view, 0, fadeAt(frame), pixels);
}

Canvas introBackdrop()
{
    Canvas c(kWidth + 160, kHeight, hex(0));
    c.gradient(0, 0, c.width(), 300, hex(0x100a12), hex(0xc8682a));
    c.gradient(0, 300, c.width(), kHeight, hex(0xc8682a), hex(0x080404));
    c.glow(420, 300, 220, hex(0xffb040, 120));
    c.disc(420, 302, 30, hex(0xffd890));
    // Painted from back to front: each ridge lies lower and darker than the one before and covers
    // its foot, and the first also hides part of the sun.
    c.belowRidge([](float x) { return 310 - 60 * fractalNoise(x, 0, 200, 4, 9); }, hex(0x3a2420));
    c.belowRidge([](float x) { return 360 - 50 * fractalNoise(x, 0, 140, 4, 10); }, hex(0x1a100c));
    c.belowRidge([](float x) { return 420 - 20 * fractalNoise(x, 0, 90, 3, 11); }, hex(0x080504));
    return c;
}

// A console map: a radar sweep over the march country, blips of the squad.
void sceneFrame(const Canvas& backdrop, Canvas& view, const Lettering& letters, int32_t frame,
                std::vector<uint32_t>& pixels)
{
    view = backdrop;
    // The beam turns 2.2 radians a second. sceneSound uses the same 2.2 for its pings, so change
    // both together.
    const float angle = static_cast<float>(frame) / kFramesPerSecond * 2.2f;
    const float cx = kWidth / 2.0f;
    const float cy = kHeight / 2.0f + 10;
    // The beam and its afterglow: each line trails the last by 0.025 radians, its opacity falling
    // from 150 to 15.
    for (int32_t k = 0; k < 16; ++k) {
        const float a = angle - static_cast<float>(k) * 0.025f;
        view.line(cx, cy, cx + std::cos(a) * 190, cy + std::sin(a) * 190, 2.5f, hex(0x84de64, 150 - 9.0f * k));
    }
    for (int32_t i = 0; i < 6; ++i) {
        const float bx = cx - 60 + static_cast<float>(i % 3) * 22 + static_cast<float>(frame) * 0.8f;
        const float by = cy - 30 + static_cast<float>(i / 3) * 20;
        view.glow(bx, by, 9, hex(0xf0a030, 160));
        view.disc(bx, by, 2.2f, hex(0xffd27a));
    }
    const std::string text = "SQUAD 00 - MARCHING NORTH";
    // One more letter per frame: frame 0 shows none, and the 25 letters are complete at frame 25.
    const std::string line = text.substr(0, std::min(text.size(), static_cast<size_t>(frame)));
    letters.draw(view, 40, 440, line, hex(0x84de64), 1);
    toPixels(view, 0, fadeAt(frame), pixels);
}

Canvas sceneBackdrop()
{
    Canvas c(kWidth, kHeight, hex(0x050806));
    const float cx = kWidth / 2.0f;
    const float cy = kHeight / 2.0f + 10;
    // Rings at 50, 85, 120, 155 and 190 pixels; the outermost matches the length of the sweep's
    // beam.
    for (int32_t r = 50; r <= 190; r += 35)
        for (int32_t a = 0; a < 720; ++a) {
            const float t = static_cast<float>(a) / 720 * 2 * static_cast<float>(kPi);
            c.blend(static_cast<int32_t>(cx + std::cos(t) * static_cast<float>(r)),
                    static_cast<int32_t>(cy + std::sin(t) * static_cast<float>(r)), hex(0x2e6a2a, 200));
        }
    c.line(cx - 200, cy, cx + 200, cy, 1, hex(0x2e6a2a, 150));
    c.line(cx, cy - 200, cx, cy + 200, 1, hex(0x2e6a2a, 150));
    // Contour lines of the ground under the sweep.
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            // A pixel is on a contour when the height is just above a whole number: 5.05 is drawn,
            // 5.5 is not.
            const float h = fractalNoise(static_cast<float>(x), static_cast<float>(y), 120, 3, 31) * 12;
            if (h - std::floor(h) < 0.08f)
                c.blend(x, y, hex(0x1e4a1e, 150));
        }
    for (int32_t y = 0; y < kHeight; y += 2)
        c.fill(0, y, kWidth, y + 1, hex(0x000000, 50));
    return c;
}

// Sound: a wind drone with a slow swell (intro), or sonar pings (the scene).
double introSound(int32_t i)
{
    const double t = static_cast<double>(i) / kSampleRate;
    const double wind = (hashNoise(i, 0, 3) * 2 - 1) * 0.15 * (0.6 + 0.4 * std::sin(t * 1.7));
    // The second tone swells in over two seconds. The tones add up to at most 0.45, leaving room
    // for the wind below the clamp.
    const double drone = 0.3 * std::sin(2 * kPi * 55 * t) + 0.15 * std::sin(2 * kPi * 82.5 * t) * std::min(1.0, t / 2);
    return wind + drone;
}

double sceneSound(int32_t i)
{
    const double t = static_cast<double>(i) / kSampleRate;
    // Seconds since the beam last completed a turn, about 2.86 seconds each, so a second ping
    // falls within the 3.5 seconds. Each ping has faded to a twentieth after half a second.
    const double sinceSweep = std::fmod(t, 2 * kPi / 2.2);
    const double ping = 0.45 * std::sin(2 * kPi * 1320 * t) * std::exp(-sinceSweep * 6);
    const double hum = 0.08 * std::sin(2 * kPi * 60 * t);
    return ping + hum;
}

// A briefing card of the second tutorial's missions: the title over a dim
// field map, a marker pulsing at the objective.
void briefingFrame(const Canvas& backdrop, Canvas& view, const Lettering& letters, const std::string& title,
                   float markerX, int32_t frame, std::vector<uint32_t>& pixels)
{
    view = backdrop;
    // One pulse takes about nine frames, three quarters of a second; the glow's radius swings
    // between 18 and 28.
    const float pulse = 0.5f + 0.5f * std::sin(static_cast<float>(frame) * 0.7f);
    view.glow(markerX, 260, 18 + 10 * pulse, hex(0xf0a030, 120));
    view.disc(markerX, 260, 5, hex(0xffd27a));
    const int32_t x = (kWidth - letters.measure(title, 1)) / 2;
    letters.draw(view, x, 400, title, hex(0xd8dcc8), 1);
    toPixels(view, 0, fadeAt(frame), pixels);
}

Canvas briefingBackdrop()
{
    Canvas c(kWidth, kHeight, hex(0x0c100c));
    for (int32_t y = 0; y < kHeight; y += 40)
        c.line(0, static_cast<float>(y), kWidth, static_cast<float>(y), 1, hex(0x2e4a2a, 160));
    for (int32_t x = 0; x < kWidth; x += 40)
        c.line(static_cast<float>(x), 0, static_cast<float>(x), kHeight, 1, hex(0x2e4a2a, 160));
    c.belowRidge([](float x) { return 330 - 40 * fractalNoise(x, 0, 160, 3, 21); }, hex(0x1a2a18, 200));
    return c;
}

// A low hum under the briefing cards.
double briefingSound(int32_t i)
{
    const double t = static_cast<double>(i) / kSampleRate;
    return 0.25 * std::sin(2 * kPi * 70 * t) + 0.1 * std::sin(2 * kPi * 105 * t);
}

std::string writeIntroMovie(const fs::path& path, const PaintFrame& paint, double (*sound)(int32_t))
{
    platform::MovieWriterSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.framesPerSecond = kFramesPerSecond;
    settings.codec = platform::MovieVideoCodec::mpeg4;
    settings.sampleRate = kSampleRate;
    // The sound fades in over a tenth of a second and out over two tenths.
    const auto sample = [sound](int32_t i) {
        // Whole samples per frame: 22050 / 12 gives 1837, times 42 is 77154. The closing fade
        // reaches zero there.
        constexpr int32_t total = kSampleRate / kFramesPerSecond * kFrames;
        const double fade = std::min({1.0, i / 2205.0, (total - i) / 4410.0});
        // Clamping comes before scaling, so the result stays within 26000 either way and fits 16
        // bits.
        return static_cast<int16_t>(std::lround(std::clamp(sound(i) * fade, -1.0, 1.0) * 26000));
    };
    return writeMovie(path, settings, kFrames, paint, sample);
}

} // namespace

int generateIntroMovies(const GeneratorContext& context)
{
    const fs::path folder = context.output / "core/movie";
    const Lettering title(context.fontFolder / "DejaVuSans-Bold.ttf", 38);
    const Lettering console(context.fontFolder / "DejaVuSansMono-Bold.ttf", 18);
    const Canvas intro = introBackdrop();
    // One canvas serves all five movies. That works because every frame function overwrites it
    // entirely before drawing.
    Canvas view(kWidth, kHeight);
    std::string problem = writeIntroMovie(
        folder / "intro.bik",
        [&](int32_t frame, std::vector<uint32_t>& pixels) { introFrame(intro, view, title, frame, pixels); },
        introSound);
    // An empty text means success. A failure stops here, leaving the movies written earlier in
    // place.
    if (!problem.empty())
        return fail(problem);
    const Canvas scene = sceneBackdrop();
    problem = writeIntroMovie(
        folder / "ss00.bik",
        [&](int32_t frame, std::vector<uint32_t>& pixels) { sceneFrame(scene, view, console, frame, pixels); },
        sceneSound);
    if (!problem.empty())
        return fail(problem);
    // The second tutorial's three briefings, which a new campaign's movie archive offers.
    const Canvas briefing = briefingBackdrop();
    const struct {
        const char* file;
        const char* title;
        float markerX;
    } briefings[] = {
        {"tut2a.bik", "THE YARD", 180}, {"tut2b.bik", "THE CROSSING", 320}, {"tut2c.bik", "THE OUTPOST", 470}};
    const fs::path tutorial2 = context.output / "core/locale/missions/tutorial2";
    for (const auto& card : briefings) {
        problem = writeIntroMovie(
            tutorial2 / card.file,
            [&](int32_t frame, std::vector<uint32_t>& pixels) {
                briefingFrame(briefing, view, console, card.title, card.markerX, frame, pixels);
            },
            briefingSound);
        if (!problem.empty())
            return fail(problem);
    }
    return 0;
}

} // namespace kyvcontent
