#include "halcyx/image/ZarBlit.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "halcyx/image/Image.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/image/Palette.h"
#include "halcyx/image/PixelFormat.h"
#include "halcyx/image/ZarDrawState.h"
#include "halcyx/image/ZarRun.h"

namespace halcyx {

namespace {

uint32_t load32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

void store32(uint8_t* p, uint32_t v)
{
    std::memcpy(p, &v, 4);
}

uint32_t load16(const uint8_t* p)
{
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

void store16(uint8_t* p, uint32_t v)
{
    uint16_t w = static_cast<uint16_t>(v);
    std::memcpy(p, &w, 2);
}

// Destination layouts. Channels are listed red, green, blue.
struct Format32 {
    static constexpr int32_t bytes = 4;
    static constexpr uint32_t masks[3] = {0xFF0000u, 0xFF00u, 0xFFu};
    static uint32_t load(const uint8_t* p) { return load32(p); }
    static void store(uint8_t* p, uint32_t v) { store32(p, v); }
    // (d x (255 - k) + s x k) / 256 per channel, alpha bits 0. Red and blue
    // share one multiplication: neither sum reaches the other's bits.
    static uint32_t blend(uint32_t s, uint32_t d, uint32_t k)
    {
        const uint32_t inv = 255 - k;
        const uint32_t redBlue = (((d & 0xFF00FFu) * inv + (s & 0xFF00FFu) * k) >> 8) & 0xFF00FFu;
        const uint32_t green = (((d & 0xFF00u) * inv + (s & 0xFF00u) * k) >> 8) & 0xFF00u;
        return redBlue | green;
    }
};

template <uint32_t R, uint32_t G, uint32_t B> struct Format16 {
    static constexpr int32_t bytes = 2;
    static constexpr uint32_t masks[3] = {R, G, B};
    static uint32_t load(const uint8_t* p) { return load16(p); }
    static void store(uint8_t* p, uint32_t v) { store16(p, v); }
    // Each channel mixed in place: ((d & M) x (255 - k) + (s & M) x k) >> 8, & M.
    static uint32_t blend(uint32_t s, uint32_t d, uint32_t k)
    {
        const uint32_t inv = 255 - k;
        return ((((d & R) * inv + (s & R) * k) >> 8) & R) | ((((d & G) * inv + (s & G) * k) >> 8) & G) |
            ((((d & B) * inv + (s & B) * k) >> 8) & B);
    }
};

using Format555 = Format16<0x7C00u, 0x3E0u, 0x1Fu>;
using Format565 = Format16<0xF800u, 0x7E0u, 0x1Fu>;

template <class F> uint32_t tableEntry(const uint8_t* table, size_t index)
{
    if constexpr (F::bytes == 4) {
        return load32(table + 4 * index);
    } else {
        return load16(table + 2 * index);
    }
}

// Stores the table values of n indices side by side: one table look-up a
// pixel; 32-bit pixels go out four at a time, their indices read in one load.
template <class F> void copyOpaque(uint8_t* d, const uint8_t* indices, int32_t n, const uint8_t* table)
{
    constexpr ptrdiff_t b = F::bytes;
    int32_t i = 0;
#if defined(__SSE2__)
    if constexpr (F::bytes == 4) {
        // Four looked-up pixels gathered into one 16-byte store.
        for (; i + 4 <= n; i += 4, d += 16) {
            uint32_t q;
            std::memcpy(&q, indices + i, 4);
            const __m128i p0 = _mm_cvtsi32_si128(static_cast<int>(tableEntry<F>(table, q & 0xFF)));
            const __m128i p1 = _mm_cvtsi32_si128(static_cast<int>(tableEntry<F>(table, (q >> 8) & 0xFF)));
            const __m128i p2 = _mm_cvtsi32_si128(static_cast<int>(tableEntry<F>(table, (q >> 16) & 0xFF)));
            const __m128i p3 = _mm_cvtsi32_si128(static_cast<int>(tableEntry<F>(table, q >> 24)));
            const __m128i four = _mm_unpacklo_epi64(_mm_unpacklo_epi32(p0, p1), _mm_unpacklo_epi32(p2, p3));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), four);
        }
    }
#endif
    for (; i + 4 <= n; i += 4, d += 4 * b) {
        const uint32_t p0 = tableEntry<F>(table, indices[i]);
        const uint32_t p1 = tableEntry<F>(table, indices[i + 1]);
        const uint32_t p2 = tableEntry<F>(table, indices[i + 2]);
        const uint32_t p3 = tableEntry<F>(table, indices[i + 3]);
        F::store(d, p0);
        F::store(d + b, p1);
        F::store(d + 2 * b, p2);
        F::store(d + 3 * b, p3);
    }
    for (; i < n; ++i, d += b) {
        F::store(d, tableEntry<F>(table, indices[i]));
    }
}

enum class Mode { Plain, AlphaTest, Faded };

// Calls fn with the channel numbers 0, 1, 2 as constants: arrays indexed by
// them can live in registers, which the per-pixel light needs.
template <class Fn> [[gnu::always_inline]] inline void eachChannel(Fn fn)
{
    fn(std::integral_constant<int, 0>());
    fn(std::integral_constant<int, 1>());
    fn(std::integral_constant<int, 2>());
}

// Light along one line: per channel (red, green, blue) a fixed-point value
// with 8 fractional bits (255 x 256 is full light) and its step per pixel.
struct LineLight {
    int32_t value[3] = {0, 0, 0};
    int32_t step[3] = {0, 0, 0};

