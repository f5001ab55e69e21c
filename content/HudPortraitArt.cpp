/*
 * Paints the portraits, rank badges, action-point dots and control buttons of the HUD, and
 * synthesises the clicks of its controls. generateHudPortraitArt() first collects all canvases in
 * a list of path and picture, then writes the list, then writes the sounds. Portraits take their
 * colours from a hash of the character's name, so no picture data is stored and the same name
 * gives the same face on every run. The round buttons share one face function that calls a symbol
 * function to draw the figure on it.
 */
#include "content/HudPortraitArt.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "content/Canvas.h"
#include "content/ContentFiles.h"
#include "game/core/Tables.h"

namespace kyvcontent {
namespace {

namespace fs = std::filesystem;

constexpr double kClickPi = 3.14159265358979323846;
constexpr int32_t kClickRate = 22050;

constexpr Rgba hudRim = hex(0x0b0c0d);
constexpr Rgba hudSteelTop = hex(0x4a5056);
constexpr Rgba hudSteelBottom = hex(0x24282c);
constexpr Rgba hudSteelLight = hex(0x9aa3ab);
constexpr Rgba hudGlass = hex(0x0c1410);
constexpr Rgba hudAmber = hex(0xf0a030);
constexpr Rgba hudGreen = hex(0x58d070);

// The characters of the demo missions, by their display names.
const char* const kPortraitNames[] = {"Member 1", "Member 2", "Member 3", "Member 4", "Member 5", "Member 6"};

// The stock characters, by their display names; character selection also shows them large.
const char* const kStockPortraitNames[] = {"Tamsin Ashgrove", "Oskar Brandt", "Mara Kestrel", "Ivo Voss"};

// The characters the squad talks to, by their display names: the dialogue panel shows them.
const char* const kSpeakerPortraitNames[] = {"Trader", "Quartermaster"};
// The campaign's recruits, by their display names: the recruit panel and the squad bar show them.
const char* const kRecruitPortraitNames[] = {"Scout"};

// A 32-bit FNV-1a hash over the bytes of the name, relying on unsigned wrap-around. Reading the
// bytes as unsigned char matters for names outside ASCII: a negative char would be sign-extended
// and change the upper bits too. Changing this function recolours the portraits.
uint32_t nameSeed(const std::string& name)
{
    uint32_t h = 2166136261u;
    for (unsigned char c : name)
        h = (h ^ c) * 16777619u;
    return h;
}

// A head and shoulders on a dark glass plate, lit from the left; colours from the name.
Canvas portrait(const std::string& name, bool unknown)
{
    Canvas canvas(75, 100);
    const uint32_t seed = nameSeed(name);
    canvas.gradient(0, 0, 75, 100, hex(0x1a2420), hex(0x080c0a));
    canvas.grain(0.05f, seed);
    // The unknown portrait is a grey silhouette with a question mark made of three strokes and a
    // dot. Here the name only seeds the grain.
    if (unknown) {
        canvas.disc(37.5f, 40, 17, hex(0x303834));
        canvas.polygon({{8, 100}, {16, 70}, {59, 70}, {67, 100}}, hex(0x303834));
        canvas.line(31, 33, 37, 28, 3, hex(0x78847c));
        canvas.line(37, 28, 44, 33, 3, hex(0x78847c));
        canvas.line(44, 33, 38, 42, 3, hex(0x78847c));
        canvas.disc(38, 50, 2.2f, hex(0x78847c));
    } else {
        // Different parts of the hash choose skin, hair and cloth, so they vary separately. The
        // tone runs from 0.45 to 0.85, which puts the red of the skin between 130 and 210, and no
        // channel can pass 255.
        const float tone = 0.45f + 0.4f * static_cast<float>(seed % 97) / 96.0f;
        const Rgba skin{200 * tone + 40, 160 * tone + 30, 130 * tone + 20, 255};
        const Rgba hair = mix(hex(0x2a1c10), hex(0xc8a060), static_cast<float>((seed >> 8) % 100) / 100.0f);
        const Rgba cloth = mix(hex(0x3a4a30), hex(0x5a4a38), static_cast<float>((seed >> 16) % 100) / 100.0f);
        // Painted from back to front: shoulders, neck, head, hair, then eyes and mouth. Hair
        // before head would be covered by the disc.
        canvas.polygon({{6, 100}, {14, 72}, {61, 72}, {69, 100}}, cloth);
        canvas.fill(31, 58, 45, 74, skin);
        canvas.disc(38, 42, 17, skin);
        canvas.polygon({{21, 40}, {24, 25}, {38, 21}, {53, 26}, {55, 40}, {48, 31}, {28, 31}}, hair);
        canvas.disc(31, 43, 2, hex(0x101010));
        canvas.disc(45, 43, 2, hex(0x101010));
        canvas.line(33, 52, 43, 52, 1.5f, hex(0x6a3a30));
        canvas.glow(22, 30, 30, hex(0xffffff, 40));
    }
    canvas.vignette(0.35f);
    return canvas;
}

// The large portrait of character selection: the squad portrait drawn three times
// as large, each pixel blended from its four nearest.
Canvas bigPortrait(const std::string& name)
{
    constexpr int32_t kScale = 3;
    const Canvas small = portrait(name, false);
    Canvas canvas(small.width() * kScale, small.height() * kScale);
    for (int32_t y = 0; y < canvas.height(); ++y)
        for (int32_t x = 0; x < canvas.width(); ++x) {
            // Maps the middle of a large pixel to a position between the middles of small ones. x
            // = 4 gives 4.5 / 3 - 0.5 = 1, exactly small pixel 1. x = 0 would give -0.33 and is
            // held at 0; otherwise the weight fx would be negative.
            const float sx = std::max(0.0f, (static_cast<float>(x) + 0.5f) / kScale - 0.5f);
            const float sy = std::max(0.0f, (static_cast<float>(y) + 0.5f) / kScale - 0.5f);
            const int32_t x0 = static_cast<int32_t>(sx);
            const int32_t y0 = static_cast<int32_t>(sy);
            // At the right and bottom edges there is no next pixel. x = 224 gives 74.33, so x0 is
            // 74 and x1 is held at 74 too, and the pixel is blended with itself.
            const int32_t x1 = std::min(x0 + 1, small.width() - 1);
            const int32_t y1 = std::min(y0 + 1, small.height() - 1);
            const float fx = sx - static_cast<float>(x0);
            const float fy = sy - static_cast<float>(y0);
            canvas.at(x, y) =
                mix(mix(small.at(x0, y0), small.at(x1, y0), fx), mix(small.at(x0, y1), small.at(x1, y1), fx), fy);
        }
    return canvas;
}

// A rank badge, 16 x 16: chevrons for the enlisted ranks, bars and stars for the officers.
Canvas rankBadge(int32_t rank)
{
    Canvas canvas(16, 16);
    canvas.fill(0, 0, 16, 16, hex(0x101412, 220));
    canvas.frame(0, 0, 16, 16, withAlpha(hudAmber, 230));
    // Rank 0 gets a single dot, 1 to 4 as many chevrons, and 5 to 8 four chevrons plus a small
    // tick for each rank above 4. Ranks 9 to 11 get one to three bars, 12 and 13 four and five
    // discs. Rank 6, for example, has four chevrons and two ticks.
    if (rank == 0) {
        canvas.disc(8, 8, 2.5f, withAlpha(hudAmber, 200));
    } else if (rank <= 8) {
        const int32_t chevrons = std::min(rank, 4);
        for (int32_t i = 0; i < chevrons; ++i) {
            const float y = 4.0f + 3.0f * static_cast<float>(i);
            canvas.line(3, y, 8, y + 2.5f, 1.4f, hudAmber);
            canvas.line(8, y + 2.5f, 13, y, 1.4f, hudAmber);
        }
        if (rank > 4)
            for (int32_t i = 0; i < rank - 4; ++i)
                canvas.fill(3 + 3 * i, 14, 5 + 3 * i, 15, hudAmber);
    } else {
        const int32_t marks = rank - 8; // 1..5
        for (int32_t i = 0; i < marks; ++i) {
            // Marks are 2.5 apart. For bars the fraction is cut off, so they start at 3, 5 and 8.
            // A sixth mark would be centred at 16.5, outside the badge.
            const float x = 3.0f + 2.5f * static_cast<float>(i);
            if (rank < 12)
                canvas.fill(static_cast<int32_t>(x), 3, static_cast<int32_t>(x) + 2, 13, hudAmber);
            else
                canvas.disc(x + 1, 8, 1.6f, hex(0xfff0c0));
        }
    }
    return canvas;
}

// An action-point dot, 8 x 8: a light one (tinted green when drawn) and a dark one.
Canvas dot(bool lit)
{
    Canvas canvas(8, 8);
    canvas.disc(4, 4, 3.5f, lit ? hex(0xe0e0e0) : hex(0x303634));
    // The small spot sits up and left of the middle, as a highlight on the dot.
    canvas.disc(3.2f, 3.2f, 1.2f, lit ? hex(0xffffff) : hex(0x4a524e));
    return canvas;
}

// A steel button face; pressed ones are darker and sunk.
Canvas face(int32_t w, int32_t h, bool down)
{
    Canvas canvas(w, h);
    // Pressed, the gradient starts with the colour the raised face ends with and gets darker from
    // there.
    canvas.gradient(0, 0, w, h, down ? hudSteelBottom : hudSteelTop, down ? hex(0x181b1e) : hudSteelBottom);
    canvas.frame(0, 0, w, h, hudRim);
    if (down)
        canvas.bevel(1, 1, w - 1, h - 1, withAlpha(hudRim, 200), withAlpha(hudSteelLight, 90));
    else
        canvas.bevel(1, 1, w - 1, h - 1, withAlpha(hudSteelLight, 140), withAlpha(hudRim, 200));
    return canvas;
}

// A round toggle face with a symbol drawn by the caller; a lit ring while down.
template <typename Symbol> Canvas roundFace(int32_t w, int32_t h, bool down, Symbol symbol)
{
    Canvas canvas(w, h);
    const float cx = static_cast<float>(w) / 2;
    const float cy = static_cast<float>(h) / 2;
    // One pixel is left free around the disc. For a 24 x 24 button r is 11, so the ring reaches to
    // 10 and the middle to 8, which leaves a ring two pixels wide.
    const float r = static_cast<float>(std::min(w, h)) / 2 - 1;
    canvas.disc(cx, cy, r, hudRim);
    canvas.disc(cx, cy, r - 1, down ? hex(0xd8d8d8) : hex(0x5a6066));
    canvas.disc(cx, cy, r - 3, down ? hex(0xf4f4f4) : hex(0x3a3f44));
    // The symbol is dark while down because the face is then almost white. Any callable with these
    // four arguments will do; it draws relative to the middle, so it works for both button sizes.
    symbol(canvas, cx, cy, down ? hex(0x202020) : hex(0xb0b8c0));
    canvas.clearTransparent();
    return canvas;
}

void standing(Canvas& c, float cx, float cy, Rgba ink)
{
    c.disc(cx, cy - 6, 2, ink);
    c.line(cx, cy - 4, cx, cy + 3, 2, ink);
    c.line(cx, cy + 3, cx - 3, cy + 8, 1.6f, ink);
    c.line(cx, cy + 3, cx + 3, cy + 8, 1.6f, ink);
}
void crouching(Canvas& c, float cx, float cy, Rgba ink)
{
    // The strokes zigzag from the neck back to the hip, forward to the knee and down to the foot.
    c.disc(cx + 1, cy - 3, 2, ink);
    c.line(cx, cy - 1, cx - 2, cy + 4, 2, ink);
    c.line(cx - 2, cy + 4, cx + 3, cy + 5, 1.6f, ink);
    c.line(cx + 3, cy + 5, cx + 2, cy + 8, 1.6f, ink);
}
void prone(Canvas& c, float cx, float cy, Rgba ink)
{
    c.disc(cx + 7, cy + 3, 2, ink);
    c.line(cx - 8, cy + 5, cx + 5, cy + 5, 2, ink);
}
// The sentry eye with one, two or three rays.
void sentry(Canvas& c, float cx, float cy, Rgba ink, int32_t rays)
{
    c.disc(cx, cy, 4, ink);
    c.disc(cx, cy, 1.5f, hex(0x000000));
    for (int32_t i = 0; i < rays; ++i) {
        // The angles are -0.6, 0 and 0.6 radians. As y grows downward, one ray points up and to
        // the right, the second adds a level one and the third points down. They run from 5 to 9
        // pixels out, clear of the eye's radius of 4.
        const float a = static_cast<float>(-0.6 + 0.6 * i);
        c.line(cx + 5 * std::cos(a), cy + 5 * std::sin(a), cx + 9 * std::cos(a), cy + 9 * std::sin(a), 1.2f, ink);
    }
}
void overwatch(Canvas& c, float cx, float cy, Rgba ink)
{
    c.line(cx - 8, cy, cx + 8, cy, 1.2f, ink);
    c.line(cx, cy - 8, cx, cy + 8, 1.2f, ink);
    c.disc(cx, cy, 2, ink);
}
void mapSymbol(Canvas& c, float cx, float cy, Rgba ink)
{
    c.line(cx - 6, cy - 5, cx - 2, cy - 3, 1.4f, ink);
    c.line(cx - 2, cy - 3, cx + 2, cy - 5, 1.4f, ink);
    c.line(cx + 2, cy - 5, cx + 6, cy - 3, 1.4f, ink);
    c.line(cx - 6, cy + 4, cx + 6, cy + 4, 1.4f, ink);
    c.disc(cx, cy, 1.6f, ink);
}
void textSymbol(Canvas& c, float cx, float cy, Rgba ink)
{
    for (int32_t i = -1; i <= 1; ++i)
        c.line(cx - 6, cy + 4.0f * static_cast<float>(i), cx + 6, cy + 4.0f * static_cast<float>(i), 1.3f, ink);
}

// The squad button, 80 x 30: a plate with a glass strip for the health bar.
Canvas squadFace(bool down)
{
    Canvas canvas = face(80, 30, down);
    // The strip keeps its place in both states, so a bar drawn over it does not have to move when
    // the button is pressed.
    canvas.fill(6, 19, 75, 24, hudGlass);
    canvas.frame(6, 19, 75, 24, withAlpha(hudGreen, down ? 160 : 90));
    return canvas;
}

double clickTone(double frequency, double t)
{
    return std::sin(2 * kClickPi * frequency * t);
}

// A click of the in-game controls: a short tone falling from the first frequency, with a little noise.
bool writeClick(const fs::path& path, double seconds, double from, double to, uint32_t seed)
{
    platform::PcmBuffer pcm;
    pcm.sampleRate = kClickRate;
    pcm.channels = 1;
    const auto frames = static_cast<int32_t>(seconds * kClickRate);
    for (int32_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kClickRate;
        // A target above the starting frequency makes the tone rise instead, as the map click does
        // with 700 and 1100.
        const double f = from + (to - from) * t / seconds;
        // Stretches a value between 0 and 1 to the range -1 to 1, so that the noise swings evenly
        // around silence.
        const double noise = hashNoise(i, 0, seed) * 2.0 - 1.0;
        const double edge = std::min({1.0, i / 20.0, (frames - i) / 60.0});
        // The noise dies away much faster than the tone: after 0.01 seconds about 5 percent of it
        // is left, against 67 percent of the tone. It is heard only as the attack of the click.
        // The two parts add up to 0.8 at most.
        const double v = (0.5 * clickTone(f, t) * std::exp(-t * 40) + 0.3 * noise * std::exp(-t * 300)) * edge;
        pcm.samples.push_back(static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767)));
    }
    return writeWav(path, pcm);
}

} // namespace

