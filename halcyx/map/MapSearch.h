#pragma once
// A question asked of the map: the space it asks about (a box, or a segment
// inside that box) and the test it applies to each map object the walk
// meets (MapManager::runSearch). Each object is tested at most once per
// search: the walk stamps it with the search's id (a search that takes copies
// from a box cache may choose to test an object once per cell instead). Built
// on the caller's stack, run once, its results read afterwards.
#include <array>
#include <cstdint>
#include <vector>

#include "halcyx/map/MapObjectCore.h"
#include "halcyx/math/Integer3.h"
#include "halcyx/math/IntegerBox.h"
#include "halcyx/math/Segment3.h"

namespace halcyx {

class MapRegion;

// Copies of the boxes of the objects listed in the cells a run of box
// searches walks, each cell copied the first time the run walks it, so that
// searches asked one after another over a map that does not change between
// them test boxes in contiguous memory instead of in each object's record.
// Valid only while no object listed in a copied cell is placed, moved,
// resized or removed: forget the copies (clear) whenever the map may have
// changed. Storage is kept across clears. A cache may leave out of its
// copies the objects whose flag word has any of a set of bits (those a run
// of searches filters out anyway): a search that does not filter them takes
// the plain walk instead.
class MapBoxCache {
public:
    // One object of a cell's list with its box, flag word and kind bits when copied.
    struct Entry {
        IntegerBox box;
        MapObjectCore* object = nullptr;
        uint16_t flags = 0;
        uint8_t kind = 0;
    };

    // Forgets every copy; the next walk copies the cells it meets again,
    // leaving out the objects with any of the flag bits `leftOut`.
    void clear(uint16_t leftOut = 0);
    // The flag bits of the objects left out of the copies.
    uint16_t leftOutFlags() const { return leftOut_; }
    // The boxes of eight copies of a cell, coordinate by coordinate, so that
    // the eight are tested together; the lanes past a cell's last copy hold
    // a box that meets nothing.
    static constexpr size_t Lanes = 8;
    struct LaneBlock {
        std::array<int32_t, Lanes> minimumX{}, maximumX{}, minimumY{}, maximumY{}, minimumZ{}, maximumZ{};
    };
    // A cell's copies: the entries in list order, their boxes in lane blocks (entry i in block i / 8, lane i % 8).
    struct CellCopies {
        const Entry* entries = nullptr;
        const LaneBlock* blocks = nullptr;
        uint32_t count = 0;
    };

    // The copy of a region's cell list (cx and cz 0..31), in list order;
    // made on the first ask since the last clear. Valid until the next cell is copied.
    CellCopies cell(const MapRegion& region, int32_t cx, int32_t cz)
    {
        RegionCopies& copies = lastRegion_ < regions_.size() && regions_[lastRegion_].region == &region
            ? regions_[lastRegion_]
            : copiesOf(region);
        CellCopy& copy = copies.cells[static_cast<size_t>(cx * CellsPerSide + cz)];
        if (copy.generation != generation_)
            copyCell(region, cx, cz, copy);
        return CellCopies{entries_.data() + copy.first, blocks_.data() + copy.firstBlock, copy.count};
    }
    // The copies first .. first + 63 (first a multiple of 64) of a cell whose
    // boxes meet the box strictly on every axis, as bits.
    static uint64_t meeting(const CellCopies& copies, size_t first, const IntegerBox& box);

private:
    // Where a cell's copy lies in the entries and the lane blocks, and the clear it was made after.
    struct CellCopy {
        uint32_t generation = 0; // 0: never copied
        uint32_t first = 0;
        uint32_t count = 0;
        uint32_t firstBlock = 0;
    };
    struct RegionCopies {
        const MapRegion* region = nullptr;
        std::vector<CellCopy> cells;
    };
    // Cells along each side of a region (as the region has them).
    static constexpr int32_t CellsPerSide = 32;
    // The cell copies of a region, found or added.
    RegionCopies& copiesOf(const MapRegion& region);
    // Copies a region's cell list to the end of the entries.
    void copyCell(const MapRegion& region, int32_t cx, int32_t cz, CellCopy& copy);

