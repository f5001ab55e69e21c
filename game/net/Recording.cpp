/*
 * Keeps a game's three opening messages and its executed frames, and writes and reads them as one
 * compressed record. Saving and loading go through the same field order: the three blocks, the
 * flags word of a local game, the frame count and the frames. Loading first empties the object and
 * fills it as it reads, so a refusal at any step empties it again and leaves just the reason.
 * Frames are owned singly, which is why copying clones them.
 */
#include "game/net/Recording.h"

#include "game/net/CompressedRecord.h"

#include <string>
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"

namespace kyv {

namespace {

// Buffer of the compressed block.
constexpr int32_t kBlockBuffer = 65536;
// The fewest bytes a written frame takes: count, header, record count.
constexpr uint64_t kSmallestFrame = 4 + CommandFrame::kHeaderSize + 4;
// The session flags of a single player's recording: its one bit, a local session.
constexpr uint32_t kLocalSessionFlag = 1;

// A block of the bytes, or one 32-bit zero for fewer than 4.
void setBlock(std::vector<uint8_t>& block, const uint8_t* data, size_t size)
{
    // The size is tested before the data is touched, so clear may pass null with size 0. Every
    // block thus holds at least one 32-bit word.
    if (size < 4)
        block.assign(4, 0);
    else
        block.assign(data, data + size);
}

void writeBlock(halcyx::BOStream& out, const std::vector<uint8_t>& block)
{
    out.writeUInt(static_cast<uint32_t>(block.size()));
    out.write(block.data(), static_cast<int32_t>(block.size()));
}

bool readMessageBlock(halcyx::BIStream& in, std::vector<uint8_t>& block)
{
    std::vector<uint8_t> bytes;
    if (!CommandFrame::readBlock(in, in.readUInt(), bytes))
        return false;
    // The bytes go through setBlock, so a block shorter than 4 bytes in a file becomes a zero word
    // too.
    setBlock(block, bytes.data(), bytes.size());
    return true;
}

} // namespace

Recording::Recording()
{
    clear();
}

// The load error is not copied, so the new object starts without one.
Recording::Recording(const Recording& other)
    : lobby_(other.lobby_), start_(other.start_), squads_(other.squads_), localGame_(other.localGame_)
{
    frames_.reserve(other.frames_.size());
    for (const auto& frame : other.frames_)
        frames_.push_back(frame->clone());
}

Recording& Recording::operator=(const Recording& other)
{
    if (this != &other) {
        // The copy is finished before this object changes, so a clone that throws leaves it as it
        // was. The second step picks the move assignment, not this operator again.
        Recording copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Recording::~Recording() = default;

void Recording::setLobbyMessage(const uint8_t* data, size_t size)
{
    setBlock(lobby_, data, size);
}

void Recording::setStartMessage(const uint8_t* data, size_t size)
{
    setBlock(start_, data, size);
}

void Recording::setSquadsMessage(const uint8_t* data, size_t size)
{
    setBlock(squads_, data, size);
}

void Recording::addFrame(std::unique_ptr<CommandFrame> frame)
{
    // A null frame is dropped here because the loops over frames_ dereference each entry
    // unchecked.
    if (frame)
        frames_.push_back(std::move(frame));
}

void Recording::clear()
{
    frames_.clear();
    setBlock(lobby_, nullptr, 0);
    setBlock(start_, nullptr, 0);
    setBlock(squads_, nullptr, 0);
    localGame_ = false;
    loadError_.clear();
}

int32_t Recording::playableTicks() const
{
    if (frames_.empty())
        return 1;
    // A game that went on from a saved one starts at the saved game's frame.
    int32_t next = frames_.front()->frame();
    // Frames 1, 4 and 7 that name 4, 7 and 10 as next answer 10; if the second were frame 5, the
    // answer would be -1.
    for (const auto& frame : frames_) {
        if (frame->frame() != next)
            return -1;
        next = frame->nextFrame();
    }
    return next;
}

bool Recording::saveToFile(halcyx::File& file) const
{
    halcyx::BOStream out(&file, true);
    const bool saved = save(out) && !out.failed();
    // The stream is asked once more after this call, so the answer also covers a failure that
    // shows up here.
    out.clearLookahead();
    return saved && out.good();
}

bool Recording::save(halcyx::BOStream& out) const
{
    // The version and the flags word both follow localGame_ and must agree, since load decides by
    // the version whether to read that word.
    return writeCompressedRecord(out, kTag, localGame_ ? kLocalVersion : kVersion, kBlockBuffer,
                                 [this](halcyx::BOStream& body) {
        writeBlock(body, lobby_);
        writeBlock(body, start_);
        writeBlock(body, squads_);
        if (localGame_)
            body.writeUInt(kLocalSessionFlag);
        body.writeUInt(static_cast<uint32_t>(frames_.size()));
        bool written = !body.failed();
        for (size_t i = 0; written && i < frames_.size(); ++i)
            written = frames_[i]->write(body);
        return written;
    });
}

bool Recording::load(halcyx::BIStream& in)
{
    clear();
    std::string why;
    const bool ok = readCompressedRecord(in, kTag, kVersion, kLocalVersion, kBlockBuffer,
                                         [this, &why](halcyx::BIStream& body, int32_t version) {
        if (!readMessageBlock(body, lobby_) || !readMessageBlock(body, start_) || !readMessageBlock(body, squads_)) {
            why = "its lobby, start or squad message is damaged";
            return false;
        }
        if (version == kLocalVersion) {
            // Only the local-session flag is known: a word with other bits is no recording this reader understands.
            if (body.readUInt() != kLocalSessionFlag) {
                why = "its session flags are not a single player's";
                return false;
            }
            localGame_ = true;
        }
        const uint32_t frameCount = body.readUInt();
        // The count is checked against the bytes left before any frame is made, so a damaged count
        // cannot start a huge loop. The product is 64 bits wide and does not wrap for any 32-bit
        // count.
        if (body.failed() || !body.fits(kSmallestFrame * frameCount)) {
            why = "it is cut short: it counts " + std::to_string(frameCount) + " frames, more than its bytes hold";
            return false;
        }
        for (uint32_t i = 0; i < frameCount; ++i) {
            auto frame = std::make_unique<CommandFrame>();
            const bool read = frame->read(body);
            // A frame that failed to read is stored as well; the refusal below drops it with the
            // rest.
            frames_.push_back(std::move(frame));
            if (!read) {
                why = "frame " + std::to_string(i + 1) + " of " + std::to_string(frameCount) + " is damaged";
                return false;
            }
        }
        return true;
    }, &why);
    if (!ok) {
        // The reason is set after clear, because clear also empties loadError_.
        clear();
        loadError_ = why;
    }
    return ok;
}

} // namespace kyv
