/*
 * Writes and reads a trigger block that holds a tagged header followed by an unsigned count.
 * write() stores a count of 0 and read() accepts no other, so the two must change together.
 */
#include "script/TriggerManager.h"

#include <cstring>

#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"

namespace kyv {

// No triggers exist yet: every operation has nothing to do.
void TriggerManager::update()
{
}

void TriggerManager::clear()
{
}

void TriggerManager::resetAll()
{
}

void TriggerManager::onSpeech(const halcyx::WideString& /*eventName*/)
{
}

namespace {
constexpr const char* kTriggerBlockTag = "<TriggerManager>";
}

bool TriggerManager::write(halcyx::BOStream& out) const
{
    halcyx::writeTaggedHeader(halcyx::TaggedHeader{halcyx::String(kTriggerBlockTag), BlockVersion}, out);
    out.writeUInt(0); // the trigger count
    return out.good();
}

bool TriggerManager::read(halcyx::BIStream& in)
{
    halcyx::TaggedHeader header;
    halcyx::readTaggedHeader(header, in);
    // The count is read only once the tag matches, so a foreign block is refused after its header.
    if (in.failed() || std::strcmp(header.tag.c_str(), kTriggerBlockTag) != 0)
        return false;
    const uint32_t count = in.readUInt();
    // The failure test keeps a count from a broken read from passing as an empty block.
    return !in.failed() && count == 0;
}

} // namespace kyv