    void advance(int32_t pixels)
    {
        eachChannel([&](auto c) { value[c] += step[c] * pixels; });
    }
};

// A source colour under light: per channel ((s & M) x L) >> 16, kept
// unrounded below the channel's lowest bit.
struct LitColour {
    uint64_t channel[3];
};

template <class F> LitColour lightUp(uint32_t s, const LineLight& light)
{
    LitColour l;
    eachChannel([&](auto c) {
        l.channel[c] = (static_cast<uint64_t>(s & F::masks[c]) * static_cast<uint32_t>(light.value[c])) >> 16;
    });
    return l;
}

// The lit colour rounded down to the destination's channels.
template <class F> uint32_t rounded(const LitColour& l)
{
    return static_cast<uint32_t>((l.channel[0] & F::masks[0]) | (l.channel[1] & F::masks[1]) |
                                 (l.channel[2] & F::masks[2]));
}

// blend with the unrounded lit colour as the source.
template <class F> uint32_t blendLit(const LitColour& l, uint32_t d, uint32_t k)
{
    const uint64_t inv = 255 - k;
    uint64_t out = 0;
    eachChannel([&](auto c) {
        const uint64_t m = F::masks[c];
        out |= (((d & m) * inv + l.channel[c] * k) >> 8) & m;
    });
    return static_cast<uint32_t>(out);
}

uint8_t channelOf(const Color32& c, int channel)
{
    return channel == 0 ? c.r : channel == 1 ? c.g : c.b;
}

// Division by a fixed positive divisor d, cut toward zero, as one
// multiplication: exact for |n| x d < 2^32, which the light's sides and
// values keep (sides up to quickLightSide, numerators below 2^20).
struct QuickDivisor {
    uint64_t magic = 0;