// Nothing is written until all pictures are drawn. The first failed write ends the run with 1,
// leaving the files saved before it, and the sounds are not attempted if a picture fails.
int generateHudPortraitArt(const GeneratorContext& context)
{
    const fs::path gui = context.output / "core/gui";
    std::vector<std::pair<fs::path, Canvas>> pictures;
    // The display name is the file name as well as the seed of the colours, so renaming a
    // character gives a new file and a new face.
    for (const char* name : kPortraitNames)
        pictures.emplace_back(gui / "char" / (std::string(name) + ".zar"), portrait(name, false));
    for (const char* name : kStockPortraitNames)
        pictures.emplace_back(gui / "char" / (std::string(name) + ".zar"), portrait(name, false));
    for (const char* name : kSpeakerPortraitNames)
        pictures.emplace_back(gui / "char" / (std::string(name) + ".zar"), portrait(name, false));
    for (const char* name : kRecruitPortraitNames)
        pictures.emplace_back(gui / "char" / (std::string(name) + ".zar"), portrait(name, false));
    pictures.emplace_back(gui / "char/no_char.zar", portrait("no_char", true));
    for (const char* name : kStockPortraitNames)
        pictures.emplace_back(gui / "char/big" / (std::string(name) + ".zar"), bigPortrait(name));
    // The file is named after the rank's display text, while the badge depends only on the number.
    for (int32_t rank = 0; rank < kyv::Tables::kRankCount; ++rank)
        pictures.emplace_back(gui / "rank" / (kyv::Tables::rankName(rank).toUtf8() + ".zar"), rankBadge(rank));
    pictures.emplace_back(gui / "misc/ap_dot_front.zar", dot(true));
    pictures.emplace_back(gui / "misc/ap_dot_back.zar", dot(false));
    const fs::path btn = gui / "btn";
    // Each button is made once raised and once pressed under the same stem, for example
    // stand_up.zar and stand_dn.zar.
    for (bool down : {false, true}) {
        const std::string state = down ? "_dn.zar" : "_up.zar";
        pictures.emplace_back(btn / ("gbar_std" + state), face(52, 22, down));
        pictures.emplace_back(btn / ("squad" + state), squadFace(down));
        pictures.emplace_back(btn / ("stand" + state), roundFace(24, 24, down, standing));
        pictures.emplace_back(btn / ("crouch" + state), roundFace(24, 24, down, crouching));
        pictures.emplace_back(btn / ("prone" + state), roundFace(24, 24, down, prone));
        // sentry() needs the number of rays, which the symbol call does not pass, so a lambda
        // carries it along.
        for (int32_t rays = 1; rays <= 3; ++rays)
            pictures.emplace_back(btn / ("sentry" + std::to_string(rays) + state),
                                  roundFace(24, 24, down, [rays](Canvas& c, float cx, float cy, Rgba ink) {
                                      sentry(c, cx, cy, ink, rays);
                                  }));
        pictures.emplace_back(btn / ("overwatch" + state), roundFace(24, 24, down, overwatch));
        pictures.emplace_back(btn / ("map" + state), roundFace(28, 28, down, mapSymbol));
        pictures.emplace_back(btn / ("text" + state), roundFace(28, 28, down, textSymbol));
    }
    for (const auto& [path, canvas] : pictures)
        if (!canvas.writeZar(path))
            return fail("cannot write " + path.string());

    const fs::path sounds = context.output / "core/sound/game";
    // Each click has its own seed, so that the noise at the start differs from one control to the
    // next.
    const struct {
        const char* name;
        double seconds, from, to;
        uint32_t seed;
    } clicks[] = {
        {"BUTN_Character.wav", 0.08, 1400, 900, 41},
        {"BUTN_InGame2.wav", 0.06, 2200, 1600, 42},
        {"BUTN_InGameMap.wav", 0.1, 700, 1100, 43},
        {"BUTN_TextLog.wav", 0.07, 1800, 1200, 44},
    };
    for (const auto& click : clicks)
        if (!writeClick(sounds / click.name, click.seconds, click.from, click.to, click.seed))
            return fail(std::string("cannot write ") + click.name);
    return 0;
}

} // namespace kyvcontent
