/*
 * Identifies, decodes and writes sound files. Bytes that start with a RIFF/WAVE header are judged
 * by their format chunk, and other bytes count as compressed if AudioStreamDecoder can open them.
 * Whole-file decoding leaves the format to that decoder and gathers its output in one PcmBuffer,
 * which pcmWavBytes can turn into a WAV with a 44-byte header. Header fields are put together byte
 * by byte in little-endian order, so the machine's own byte order does not matter.
 */
#include "platform/audio/AudioFile.h"

#include "platform/audio/AudioStreamDecoder.h"

#include <cstring>

namespace platform {
namespace {

constexpr uint16_t kTagPcm = 0x0001;
constexpr uint16_t kTagMsAdpcm = 0x0002;
constexpr uint16_t kTagImaAdpcm = 0x0011;
constexpr uint16_t kTagExtensible = 0xfffe;

uint16_t readU16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t readU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
        static_cast<uint32_t>(p[3]) << 24;
}

void putU16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void putU32(std::vector<uint8_t>& out, uint32_t v)
{
    putU16(out, v & 0xffffu);
    putU16(out, v >> 16);
}
void putTag(std::vector<uint8_t>& out, const char* tag)
{
    out.insert(out.end(), tag, tag + 4);
}

// Reads the format chunk of a RIFF WAVE file; false when there is none that fits in the bytes.
bool inspectWav(const uint8_t* data, size_t size, AudioFileInfo& info)
{
    // Chunks begin after the 12-byte RIFF header. The caller has checked that these bytes exist,
    // and each step below keeps at <= size, so size - at cannot wrap around.
    size_t at = 12;
    while (size - at >= 8) {
        const uint8_t* chunk = data + at;
        const uint32_t length = readU32(chunk + 4);
        at += 8;
        if (length > size - at)
            return false;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16)
                return false;
            const uint8_t* f = data + at;
            uint16_t tag = readU16(f);
            const uint16_t channels = readU16(f + 2);
            const uint32_t rate = readU32(f + 4);
            const uint16_t bits = readU16(f + 14);
            if (tag == kTagExtensible) {
                // cbSize, valid bits, channel mask, then the sub-format whose first two bytes are the tag.
                if (length < 40)
                    return false;
                tag = readU16(f + 24);
            }
            // The upper limit keeps the rate positive when it is cast to int32_t.
            if (channels == 0 || rate == 0 || rate > 0x7fffffffu)
                return false;
            if (tag == kTagPcm)
                info.kind = AudioFileKind::pcmWav;
            else if (tag == kTagMsAdpcm || tag == kTagImaAdpcm)
                info.kind = AudioFileKind::adpcmWav;
            else
                return false;
            info.channels = channels;
            info.sampleRate = static_cast<int32_t>(rate);
            info.bitsPerSample = bits;
            return true;
        }
        // A 5-byte chunk whose data starts at offset 20 ends at 25, and the pad byte puts the next
        // header at 26.
        at += length;
        if (length % 2 != 0 && at < size)
            ++at; // chunks are padded to even lengths
    }
    return false;
}

} // namespace

AudioFileInfo inspectAudioFile(const uint8_t* data, size_t size)
{
    AudioFileInfo info;
    if (!data)
        return info;
    if (size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0) {
        // A RIFF file whose header is not usable stays unknown; the decoder is not tried on it.
        if (!inspectWav(data, size, info))
            info = AudioFileInfo{};
        return info;
    }
    MemoryMediaSource source(data, size);
    auto decoder = AudioStreamDecoder::open(source, 0, 0);
    if (!decoder)
        return info;
    info.kind = AudioFileKind::compressed;
    info.channels = decoder->channels();
    info.sampleRate = decoder->sampleRate();
    return info;
}

std::shared_ptr<const PcmBuffer> decodeAudio(MediaSource& source)
{
    auto decoder = AudioStreamDecoder::open(source, 0, 0);
    if (!decoder)
        return nullptr;
    auto pcm = std::make_shared<PcmBuffer>();
    pcm->sampleRate = decoder->sampleRate();
    pcm->channels = decoder->channels();
    constexpr int32_t kChunk = 8192;
    for (;;) {
        const size_t used = pcm->samples.size();
        // Makes room for a full chunk, then cuts back to what was delivered. A stereo file of
        // 10000 frames gives reads of 8192 and 1808 and ends with 20000 samples; the short read
        // ends the loop.
        pcm->samples.resize(used + static_cast<size_t>(kChunk) * pcm->channels);
        const int32_t got = decoder->read(pcm->samples.data() + used, kChunk);
        pcm->samples.resize(used + static_cast<size_t>(got) * pcm->channels);
        if (got < kChunk)
            break;
    }
    pcm->samples.shrink_to_fit();
    return pcm;
}

std::vector<uint8_t> pcmWavBytes(const PcmBuffer& pcm)
{
    const uint32_t dataBytes = static_cast<uint32_t>(pcm.samples.size() * 2);
    const uint32_t channels = static_cast<uint32_t>(pcm.channels);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 36 of the 44 header bytes, plus the data.
    putU32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    putU32(out, 16);
    putU16(out, kTagPcm);
    putU16(out, channels);
    putU32(out, static_cast<uint32_t>(pcm.sampleRate));
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    putU32(out, static_cast<uint32_t>(pcm.sampleRate) * channels * 2);
    putU16(out, channels * 2);
    putU16(out, 16);
    putTag(out, "data");
    putU32(out, dataBytes);
    for (int16_t s : pcm.samples)
        putU16(out, static_cast<uint16_t>(s));
    return out;
}

} // namespace platform
