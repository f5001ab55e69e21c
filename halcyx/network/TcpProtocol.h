#pragma once
// The TCP/IP network's own datagrams and packets, around the game's messages.
//
// Finding sessions: a searcher sends a query datagram (the game id, the
// version, kind 1, zeros up to queryLength) to one host's port, or broadcast to the default port; a
// host answers each from the same port with its description (kind 2): a
// random 64-bit instance id drawn when it started hosting, the port it
// accepts connections on, the password flag, current and maximum players,
// the four user values and the name. The password itself is never sent.
//
// Joining: the joiner connects; the host sends a challenge of 32 random
// bytes; the joiner answers with HMAC-SHA-256 of them under the password's
// UTF-8 bytes; the host compares in constant time and either sends its
// welcome, after which every packet is a game message, or disconnects the
// joiner giving the reason (wrong password, full, protocol). A joiner that
// sends anything else before the welcome is disconnected.
//
// Every field is little-endian; every reader checks the whole layout
// through a sticky-failure reader and refuses anything short, long or of
// another game, version or kind.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "halcyx/string/WideString.h"

namespace halcyx {

class TcpProtocol {
public:
    using Id = std::array<uint8_t, 16>;
    using Block = std::array<uint8_t, 32>;

    static const Id gameId;                         // opens every datagram of ours
    static constexpr uint16_t version = 1;          // of this layout
    static constexpr uint16_t defaultPort = 27533;  // hosts listen here when no port is given
    static constexpr uint32_t maxNameChars = 64;    // of a published session name
    static constexpr size_t maxDatagramBytes = 512; // no datagram of ours is longer
    // The longest answer (the longest name), and so the length of every
    // question: an answer is never larger than the question it answers, so a
    // forged sender address cannot be sent more than was sent in its name.
    static constexpr size_t maxAnswerBytes = 20 + 8 + 2 + 1 + 4 + 4 + 16 + 2 + 2 * maxNameChars;
    static constexpr size_t queryLength = maxAnswerBytes;

    // Reasons a host gives when it disconnects a joiner.
    enum Refusal : uint32_t { left = 0, wrongPassword = 1, full = 2, protocol = 3, kicked = 4 };

    // A session's published description.
    struct Description {
        uint64_t instance = 0;
        uint16_t port = 0;
        uint8_t passwordRequired = 0;
        int32_t currentPlayers = 0;
        int32_t maxPlayers = 0;
        std::array<int32_t, 4> userData{};
        WideString name;
    };

    // True when the bytes open with the game id (a datagram of ours, sound or not).
    static bool isOurs(const uint8_t* data, size_t length);

    // The search's question.
    static std::vector<uint8_t> queryBytes();
    // True for a well-formed question (of queryLength bytes, zeros after the opening).
    static bool readQuery(const uint8_t* data, size_t length);
    // A host's answer (the name cut to maxNameChars).
    static std::vector<uint8_t> answerBytes(const Description& description);
    // Reads an answer; false (out unchanged) when it is not a well-formed one.
    static bool readAnswer(const uint8_t* data, size_t length, Description& out);

    // The host's challenge.
    static std::vector<uint8_t> challengeBytes(const Block& nonce);
    static bool readChallenge(const uint8_t* data, size_t length, Block& nonce);
    // The joiner's proof of the password.
    static std::vector<uint8_t> proofBytes(const Block& proof);
    static bool readProof(const uint8_t* data, size_t length, Block& proof);
    // The host's welcome.
    static std::vector<uint8_t> welcomeBytes();
    static bool readWelcome(const uint8_t* data, size_t length);
};

} // namespace halcyx
