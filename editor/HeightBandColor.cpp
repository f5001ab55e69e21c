/*
 * Finds a height's colour by searching a short table of upper limits, and keeps the results for 0
 * to 255 ready for direct indexing.
 */
#include "editor/HeightBandColor.h"

namespace kyv {

halcyx::ColorVector heightBandColor(int32_t height)
{
    struct Band {
        int32_t below; // the band holds the heights under this one
        halcyx::ColorVector colour;
    };
    // Limits must rise, as the first one above the height wins: 62 takes the first band, 63 and 75
    // the second.
    static constexpr Band bands[] = {
        {63, {0.326876f, 0.326876f, 0.886738f}},  {76, {0.326876f, 0.886738f, 0.326876f}},
        {89, {0.252231f, 0.684244f, 0.684244f}},  {102, {0.684244f, 0.684244f, 0.252231f}},
        {115, {0.290803f, 0.541388f, 0.788880f}}, {128, {0.541388f, 0.788880f, 0.290803f}},
        {141, {0.290803f, 0.788880f, 0.541388f}}, {154, {0.788880f, 0.541388f, 0.290803f}},
        {167, {0.509019f, 0.509019f, 0.694117f}}, {180, {0.509019f, 0.694117f, 0.509019f}},
        {193, {0.460336f, 0.627730f, 0.627730f}}, {206, {0.627730f, 0.627730f, 0.460336f}},
    };
    for (const Band& band : bands)
        if (height < band.below)
            return band.colour;
    // Heights from 206 up.
    return halcyx::ColorVector(0.550821f, 0.627051f, 0.550821f);
}

const halcyx::ColorVector* heightBandColours()
{
    // Built on the first call and kept until the program ends, so the returned pointer stays
    // valid.
    static const struct Table {
        halcyx::ColorVector colours[256];
        Table()
        {
            for (int32_t h = 0; h < 256; ++h)
                colours[h] = heightBandColor(h);
        }
    } table;
    return table.colours;
}

} // namespace kyv
