/*
 * Writes and reads a plain tagged header followed by one compressed block, with the body left to a
 * callback. The callback works on a second stream laid over the block, while the block works on
 * the outer stream's file. Failures end up as the Fail state of the outer stream, so a caller can
 * test either that or the answer.
 */
#include "game/net/CompressedRecord.h"

#include "halcyx/file/CompressFile.h"
#include "halcyx/file/UncompressFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "halcyx/memory/RefCount.h"

namespace kyv {

bool writeCompressedRecord(halcyx::BOStream& out, const char* tag, int32_t version, int32_t bufferSize,
                           const std::function<bool(halcyx::BOStream& body)>& writeBody)
{
    halcyx::writeTaggedHeader(halcyx::TaggedHeader{halcyx::String(tag), version}, out);
    out.clearLookahead();
    if (out.failed())
        return false;
    auto block = halcyx::makeRef<halcyx::CompressFile>();
    if (!block->open(out.file(), bufferSize)) {
        out.addState(halcyx::Stream::Fail);
        return false;
    }
    bool ok = false;
    {
        // The inner scope ends the body stream before the block is flushed and closed.
        halcyx::BOStream body(block.get(), true);
        ok = writeBody(body) && !body.failed();
    }
    // The flush stands first, so it also runs when the body failed; the other way round && would
    // skip it.
    ok = block->flush() == 0 && ok;
    block->close();
    if (!ok)
        out.addState(halcyx::Stream::Fail);
    return ok;
}

bool readCompressedRecord(halcyx::BIStream& in, const char* tag, int32_t version, int32_t bufferSize,
                          const std::function<bool(halcyx::BIStream& body)>& readBody)
{
    return readCompressedRecord(in, tag, version, version, bufferSize,
                                [&](halcyx::BIStream& body, int32_t) { return readBody(body); });
}

bool readCompressedRecord(halcyx::BIStream& in, const char* tag, int32_t oldest, int32_t newest, int32_t bufferSize,
                          const std::function<bool(halcyx::BIStream& body, int32_t version)>& readBody,
                          std::string* why)
{
    const auto refuse = [&in, why](const std::string& text) {
        // A reason that the body's reader has already put there is kept, as it is more exact than
        // the general text.
        if (why != nullptr && why->empty())
            *why = text;
        in.addState(halcyx::Stream::Fail);
        return false;
    };
    halcyx::TaggedHeader header;
    halcyx::readTaggedHeader(header, in);
    if (in.failed() || header.tag != halcyx::String(tag))
        return refuse(std::string("it is not a file of the kind \"") + tag + "\"");
    if (header.version < oldest || header.version > newest)
        return refuse("its version " + std::to_string(header.version) + " is not one this game reads (" +
                      std::to_string(oldest) + (oldest != newest ? " to " + std::to_string(newest) : "") + ")");
    // From here the block reads the file itself, not through `in`, so the stream is synchronised
    // first.
    in.sync();
    auto block = halcyx::makeRef<halcyx::UncompressFile>();
    if (!block->open(in.file(), bufferSize))
        return refuse("its compressed block does not open");
    std::string problem;
    {
        halcyx::BIStream body(block.get(), true);
        if (!readBody(body, header.version) || body.failed()) {
            problem = "its contents are damaged or cut short";
        } else {
            // Nothing may follow the last field, and the compressed block must end whole.
            uint8_t extra = 0;
            // One more byte is asked for and must not come. Only then is the end of the block
            // tested, which tells a whole block from one cut off after the last field.
            if (block->read(&extra, 1) != 0)
                problem = "bytes follow its last field";
            else if (!block->streamEnded())
                problem = "its compressed block is cut short";
        }
    }
    block->close();
    if (!problem.empty())
        return refuse(problem);
    return true;
}

} // namespace kyv
