#pragma once
// Turns rendered artwork into a SpriteAnimation: a folder of 32-bit PNG
// frames named <animation>_<layer>_<rotation>_<frame>.png, or one PNG. Each
// picture's alpha is split off, the layers' alpha made exclusive where they
// overlap, every picture cropped to its visible part, palettised to one
// palette per layer, encoded as a ZAR picture and placed into its cell.
// Every step reports its title and progress to a Status and can be cancelled.
#include <array>
#include <cstdint>
#include <vector>

#include "halcyx/image/Image.h"
#include "halcyx/image/Image8Gray.h"
#include "halcyx/image/Image8Pal.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/image/Palette.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/sprite/SpriteAnimation.h"
#include "halcyx/string/String.h"
#include "halcyx/string/WideString.h"

namespace halcyx {

class Status;

// One loaded file and what the steps make of it.
struct AnimationSegment {
    RefPtr<Image> image;          // the 32-bit picture, later cropped; released after palettising
    uint8_t layer = 0;            // 0 base, 1 skin, 2 hair, 3 tcol
    uint16_t frame = 0;           // position within its run of files of one rotation and layer
    uint16_t rotation = 0;        // from the file name
    RefPtr<Image8Gray> alpha;     // the picture's alpha, later cropped
    RefPtr<Image8Pal> palettised; // the dithered picture, released after encoding
    RefPtr<ImageZAR> picture;     // the encoded picture
    int32_t cropX = 0;            // top-left corner of the crop rectangle in the frame as loaded
    int32_t cropY = 0;
};

class AnimationImporter {
public:
    // Per cell, the segment of each layer (0: none).
    using GridCell = std::array<uint32_t, SpriteLayerCount>;

    // Empty state.
    AnimationImporter();
    AnimationImporter(const AnimationImporter&) = delete;
    AnimationImporter& operator=(const AnimationImporter&) = delete;
    // Frees what reset frees.
    ~AnimationImporter();

    // Resets, loads the folder of the path (or the one file), then runs every
    // step; false as soon as one fails or is cancelled. The result is then
    // the importer's until the next import or reset.
    bool import(const WideString& path, Status& status, bool singleFile);
    // Releases every segment's pictures, the segments, the grid, the layer
    // palettes, the result and the animation name.
    void reset();

    // Loading.
    // Loads every PNG of the path's folder in name order ("Loading images").
    bool loadFolder(const WideString& path, Status& status);
    // Loads one file as frame 0, rotation 0 of the base layer; no naming standard.
    bool loadSingleFrame(const WideString& path);
    // Loads one file named by the naming standard as a new segment.
    bool loadSegment(const WideString& path);

    // Steps, in the order import runs them.
    // Gives each cell the first segment of each layer.
    bool buildGrid(Status& status);
    // Splits every picture's alpha off ("Extracting Alpha Channels").
    bool extractAlpha(Status& status);
    // Makes the layers' alpha of each cell exclusive ("Processing Overlays");
    // refuses, with a warning, layers of one cell that differ in size.
    bool processOverlays(Status& status);
    // Crops every picture to its visible part ("Cropping Images").
    bool cropImages(Status& status);
    // One palette per layer over all of its pictures ("Calculating Palettes").
    bool calculatePalettes(Status& status);
    // Dithers every picture to its layer palette ("Palettizing and Dithering").
    bool palettize(Status& status);
    // Encodes every picture as a ZAR picture ("Generating ZAR's").
    bool generateZARs(Status& status);
    // Assembles the animation's cells with offsets and extents ("Generating ZAR's").
    bool buildAnimation(Status& status);

    // State.
    // The animation built by the last successful import (no reference added).
    SpriteAnimation* result() const { return result_.get(); }
    // The segments; entry 0 is always empty.
    const std::vector<AnimationSegment>& segments() const { return segments_; }
    // The grid, frames then rotations.
    const std::vector<std::vector<GridCell>>& grid() const { return grid_; }
    // The layer palette (null when the layer has none).
    Palette* layerPalette(int32_t layer) const { return layerPalettes_[size_t(layer)].get(); }
    // The animation's name, from the first file.
    const String& animationName() const { return animationName_; }
    // Rotations and frames found while loading.
    int32_t rotationCount() const { return rotationCount_; }
    int32_t frameCount() const { return frameCount_; }

private:
    // Loads a file as a 32-bit ARGB picture; null with "could not open file" otherwise.
    RefPtr<Image> loadPicture(const WideString& path);

    std::vector<AnimationSegment> segments_;
    std::vector<std::vector<GridCell>> grid_;
    std::array<RefPtr<Palette>, SpriteLayerCount> layerPalettes_;
    String animationName_;
    RefPtr<SpriteAnimation> result_;
    int32_t rotationCount_ = 0;
    int32_t frameCount_ = 0;
    int32_t frameCounter_ = 0;
    int32_t lastRotation_ = -1;
    String lastLayerName_;
};

} // namespace halcyx
