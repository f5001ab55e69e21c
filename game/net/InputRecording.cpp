/*
 * Keeps input events grouped by world frame and saves or loads them as one compressed record.
 * Saving writes the entry count, then for each entry its frame, three values, event count and
 * events; loading reads the same order and checks each count against the bytes left before it
 * loops.
 */
#include "game/net/InputRecording.h"

#include <utility>

#include "game/net/CompressedRecord.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"

namespace kyv {

namespace {

// Buffer of the compressed block.
constexpr int32_t kInputBlockBuffer = 65536;
// The fewest bytes of an entry: frame, three values, event count.
constexpr uint64_t kSmallestEntry = 4 + 12 + 4;

} // namespace

bool InputRecording::save(halcyx::BOStream& out) const
{
    return writeCompressedRecord(out, kTag, kVersion, kInputBlockBuffer, [this](halcyx::BOStream& body) {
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
        return true;
    });
}

bool InputRecording::load(halcyx::BIStream& in)
{
    clear();
    const bool ok = readCompressedRecord(in, kTag, kVersion, kInputBlockBuffer, [this](halcyx::BIStream& body) {
        const uint32_t count = body.readUInt();
        // An entry takes at least 20 bytes, so a count of 3 needs 60. The product is made in 64
        // bits, where no 32-bit count can overflow it.
        bool read = !body.failed() && body.fits(kSmallestEntry * count);
        // Entries and events grow as their bytes arrive: a count alone sizes nothing.
        for (uint32_t i = 0; read && i < count; ++i) {
            Entry entry;
            entry.frame = body.readInt();
            for (uint32_t& value : entry.values)
                value = body.readUInt();
            const uint32_t events = body.readUInt();
            read = !body.failed() && body.fits(uint64_t{halcyx::InputRecord::kSize} * events);
            for (uint32_t e = 0; read && e < events; ++e) {
                halcyx::InputRecord::Bytes bytes{};
                body.read(bytes.data(), static_cast<int32_t>(bytes.size()));
                halcyx::InputRecord event;
                read = !body.failed() && halcyx::InputRecord::fromBytes(bytes.data(), bytes.size(), event);
                entry.events.push_back(event);
            }
            entries_.push_back(std::move(entry));
        }
        return read;
    });
    // Entries read before the fault are already in the list, so they are dropped here.
    if (!ok)
        clear();
    return ok;
}

void InputRecording::appendInput(int32_t frame, const std::vector<halcyx::InputRecord>& events)
{
    // Only the last entry is compared: input for frames 7, 7 and 8 makes two entries, but a return
    // to 7 after 8 starts a third.
    if (entries_.empty() || entries_.back().frame != frame)
        entries_.push_back(Entry{});
    Entry& last = entries_.back();
    last.events.insert(last.events.end(), events.begin(), events.end());
    last.frame = frame;
}

void InputRecording::popFront()
{
    // Erasing at the front moves the later entries down, so references into entries() do not
    // survive it.
    if (!entries_.empty())
        entries_.erase(entries_.begin());
}

} // namespace kyv
