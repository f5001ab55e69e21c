/*
 * Reads and writes one speech entry, a kind and a name followed by six line and event pairs. Older
 * records differ only in where the default event sits, so reading branches on the version while
 * writing uses the newest layout.
 */
#include "game/world/SpeechNode.h"

#include "game/core/RecordHeader.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/memory/ErrorReport.h"

namespace kyv {

namespace {
const char* const kSpeechNodeTag = "<speech_node>";
} // namespace

bool SpeechNode::read(halcyx::BIStream& in)
{
    int32_t version = 0;
    if (!RecordHeader::read(kSpeechNodeTag, in, RecordVersion, version)) {
        halcyx::reportErrorAt(halcyx::warningChannel, "game/world/world-utils", __LINE__, "invalid speech node");
        return false;
    }
    kind = in.readByte();
    in.readWideString(name);
    for (int32_t i = 0; i < LineCount; ++i) {
        in.readWideString(lines[static_cast<size_t>(i)]);
        in.readWideString(events[static_cast<size_t>(i)]);
        // Version 2 kept a third string per line; the last one is the default event.
        if (version == 2)
            in.readWideString(defaultEvent);
    }
    // Version 3 stores the default event once, after the lines, 14 strings in all against 19 in
    // version 2. Version 1 has none, so the member keeps its earlier value.
    if (version >= 3)
        in.readWideString(defaultEvent);
    return !in.failed();
}

bool SpeechNode::write(halcyx::BOStream& out) const
{
    RecordHeader::write(kSpeechNodeTag, RecordVersion, out);
    out.writeByte(kind);
    out.writeWideString(name);
    for (int32_t i = 0; i < LineCount; ++i) {
        out.writeWideString(lines[static_cast<size_t>(i)]);
        out.writeWideString(events[static_cast<size_t>(i)]);
    }
    out.writeWideString(defaultEvent);
    return !out.failed();
}

} // namespace kyv
