/*
 * Composes pieces as lists of timed notes and synthesises each into a mono WAV file. The composing
 * functions only fill Piece values, with times in beats; generateMusic then has render add every
 * note into one float buffer, scales that buffer to a common peak, fades its ends and writes it as
 * 16-bit samples. Pieces are independent of each other, and the only shared state is constant
 * tables built on first use.
 */
#include "content/MusicContent.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "content/Canvas.h"
#include "content/ContentFiles.h"

namespace kyvcontent {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

enum class Voice { pad, brass, bass, bell, drum, timpani, snare };

struct Note {
    double beat;   // start
    double length; // in beats
    int32_t pitch; // MIDI note number; unused by the drums
    // Matters only relative to the other notes of the same piece, because generateMusic rescales
    // the finished mix to a fixed peak.
    double level;
    Voice voice;
};

struct Piece {
    std::string name; // below core/music
    double tempo;     // beats per minute
    // Sets the length of the written file independently of the notes: sound past it is cut off,
    // and time after the last note stays silent.
    double seconds;
    std::vector<Note> notes;
};

// A sine table, so a few million partials cost little.
const std::array<float, 4096>& sineTable()
{
    static const std::array<float, 4096> table = [] {
        std::array<float, 4096> t{};
        for (size_t i = 0; i < t.size(); ++i)
            t[i] = static_cast<float>(std::sin(2 * kPi * static_cast<double>(i) / 4096));
        return t;
    }();
    return table;
}

double sine(double phase)
{
    const double wrapped = phase - std::floor(phase);
    return sineTable()[static_cast<size_t>(wrapped * 4096) & 4095];
}

double frequencyOf(int32_t pitch)
{
    // Equal temperament around pitch 69 at 440 Hz; twelve steps down, pitch 57, gives 220 Hz.
    return 440.0 * std::pow(2.0, (pitch - 69) / 12.0);
}

// Adds one note into the buffer.
void render(std::vector<float>& out, const Note& note, double secondsPerBeat, uint32_t seed)
{
    // Must not be negative, since the sum with i is cast to an unsigned index below and only the
    // upper end of the buffer is checked.
    const auto start = static_cast<int64_t>(note.beat * secondsPerBeat * kRate);
    const double length = note.length * secondsPerBeat;
    const double tail = note.voice == Voice::pad ? 0.8 : note.voice == Voice::bell ? 2.0 : 0.3;
    const auto frames = static_cast<int64_t>((length + tail) * kRate);
    // The drum and snare ignore this, so their notes carry pitch 0; the timpani does use it and
    // needs a real pitch.
    const double f = frequencyOf(note.pitch);
    for (int64_t i = 0; i < frames && start + i < static_cast<int64_t>(out.size()); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Release after the written length.
        const double release = t < length ? 1.0 : std::max(0.0, 1.0 - (t - length) / tail);
        double v = 0;
        switch (note.voice) {
        case Voice::pad: {
            const double attack = std::min(1.0, t / 0.6);
            const double vibrato = 0.003 * sine(5.0 * t);
            // Partial k is weighted 1 / k^1.4, so the second sounds at about 0.38 of the first.
            // The array is static so that the powers are worked out once and not for every sample.
            static const double weights[] = {1.0, 1 / std::pow(2, 1.4), 1 / std::pow(3, 1.4), 1 / std::pow(4, 1.4),
                                             1 / std::pow(5, 1.4)};
            for (int32_t k = 1; k <= 5; ++k)
                v += sine(f * k * t * (1 + vibrato) + 0.01 * k) * weights[k - 1];
            v *= 0.35 * attack * release;
            break;
        }
        case Voice::brass: {
            const double attack = std::min(1.0, t / 0.04);
            // Falls from 1.0 at the attack towards 0.6. Partial k is weighted bright^k / k, so the
            // upper partials fade faster and a held note mellows: the second goes from 0.5 towards
            // 0.18.
            const double bright = 0.6 + 0.4 * std::exp(-t * 3);
            double weight = bright;
            for (int32_t k = 1; k <= 7; ++k, weight *= bright)
                v += sine(f * k * t) * weight / k;
            v *= 0.4 * attack * release;
            break;
        }
        case Voice::bass:
            v = (sine(f * t) + 0.3 * sine(2 * f * t)) * std::min(1.0, t / 0.02) * std::exp(-t * 1.2) * release * 0.6;
            break;
        case Voice::bell:
            // The upper partials sit at 2.76 and 5.4 times the pitch, not at whole multiples,
            // which gives the metallic ring. Release is not applied: the exponential decay has to
            // bring the note close to silence by the end of its 2 second tail.
            v = (sine(f * t) + 0.5 * sine(f * 2.76 * t) * std::exp(-t * 2) +
                 0.25 * sine(f * 5.4 * t) * std::exp(-t * 4)) *
                std::exp(-t * 1.6) * 0.4;
            break;
        case Voice::drum:
            // The pitch starts at 140 Hz and settles at 60 Hz, with a brief noise click on top.
            // The second argument of hashNoise differs between the three noisy voices, and the
            // seed differs between notes, so their noise inputs do not coincide.
            v = (sine((60 + 80 * std::exp(-t * 30)) * t) * std::exp(-t * 9) +
                 0.3 * (hashNoise(static_cast<int32_t>(i), 1, seed) * 2 - 1) * std::exp(-t * 60)) *
                0.8;
            break;
        case Voice::timpani:
            v = (sine((f - 10 * std::exp(-t * 8)) * t) * std::exp(-t * 2.5) +
                 0.2 * (hashNoise(static_cast<int32_t>(i), 2, seed) * 2 - 1) * std::exp(-t * 40)) *
                0.8;
            break;
        case Voice::snare:
            v = ((hashNoise(static_cast<int32_t>(i), 3, seed) * 2 - 1) * std::exp(-t * 22) +
                 0.3 * sine(190 * t) * std::exp(-t * 30)) *
                0.45;
            break;
        }
        // Notes are summed without a limit, so overlapping ones may exceed 1.0 here; generateMusic
        // scales the result down before converting it to integers.
        out[static_cast<size_t>(start + i)] += static_cast<float>(v * note.level);
    }
}

// Chords of three notes held for the given beats, one after another.
void chords(std::vector<Note>& notes, double from, double beats, const std::vector<std::array<int32_t, 3>>& list,
            Voice voice, double level)
{
    double beat = from;
    for (const auto& chord : list) {
        for (int32_t pitch : chord)
            notes.push_back({beat, beats, pitch, level, voice});
        // The next chord starts where the written length ends, so the release tail of the last one
        // sounds under its attack.
        beat += beats;
    }
}

// The fallen: a slow dirge in D minor under a tolling bell and timpani.
Piece dirge()
{
    Piece piece{"battle/MX_END_DTH.MP3", 56, 20.0, {}};
    chords(piece.notes, 0, 4, {{50, 53, 57}, {46, 50, 53}, {43, 46, 50}, {45, 49, 52}}, Voice::pad, 0.8);
    for (int32_t bar = 0; bar < 4; ++bar) {
        // Each root lies an octave below the lowest note of the pad chord in the same bar; the
        // timpani adds the octave back.
        const int32_t roots[] = {38, 34, 31, 33};
        piece.notes.push_back({bar * 4.0, 4, roots[bar], 0.9, Voice::bass});
        piece.notes.push_back({bar * 4.0, 1, roots[bar] + 12, 0.7, Voice::timpani});
        piece.notes.push_back({bar * 4.0 + 2, 1, 74, 0.35, Voice::bell});
    }
    const int32_t melody[] = {69, 67, 65, 64, 62, 65, 64, 62, 61, 62};
    // Pairs with melody entry by entry, so both arrays need the same count. The lengths add up to
    // 16 beats, taking the line from beat 1 to beat 17, over the closing chord.
    const double lengths[] = {2, 1, 1, 2, 2, 1.5, 0.5, 2, 2, 2};
    double beat = 1;
    for (size_t i = 0; i < std::size(melody); ++i) {
        piece.notes.push_back({beat, lengths[i], melody[i], 0.5, Voice::brass});
        beat += lengths[i];
    }
    piece.notes.push_back({16, 2, 38, 1.0, Voice::timpani});
    chords(piece.notes, 16, 2.5, {{50, 53, 57}}, Voice::pad, 0.8);
    return piece;
}

// The mission failed: a restless pulse under chords that never resolve.
Piece unresolved()
{
    Piece piece{"battle/MX_END_INC.MP3", 84, 17.0, {}};
    // Six chords of 4 beats last 24 beats, about 17.14 seconds at this tempo, so the 17 second
    // file ends just inside the last one.
    chords(piece.notes, 0, 4, {{57, 60, 64}, {53, 57, 60}, {55, 59, 62}, {52, 56, 59}, {53, 57, 62}, {52, 57, 59}},
           Voice::pad, 0.7);
    for (int32_t beat = 0; beat < 22; ++beat) {
        piece.notes.push_back({static_cast<double>(beat), 0.5, 45, 0.6, Voice::bass});
        if (beat % 2 == 1)
            piece.notes.push_back({beat + 0.5, 0.25, 0, 0.35, Voice::snare});
    }
    const int32_t bells[] = {76, 72, 74, 71, 72, 69, 71, 68};
    for (int32_t i = 0; i < 8; ++i)
        piece.notes.push_back({i * 3.0 + 0.5, 1, bells[i], 0.3, Voice::bell});
    piece.notes.push_back({22, 2, 40, 0.8, Voice::timpani});
    return piece;
}

// Victory: a brass fanfare in C major over drums.
Piece fanfare()
{
    Piece piece{"battle/MX_END_VCT.MP3", 112, 20.0, {}};
    const int32_t calls[] = {60, 64, 67, 72, 67, 72, 76, 79};
    // These add up to 8.5 beats, so the last call is still held when the chords and the tune enter
    // at beat 8.
    const double lengths[] = {0.5, 0.5, 0.5, 1.5, 0.5, 1, 1, 3};
    double beat = 0;
    for (size_t i = 0; i < std::size(calls); ++i) {
        piece.notes.push_back({beat, lengths[i], calls[i], 0.6, Voice::brass});
        piece.notes.push_back({beat, lengths[i], calls[i] - 12, 0.35, Voice::brass});
        beat += lengths[i];
    }
    chords(piece.notes, 8, 4, {{60, 64, 67}, {65, 69, 72}, {67, 71, 74}, {60, 64, 67}, {65, 69, 72}, {67, 71, 74}},
           Voice::pad, 0.6);
    const int32_t tune[] = {72, 74, 76, 77, 79, 77, 76, 74, 76, 72, 74, 71, 72};
    // Adds up to 20 beats, from beat 8 to 28. The pad chords go on to beat 32, where the final
    // timpani stroke and brass chord take over.
    const double tuneLengths[] = {1, 1, 1, 1, 2, 1, 1, 2, 1, 1, 2, 2, 4};
    beat = 8;
    for (size_t i = 0; i < std::size(tune); ++i) {
        piece.notes.push_back({beat, tuneLengths[i], tune[i], 0.55, Voice::brass});
        beat += tuneLengths[i];
    }
    for (int32_t b = 0; b < 36; ++b) {
        piece.notes.push_back({static_cast<double>(b), 0.5, 0, b % 2 == 0 ? 0.8 : 0.5, Voice::drum});
        piece.notes.push_back({b + 0.5, 0.25, 0, 0.3, Voice::snare});
        if (b % 4 == 0)
            piece.notes.push_back({static_cast<double>(b), 4, b % 8 == 0 ? 36 : 41, 0.8, Voice::bass});
    }
    piece.notes.push_back({32, 4, 48, 1.0, Voice::timpani});
    chords(piece.notes, 32, 4, {{60, 64, 67}}, Voice::brass, 0.45);
    return piece;
}

// A calm mission track: slow pad chords over a soft bass, a bell now and then.
Piece calmTrack(const char* name, int32_t key, double seconds)
{
    Piece piece{name, 60, seconds, {}};
    const std::vector<std::array<int32_t, 3>> progression = {{0, 4, 7}, {-3, 0, 4}, {-7, -3, 0}, {-5, -1, 2}};
    // At tempo 60 a beat is one second and a bar is four. A part bar is dropped: 30 seconds gives
    // 7 bars, and the rest of the file is left to the tails and silence.
    const int32_t bars = static_cast<int32_t>(seconds / 4);
    for (int32_t bar = 0; bar < bars; ++bar) {
        // Holds semitone offsets from key, repeating every four bars; with key 60 the second chord
        // is 57, 60, 64.
        const auto& chord = progression[static_cast<size_t>(bar) % progression.size()];
        chords(piece.notes, bar * 4.0, 4, {{key + chord[0], key + chord[1], key + chord[2]}}, Voice::pad, 0.6);
        piece.notes.push_back({bar * 4.0, 4, key - 12 + chord[0], 0.5, Voice::bass});
        if (bar % 2 == 1)
            piece.notes.push_back({bar * 4.0 + 2, 1, key + 12 + chord[2], 0.25, Voice::bell});
    }
    return piece;
}

// A short overlay laid over a calm track: a call of a few notes.
Piece overlay(const char* name, Voice voice, std::vector<int32_t> notes)
{
    // Four seconds at this tempo is six beats. Three notes leave room for the last bell, struck at
    // 1.33 seconds, to ring out its tail; a seventh note would fall outside the file.
    Piece piece{name, 90, 4.0, {}};
    double beat = 0;
    for (int32_t pitch : notes) {
        piece.notes.push_back({beat, 1, pitch, 0.5, voice});
        beat += 1;
    }
    return piece;
}

// Battle music of one kind: a driving drum and bass under a brass figure on the kind's root, looped.
Piece battleTrack(const std::string& name, int32_t root)
{
    Piece piece{"battle/MX_BA_" + name + ".mp3", 132, 12.0, {}};
    // 12 seconds at 132 beats a minute is 26.4 beats, so 26 whole beats fill the file.
    const int32_t beats = 26;
    for (int32_t b = 0; b < beats; ++b) {
        piece.notes.push_back({static_cast<double>(b), 0.5, 0, b % 2 == 0 ? 0.9 : 0.6, Voice::drum});
        piece.notes.push_back({b + 0.5, 0.25, 0, 0.35, Voice::snare});
        piece.notes.push_back({static_cast<double>(b), 0.5, root - 12 + (b % 4 == 3 ? 3 : 0), 0.7, Voice::bass});
    }
    // Semitones above the octave over root. The 24 brass notes play it three times, leaving the
    // last two beats to the drums and bass.
    const int32_t figure[] = {0, 3, 7, 5, 3, 0, -2, 0};
    for (int32_t i = 0; i < 24; ++i)
        piece.notes.push_back({i * 1.0, 0.75, root + 12 + figure[i % 8], 0.45, Voice::brass});
    return piece;
}

// The closing sting of a battle kind: a timpani roll into one held chord.
Piece battleSting(const std::string& name, int32_t root)
{
    Piece piece{"battle/MX_BA_" + name + "_END.mp3", 100, 3.0, {}};
    // Four strokes a quarter of a beat apart fill beat 0, so the chord enters on beat 1 directly
    // after the roll.
    for (int32_t i = 0; i < 4; ++i)
        piece.notes.push_back({i * 0.25, 0.25, root - 12, 0.6, Voice::timpani});
    chords(piece.notes, 1, 3, {{root, root + 4, root + 7}}, Voice::brass, 0.5);
    return piece;
}

// The pieces: the end screens, the demo mission's calm tracks and overlays, and the nine battle kinds.
std::vector<Piece> pieces()
{
    std::vector<Piece> all = {dirge(), unresolved(), fanfare()};
    all.push_back(calmTrack("mission/demo1.mp3", 62, 40.0));
    all.push_back(calmTrack("mission/demo2.mp3", 57, 36.0));
    all.push_back(overlay("mission/demoHorn.mp3", Voice::brass, {69, 74, 76}));
    all.push_back(overlay("mission/demoBell.mp3", Voice::bell, {81, 78, 74}));
    // The world map's two tracks, which play in turn while the map is open.
    all.push_back(calmTrack("gui/MX_MENU_WORLDMAP1.mp3", 55, 32.0));
    all.push_back(calmTrack("gui/MX_MENU_WORLDMAP2.mp3", 60, 30.0));
    const char* const kinds[] = {"RAI", "QWX", "HKR", "SKV", "ROB", "CRI", "TRI", "GEN", "FIN"};
    int32_t root = 45;
    for (const char* kind : kinds) {
        all.push_back(battleTrack(kind, root));
        all.push_back(battleSting(kind, root));
        // Steps up five semitones and wraps within the octave from 45 to 56: 45, 50, 55, 48, 53,
        // 46, 51, 56, 49. As 5 and 12 share no factor, the nine kinds get different roots.
        root = 45 + (root - 45 + 5) % 12;
    }
    return all;
}

} // namespace

