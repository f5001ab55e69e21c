/*
 * Keeps one named set of ambient sound files, loads it from a text table or a tagged binary
 * record, and plays it. setPhase and updateZones decide through setActive whether the set may be
 * heard, which picks the direction of the fade. update starts the next file when it is due, and
 * fadeStep moves the volume and stops the sound at zero. These steps share active, fadeState,
 * currentVolume and nextPlayTime. write and read must keep the same field order, as the record
 * does not name its values.
 */
#include "game/world/AmbientSound.h"

#include <cstring>

#include <cstdio>
#include <string>

#include "game/core/VectorFields.h"
#include "game/world/World.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/math/Integer3.h"
#include "halcyx/sound/SoundManager.h"
#include "halcyx/text/Dictionary.h"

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
    // Checking before the assign keeps a corrupt count from allocating a huge vector: a count of
    // 1000 needs at least 4000 bytes left. The product is taken in 64 bits so that it cannot wrap.
    if (in.failed() || !in.fits(static_cast<uint64_t>(count) * kSmallestString))
        return false;
    out.assign(count, WideString());
    for (WideString& text : out)
        in.readWideString(text);
    return !in.failed();
}

// A value of the mission sound file: its key's first token read by `read`, else the fallback (a missing or
// unreadable value).
template <class T, class Read>
T tableValue(const halcyx::Dictionary& table, const WideString& key, T fallback, Read read)
{
    if (table.get(key).isEmpty())
        return fallback;
    halcyx::TIStringStream in = table.valueStream(key);
    T value{};
    read(in, value);
    return in.failed() ? fallback : value;
}

int32_t tableInt(const halcyx::Dictionary& table, const WideString& key, int32_t fallback)
{
    return tableValue(table, key, fallback, [](halcyx::TIStream& in, int32_t& v) { in.readInt(v); });
}

float tableFloat(const halcyx::Dictionary& table, const WideString& key, float fallback)
{
    return tableValue(table, key, fallback, [](halcyx::TIStream& in, float& v) { in.readFloat(v); });
}

// "TRUE" in any case is true, any other word false.
uint8_t tableFlag(const halcyx::Dictionary& table, const WideString& key, bool fallback)
{
    const WideString text = table.get(key);
    // The fallback covers only a missing value; a word that is present but not "TRUE" gives 0 even
    // where the fallback is true.
    if (text.isEmpty())
        return fallback ? 1 : 0;
    return halcyx::compareIgnoringCase(text.toUtf8().c_str(), "TRUE") == 0 ? 1 : 0;
}

// The text form of an Integer3, "Integer3( x, y, z )" (the word optional); false when it is not one.
bool parseInteger3(const WideString& text, halcyx::Integer3& out)
{
    std::string narrow = text.toUtf8();
    const size_t open = narrow.find('(');
    if (open != std::string::npos)
        narrow = narrow.substr(open + 1);
    int x = 0, y = 0, z = 0;
    // The text after the opening bracket must start with three numbers parted by commas; the
    // closing bracket is not checked. On failure out stays untouched.
    if (std::sscanf(narrow.c_str(), " %d , %d , %d", &x, &y, &z) != 3)
        return false;
    out = halcyx::Integer3(x, y, z);
    return true;
}

// The day phase of a "_timeOfDay" word.
int32_t phaseOfWord(const WideString& word)
{
    // Phases count from 1, so "dusk" gives 3, and 0 is left for a missing or unknown word, which
    // isTimeAllowed takes as no limit.
    static const char* const kPhases[] = {"dawn", "day", "dusk", "night"};
    for (int32_t i = 0; i < 4; ++i)
        if (word == WideString(kPhases[i]))
            return i + 1;
    return 0;
}

WideString keyOf(const WideString& set, const char* suffix)
{
    return set + WideString(suffix);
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
    // Fields are read straight into the object, so after a false return it may hold a mix of new
    // and old values.
    in.readWideString(name);
    soundId = in.readInt();
    random = in.readByte();
    if (!readAmbientStrings(in, files))
        return false;
    // The record has no file count of its own; it follows from the list just read.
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
    // Version 2 holds a single string here, which is read only to move the stream past it. Lower
    // versions have nothing at this place, and from 3 on it is the list of override zones.
    if (header.version == 2) {
        WideString discarded;
        in.readWideString(discarded);
    } else if (header.version >= 3 && !readAmbientStrings(in, overrideZones)) {
        return false;
    }
    return !in.failed();
}

