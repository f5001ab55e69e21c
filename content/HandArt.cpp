/*
 * Paints the pictures of the two hand slots and synthesises two short sounds. Small functions each
 * return a finished canvas for one part in one state; generateHandArt() runs through both hands
 * and both button states, builds the file names from them and saves each canvas. The sounds come
 * from formulas of time that writeHandSound() samples, fades at the ends and stores as 16-bit
 * mono.
 */
#include "content/HandArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "content/Canvas.h"
#include "content/ContentFiles.h"

namespace kyvcontent {
namespace {

namespace fs = std::filesystem;

constexpr Rgba handRim = hex(0x0b0c0d);
constexpr Rgba handSteelTop = hex(0x4a5057);
constexpr Rgba handSteelBottom = hex(0x23272b);
constexpr Rgba handSteelLight = hex(0x9aa3ab);
constexpr Rgba handGlass = hex(0x0b130d);
constexpr Rgba handAmber = hex(0xf0a030);

// The slot's face: 140 x 69, a glass well for the item; pressed it sits
// deeper, with the bevel turned round. The left hand's grip mark is on the
// left, the right hand's on the right.
Canvas handFace(bool left, bool down)
{
    Canvas canvas(140, 69);
    // Pressing swaps the two ends of the gradient and, below, the light and dark sides of the
    // bevel; nothing changes size, so the up and down pictures fit the same place.
    canvas.gradient(0, 0, 140, 69, down ? handSteelBottom : handSteelTop, down ? handSteelTop : handSteelBottom);
    canvas.frame(0, 0, 140, 69, handRim);
    if (down)
        canvas.bevel(1, 1, 139, 68, withAlpha(handRim, 200), withAlpha(handSteelLight, 110));
    else
        canvas.bevel(1, 1, 139, 68, withAlpha(handSteelLight, 130), withAlpha(handRim, 200));
    canvas.fill(4, 4, 127, 50, handGlass);
    canvas.frame(4, 4, 127, 50, withAlpha(handAmber, down ? 200 : 130));
    // The two marks mirror each other in the 140 pixel width: 8 to 22 on the left, 118 to 132 on
    // the right.
    const int32_t x = left ? 8 : 118;
    canvas.fill(x, 54, x + 14, 57, withAlpha(handAmber, 180));
    return canvas;
}

// The magazine well the gauge is drawn in: 9 x 42, at (129, 5) of the slot.
Canvas ammoWell(bool down)
{
    Canvas canvas(9, 42);
    canvas.fill(0, 0, 9, 42, hex(0x000000, down ? 220 : 180));
    canvas.frame(0, 0, 9, 42, withAlpha(handSteelLight, down ? 90 : 140));
    return canvas;
}

// The aimed-shot box: 21 x 19 at (117, 47); a cross-hair, lit when on.
Canvas targetBox(bool down, bool on)
{
    Canvas canvas(21, 19);
    canvas.fill(0, 0, 21, 19, hex(0x000000, down ? 210 : 160));
    canvas.frame(0, 0, 21, 19, withAlpha(handSteelLight, 150));
    const Rgba mark = on ? handAmber : withAlpha(handSteelLight, 160);
    // Both strokes are 13 long and cross at (10.5, 9.5), the exact middle of the 21 x 19 box.
    canvas.line(10.5f, 3, 10.5f, 16, 1.5f, mark);
    canvas.line(4, 9.5f, 17, 9.5f, 1.5f, mark);
    if (on)
        canvas.glow(10.5f, 9.5f, 5, withAlpha(handAmber, 120));
    return canvas;
}

double handTone(double frequency, double t)
{
    return std::sin(2 * 3.14159265358979323846 * frequency * t);
}

bool writeHandSound(const fs::path& path, double seconds, double (*wave)(double t))
{
    constexpr int32_t rate = 22050;
    platform::PcmBuffer pcm;
    pcm.sampleRate = rate;
    pcm.channels = 1;
    // The fraction is dropped: 0.09 seconds give 1984.5, so 1984 samples.
    const auto frames = static_cast<int32_t>(seconds * rate);
    for (int32_t i = 0; i < frames; ++i) {
        // Rises from 0 over the first 20 samples and falls over the last 60, so the sound does not
        // begin or end with a jump that would be heard as a crack.
        const double edge = std::min({1.0, i / 20.0, (frames - i) / 60.0});
        // Clamping before the scaling keeps the value within what int16_t can hold.
        const double v = std::clamp(wave(static_cast<double>(i) / rate) * edge, -1.0, 1.0);
        pcm.samples.push_back(static_cast<int16_t>(std::lround(v * 32767)));
    }
    return writeWav(path, pcm);
}

} // namespace

int generateHandArt(const GeneratorContext& context)
{
    const fs::path btn = context.output / "core/gui/btn";
    for (const bool left : {true, false}) {
        const std::string stem = left ? "lhand_" : "rhand_";
        for (const bool down : {true, false}) {
            const std::string state = down ? "dn" : "up";
            // The well and the box do not depend on the hand, so both hands get equal copies under
            // their own names, such as lhand_dna and rhand_dna.
            const std::pair<std::string, Canvas> pictures[] = {
                {stem + state, handFace(left, down)},
                {stem + state + "a", ammoWell(down)},
                {stem + state + "t0", targetBox(down, false)},
                {stem + state + "t1", targetBox(down, true)},
            };
            for (const auto& [name, canvas] : pictures) {
                const fs::path path = btn / (name + ".zar");
                if (!canvas.writeZar(path))
                    return fail("cannot write " + path.string());
            }
        }
    }
    const fs::path sounds = context.output / "core/sound/game";
    // Switching items: a short double tick; the aimed-shot box: a rising chirp.
    if (!writeHandSound(sounds / "BUTN_ItemSwitch.wav", 0.09,
                    [](double t) { return 0.5 * handTone(1400, t) * std::exp(-t * 90) + 0.4 * handTone(900, t) * (t > 0.04 ? std::exp(-(t - 0.04) * 120) : 0.0); }))
        return fail("cannot write BUTN_ItemSwitch.wav");
    // The frequency itself grows with t before it is multiplied by t, so the pitch heard at a
    // moment is 700 + 8000 * t: 1100 Hz after 0.05 seconds.
    if (!writeHandSound(sounds / "BUTN_Target.wav", 0.12,
                    [](double t) { return 0.45 * handTone(700 + 4000 * t, t) * std::exp(-t * 30); }))
        return fail("cannot write BUTN_Target.wav");
    return 0;
}

} // namespace kyvcontent
