#pragma once
// Building tiles from rendered frames outside any window, and the tile file:
// the per-tile configuration, the choice and order of a configuration's
// frame files, the tile built from its frames (cropped to their union,
// one shared palette, one ZAR frame each), reading and writing ".til" files
// and importing a whole folder. The tile editor and kyvtool call these; what
// differs between them comes through TileFolderHooks.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "halcyx/map/Tile.h"
#include "halcyx/map/TileData.h"
#include "halcyx/math/Integer3.h"
#include "halcyx/math/Point.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/string/WideString.h"

namespace halcyx {
class Dictionary;
class Image;
class Status;
} // namespace halcyx

namespace kyv {

// A tile and its pictures, which always travel together.
struct TilePair {
    halcyx::RefPtr<halcyx::Tile> tile;
    halcyx::RefPtr<halcyx::TileData> data;
};

// The values of a tile configuration.
struct TileConfig {
    halcyx::Integer3 box;  // bounding box as read (stored in 8 bits each)
    halcyx::Point foot;    // foot position in the rendered frame
    uint8_t type = 0;      // index into tileTypeNames
    uint8_t material = 0;  // index into tileMaterialNames
};

// Flag bits of a tile's flag word.
enum TileFlag : uint16_t {
    TileEthereal = 0x0001,
    TileAnimated = 0x0002,
    TileWindow = 0x0004,
    TileCover = 0x0008,
    TileClimbable = 0x0010,
    TileNoShadow = 0x0020,
    TileInvisible = 0x0080,
    TileNoAlpha = 0x0400,
    TileTrellis = 0x0800,
};

// The type and material names, in index order.
const std::vector<const char*>& tileTypeNames();
const std::vector<const char*>& tileMaterialNames();

// A fresh tile as the editor starts it: box 1, 1, 1 with its shape, foot 20, 20, the rest 0.
halcyx::RefPtr<halcyx::Tile> makeStartTile();

// Reads the keys into config; false (config untouched) when the box or the foot
// is missing or malformed. A box value of 0 or less reports "Empty bounding
// box!"; a type or material of no listed name gives 0 with a warning.
bool readTileConfig(const halcyx::Dictionary& dictionary, TileConfig& config);

// The entries of a folder that are frames of the named configuration: a "png"
// extension and the name's length of leading characters equal to it, both
// without regard to case; sorted in ascending order.
std::vector<halcyx::WideString> tileFrameNames(const halcyx::WideString& configName,
                                               const std::vector<halcyx::WideString>& entries);

// Why a frame cannot go into a tile ("is not a 32-bit picture ...", "shows no pixel ..."); null when it can.
const char* tileFrameProblem(halcyx::Image* frame);

// Builds a tile from its configuration and 32-bit ARGB frames; false (out
// untouched) when a frame is not such an image or shows no pixel whose alpha
// exceeds 25, or the foot lies far beyond the frames; why (when given) then says which.
bool buildTile(const TileConfig& config, std::span<halcyx::Image* const> frames, TilePair& out,
               std::string* why = nullptr);

// Why an import failed.
enum class TileImportError { None, Config, Folder, Mismatch, Frame };
// The message of a failure ("could not load config", ...); empty for None.
const char* tileImportMessage(TileImportError error);
// The text an author is shown for a failed import: the message, and below it why, when known.
halcyx::WideString tileImportText(const char* message, const std::string& why);
// Imports the configuration (a content path) with its frames; out is replaced only on success. On a
// frame's failure why (when given) names the file and says what is wrong with it.
TileImportError importTile(const halcyx::WideString& configPath, TilePair& out, std::string* why = nullptr);

// Reads a ".til" file into new objects; out is replaced only when both parts read.
bool readTileFile(const halcyx::WideString& path, TilePair& out);
// How a tile file write ended.
enum class TileWrite { Written, CannotOpen, Failed };
// Writes a ".til" file through a temporary file, which replaces the target only when written whole.
TileWrite writeTileFile(const halcyx::WideString& path, const halcyx::Tile& tile, const halcyx::TileData& data);

// What the folder import asks of its caller.
class TileFolderHooks {
public:
    virtual ~TileFolderHooks() = default;
    // "<name> exists, overwrite?": an OverwriteAnswer (any other value writes).
    virtual int32_t askOverwrite(const halcyx::WideString& name) = 0;
    // An error box.
    virtual void showError(const halcyx::WideString& message) = 0;
    // A tile was imported (before the overwrite question); last: no configuration follows.
    virtual void onImported(const TilePair& tile, const halcyx::WideString& path, bool last)
    {
        (void)tile;
        (void)path;
        (void)last;
    }
    // Saves the tile; true when written.
    virtual bool save(const TilePair& tile, const halcyx::WideString& path);
    // Called after a tile file was written.
    virtual void onWritten(const halcyx::WideString& path) { (void)path; }
};

// Imports every ".cfg" of the path's folder, in listing order, and saves each
// tile as "<name>.til" beside it. `current` holds each tile in turn. False at
// the first failure or on cancel; tiles saved so far stay.
bool importTileFolder(const halcyx::WideString& path, halcyx::Status& status, TileFolderHooks& hooks,
                      TilePair& current);

} // namespace kyv