    void set(uint32_t d) { magic = (uint64_t{1} << 32) / d + 1; }
    int32_t divide(int32_t n) const
    {
        const uint64_t size = n < 0 ? uint64_t{0} - static_cast<uint64_t>(static_cast<int64_t>(n)) : uint64_t(n);
        const int32_t q = static_cast<int32_t>((size * magic) >> 32);
        return n < 0 ? -q : q;
    }
};

// Longest side of a light rectangle the quick light serves.
constexpr int64_t quickLightSide = 4096;

// Everything one call needs, fixed before the lines are walked.
struct BlitJob {
    const uint8_t* runs;
    const int32_t* offsets;
    Rect source;
    Rect light;
    int32_t destinationLeft;
    int32_t destinationTop;
    uint8_t* pixels;
    ptrdiff_t pitch;
    const uint8_t* table;
    uint32_t shadow;  // table value of the shadow index
    uint32_t opacity; // opacity at entry
    uint32_t threshold;
    bool halfLines;
    int32_t checkerParity; // drawn where (x + y) % 2 equals this
    // The corner lights' channels (red, green, blue) and the light rectangle's
    // sides (at least 1), with their dividers when both sides are within
    // quickLightSide (quickLight).
    int32_t cornerChannels[4][3];
    int64_t lightHeight;
    int64_t lightWidth;
    bool quickLight;
    QuickDivisor byHeight;
    QuickDivisor byWidth;
    // Plain draws onto 32 bits: the image's pixels already expanded through
    // the table (null: look each one up), its width, and its lines that are
    // opaque from edge to edge.
    const uint32_t* expanded;
    int32_t expandedWidth;
    const uint8_t* opaqueLines;
};

// The light of source line y at source column x0: the corners interpolated
// down the light rectangle's left and right edges, then across the line.
[[gnu::always_inline]] inline LineLight lineLight(const BlitJob& job, int32_t y, int32_t x0)
{
    const int64_t h = job.lightHeight;
    const int64_t w = job.lightWidth;
    const int64_t dy = static_cast<int64_t>(y) - job.light.top;
    const int64_t dx = static_cast<int64_t>(x0) - job.light.left;
    LineLight light;
    if (job.quickLight && dy >= 0 && dy <= h) {
        // The same sums with small numbers: the edges' values stay within
        // 0..255, so every numerator is below 2^20.
        const int32_t lineY = static_cast<int32_t>(dy);
        eachChannel([&](auto c) {
            const int32_t c0 = job.cornerChannels[0][c];
            const int32_t c1 = job.cornerChannels[1][c];
            const int32_t c2 = job.cornerChannels[2][c];
            const int32_t c3 = job.cornerChannels[3][c];
            const int32_t left = c0 + job.byHeight.divide((c3 - c0) * lineY);
            const int32_t right = c1 + job.byHeight.divide((c2 - c1) * lineY);
            const int32_t step = job.byWidth.divide(right * 256 - left * 256);
            light.step[c] = step;
            light.value[c] = static_cast<int32_t>(int64_t{left} * 256 + int64_t{step} * dx);
        });
        return light;
    }
    eachChannel([&](auto c) {
        const int64_t c0 = job.cornerChannels[0][c];
        const int64_t c1 = job.cornerChannels[1][c];
        const int64_t c2 = job.cornerChannels[2][c];
        const int64_t c3 = job.cornerChannels[3][c];
        const int64_t left = c0 + ((c3 - c0) * dy) / h;
        const int64_t right = c1 + ((c2 - c1) * dy) / h;
        const int64_t step = (right * 256 - left * 256) / w;
        light.step[c] = static_cast<int32_t>(step);
        light.value[c] = static_cast<int32_t>(left * 256 + step * dx);
    });
    return light;
}

// Lit opaque pixels of a 32-bit line, stored rounded as putOpaque stores
// them: per channel ((c x L) >> 16) & 255, the light stepping every pixel;
// leaves the light after the last pixel.
// Inlined, so that the line's light stays in registers.
[[gnu::always_inline]] inline void copyOpaqueLit32(uint8_t* d, const uint8_t* indices, int32_t n, const uint8_t* table,
                                                   LineLight& light)
{
    int32_t i = 0;
#if defined(__SSE2__)
    // While every light value of the run fits 16 bits, (c x L) >> 16 is the
    // high half of a 16-bit product: two pixels a register, four a store.
    bool fits = n >= 4;
    for (int c = 0; c < 3 && fits; ++c) {
        const int64_t first = light.value[c];
        const int64_t last = first + int64_t{light.step[c]} * (n - 1);
        fits = first >= 0 && first <= 0xFFFF && last >= 0 && last <= 0xFFFF;
    }
    if (fits) {
        // Lanes blue, green, red, alpha (light 0, so alpha comes out 0);
        // the sums wrap at 16 bits, but every value they stand for fits.
        auto lanes = [&](int32_t k, int32_t times) {
            return _mm_setr_epi16(static_cast<int16_t>(k * light.value[2] + times * light.step[2]),
                                  static_cast<int16_t>(k * light.value[1] + times * light.step[1]),
                                  static_cast<int16_t>(k * light.value[0] + times * light.step[0]), 0,
                                  static_cast<int16_t>(k * light.value[2] + (times + k) * light.step[2]),
                                  static_cast<int16_t>(k * light.value[1] + (times + k) * light.step[1]),
                                  static_cast<int16_t>(k * light.value[0] + (times + k) * light.step[0]), 0);
        };
        __m128i light01 = lanes(1, 0);
        __m128i light23 = lanes(1, 2);
        const __m128i four = lanes(0, 4);
        const __m128i zero = _mm_setzero_si128();
        for (; i + 4 <= n; i += 4, d += 16) {
            uint32_t q;
            std::memcpy(&q, indices + i, 4);
            const __m128i p0 = _mm_cvtsi32_si128(static_cast<int>(load32(table + 4 * (q & 0xFF))));
            const __m128i p1 = _mm_cvtsi32_si128(static_cast<int>(load32(table + 4 * ((q >> 8) & 0xFF))));
            const __m128i p2 = _mm_cvtsi32_si128(static_cast<int>(load32(table + 4 * ((q >> 16) & 0xFF))));
            const __m128i p3 = _mm_cvtsi32_si128(static_cast<int>(load32(table + 4 * (q >> 24))));
            const __m128i pixels = _mm_unpacklo_epi64(_mm_unpacklo_epi32(p0, p1), _mm_unpacklo_epi32(p2, p3));
            const __m128i lit01 = _mm_mulhi_epu16(_mm_unpacklo_epi8(pixels, zero), light01);
            const __m128i lit23 = _mm_mulhi_epu16(_mm_unpackhi_epi8(pixels, zero), light23);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(lit01, lit23));
            light01 = _mm_add_epi16(light01, four);
            light23 = _mm_add_epi16(light23, four);
        }
        light.advance(i);
    }
#endif
    for (; i < n; ++i, d += 4) {
        const uint32_t s = load32(table + 4 * static_cast<size_t>(indices[i]));
        uint32_t out = 0;
        eachChannel([&](auto c) {
            const int shift = 16 - 8 * c;
            const uint64_t channel = (s >> shift) & 0xFFu;
            out |= static_cast<uint32_t>(((channel * static_cast<uint32_t>(light.value[c])) >> 16) & 0xFFu) << shift;
        });
        store32(d, out);
        light.advance(1);
    }
}

