/*
 * Walks the party over the map in steps. travelStraight repeats travelMove, which only computes a
 * step, and moves the party itself once the grid and terrain checks have passed. Each step after
 * the first runs at the terrain factor read at the end of the one before. The party position in
 * the campaign data is where the next step starts.
 */
#include "game/campaign/CampaignTravel.h"

#include <algorithm>
#include <cmath>

#include "game/campaign/CampaignData.h"
#include "halcyx/math/StrictMath.h"

namespace kyv {

TravelMove travelMove(const CampaignData& data, float toX, float toY, float terrainFactor, float dtSeconds)
{
    TravelMove move;
    float dx = toX - data.partyX;
    float dy = toY - data.partyY;
    const float length = halcyx::strictSqrt(dx * dx + dy * dy);
    if (length > 0.0f) {
        dx /= length;
        dy /= length;
    } else {
        // Already at the destination: a zero direction keeps the position and avoids a division by
        // zero.
        dx = dy = 0.0f;
    }
    move.speed = data.vehicleSpeed * terrainFactor * 1.75f;
    if (data.hasPathfinder)
        move.speed *= 1.25f;
    // At vehicle speed 1, factor 1 and 0.1 s without a pathfinder, the speed is 1.75 and the
    // length 0.1 * 30 * 1.75 = 5.25 map pixels.
    move.length = dtSeconds * 30.0f * move.speed;
    move.x = data.partyX + dx * move.length;
    move.y = data.partyY + dy * move.length;
    const float cell = static_cast<float>(std::max<uint32_t>(data.cellSize, 1));
    const int32_t column = static_cast<int32_t>(move.x / cell);
    const int32_t row = static_cast<int32_t>(move.y / cell);
    // The cast truncates towards zero, so x = -0.5 would pass as column 0; the sign tests catch
    // it.
    move.offMap = move.x < 0.0f || move.y < 0.0f || column >= static_cast<int32_t>(data.gridColumns) ||
        row >= static_cast<int32_t>(data.gridRows);
    return move;
}

float terrainAt(const CampaignData& data, float x, float y)
{
    if (!data.mapImage)
        return 1.0f;
    const halcyx::Point at{static_cast<int32_t>(x * 0.5f), static_cast<int32_t>(y * 0.5f)};
    if (at.x < 0 || at.y < 0 || at.x >= data.mapImage->width() || at.y >= data.mapImage->height())
        return 1.0f;
    return static_cast<float>(data.mapImage->getPixel(at).r) / 255.0f;
}

bool travelArrived(const CampaignData& data, float toX, float toY, float stepLength)
{
    return std::abs(data.partyX - toX) < stepLength && std::abs(data.partyY - toY) < stepLength;
}

TravelTrip travelStraight(CampaignData& data, float toX, float toY, uint32_t frameMs)
{
    TravelTrip trip;
    // A frame longer than 100 ms counts as 100 ms, here and in the travelled time.
    const float dt = static_cast<float>(std::min<uint32_t>(frameMs, 100)) * 0.001f;
    const float cell = static_cast<float>(std::max<uint32_t>(data.cellSize, 1));
    // The first step after a new destination goes at terrain factor 0, as the travel view's does.
    float factor = 0.0f;
    // A bound on the steps: the longest way over the map at the slowest pace that still moves.
    const float most = static_cast<float>(data.gridColumns + data.gridRows) * cell * 100.0f;
    for (float walked = 0.0f; walked <= most;) {
        trip.travelledMs += static_cast<int64_t>(std::min<uint32_t>(frameMs, 100));
        const TravelMove move = travelMove(data, toX, toY, factor, dt);
        if (move.offMap)
            return trip;
        factor = terrainAt(data, move.x, move.y);
        if (terrainBlocks(factor)) {
            trip.stopped = true;
            return trip;
        }
        data.partyX = move.x;
        data.partyY = move.y;
        data.revealAround(static_cast<int32_t>(move.x / cell), static_cast<int32_t>(move.y / cell));
        // The first step has length 0, as its factor is 0; the floor of 0.01 still counts it
        // towards the bound.
        walked += std::max(move.length, 0.01f);
        if (travelArrived(data, toX, toY, move.length))
            return trip;
    }
    trip.stopped = true;
    return trip;
}

} // namespace kyv
