#pragma once
// The party's walk over the world map, one step at a time: the same rules
// for the map's travel view and for a headless run of the campaign. A step
// goes straight towards the destination at the squad's speed over the
// terrain last read; the movement picture (half the map's scale, its red
// channel the terrain's speed) refuses a step onto terrain below 0.05.
#include <cstdint>

namespace kyv {

class CampaignData;

// Where a step leads and how fast it went.
struct TravelMove {
    float x = 0.0f;       // the new position (map pixels)
    float y = 0.0f;
    float speed = 0.0f;   // the step's speed (the encounter roll's)
    float length = 0.0f;  // map pixels walked
    bool offMap = false;  // the new position lies outside the grid: no step
};

// A step of dt seconds from the party's position towards the destination at the terrain factor last read.
TravelMove travelMove(const CampaignData& data, float toX, float toY, float terrainFactor, float dtSeconds);
// The terrain factor at a map point: the movement picture's red / 255, 1.0 outside it or without one.
float terrainAt(const CampaignData& data, float x, float y);
// True when the factor refuses a step (the party stays where it was).
inline bool terrainBlocks(float factor)
{
    return factor < 0.05f;
}
// True when a step of that length lands the party on the destination.
bool travelArrived(const CampaignData& data, float toX, float toY, float stepLength);

// A whole trip by steps of frameMs, as the travel view walks it without encounters: the party moves, the
// cells around it are revealed. The milliseconds travelled; stopped tells whether the terrain stopped it.
struct TravelTrip {
    int64_t travelledMs = 0;
    bool stopped = false;
};
TravelTrip travelStraight(CampaignData& data, float toX, float toY, uint32_t frameMs);

} // namespace kyv