    std::vector<RegionCopies> regions_;
    size_t lastRegion_ = 0; // the region asked last, asked first next time
    std::vector<Entry> entries_;
    std::vector<LaneBlock> blocks_;
    uint32_t generation_ = 1; // the copies made since the last clear carry this
    uint16_t leftOut_ = 0;    // flag bits of the objects not copied
};

class MapSearch {
public:
    // Flag-word bits the searches read.
    static constexpr uint16_t FlagEthereal = 0x0001;
    static constexpr uint16_t FlagWindow = 0x0004;
    static constexpr uint16_t FlagCover = 0x0008;
    static constexpr uint16_t FlagClimbable = 0x0010;
    static constexpr uint16_t FlagTrellis = 0x0800;

    // The box spanned by two opposite corners (in either order), box mode,
    // trellis objects included, ethereal ones not; takes a new search id and
    // stamps the subject (may be null) with it, so the asker never meets itself.
    MapSearch(const Integer3& cornerA, const Integer3& cornerB, MapObjectCore* subject);
    MapSearch(const MapSearch&) = delete;
    MapSearch& operator=(const MapSearch&) = delete;
    virtual ~MapSearch() = default;

    // Tests one object the walk meets (once per cell that lists it) and
    // records what it finds; sets `done` to end the walk.
    virtual void visit(MapObjectCore& object) = 0;
    // Tests an object the walk over a box cache meets whose copied box meets
    // the search's box (MapManager::runSearch with a cache); by default the
    // plain visit.
    virtual void visitCopy(const MapBoxCache::Entry& entry) { visit(*entry.object); }

    uint8_t includeTrellis = 1;  // 0: objects with the trellis flag are skipped
    uint8_t includeEthereal = 0; // 0: ethereal objects skipped, windows count with their lower 5/12
    uint8_t done = 0;            // set by visit to end the walk
    IntegerBox box;              // the space asked about (map units)
    Segment3 segment;            // the segment asked about when boxMode is 0
    int32_t searchId = 0;        // stamped on every object tested
    uint8_t boxMode = 1;         // 1: the box is asked about; 0: the segment

    // The flag bits whose objects the filters of admit and admitCopy pass over.
    uint16_t filteredFlags() const
    {
        return static_cast<uint16_t>((includeEthereal ? 0 : FlagEthereal) | (includeTrellis ? 0 : FlagTrellis));
    }

protected:
    // The common test every kind but the sphere search applies: the ethereal
    // and trellis filters, the stamp, the window rule (when windowRule is set)
    // and the box or segment test. True when the object passes.
    bool commonTest(MapObjectCore& object, bool windowRule);
    // The ethereal and trellis filters, then the stamp: false when the object
    // is filtered out or was already tested by this search (else stamps it).
    // (Inline, as the box test below: every visit of every walk asks them.)
    bool admit(MapObjectCore& object) const
    {
        if (!includeEthereal && (object.flags & FlagEthereal))
            return false;
        if (!includeTrellis && (object.flags & FlagTrellis))
            return false;
        if (object.stamp == searchId)
            return false;
        object.stamp = searchId;
        return true;
    }
    // The filters of admit on a copy, and the subject left out by address
    // instead of by its stamp; nothing is stamped, so an object listed in
    // several cells the box covers passes once for each.
    bool admitCopy(const MapBoxCache::Entry& entry) const
    {
        if (!includeEthereal && (entry.flags & FlagEthereal))
            return false;
        if (!includeTrellis && (entry.flags & FlagTrellis))
            return false;
        return entry.object != subject_;
    }
    // The box the object is tested with: its own, a window's cut to the lower
    // 5/12 of its height when windowRule is set and ethereal objects are not included.
    IntegerBox testBox(const MapObjectCore& object, bool windowRule) const;
    // True when the box meets the search's box (strictly, on every axis) in
    // box mode, or the search's segment in segment mode.
    bool meets(const IntegerBox& testBox) const;

private:
    MapObjectCore* subject_ = nullptr; // the asker, never met
    // The segment test of meets.
    bool meetsSegment(const IntegerBox& testBox) const;
};

// True when the two boxes overlap strictly on all three axes (boxes that only
// share a face do not).
inline bool boxesOverlap(const IntegerBox& a, const IntegerBox& b)
{
    return a.maximum.x > b.minimum.x && a.minimum.x < b.maximum.x && a.maximum.y > b.minimum.y &&
        a.minimum.y < b.maximum.y && a.maximum.z > b.minimum.z && a.minimum.z < b.maximum.z;
}

inline bool MapSearch::meets(const IntegerBox& test) const
{
    return boxMode ? boxesOverlap(test, box) : meetsSegment(test);
}

} // namespace halcyx
