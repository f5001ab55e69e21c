#include "game/world/AmbientSound.h"

#include <cstring>

#include "game/core/VectorFields.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"

namespace kyv {

using halcyx::WideString;

namespace {

constexpr const char* kAmbientTag = "<ambientSound>";
// Fewest bytes a stored string takes (its count).
constexpr uint64_t kSmallestString = 4;

// A u32 count, then that many strings; the count is checked against what remains.
bool readAmbientStrings(halcyx::BIStream& in, std::vector<WideString>& out)
{
    const uint32_t count = in.readUInt();
    if (in.failed() || !in.fits(static_cast<uint64_t>(count) * kSmallestString))
        return false;
    out.assign(count, WideString());
    for (WideString& text : out)
        in.readWideString(text);
    return !in.failed();
}

void writeAmbientStrings(halcyx::BOStream& out, const std::vector<WideString>& texts)
{
    out.writeUInt(static_cast<uint32_t>(texts.size()));
    for (const WideString& text : texts)
        out.writeWideString(text);
}

} // namespace

bool AmbientSound::write(halcyx::BOStream& out) const
{
    halcyx::writeTaggedHeader(halcyx::TaggedHeader{halcyx::String(kAmbientTag), RecordVersion}, out);
    out.writeWideString(name);
    out.writeInt(soundId);
    out.writeByte(random);
    writeAmbientStrings(out, files);
    out.writeByte(useRadius);
    writeVector(out, position);
    out.writeInt(minDist);
    out.writeInt(maxDist);
    out.writeInt(volume);
    out.writeFloat(volumeVar);
    out.writeFloat(pitchVar);
    out.writeByte(looping);
    out.writeInt(minTime);
    out.writeInt(maxTime);
    out.writeInt(timeOfDay);
    out.writeInt(fadeState);
    out.writeByte(active);
    out.writeInt(currentVolume);
    out.writeFloat(nextPlayTime);
    out.writeInt(currentPhase);
    out.writeByte(notTimeOfDay);
    out.writeWideString(zone);
    writeAmbientStrings(out, overrideZones);
    return out.good();
}

bool AmbientSound::read(halcyx::BIStream& in)
{
    halcyx::TaggedHeader header;
    halcyx::readTaggedHeader(header, in);
    if (in.failed() || std::strcmp(header.tag.c_str(), kAmbientTag) != 0)
        return false;
    in.readWideString(name);
    soundId = in.readInt();
    random = in.readByte();
    if (!readAmbientStrings(in, files))
        return false;
    numOfFiles = static_cast<int32_t>(files.size());
    useRadius = in.readByte();
    position = readVector(in);
    minDist = in.readInt();
    maxDist = in.readInt();
    volume = in.readInt();
    volumeVar = in.readFloat();
    pitchVar = in.readFloat();
    looping = in.readByte();
    minTime = in.readInt();
    maxTime = in.readInt();
    timeOfDay = in.readInt();
    fadeState = in.readInt();
    active = in.readByte();
    currentVolume = in.readInt();
    nextPlayTime = in.readFloat();
    currentPhase = in.readInt();
    notTimeOfDay = in.readByte();
    in.readWideString(zone);
    if (header.version == 2) {
        WideString discarded;
        in.readWideString(discarded);
    } else if (header.version >= 3 && !readAmbientStrings(in, overrideZones)) {
        return false;
    }
    return !in.failed();
}

} // namespace kyv