template <class F, bool Lit, Mode M> void putOpaque(uint8_t* d, uint32_t s, const LineLight& light, uint32_t opacity)
{
    if constexpr (Lit) {
        const LitColour l = lightUp<F>(s, light);
        if constexpr (M == Mode::Faded) {
            F::store(d, blendLit<F>(l, F::load(d), opacity));
        } else {
            F::store(d, rounded<F>(l));
        }
    } else if constexpr (M == Mode::Faded) {
        F::store(d, F::blend(s, F::load(d), opacity));
    } else {
        F::store(d, s);
    }
}

template <class F, bool Lit, Mode M>
void putTranslucent(uint8_t* d, uint32_t s, uint32_t a, const LineLight& light, const BlitJob& job, uint32_t opacity)
{
    if constexpr (M == Mode::AlphaTest) {
        // A select rather than a branch: alpha values of sprite edges vary too much to predict.
        uint32_t solid = s;
        if constexpr (Lit) {
            solid = rounded<F>(lightUp<F>(s, light));
        }
        const uint32_t old = F::load(d);
        F::store(d, a > job.threshold ? solid : old);
        return;
    } else {
        const uint32_t k = M == Mode::Faded ? (a * opacity) >> 8 : a;
        if constexpr (Lit) {
            F::store(d, blendLit<F>(lightUp<F>(s, light), F::load(d), k));
        } else {
            F::store(d, F::blend(s, F::load(d), k));
        }
    }
}

template <class F, bool Lit, Mode M>
void putShadow(uint8_t* d, uint32_t s, const LitColour& lit, uint32_t a, const BlitJob& job, uint32_t opacity)
{
    if constexpr (M == Mode::AlphaTest) {
        // Solid shadow pixels keep the unlit shadow colour.
        const uint32_t old = F::load(d);
        F::store(d, a > job.threshold ? s : old);
        return;
    } else {
        const uint32_t k = M == Mode::Faded ? (a * opacity) >> 8 : a;
        if constexpr (Lit) {
            F::store(d, blendLit<F>(lit, F::load(d), k));
        } else {
            F::store(d, F::blend(s, F::load(d), k));
        }
    }
}