int generateMusic(const GeneratorContext& context)
{
    for (const Piece& piece : pieces()) {
        std::vector<float> mix(static_cast<size_t>(piece.seconds * kRate), 0.0f);
        // Restarts for each piece and rises by one a note, so the noise in a piece depends only on
        // its own note list and does not change when other pieces do.
        uint32_t seed = 1;
        for (const Note& note : piece.notes)
            render(mix, note, 60.0 / piece.tempo, seed++);
        // The floor keeps the division below from dividing by zero when a piece has no notes, and
        // stops near silence from being blown up to full level.
        float peak = 0.01f;
        for (float v : mix)
            peak = std::max(peak, std::abs(v));
        platform::PcmBuffer pcm;
        pcm.sampleRate = kRate;
        pcm.channels = 1;
        pcm.samples.reserve(mix.size());
        const size_t fadeOut = kRate;
        for (size_t i = 0; i < mix.size(); ++i) {
            const double fade = std::min(1.0, static_cast<double>(mix.size() - i) / fadeOut);
            // Scales the loudest sample to 0.8 of full range, at most about 26214 after the
            // conversion, so the cast to 16 bits cannot overflow. The ramp over the first 200
            // samples, about 9 ms, starts the file from zero without a click.
            const double v = mix[i] / peak * 0.8 * fade * std::min(1.0, static_cast<double>(i) / 200);
            pcm.samples.push_back(static_cast<int16_t>(std::lround(v * 32767)));
        }
        const fs::path path = context.output / "core/music" / piece.name;
        // The first failed write ends the run; files of earlier pieces stay on disk.
        if (!writeWav(path, pcm))
            return fail("cannot write " + path.string());
    }
    return 0;
}

} // namespace kyvcontent
