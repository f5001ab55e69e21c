#pragma once
// A recorded game ("<recording>" version 2): the lobby, start and squads
// messages as the client received them, then every executed frame in order.
// After the uncompressed tagged header the rest of the file is one
// compressed block. A single player's game (a local session: its player
// takes the mission's first seat) is written as version 3, which adds one
// 32-bit word of session flags after the squads block (bit 0: a local
// session); version 2 is a network game's, as before.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/net/CommandFrame.h"

namespace halcyx {
class File;
class BIStream;
class BOStream;
} // namespace halcyx

namespace kyv {

class Recording {
public:
    // The file's tag and version.
    static constexpr const char* kTag = "<recording>";
    static constexpr int32_t kVersion = 2;
    // The version of a single player's recording.
    static constexpr int32_t kLocalVersion = 3;

    // No frames; each message block one 32-bit zero.
    Recording();
    // Deep copies: blocks copied, every frame cloned.
    Recording(const Recording& other);
    Recording& operator=(const Recording& other);
    Recording(Recording&&) noexcept = default;
    Recording& operator=(Recording&&) noexcept = default;
    ~Recording();

    // Replace the lobby (201), start (203) and squads (204) blocks with a copy;
    // fewer than 4 bytes keep one 32-bit zero instead.
    void setLobbyMessage(const uint8_t* data, size_t size);
    void setStartMessage(const uint8_t* data, size_t size);
    void setSquadsMessage(const uint8_t* data, size_t size);
    // Appends an executed frame; the recording owns it from now on.
    void addFrame(std::unique_ptr<CommandFrame> frame);
    // Deletes every frame and empties the three blocks; a network game's again.
    void clear();
    // The game recorded was a single player's local session, not a network game.
    void setLocalGame(bool local) { localGame_ = local; }
    bool localGame() const { return localGame_; }
    // The world tick the frames let a playback reach: the last frame's next frame (1 without frames); -1 when a
    // frame is not the one its predecessor named as next (a recording cut or spliced), where playback would stop.
    int32_t playableTicks() const;

    // Writes the file; false when the stream failed.
    bool save(halcyx::BOStream& out) const;
    // Writes the recording into the file from its start; false when any write failed.
    bool saveToFile(halcyx::File& file) const;
    // Reads a file in place of what the recording holds; another tag or
    // version, a count beyond the bytes left or a short file keeps nothing,
    // fails the stream and answers false.
    bool load(halcyx::BIStream& in);
    // What the last refused load found wrong with the file ("" after a load that read it).
    const std::string& loadError() const { return loadError_; }

    // The three message blocks.
    const std::vector<uint8_t>& lobbyMessage() const { return lobby_; }
    const std::vector<uint8_t>& startMessage() const { return start_; }
    const std::vector<uint8_t>& squadsMessage() const { return squads_; }
    // The frames in the order they were executed.
    const std::vector<std::unique_ptr<CommandFrame>>& frames() const { return frames_; }

private:
    std::vector<uint8_t> lobby_;
    std::vector<uint8_t> start_;
    std::vector<uint8_t> squads_;
    std::vector<std::unique_ptr<CommandFrame>> frames_;
    bool localGame_ = false;
    std::string loadError_;
};

} // namespace kyv