// Expanded: plain opaque pixels onto 32 bits come from job.expanded.
template <class F, bool Lit, Mode M, bool Checker, bool Expanded = false> void drawLines(const BlitJob& job)
{
    static_assert(!Expanded || (!Lit && !Checker && M == Mode::Plain && F::bytes == 4));
    constexpr int32_t bytes = F::bytes;
    const int32_t width = job.source.right - job.source.left;
    int32_t dy = job.destinationTop;
    for (int32_t sy = job.source.top; sy < job.source.bottom; ++sy, ++dy) {
        uint32_t opacity = job.opacity;
        if (M == Mode::Faded && job.halfLines && (dy & 1) == 0) {
            opacity = (job.opacity * 100) >> 8;
        }
        bool on = true;
        if constexpr (Checker) {
            on = ((job.destinationLeft + dy) & 1) == job.checkerParity;
        }
        LineLight light;
        if constexpr (Lit) {
            light = lineLight(job, sy, job.source.left);
        }
        uint8_t* d = job.pixels + dy * job.pitch + static_cast<ptrdiff_t>(job.destinationLeft) * bytes;
        // The expanded pixels of the line, at the source's left edge.
        [[maybe_unused]] const uint32_t* expandedLine = nullptr;
        if constexpr (Expanded) {
            expandedLine = job.expanded + static_cast<ptrdiff_t>(sy) * job.expandedWidth + job.source.left;
            if (job.opaqueLines[sy] != 0) {
                std::memcpy(d, expandedLine, static_cast<size_t>(width) * 4);
                continue;
            }
        }

        // A line drawn from its first pixel starts at its first run, as it is.
        const uint8_t* line = job.runs + job.offsets[sy];
        const ZarRunCursor start = job.source.left == 0 ? ZarRunCursor{line + 1, zarRunType(*line), zarRunCount(*line)}
                                                        : seekZarRun(line, job.source.left);
        const uint8_t* p = start.payload;
        ZarRunType type = start.type;
        int32_t count = start.count;
        int32_t left = width;
        for (;;) {
            const int32_t n = std::min(count, left);
            switch (type) {
            case ZarRunType::Transparent:
                d += static_cast<ptrdiff_t>(n) * bytes;
                if constexpr (Checker) {
                    on ^= (n & 1) != 0;
                }
                if constexpr (Lit) {
                    light.advance(n);
                }
                break;
            case ZarRunType::Opaque:
                if constexpr (Expanded) {
                    std::memcpy(d, expandedLine + (width - left), static_cast<size_t>(n) * 4);
                    d += static_cast<ptrdiff_t>(n) * bytes;
                } else if constexpr (!Lit && !Checker && M != Mode::Faded) {
                    copyOpaque<F>(d, p, n, job.table);
                    d += static_cast<ptrdiff_t>(n) * bytes;
                } else if constexpr (Lit && !Checker && M != Mode::Faded && F::bytes == 4) {
                    copyOpaqueLit32(d, p, n, job.table, light);
                    d += static_cast<ptrdiff_t>(n) * bytes;
                } else {
                    for (int32_t i = 0; i < n; ++i, d += bytes) {
                        if (on) {
                            putOpaque<F, Lit, M>(d, tableEntry<F>(job.table, p[i]), light, opacity);
                        }
                        if constexpr (Checker) {
                            on = !on;
                        }
                        if constexpr (Lit) {
                            light.advance(1);
                        }
                    }
                }
                p += n;
                break;
            case ZarRunType::Translucent:
                for (int32_t i = 0; i < n; ++i, d += bytes, p += 2) {
                    if (on) {
                        putTranslucent<F, Lit, M>(d, tableEntry<F>(job.table, p[0]), p[1], light, job, opacity);
                    }
                    if constexpr (Checker) {
                        on = !on;
                    }
                    if constexpr (Lit) {
                        light.advance(1);
                    }
                }
                break;
            case ZarRunType::Shadow: {
                // A shadow run is lit once, by the light reached after it.
                LitColour lit{};
                if constexpr (Lit) {
                    light.advance(n);
                    if constexpr (M != Mode::AlphaTest) {
                        lit = lightUp<F>(job.shadow, light);
                    }
                }
                for (int32_t i = 0; i < n; ++i, d += bytes) {
                    if (on) {
                        putShadow<F, Lit, M>(d, job.shadow, lit, p[i], job, opacity);
                    }
                    if constexpr (Checker) {
                        on = !on;
                    }
                }
                p += n;
                break;
            }
            }
            left -= n;
            if (left == 0) {
                break;
            }
            const uint8_t header = *p++;
            type = zarRunType(header);
            count = zarRunCount(header);
        }
    }
}