// ---- Playing

bool AmbientSound::readFromTable(const WideString& setName, const halcyx::Dictionary& table)
{
    name = setName;
    numOfFiles = tableInt(table, keyOf(name, "_numOfFiles"), 1);
    files.clear();
    // The files count from index 0 up to the first missing key, never above the stated count.
    for (int32_t i = 0; i < numOfFiles; ++i) {
        const std::string key = name.toUtf8() + "_file_" + std::to_string(i);
        const WideString file = table.get(WideString::fromUtf8(key.c_str()));
        if (file.isEmpty())
            break;
        files.push_back(file);
    }
    // The stated count gives way to the number found: with 5 stated and only the keys 0, 1 and 3
    // present, the loop stops at 2 and the count becomes 2.
    numOfFiles = static_cast<int32_t>(files.size());
    if (files.empty())
        return false;

    random = tableFlag(table, keyOf(name, "_random"), true);
    useRadius = tableFlag(table, keyOf(name, "_useRadius"), false);
    halcyx::Integer3 at;
    // The table gives whole map units, scaled here to world units; a missing or malformed position
    // becomes the default vector.
    position = parseInteger3(table.get(keyOf(name, "_position")), at)
        ? halcyx::Vector3(static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.z)) *
            World::WorldUnitsPerMapUnit
        : halcyx::Vector3();
    minDist = tableInt(table, keyOf(name, "_minDist"), 5);
    maxDist = tableInt(table, keyOf(name, "_maxDist"), 25);
    volume = tableInt(table, keyOf(name, "_volume"), 100);
    volumeVar = tableFloat(table, keyOf(name, "_volumeVar"), 0.0f);
    pitchVar = tableFloat(table, keyOf(name, "_pitchVar"), 0.0f);
    looping = tableFlag(table, keyOf(name, "_looping"), true);
    minTime = tableInt(table, keyOf(name, "_minTime"), 20);
    maxTime = tableInt(table, keyOf(name, "_maxTime"), 120);
    zone = table.get(keyOf(name, "_zone"));
    // updateZones takes "none" as a set that belongs to no zone and is heard everywhere outside
    // its override zones.
    if (zone.isEmpty())
        zone = WideString("none");
    overrideZones.clear();
    const WideString overrides = table.get(keyOf(name, "_overrideZone"));
    if (!overrides.isEmpty())
        overrides.split(WideString(";"), overrideZones);
    timeOfDay = phaseOfWord(table.get(keyOf(name, "_timeOfDay")));
    notTimeOfDay = tableFlag(table, keyOf(name, "_notTimeOfDay"), false);
    return true;
}

bool AmbientSound::isTimeAllowed() const
{
    if (timeOfDay == 0)
        return true;
    // The flag inverts the match. With timeOfDay 4, phase 4 is allowed and phase 2 is not; with
    // notTimeOfDay set, phase 2 is allowed and phase 4 is not.
    return (timeOfDay == currentPhase) != (notTimeOfDay != 0);
}

void AmbientSound::setPhase(int32_t phase, float worldTime)
{
    // Acting only on a change keeps repeated calls from overwriting what updateZones decided from
    // the listener's position.
    if (phase == currentPhase)
        return;
    currentPhase = phase;
    setActive(isTimeAllowed(), worldTime);
}

void AmbientSound::setActive(bool flag, float worldTime)
{
    // The time limit is applied here as well, so a zone cannot switch the set on in the wrong
    // phase.
    active = flag && isTimeAllowed() ? 1 : 0;
    if (active != 0) {
        fadeState = 1;
        // A silent set that is due must keep its old time. Drawing a new one here would push the
        // start away on each call, before update could play the file.
        if (!halcyx::soundManager.isSoundPlaying(soundId))
            return;
    } else {
        fadeState = 2;
    }
    // Reached while the sound plays or the set is inactive. Once the due time has passed, a new
    // one is drawn: at world time 100 with the limits 20 and 120, it falls between 120 and 220.
    if (looping == 0 && nextPlayTime < worldTime)
        nextPlayTime = worldTime +
            halcyx::soundManager.soundRandom().range(static_cast<float>(minTime), static_cast<float>(maxTime));
}

