#include "game/net/InputRecording.h"

#include <utility>

#include "halcyx/file/CompressFile.h"
#include "halcyx/file/UncompressFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "halcyx/memory/RefCount.h"

namespace kyv {

namespace {

// Buffer of the compressed block.
constexpr int32_t kInputBlockBuffer = 65536;
// The fewest bytes of an entry: frame, three values, event count.
constexpr uint64_t kSmallestEntry = 4 + 12 + 4;

} // namespace

bool InputRecording::save(halcyx::BOStream& out) const
{
    halcyx::writeTaggedHeader(halcyx::TaggedHeader{halcyx::String(kTag), kVersion}, out);
    out.clearLookahead();
    if (out.failed())
        return false;
    auto block = halcyx::makeRef<halcyx::CompressFile>();
    if (!block->open(out.file(), kInputBlockBuffer)) {
        out.addState(halcyx::Stream::Fail);
        return false;
    }
    bool ok = false;
    {
        halcyx::BOStream body(block.get(), true);
        body.writeUInt(static_cast<uint32_t>(entries_.size()));
        for (const Entry& entry : entries_) {
            body.writeInt(entry.frame);
            for (uint32_t value : entry.values)
                body.writeUInt(value);
            body.writeUInt(static_cast<uint32_t>(entry.events.size()));
            for (const halcyx::InputRecord& event : entry.events) {
                const halcyx::InputRecord::Bytes bytes = event.toBytes();
                body.write(bytes.data(), static_cast<int32_t>(bytes.size()));
            }
        }
        ok = !body.failed();
    }
    ok = block->flush() == 0 && ok;
    block->close();
    if (!ok)
        out.addState(halcyx::Stream::Fail);
    return ok;
}

bool InputRecording::load(halcyx::BIStream& in)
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
    if (!block->open(in.file(), kInputBlockBuffer)) {
        in.addState(halcyx::Stream::Fail);
        return false;
    }
    bool ok = false;
    {
        halcyx::BIStream body(block.get(), true);
        const uint32_t count = body.readUInt();
        ok = !body.failed() && body.fits(kSmallestEntry * count);
        // Entries and events grow as their bytes arrive: a count alone sizes nothing.
        for (uint32_t i = 0; ok && i < count; ++i) {
            Entry entry;
            entry.frame = body.readInt();
            for (uint32_t& value : entry.values)
                value = body.readUInt();
            const uint32_t events = body.readUInt();
            ok = !body.failed() && body.fits(uint64_t{halcyx::InputRecord::kSize} * events);
            for (uint32_t e = 0; ok && e < events; ++e) {
                halcyx::InputRecord::Bytes bytes{};
                body.read(bytes.data(), static_cast<int32_t>(bytes.size()));
                halcyx::InputRecord event;
                ok = !body.failed() && halcyx::InputRecord::fromBytes(bytes.data(), bytes.size(), event);
                entry.events.push_back(event);
            }
            entries_.push_back(std::move(entry));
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