template <class F, bool Lit, Mode M> void drawMode(const BlitJob& job, bool checker)
{
    if (checker) {
        drawLines<F, Lit, M, true>(job);
    } else {
        drawLines<F, Lit, M, false>(job);
    }
}

template <class F, bool Lit>
void blit(const ImageZAR& zar, const Rect& source, const Rect& light, Image& destination, const Rect& destinationRect,
          std::span<const uint8_t> runs, std::span<const int32_t> lineOffsets, uint8_t shadowIndex)
{
    Palette* palette = zar.palette();
    if (palette == nullptr || destination.pixels() == nullptr || runs.empty() ||
        lineOffsets.size() < static_cast<size_t>(source.bottom)) {
        return;
    }
    const AdjustedPalette* adjusted = palette->selectAdjusted(destination.format());
    if (adjusted == nullptr || adjusted->pixels.empty() || adjusted->depth != F::bytes * 8) {
        return;
    }
    // A palette shorter than 256 colours draws opaque black past its end,
    // so that no index of the runs reaches beyond the table.
    std::array<uint8_t, 256 * 4> padded;
    const uint8_t* table = adjusted->pixels.data();
    const size_t tableBytes = adjusted->pixels.size();
    if (tableBytes < 256 * static_cast<size_t>(F::bytes)) {
        const uint32_t black = destination.format().fromColor(Color32::black);
        for (size_t at = 0; at < 256 * static_cast<size_t>(F::bytes); at += F::bytes) {
            F::store(padded.data() + at, black);
        }
        std::memcpy(padded.data(), adjusted->pixels.data(), tableBytes - tableBytes % F::bytes);
        table = padded.data();
    }

    const ZarDrawState& state = zarDrawState;
    BlitJob job;
    job.runs = runs.data();
    job.offsets = lineOffsets.data();
    job.source = source;
    job.light = light;
    job.destinationLeft = destinationRect.left;
    job.destinationTop = destinationRect.top;
    job.pixels = destination.pixels();
    job.pitch = destination.pitch();
    job.table = table;
    job.shadow = tableEntry<F>(table, shadowIndex);
    job.opacity = state.opacity;
    job.threshold = state.alphaThreshold;
    job.halfLines = state.halfLines;
    job.checkerParity = state.checkerOdd ? 1 : 0;
    for (int k = 0; k < 4; ++k) {
        for (int c = 0; c < 3; ++c) {
            job.cornerChannels[k][c] = channelOf(state.cornerLight[k], c);
        }
    }
    job.lightHeight = std::max<int64_t>(1, static_cast<int64_t>(light.bottom) - light.top);
    job.lightWidth = std::max<int64_t>(1, static_cast<int64_t>(light.right) - light.left);
    job.quickLight = job.lightHeight <= quickLightSide && job.lightWidth <= quickLightSide;
    if (job.quickLight) {
        job.byHeight.set(static_cast<uint32_t>(job.lightHeight));
        job.byWidth.set(static_cast<uint32_t>(job.lightWidth));
    }

    job.expanded = nullptr;
    job.expandedWidth = zar.width();
    job.opaqueLines = nullptr;
    const bool plain = state.opacity == 255 && !state.halfLines && !state.alphaTest && !state.checker;
    if constexpr (!Lit && F::bytes == 4) {
        if (plain) {
            job.expanded = zar.expandedPixels(table);
            job.opaqueLines = zar.expandedOpaqueLines();
        }
    }

    if (state.opacity < 255 || state.halfLines) {
        drawMode<F, Lit, Mode::Faded>(job, state.checker);
    } else if (state.alphaTest) {
        drawMode<F, Lit, Mode::AlphaTest>(job, state.checker);
    } else if constexpr (!Lit && F::bytes == 4) {
        if (job.expanded != nullptr) {
            drawLines<F, false, Mode::Plain, false, true>(job);
        } else {
            drawMode<F, Lit, Mode::Plain>(job, state.checker);
        }
    } else {
        drawMode<F, Lit, Mode::Plain>(job, state.checker);
    }
}

} // namespace

