/*
 * Holds the commands and records of one frame and carries them as a network message or as a block
 * in a saved stream. One buffer keeps the header with the encoded commands right behind it, so a
 * frame without records is sent straight from that buffer, while records are kept apart and joined
 * on only for sending. The member count_ says how many commands are valid; the count in the header
 * may lag behind it until the frame is sent. Sending empties the frame for reuse, and both ways of
 * filling it from outside begin by emptying it.
 */
#include "game/net/CommandFrame.h"

#include <algorithm>
#include <cstring>

#include "halcyx/file/ByteReader.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/memory/ErrorReport.h"

namespace kyv {

namespace {

// Header offsets.
constexpr size_t kTypeAt = 0;
constexpr size_t kRandomAt = 8;
// The two counts are 16 bits each and adjacent; assign reads them one after the other from here.
constexpr size_t kCountAt = 12;
constexpr size_t kRecordCountAt = 14;
constexpr size_t kNextFrameAt = 16;
constexpr size_t kFrameAt = 20;
constexpr size_t kChecksumFrameAt = 24;
constexpr size_t kChecksumAt = 28;

// Pieces in which long blocks are read.
constexpr uint32_t kReadPiece = 65536;

// Lowest byte first: 258 becomes 02 01 00 00.
void putU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

} // namespace

// The buffer starts with room for one command and always holds at least the header, which the
// header accessors rely on.
CommandFrame::CommandFrame() : buffer_(kHeaderSize + GameCommand::kSize, 0)
{
    resetHeader();
}

// Only the header and the commands in use are copied, not the spare room. The block message_ is
// left out because send rebuilds it before each use.
CommandFrame::CommandFrame(const CommandFrame& other)
    : records_(other.records_),
      buffer_(other.buffer_.begin(), other.buffer_.begin() + kHeaderSize + GameCommand::kSize * other.count_),
      count_(other.count_)
{
}

CommandFrame& CommandFrame::operator=(const CommandFrame& other)
{
    if (this != &other) {
        records_ = other.records_;
        buffer_.assign(other.buffer_.begin(), other.buffer_.begin() + kHeaderSize + GameCommand::kSize * other.count_);
        count_ = other.count_;
    }
    return *this;
}

CommandFrame::~CommandFrame() = default;

std::unique_ptr<CommandFrame> CommandFrame::clone() const
{
    return std::make_unique<CommandFrame>(*this);
}

// Room for commands, whether used or not; a new frame gives 1.
int32_t CommandFrame::capacity() const
{
    return static_cast<int32_t>((buffer_.size() - kHeaderSize) / GameCommand::kSize);
}

// Built from the highest byte down, so the result does not depend on the byte order of the
// machine. Four bytes of FF give -1.
int32_t CommandFrame::headerI32(size_t offset) const
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | buffer_[offset + static_cast<size_t>(i)];
    return static_cast<int32_t>(value);
}

