#pragma once
// One cell of the campaign's world-map grid: how far it is explored, the
// chance weights of the random forces, special missions and landscapes met
// there, and its map picture. Stored as a "<campaign_tile>" record.
#include <cstdint>
#include <vector>

#include "halcyx/image/ImageZAR.h"
#include "halcyx/memory/RefCount.h"

namespace halcyx {
class BIStream;
class BOStream;
} // namespace halcyx

namespace kyv {

class CampaignTile {
public:
    // Version of the record written; version 1 carried the visibility.
    static constexpr int32_t RecordVersion = 2;
    // Longest weight list read (one weight per force, special mission or landscape).
    static constexpr uint32_t MaxWeights = 65536;

    // Reads the record (versions 1 and 2); false on another tag or a failed stream.
    bool read(halcyx::BIStream& in);
    // Writes the record, version 2; false when the stream failed.
    bool write(halcyx::BOStream& out) const;
    // Sizes the three weight lists to the counts, new weights 0.
    void fitWeights(size_t forces, size_t specials, size_t landscapes);

    int32_t visibility = 0; // 0 unexplored, 1 seen, 2 explored
    std::vector<int32_t> forceWeights;
    std::vector<int32_t> specialWeights;
    std::vector<int32_t> landscapeWeights;
    halcyx::RefPtr<halcyx::ImageZAR> image;
};

} // namespace kyv
