// The colour of 300 lights at 3,000 drawn objects, each light asked with
// Light::tint wherever the object lies within its reach, against a flat
// loop of the same formula over plain arrays. Goal: the lights' pass stays
// under 2 ms and close to the flat loop.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "game/entity/unusable/Light.h"
#include "halcyx/math/ColorVector.h"
#include "halcyx/math/StrictMath.h"
#include "halcyx/math/Vector3.h"
#include "halcyx/memory/ErrorReport.h"

namespace {

using halcyx::ColorVector;
using halcyx::Vector3;

constexpr int32_t kLights = 300;
constexpr int32_t kObjects = 3000;
constexpr float kSide = 64.0f; // world units

// A fixed sequence of the world's linear congruential kind, as a unit float.
struct BenchSequence {
    // The fixed start value makes each run draw the same numbers, so timings from different runs
    // compare the same scene.
    uint32_t seed = 1729;
    float unit()
    {
        // Unsigned arithmetic wraps at 2^32, which the sequence relies on. The first step from
        // 1729 gives 372559488; its bits 16 to 30 are 5684, so the first result is about 0.173.
        // Results lie in [0, 1), never 1 itself.
        seed = seed * 214013u + 2531011u;
        return static_cast<float>((seed >> 16) & 0x7FFF) / 32768.0f;
    }
};

// One light as plain values: the flat loop's input.
struct FlatLight {
    Vector3 position;
    Vector3 facing;
    ColorVector colour1;
    ColorVector colour2;
    float radiusSq;
    float invRadiusSq;
    float highBound;
    float lowBound;
    float halfArc; // degrees; 180 or more: no arc
    float flicker;
    bool useColour2;
};

// Entry i of flat is a snapshot of lights[i] taken at construction; a light changed later would no
// longer match its flat copy.
struct LightScene {
    std::vector<std::unique_ptr<kyv::Light>> lights;
    std::vector<FlatLight> flat;
    std::vector<Vector3> objects;

    LightScene()
    {
        halcyx::setReportSink([](const char*) {});
        BenchSequence random;
        for (int32_t i = 0; i < kLights; ++i) {
            auto light = std::make_unique<kyv::Light>();
            light->init();
            // C++ leaves the order of these three calls open, so another compiler may swap
            // coordinates. The flat copy takes the finished position, so both loops still agree.
            light->position = Vector3(random.unit() * kSide, random.unit() * 2.0f, random.unit() * kSide);
            light->radius = 2.0f + random.unit() * 4.0f;
            light->color1 = Vector3(random.unit(), random.unit(), random.unit());
            light->useColor2 = i % 3 == 0;
            light->color2 = Vector3(random.unit(), random.unit(), random.unit());
            light->useArc = i % 5 == 0;
            light->arcDegrees = 120;
            light->highBound = i % 4 == 0 ? 1.5f : 0.0f;
            light->intensityString = halcyx::WideString(i % 2 == 0 ? "" : "amz");
            // Has to come after the inputs are set and before the copy below, so that the flat
            // entry takes the same completed values that the light uses.
            light->completeValues();
            FlatLight f;
            f.position = light->position;
            f.facing = light->orientation.row(2);
            f.colour1 = ColorVector(light->color1.x, light->color1.y, light->color1.z);
            f.colour2 = ColorVector(light->color2.x, light->color2.y, light->color2.z);
            f.radiusSq = light->radiusSq;
            f.invRadiusSq = light->invRadiusSq;
            f.highBound = light->highBound;
            f.lowBound = light->lowBound;
            // 120 degrees become a half angle of 60. The 1000 for lights without an arc fails the
            // test against 180 in flatTint, which skips the angle work.
            f.halfArc = light->useArc ? static_cast<float>(light->arcDegrees) * 0.5f : 1000.0f;
            // The factor is read once here, so the flat loop pays nothing for working it out.
            f.flicker = light->flickerFactor();
            f.useColour2 = light->useColor2;
            flat.push_back(f);
            // Moving empties the local pointer, so this must follow the last read through it.
            lights.push_back(std::move(light));
        }
        for (int32_t i = 0; i < kObjects; ++i)
            objects.emplace_back(random.unit() * kSide, random.unit() * 2.0f, random.unit() * kSide);
    }
};

LightScene& scene()
{
    // Built on the first call and shared by both benchmarks; each calls scene() before its timed
    // loop, which keeps construction out of the figures.
    static LightScene s;
    return s;
}

// The same formula as the light's, over plain values.
ColorVector flatTint(const FlatLight& l, const Vector3& p, float d2)
{
    if (d2 > l.radiusSq)
        return ColorVector();
    // A bound of 0 switches the test off. Objects lie below y = 2, so a bound of 1.5 cuts
    // something only for lights lower than 0.5.
    if (l.highBound > 0.0f && p.y > l.position.y + l.highBound)
        return ColorVector();
    if (l.lowBound > 0.0f && p.y < l.position.y - l.lowBound)
        return ColorVector();
    if (l.halfArc < 180.0f) {
        const Vector3 u = (p - l.position).normalized();
        const float lengths = l.facing.length() * u.length();
        // Stays 0 when a length is zero or the cosine falls outside acos's domain, so the object
        // then counts as inside the arc.
        float angle = 0.0f;
        if (lengths > 0.0f) {
            const float c = u.dot(l.facing) / lengths;
            if (c >= -1.0f && c <= 1.0f)
                angle = halcyx::strictAcos(c);
        }
        // The factor turns radians into degrees: with a half arc of 60, 1.0 rad (57.3) is lit and
        // 1.2 rad (68.8) is dark.
        if (l.halfArc < angle * 57.29577951308232f)
            return ColorVector();
    }
    // The falloff is linear in the squared distance: d2 = 4 with an inverse of 0.0625 gives 0.75.
    // That k both weights colour1 against colour2 and scales the result.
    const float k = 1.0f - d2 * l.invRadiusSq;
    ColorVector colour = l.useColour2 ? (l.colour1 - l.colour2) * k + l.colour2 : l.colour1;
    return colour * (l.flicker * k);
}

void BM_LightTint(benchmark::State& state)
{
    LightScene& s = scene();
    for (auto _ : state) {
        ColorVector sum;
        for (const Vector3& p : s.objects)
            for (const std::unique_ptr<kyv::Light>& light : s.lights) {
                const Vector3 way = p - light->position;
                const float d2 = way.dot(way);
                if (d2 <= light->lightRangeSquared())
                    sum += light->tint(p, d2);
            }
        benchmark::DoNotOptimize(sum);
    }
    // Counts pairs tested, 900,000 an iteration, including those out of reach.
    state.SetItemsProcessed(state.iterations() * kLights * kObjects);
}
BENCHMARK(BM_LightTint)->Unit(benchmark::kMillisecond);

void BM_LightTintFlatBaseline(benchmark::State& state)
{
    LightScene& s = scene();
    for (auto _ : state) {
        ColorVector sum;
        for (const Vector3& p : s.objects)
            for (const FlatLight& light : s.flat) {
                const Vector3 way = p - light.position;
                const float d2 = way.dot(way);
                if (d2 <= light.radiusSq)
                    sum += flatTint(light, p, d2);
            }
        // Keeps the sum observable; otherwise the compiler could drop the loop's work.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kLights * kObjects);
}
BENCHMARK(BM_LightTintFlatBaseline)->Unit(benchmark::kMillisecond);

} // namespace
