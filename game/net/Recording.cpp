#include "game/net/Recording.h"

#include "halcyx/file/CompressFile.h"
#include "halcyx/file/UncompressFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "halcyx/memory/RefCount.h"

namespace kyv {

namespace {

// Buffer of the compressed block.
constexpr int32_t kBlockBuffer = 65536;
// The fewest bytes a written frame takes: count, header, record count.
constexpr uint64_t kSmallestFrame = 4 + CommandFrame::kHeaderSize + 4;

// A block of the bytes, or one 32-bit zero for fewer than 4.
void setBlock(std::vector<uint8_t>& block, const uint8_t* data, size_t size)
{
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
    setBlock(block, bytes.data(), bytes.size());
    return true;
}

} // namespace

Recording::Recording()
{
    clear();
}

Recording::Recording(const Recording& other) : lobby_(other.lobby_), start_(other.start_), squads_(other.squads_)
{
    frames_.reserve(other.frames_.size());
    for (const auto& frame : other.frames_)
        frames_.push_back(frame->clone());
}

Recording& Recording::operator=(const Recording& other)
{
    if (this != &other) {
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
    if (frame)
        frames_.push_back(std::move(frame));
}

void Recording::clear()
{
    frames_.clear();
    setBlock(lobby_, nullptr, 0);
    setBlock(start_, nullptr, 0);
    setBlock(squads_, nullptr, 0);
}

bool Recording::save(halcyx::BOStream& out) const
{
    halcyx::writeTaggedHeader(halcyx::TaggedHeader{halcyx::String(kTag), kVersion}, out);
    out.clearLookahead();
    if (out.failed())
        return false;
    auto block = halcyx::makeRef<halcyx::CompressFile>();
    if (!block->open(out.file(), kBlockBuffer)) {
        out.addState(halcyx::Stream::Fail);
        return false;
    }
    bool ok = false;
    {
        halcyx::BOStream body(block.get(), true);
        writeBlock(body, lobby_);
        writeBlock(body, start_);
        writeBlock(body, squads_);
        body.writeUInt(static_cast<uint32_t>(frames_.size()));
        ok = !body.failed();
        for (size_t i = 0; ok && i < frames_.size(); ++i)
            ok = frames_[i]->write(body);
    }
    ok = block->flush() == 0 && ok;
    block->close();
    if (!ok)
        out.addState(halcyx::Stream::Fail);
    return ok;
}

bool Recording::load(halcyx::BIStream& in)
{
    clear();
    halcyx::TaggedHeader header;
    halcyx::readTaggedHeader(header, in);
    if (in.failed() || header.tag != halcyx::String(kTag) || header.version != kVersion) {
        in.addState(halcyx::Stream::Fail);
        return false;
    }
    in.sync();
    auto block = halcyx::makeRef<halcyx::UncompressFile>();
    if (!block->open(in.file(), kBlockBuffer)) {
        in.addState(halcyx::Stream::Fail);
        return false;
    }
    bool ok = false;
    {
        halcyx::BIStream body(block.get(), true);
        ok = readMessageBlock(body, lobby_) && readMessageBlock(body, start_) && readMessageBlock(body, squads_);
        const uint32_t frameCount = body.readUInt();
        ok = ok && !body.failed() && body.fits(kSmallestFrame * frameCount);
        for (uint32_t i = 0; ok && i < frameCount; ++i) {
            auto frame = std::make_unique<CommandFrame>();
            ok = frame->read(body);
            frames_.push_back(std::move(frame));
        }
        // Nothing may follow the last field, and the compressed block must end whole.
        uint8_t extra = 0;
        ok = ok && block->read(&extra, 1) == 0 && block->streamEnded();
    }
    block->close();
    if (!ok) {
        clear();
        in.addState(halcyx::Stream::Fail);
    }
    return ok;
}

} // namespace kyv