void AmbientSound::updateZones(const halcyx::Vector3& listener, World& world)
{
    // Override zones are tested first, since being inside one silences the set even when its own
    // zone also holds the listener.
    for (const WideString& overrideZone : overrideZones)
        if (world.findZone(overrideZone).containsPosition(listener)) {
            setActive(false, world.worldTime);
            return;
        }
    if (zone == WideString("none")) {
        setActive(true, world.worldTime);
        return;
    }
    bool heard = world.findZone(zone).containsPosition(listener);
    // The radius only narrows the zone, and a set with zone "none" returned before this test. The
    // limit itself is outside: with maxDist 25, a distance of 25 is not heard.
    if (heard && useRadius != 0)
        heard = (listener - position).length() < static_cast<float>(maxDist);
    setActive(heard, world.worldTime);
}

void AmbientSound::update(float worldTime)
{
    halcyx::Random& random16 = halcyx::soundManager.soundRandom();
    if (looping == 0) {
        // A time of 0 means that nothing is scheduled yet, so the first play also waits for a
        // drawn interval. Looping sets skip the schedule altogether.
        if (nextPlayTime == 0.0f)
            nextPlayTime = worldTime + random16.range(static_cast<float>(minTime), static_cast<float>(maxTime));
        if (!(nextPlayTime < worldTime))
            return;
    }
    // A sound still playing is left to finish, so files of one set do not cut each other off.
    if (active == 0 || halcyx::soundManager.isSoundPlaying(soundId))
        return;
    // A set without files (only a damaged record holds one) plays nothing.
    if (files.empty())
        return;
    if (files.size() > 1) {
        if (random != 0) {
            const uint16_t count = static_cast<uint16_t>(files.size());
            const uint16_t drawn = static_cast<uint16_t>(random16.next());
            // A draw of 7 among 3 files picks index 1. The count is cut to 16 bits, so 65536 files
            // would make it 0, and the test prevents a division by zero.
            currentFile = count == 0 ? 0 : drawn % count;
        } else {
            // The index moves on before playing and wraps at the end: with 3 files, 0 leads to 1,
            // 1 to 2 and 2 to 0.
            currentFile = currentFile + 1 < static_cast<int32_t>(files.size()) ? currentFile + 1 : 0;
        }
    }
    // A stored index beyond the files (a damaged record) starts again at the first.
    if (currentFile < 0 || currentFile >= static_cast<int32_t>(files.size()))
        currentFile = 0;
    const WideString& file = files[static_cast<size_t>(currentFile)];
    if (useRadius != 0)
        halcyx::soundManager.playSound3D(soundId, file, position.x, position.y, position.z, 0.0f, 0.0f, 0.0f,
                                         static_cast<float>(minDist), static_cast<float>(maxDist), looping != 0,
                                         SoundChannel);
    else
        halcyx::soundManager.playSound(soundId, file, looping != 0, SoundChannel);
    if (volumeVar != 0.0f) {
        // Ends a running fade, which would otherwise shift the drawn volume at the next fadeStep.
        fadeState = 0;
        // Truncated, and held to the 32-bit range whatever the file's numbers.
        currentVolume = halcyx::toIntChecked((1.0f - random16.range(0.0f, volumeVar)) * static_cast<float>(volume));
        halcyx::soundManager.setSoundVolume(soundId, currentVolume);
    }
}

void AmbientSound::fadeStep()
{
    if (fadeState == 1) {
        currentVolume += FadeStep;
        // A fade ends only once it passes its bound, so landing exactly on the volume takes one
        // more step, which is then held back to it.
        if (currentVolume > volume) {
            currentVolume = volume;
            fadeState = 0;
        }
    } else if (fadeState == 2) {
        currentVolume -= FadeStep;
        if (currentVolume < 0) {
            currentVolume = 0;
            fadeState = 0;
        }
    }
    // An active set that does not loop and has no variation skips the fade and plays at full
    // volume at once. With variation, the volume drawn in update has to be kept.
    if (looping == 0 && active != 0 && volumeVar == 0.0f) {
        fadeState = 0;
        currentVolume = volume;
    }
    // Reaching zero is what stops the sound, so a set switched off by setActive plays on until its
    // fade has run out.
    if (halcyx::soundManager.isSoundPlaying(soundId) && currentVolume > 0)
        halcyx::soundManager.setSoundVolume(soundId, currentVolume);
    else if (currentVolume <= 0)
        halcyx::soundManager.stopSound(soundId);
}

} // namespace kyv
