#pragma once
// The unit of the lock-step protocol: the commands and character deltas that
// every peer carries out at one tick. A 32-byte header (also the start of the
// frame message) is followed by the commands, 27 bytes each, and then by the
// variable records. A frame holds at most 1000 commands; the server keeps
// the rest for the next frame.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "game/net/GameCommand.h"

namespace halcyx {
class BIStream;
class BOStream;
} // namespace halcyx

namespace kyv {

class CommandFrame {
public:
    // Bytes of the header; the message type it carries; the most commands a frame holds.
    static constexpr size_t kHeaderSize = 32;
    static constexpr int32_t kMessageType = 1;
    static constexpr int32_t kMaxCommands = 1000;
    // The most variable records a frame holds (the header counts them in 16 bits).
    static constexpr size_t kMaxRecords = 0xFFFF;
    // Where a sent frame goes as one message: the server's broadcast to every client.
    using Broadcast = std::function<void(const uint8_t* data, size_t size)>;

    // An empty frame: no commands or records, room for one command, no checksum (-1).
    CommandFrame();
    // Deep copies: header, commands and every record.
    CommandFrame(const CommandFrame& other);
    CommandFrame& operator=(const CommandFrame& other);
    CommandFrame(CommandFrame&&) noexcept = default;
    CommandFrame& operator=(CommandFrame&&) noexcept = default;
    ~CommandFrame();
    // A new frame holding a copy of this one.
    std::unique_ptr<CommandFrame> clone() const;

    // Appends a command; false (nothing added) when the frame already holds 1000.
    bool addCommand(const GameCommand& command);
    // Appends a variable record with a copy of the bytes; false when the frame holds 65535.
    bool addRecord(const uint8_t* data, size_t size);
    // Carries the checksum of the tick when the tick is above the one carried so far.
    void setChecksum(int32_t checksum, int32_t frame);
    // Stamps the header (type 1, random value, counts, nextFrame, frame), hands
    // the message to the broadcast, then empties the frame; its room stays.
    void send(const Broadcast& broadcast, int32_t frame, int32_t nextFrame, int32_t random);
    // Takes a received frame message into this empty frame; a count above 1000
    // is reported, and it or any count or length beyond the message's bytes
    // leaves the frame empty (false).
    bool assign(const uint8_t* message, size_t size);
    // Writes the frame as a recording holds it; false when the stream failed.
    bool write(halcyx::BOStream& out) const;
    // Reads a frame that write put; on a malformed one the frame is left empty,
    // the stream failed and the answer false.
    bool read(halcyx::BIStream& in);
    // Empties the frame: no commands or records, a fresh header; the room stays.
    void clear();

    // Commands held; commands that fit without growing.
    int32_t count() const { return count_; }
    int32_t capacity() const;
    // True when the frame holds the most commands it may.
    bool isFull() const { return count_ >= kMaxCommands; }
    // The command at an index below count().
    GameCommand command(int32_t index) const;
    // The variable records in arrival order.
    const std::vector<std::vector<uint8_t>>& records() const { return records_; }
    // The 32 header bytes.
    const uint8_t* header() const { return buffer_.data(); }
    // Header fields.
    int32_t random() const { return headerI32(8); }
    int32_t nextFrame() const { return headerI32(16); }
    int32_t frame() const { return headerI32(20); }
    int32_t checksumFrame() const { return headerI32(24); }
    int32_t checksum() const { return headerI32(28); }

    // Reads `length` bytes into the block in pieces, so that a stated length
    // alone never sizes it; false (the stream failed) when they are not all there.
    static bool readBlock(halcyx::BIStream& in, uint32_t length, std::vector<uint8_t>& block);

private:
    int32_t headerI32(size_t offset) const;
    void setHeaderI32(size_t offset, int32_t value);
    void setHeaderU16(size_t offset, uint16_t value);
    // Grows the command area to hold `count` commands; the header stays.
    void makeRoom(int32_t count);
    // A fresh header: every field 0, no checksum.
    void resetHeader();

    std::vector<std::vector<uint8_t>> records_;
    std::vector<uint8_t> buffer_; // header, then the command area
    int32_t count_ = 0;
    std::vector<uint8_t> message_; // the message of a frame sent with records
};

} // namespace kyv