void zarBlit32(const ImageZAR& zar, const Rect& source, const Rect& light, Image& destination,
               const Rect& destinationRect, std::span<const uint8_t> runs, std::span<const int32_t> lineOffsets,
               uint8_t shadowIndex)
{
    blit<Format32, false>(zar, source, light, destination, destinationRect, runs, lineOffsets, shadowIndex);
}

void zarBlit32Lit(const ImageZAR& zar, const Rect& source, const Rect& light, Image& destination,
                  const Rect& destinationRect, std::span<const uint8_t> runs, std::span<const int32_t> lineOffsets,
                  uint8_t shadowIndex)
{
    blit<Format32, true>(zar, source, light, destination, destinationRect, runs, lineOffsets, shadowIndex);
}

void zarBlit555(const ImageZAR& zar, const Rect& source, const Rect& light, Image& destination,
                const Rect& destinationRect, std::span<const uint8_t> runs, std::span<const int32_t> lineOffsets,
                uint8_t shadowIndex)
{
    blit<Format555, false>(zar, source, light, destination, destinationRect, runs, lineOffsets, shadowIndex);
}

void zarBlit555Lit(const ImageZAR& zar, const Rect& source, const Rect& light, Image& destination,
                   const Rect& destinationRect, std::span<const uint8_t> runs, std::span<const int32_t> lineOffsets,
                   uint8_t shadowIndex)
{
    blit<Format555, true>(zar, source, light, destination, destinationRect, runs, lineOffsets, shadowIndex);
}

void zarBlit565(const ImageZAR& zar, const Rect& source, const Rect& light, Image& destination,
                const Rect& destinationRect, std::span<const uint8_t> runs, std::span<const int32_t> lineOffsets,
                uint8_t shadowIndex)
{
    blit<Format565, false>(zar, source, light, destination, destinationRect, runs, lineOffsets, shadowIndex);
}

void zarBlit565Lit(const ImageZAR& zar, const Rect& source, const Rect& light, Image& destination,
                   const Rect& destinationRect, std::span<const uint8_t> runs, std::span<const int32_t> lineOffsets,
                   uint8_t shadowIndex)
{
    blit<Format565, true>(zar, source, light, destination, destinationRect, runs, lineOffsets, shadowIndex);
}

const ZarBlitterPair* selectZarBlitters(const PixelFormat& format)
{
    static const ZarBlitterPair pair32{zarBlit32, zarBlit32Lit};
    static const ZarBlitterPair pair555{zarBlit555, zarBlit555Lit};
    static const ZarBlitterPair pair565{zarBlit565, zarBlit565Lit};
    // The last format a choice was made for; it starts with 0 bits and no choice.
    static PixelFormat cachedFormat;
    static const ZarBlitterPair* cached = nullptr;

    if (cached != nullptr && format.bitsPerPixel == cachedFormat.bitsPerPixel &&
        format.redMask == cachedFormat.redMask && format.greenMask == cachedFormat.greenMask &&
        format.blueMask == cachedFormat.blueMask) {
        return cached;
    }
    const ZarBlitterPair* chosen = nullptr;
    if (format.bitsPerPixel == 16 && format.redMask == 0x7C00u && format.greenMask == 0x3E0u &&
        format.blueMask == 0x1Fu) {
        chosen = &pair555;
    } else if (format.bitsPerPixel == 16 && format.redMask == 0xF800u && format.greenMask == 0x7E0u &&
               format.blueMask == 0x1Fu) {
        chosen = &pair565;
    } else if (format.bitsPerPixel == 32) {
        chosen = &pair32;
    }
    if (chosen == nullptr) {
        return nullptr;
    }
    cachedFormat = format;
    cachedFormat.setPalette(nullptr); // the cache keeps no palette alive
    cached = chosen;
    return cached;
}

} // namespace halcyx