void CommandFrame::setHeaderI32(size_t offset, int32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        buffer_[offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

void CommandFrame::setHeaderU16(size_t offset, uint16_t value)
{
    buffer_[offset] = static_cast<uint8_t>(value);
    buffer_[offset + 1] = static_cast<uint8_t>(value >> 8);
}

// The frame number -1 stands for no checksum yet, so that one for frame 0 still counts as later in
// setChecksum.
void CommandFrame::resetHeader()
{
    std::fill(buffer_.begin(), buffer_.begin() + kHeaderSize, uint8_t{0});
    setHeaderI32(kChecksumFrameAt, -1);
}

void CommandFrame::makeRoom(int32_t count)
{
    // The area grows and never shrinks, so busy frames stop allocating; the
    // header, a checksum set before the growth included, stays as it is.
    const size_t needed = kHeaderSize + GameCommand::kSize * static_cast<size_t>(count);
    if (buffer_.size() < needed)
        buffer_.resize(needed, 0);
}

// The old command bytes stay in the buffer, but with count_ at zero they no longer count.
void CommandFrame::clear()
{
    records_.clear();
    count_ = 0;
    resetHeader();
}

bool CommandFrame::addCommand(const GameCommand& command)
{
    if (isFull())
        return false;
    // Room is made before the address is taken, because growth can move the buffer.
    makeRoom(count_ + 1);
    command.write(buffer_.data() + kHeaderSize + GameCommand::kSize * static_cast<size_t>(count_));
    ++count_;
    return true;
}

bool CommandFrame::addRecord(const uint8_t* data, size_t size)
{
    if (records_.size() >= kMaxRecords)
        return false;
    records_.emplace_back(data, data + size);
    return true;
}

// The index is not checked here; it must lie from 0 to count_ - 1.
GameCommand CommandFrame::command(int32_t index) const
{
    return GameCommand::read(buffer_.data() + kHeaderSize + GameCommand::kSize * static_cast<size_t>(index));
}

// Only a later frame replaces the stored checksum: with 12 stored, 9 and 12 are ignored and 13 is
// taken.
void CommandFrame::setChecksum(int32_t checksum, int32_t frame)
{
    if (frame <= checksumFrame())
        return;
    setHeaderI32(kChecksumFrameAt, frame);
    setHeaderI32(kChecksumAt, checksum);
}

// Completes the header, hands out the message and empties the frame. The broadcast gets a pointer
// into the frame's own storage, which later commands or sends overwrite, so it must use or copy
// the bytes before it returns.
void CommandFrame::send(const Broadcast& broadcast, int32_t frame, int32_t nextFrame, int32_t random)
{
    setHeaderI32(kTypeAt, kMessageType);
    setHeaderI32(kRandomAt, random);
    setHeaderU16(kCountAt, static_cast<uint16_t>(count_));
    setHeaderU16(kRecordCountAt, static_cast<uint16_t>(records_.size()));
    setHeaderI32(kNextFrameAt, nextFrame);
    setHeaderI32(kFrameAt, frame);
    // The used part only, since the buffer may be larger after a busier frame.
    const size_t commandBytes = kHeaderSize + GameCommand::kSize * static_cast<size_t>(count_);
    if (records_.empty()) {
        broadcast(buffer_.data(), commandBytes);
    } else {
        // One message with the records behind the commands, built in a block
        // that keeps its room from frame to frame.
        message_.assign(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(commandBytes));
        for (const std::vector<uint8_t>& record : records_) {
            // Each record goes behind its length, so one of 3 bytes adds 7 to the message.
            putU32(message_, static_cast<uint32_t>(record.size()));
            message_.insert(message_.end(), record.begin(), record.end());
        }
        broadcast(message_.data(), message_.size());
    }
    count_ = 0;
    records_.clear();
    // The checksum goes out once; resetting it after the broadcast keeps it from being repeated in
    // the next message. The other fields are set anew by each send.
    setHeaderI32(kChecksumFrameAt, -1);
    setHeaderI32(kChecksumAt, 0);
}

// Fills the frame from a received message. The frame is emptied first and filled only after all
// checks, so a refused message leaves it empty.
bool CommandFrame::assign(const uint8_t* message, size_t size)
{
    clear();
    halcyx::ByteReader in(message, size);
    const uint8_t* header = in.bytes(kHeaderSize);
    if (!header)
        return false;
    in.seek(kCountAt);
    const uint16_t count = in.u16();
    const uint16_t recordCount = in.u16();
    if (count > kMaxCommands) {
        HX_WARNING("Invalid number of commands passed");
        return false;
    }
    in.seek(kHeaderSize);
    const uint8_t* commands = in.bytes(GameCommand::kSize * count);
    // Every record must lie within the message before any is taken.
    std::vector<std::pair<const uint8_t*, uint32_t>> found;
    bool within = true;
    for (uint16_t i = 0; within && i < recordCount; ++i) {
        const uint32_t length = in.u32();
        within = in.ok() && length <= in.remaining();
        // These pointers lead into the caller's message; the bytes are copied further down, once
        // the whole message has been checked.
        if (within)
            found.emplace_back(in.bytes(length), length);
    }
    if (!in.ok() || !within)
        return false;
    makeRoom(count);
    std::memcpy(buffer_.data(), header, kHeaderSize);
    std::memcpy(buffer_.data() + kHeaderSize, commands, GameCommand::kSize * count);
    count_ = count;
    records_.reserve(found.size());
    for (const auto& [data, length] : found)
        records_.emplace_back(data, data + length);
    return true;
}

// The stream gets the command count, the header, the commands, then the record count and each
// record behind its length.
bool CommandFrame::write(halcyx::BOStream& out) const
{
    out.writeInt(count_);
    uint8_t header[kHeaderSize];
    std::memcpy(header, buffer_.data(), kHeaderSize);
    // The count is put into a copy of the header, since this method is const and the stored field
    // may be out of date. For 300 commands the bytes are 2C 01.
    header[kCountAt] = static_cast<uint8_t>(count_);
    header[kCountAt + 1] = static_cast<uint8_t>(count_ >> 8);
    out.write(header, static_cast<int32_t>(kHeaderSize));
    out.write(buffer_.data() + kHeaderSize, static_cast<int32_t>(GameCommand::kSize * static_cast<size_t>(count_)));
    out.writeUInt(static_cast<uint32_t>(records_.size()));
    for (const std::vector<uint8_t>& record : records_) {
        out.writeUInt(static_cast<uint32_t>(record.size()));
        out.write(record.data(), static_cast<int32_t>(record.size()));
    }
    return !out.failed();
}

// Reads a block in pieces, so that memory grows with the data that arrives rather than with the
// stated length. A length of 150000 takes pieces of 65536, 65536 and 18928 bytes.
bool CommandFrame::readBlock(halcyx::BIStream& in, uint32_t length, std::vector<uint8_t>& block)
{
    block.clear();
    // The stream takes its sizes as int32_t, hence the upper bound.
    if (length > static_cast<uint32_t>(INT32_MAX) || !in.fits(length)) {
        in.addState(halcyx::Stream::Fail);
        return false;
    }
    while (block.size() < length && !in.failed()) {
        const size_t start = block.size();
        const size_t piece = std::min<size_t>(kReadPiece, length - start);
        block.resize(start + piece);
        in.read(block.data() + start, static_cast<int32_t>(piece));
    }
    return !in.failed();
}

bool CommandFrame::read(halcyx::BIStream& in)
{
    clear();
    const uint32_t count = in.readUInt();
    // A frame never holds more than 1000 commands; the count must fit what is left.
    if (in.failed() || count > static_cast<uint32_t>(kMaxCommands) ||
        !in.fits(kHeaderSize + GameCommand::kSize * count)) {
        in.addState(halcyx::Stream::Fail);
        return false;
    }
    makeRoom(static_cast<int32_t>(count));
    // Header and commands lie back to back in the buffer, so one read takes what write put out in
    // two.
    in.read(buffer_.data(), static_cast<int32_t>(kHeaderSize + GameCommand::kSize * count));
    const uint32_t recordCount = in.readUInt();
    // Each record takes at least its length field.
    if (in.failed() || recordCount > kMaxRecords || !in.fits(uint64_t{4} * recordCount)) {
        in.addState(halcyx::Stream::Fail);
        // The header has been overwritten by now, so it is reset along with the records.
        clear();
        return false;
    }
    for (uint32_t i = 0; i < recordCount; ++i) {
        std::vector<uint8_t> record;
        if (!readBlock(in, in.readUInt(), record)) {
            clear();
            return false;
        }
        records_.push_back(std::move(record));
    }
    // Set only once everything has been read, so a failure on the way leaves no commands counted.
    // The count read ahead of the header also replaces the one inside it, which keeps the two
    // equal.
    count_ = static_cast<int32_t>(count);
    setHeaderU16(kCountAt, static_cast<uint16_t>(count));
    return true;
}

} // namespace kyv
