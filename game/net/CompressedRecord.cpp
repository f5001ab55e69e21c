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
        halcyx::BOStream body(block.get(), true);
        ok = writeBody(body) && !body.failed();
    }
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
                          const std::function<bool(halcyx::BIStream& body, int32_t version)>& readBody)
{
    halcyx::TaggedHeader header;
    halcyx::readTaggedHeader(header, in);
    if (in.failed() || header.tag != halcyx::String(tag) || header.version < oldest || header.version > newest) {
        in.addState(halcyx::Stream::Fail);
        return false;
    }
    in.sync();
    auto block = halcyx::makeRef<halcyx::UncompressFile>();
    if (!block->open(in.file(), bufferSize)) {
        in.addState(halcyx::Stream::Fail);
        return false;
    }
    bool ok = false;
    {
        halcyx::BIStream body(block.get(), true);
        ok = readBody(body, header.version) && !body.failed();
        // Nothing may follow the last field, and the compressed block must end whole.
        uint8_t extra = 0;
        ok = ok && block->read(&extra, 1) == 0 && block->streamEnded();
    }
    block->close();
    if (!ok)
        in.addState(halcyx::Stream::Fail);
    return ok;
}

} // namespace kyv
