/*
 * Saves and restores a client's waiting commands and frames as one tagged record in a stream. The
 * record holds the tag and version, the two ticks, then each list behind its own count, and
 * reading takes the fields in exactly the order in which writing put them. A different tag is not
 * an error, so a stream without the record can still be read on from the same place.
 */
#include "game/net/ClientQueues.h"

#include "halcyx/file/File.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"

namespace kyv {

bool ClientQueues::write(halcyx::BOStream& out) const
{
    halcyx::writeTaggedHeader(halcyx::TaggedHeader{halcyx::String(tag), version}, out);
    out.writeInt(frameLimit);
    out.writeInt(lastSendTick);
    out.writeUInt(static_cast<uint32_t>(outgoing.size()));
    for (const GameCommand& command : outgoing)
        command.write(out);
    out.writeUInt(static_cast<uint32_t>(frames.size()));
    for (const std::unique_ptr<CommandFrame>& frame : frames)
        frame->write(out);
    return !out.failed();
}

bool ClientQueues::read(halcyx::BIStream& in)
{
    const int32_t start = in.tell();
    // Nothing follows the server's record in a block read on its own.
    if (start < 0 || (in.file() != nullptr && in.file()->length() <= start))
        return false;
    halcyx::TaggedHeader header;
    halcyx::readTaggedHeader(header, in);
    if (in.failed())
        return false;
    if (header.tag != halcyx::String(tag)) {
        in.seek(start);
        return false;
    }
    if (header.version < 1 || header.version > version) {
        in.addState(halcyx::Stream::Fail);
        return false;
    }
    frameLimit = in.readInt();
    lastSendTick = in.readInt();
    const uint32_t commands = in.readUInt();
    // The product is taken in 64 bits so that it cannot wrap, and the count is judged before the
    // old list is cleared.
    if (in.failed() || commands > maxCommands || !in.fits(uint64_t{GameCommand::kSize} * commands)) {
        in.addState(halcyx::Stream::Fail);
        return false;
    }
    outgoing.clear();
    for (uint32_t i = 0; i < commands; ++i)
        outgoing.push_back(GameCommand::read(in));
    const uint32_t count = in.readUInt();
    // Each frame takes at least its command count.
    if (in.failed() || count > maxFrames || !in.fits(uint64_t{4} * count)) {
        in.addState(halcyx::Stream::Fail);
        return false;
    }
    // The ticks and the commands are already replaced here, so after a false return the fields are
    // not to be relied on.
    frames.clear();
    for (uint32_t i = 0; i < count; ++i) {
        auto frame = std::make_unique<CommandFrame>();
        if (!frame->read(in))
            return false;
        frames.push_back(std::move(frame));
    }
    return !in.failed();
}

} // namespace kyv
