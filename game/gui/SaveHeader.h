#pragma once
// The header record at the start of every saved game: whether it is a plain
// mission save or a campaign save, five texts, a preview and a thumbnail of
// the game, six squad portraits and their hit points. The save and load
// screens show a save from it without reading the game. Tag "<saveh>".
#include <array>
#include <cstdint>

#include "halcyx/image/ImageZAR.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/string/WideString.h"

namespace halcyx {
class BIStream;
class BOStream;
class Image32;
} // namespace halcyx

namespace kyv {

class SaveHeader;
class Player;
class WGameWorld;
class World;
class WWorldWindow;

// What a save screen asks of the view it was opened over: the header filled
// from what the view shows (a running mission, or the campaign's world map).
class SaveHeaderSource {
public:
    virtual ~SaveHeaderSource() = default;
    // Fills the pictures, portraits, hit points and texts of a new save.
    virtual void fillSaveHeader(SaveHeader& header) = 0;
    // True for the campaign's world map (a save made between missions).
    virtual bool isWorldMap() const = 0;
};

class SaveHeader {
public:
    // Version of the record written.
    static constexpr int32_t RecordVersion = 2;
    // Portraits of a header.
    static constexpr int32_t PortraitCount = 6;
    // Picture sizes: the game picture drawn for a mission, the preview, the thumbnail and a portrait.
    static constexpr int32_t MapPictureWidth = 800, MapPictureHeight = 472;
    static constexpr int32_t PreviewWidth = 280, PreviewHeight = 165;
    static constexpr int32_t ThumbnailWidth = 128, ThumbnailHeight = 76;
    static constexpr int32_t PortraitWidth = 25, PortraitHeight = 33;

    // Writes the record at version 2; a missing image is written (and kept) as an empty one.
    void write(halcyx::BOStream& out);
    // Reads a version 1 or 2 record; a failure shows in the stream (another tag
    // or version is reported as "Unknown file type"). The size text is made first.
    void read(halcyx::BIStream& in);
    // Fills the pictures, portraits, hit points and texts from the running mission seen through the
    // world view; nothing without a world or a view. Defined with the in-game window, which sees the world.
    void fillFromGame(WGameWorld* view);
    // Fills the same from the world as the local player (null: none) sees it; for a game saved without
    // a view (the headless runner's saves).
    void fillFromWorld(World& world, Player* local);
    // Fills the same from the campaign and its world travel view, for a save made on the world map.
    // Defined with the travel view.
    void fillFromCampaign(WWorldWindow* view);
    // Makes the preview (280 x 165) from a picture of the game and the thumbnail (128 x 76) from the
    // preview; the pictures stay as they were when one cannot be made.
    void setPictures(halcyx::Image32& picture);
    // Makes portrait i (25 x 33) of the named image; false, the slot left as it was, when there is none.
    bool setPortrait(int32_t index, const halcyx::WideString& imageName);
    // The portrait image of a character's display name, "gui/char/<name>"; empty for a name that
    // could leave the folder (one holding '/', '\', ':' or "..").
    static halcyx::WideString portraitName(const halcyx::WideString& displayName);
    // Opens the file through the file manager and reads the header; false when
    // the file does not open or the header does not read.
    bool readFromFile(const halcyx::WideString& path);

    uint8_t flags = 0;                                                     // 0: plain mission save; 1: campaign save
    halcyx::WideString speechFile;                                         // the mission's speech text file
    halcyx::WideString name;                                               // the save's name
    halcyx::WideString leaderName;                                         // the squad leader's name
    halcyx::WideString location;                                           // where the squad is
    halcyx::WideString date;                                               // in-game date and time
    halcyx::WideString sizeText;                                           // the file's size, "%dK"; never stored
    halcyx::RefPtr<halcyx::ImageZAR> preview;                              // 280 x 165 picture of the game
    halcyx::RefPtr<halcyx::ImageZAR> thumbnail;                            // 128 x 76 picture
    std::array<halcyx::RefPtr<halcyx::ImageZAR>, PortraitCount> portraits; // squad members 0 to 5
    std::array<float, PortraitCount> portraitHitPoints{};                  // 0 where there is no member
};

} // namespace kyv
