/*
 * Builds and parses the small packets by which a searcher finds a session and a joiner proves the
 * password. Builders start from a shared opening of game id, version and kind, and the matching
 * readers check that opening before they accept the payload. Nothing here keeps state between
 * calls, so the order of the handshake is up to the caller.
 */
#include "halcyx/network/TcpProtocol.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "halcyx/file/ByteReader.h"

namespace halcyx {

const TcpProtocol::Id TcpProtocol::gameId = {0x4b, 0x79, 0x76, 0x2d, 0x53, 0x6b, 0x69, 0x72,
                                             0x6d, 0x61, 0x72, 0x6b, 0x8e, 0x31, 0xc4, 0x07};

namespace {

// These values travel in the packets, so renumbering one breaks the exchange with peers that use
// the old numbers.
enum Kind : uint16_t { query = 1, answer = 2, challenge = 3, proof = 4, welcome = 5 };

class Writer {
public:
    void u8(uint8_t v) { bytes.push_back(v); }
    void u16(uint16_t v)
    {
        // Shifting by value puts the low byte first on any machine: 0x1234 goes out as 34 12.
        for (int i = 0; i < 2; ++i)
            bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void u32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void u64(uint64_t v)
    {
        u32(static_cast<uint32_t>(v));
        u32(static_cast<uint32_t>(v >> 32));
    }
    void block(const uint8_t* data, size_t n) { bytes.insert(bytes.end(), data, data + n); }
    std::vector<uint8_t> bytes;
};

std::vector<uint8_t> opening(Kind kind)
{
    Writer out;
    out.block(TcpProtocol::gameId.data(), TcpProtocol::gameId.size());
    out.u16(TcpProtocol::version);
    out.u16(kind);
    // A member is not moved implicitly on return, so without std::move the bytes would be copied.
    return std::move(out.bytes);
}

// Reads the opening; true when it is ours, of this version and of the kind.
bool readOpening(ByteReader& in, Kind kind)
{
    const uint8_t* id = in.bytes(TcpProtocol::gameId.size());
    const uint16_t version = in.u16();
    const uint16_t got = in.u16();
    // ok() is tested first because a short input may leave id without 16 bytes to compare.
    return in.ok() && std::memcmp(id, TcpProtocol::gameId.data(), TcpProtocol::gameId.size()) == 0 &&
           version == TcpProtocol::version && got == kind;
}

std::vector<uint8_t> withBlock(Kind kind, const TcpProtocol::Block& block)
{
    Writer out;
    out.bytes = opening(kind);
    out.block(block.data(), block.size());
    return std::move(out.bytes);
}

bool readBlock(const uint8_t* data, size_t length, Kind kind, TcpProtocol::Block& out)
{
    ByteReader in(data, length);
    const bool opened = readOpening(in, kind);
    const uint8_t* block = in.bytes(out.size());
    // Exactly 52 bytes pass, 20 of opening and 32 of block; out stays untouched on failure.
    if (!opened || !in.ok() || in.remaining() != 0)
        return false;
    std::memcpy(out.data(), block, out.size());
    return true;
}

} // namespace

bool TcpProtocol::isOurs(const uint8_t* data, size_t length)
{
    return length >= gameId.size() && std::memcmp(data, gameId.data(), gameId.size()) == 0;
}

std::vector<uint8_t> TcpProtocol::queryBytes()
{
    std::vector<uint8_t> out = opening(query);
    // The opening takes 20 bytes, so 165 zeros follow to reach 185, the size of an answer with a
    // 64-character name.
    out.resize(queryLength, 0);
    return out;
}

bool TcpProtocol::readQuery(const uint8_t* data, size_t length)
{
    ByteReader in(data, length);
    if (!readOpening(in, query) || length != queryLength)
        return false;
    const size_t rest = in.remaining();
    const uint8_t* padding = in.bytes(rest);
    return in.ok() && std::all_of(padding, padding + rest, [](uint8_t b) { return b == 0; });
}

std::vector<uint8_t> TcpProtocol::answerBytes(const Description& description)
{
    Writer out;
    out.bytes = opening(answer);
    out.u64(description.instance);
    out.u16(description.port);
    out.u8(description.passwordRequired);
    // The cast keeps the bit pattern: -1 travels as 0xffffffff and readAnswer casts it back.
    out.u32(static_cast<uint32_t>(description.currentPlayers));
    out.u32(static_cast<uint32_t>(description.maxPlayers));
    for (int32_t value : description.userData)
        out.u32(static_cast<uint32_t>(value));
    const uint32_t chars = std::min(description.name.length(), maxNameChars);
    out.u16(static_cast<uint16_t>(chars));
    for (uint32_t i = 0; i < chars; ++i)
        out.u16(description.name[i]);
    return std::move(out.bytes);
}

bool TcpProtocol::readAnswer(const uint8_t* data, size_t length, Description& out)
{
    ByteReader in(data, length);
    if (!readOpening(in, answer))
        return false;
    Description read;
    // Low half first, as u64 writes it. Two statements fix the order of the reads; within one
    // expression the compiler could swap them.
    read.instance = in.u32();
    read.instance |= static_cast<uint64_t>(in.u32()) << 32;
    read.port = in.u16();
    // The pointer needs its own null check because ok() is consulted only after the fixed fields
    // are read.
    const uint8_t* flag = in.bytes(1);
    read.passwordRequired = flag && *flag != 0 ? 1 : 0;
    read.currentPlayers = static_cast<int32_t>(in.u32());
    read.maxPlayers = static_cast<int32_t>(in.u32());
    for (int32_t& value : read.userData)
        value = static_cast<int32_t>(in.u32());
    const uint16_t chars = in.u16();
    // The name must fill the rest exactly: a count of 3 needs 6 bytes left. Checking this first
    // also bounds the buffer below to 64 characters. Port 0 is refused since it names nothing to
    // connect to.
    if (!in.ok() || chars > maxNameChars || in.remaining() != 2u * chars || read.port == 0)
        return false;
    std::vector<char16_t> name(chars);
    for (char16_t& c : name)
        c = static_cast<char16_t>(in.u16());
    if (!in.ok())
        return false;
    read.name = WideString::fromChars(name.data(), chars);
    out = read;
    return true;
}

std::vector<uint8_t> TcpProtocol::challengeBytes(const Block& nonce)
{
    return withBlock(challenge, nonce);
}

bool TcpProtocol::readChallenge(const uint8_t* data, size_t length, Block& nonce)
{
    return readBlock(data, length, challenge, nonce);
}

std::vector<uint8_t> TcpProtocol::proofBytes(const Block& value)
{
    return withBlock(proof, value);
}

bool TcpProtocol::readProof(const uint8_t* data, size_t length, Block& value)
{
    return readBlock(data, length, proof, value);
}

std::vector<uint8_t> TcpProtocol::welcomeBytes()
{
    return opening(welcome);
}

bool TcpProtocol::readWelcome(const uint8_t* data, size_t length)
{
    ByteReader in(data, length);
    return readOpening(in, welcome) && in.remaining() == 0;
}

} // namespace halcyx
