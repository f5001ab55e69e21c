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
} // namespace halcyx

namespace kyv {

class WGameWorld;

class SaveHeader {
public:
    // Version of the record written.
    static constexpr int32_t RecordVersion = 2;
    // Portraits of a header.
    static constexpr int32_t PortraitCount = 6;

    // Writes the record at version 2; a missing image is written (and kept) as an empty one.
    void write(halcyx::BOStream& out);
    // Reads a version 1 or 2 record; a failure shows in the stream (another tag
    // or version is reported as "Unknown file type"). The size text is made first.
    void read(halcyx::BIStream& in);
    // Fills the texts from the running game seen through the world view: the
    // leader's name, the mission as name and location, the calendar date
    // (pictures stay empty). Defined with the in-game window, which sees the world.
    void fillFromGame(WGameWorld* view);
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
