// Feeds arbitrary bytes to the TCP/IP network. First every reader of its own
// datagrams and packets reads the whole input. Then a hosting network (with
// a password when the first byte is odd) sits on a host of this target's
// making, and the input is a run of records: one byte naming the step and a
// connection (connect, packet, disconnect, search datagram), a 16-bit length
// and that many bytes; a packet record whose first byte is 0xFF carries
// instead a well-formed proof without a password. Nothing may crash or read
// out of bounds; the handler never hears a message of 3 bytes or fewer, or
// one from a connection that did not finish its handshake.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <set>
#include <vector>

#include "halcyx/memory/ErrorReport.h"
#include "halcyx/network/TcpNetwork.h"
#include "halcyx/network/TcpProtocol.h"
#include "platform/net/NetHost.h"
#include "platform/net/NetSeam.h"

namespace {

using halcyx::Network;
using halcyx::TcpProtocol;

int32_t quietReport(const char*)
{
    return 0;
}

// A host whose events come from the input and whose sends go nowhere.
class ScriptedHost : public platform::NetHost {
public:
    platform::NetAddress address() const override { return {0x0100007f, 4000}; }
    uint32_t connect(const platform::NetAddress&) override { return 0; }
    bool send(uint32_t peer, const void*, size_t, bool) override { return open.count(peer) != 0; }
    void disconnect(uint32_t peer, uint32_t, bool) override { open.erase(peer); }
    void drop(uint32_t peer) override { open.erase(peer); }
    void flush() override {}
    bool service(platform::NetEvent& out, uint32_t) override
    {
        if (events.empty())
            return false;
        out = std::move(events.front());
        events.pop_front();
        return true;
    }
    uint32_t roundTripMs(uint32_t) const override { return 3; }
    platform::NetAddress peerAddress(uint32_t) const override { return {}; }
    void setTimeout(uint32_t, uint32_t) override {}
    void setDatagramHandler(DatagramHandler handler) override { datagrams_ = std::move(handler); }
    bool sendDatagram(const platform::NetAddress&, const void*, size_t) override { return true; }
    bool datagram(const uint8_t* data, size_t length)
    {
        return datagrams_ && datagrams_(platform::NetAddress{0x0200007f, 5000}, data, length);
    }

    std::deque<platform::NetEvent> events;
    std::set<uint32_t> open;
};

ScriptedHost* scripted = nullptr;

class Checker : public Network::Handler {
public:
    void playerJoined(Network::Peer peer) override { joined.insert(peer); }
    void playerLeft(Network::Peer peer) override { joined.erase(peer); }
    void receive(const void*, size_t length, Network::Peer from) override
    {
        if (length <= 3 || length > Network::maxMessageBytes || joined.count(from) == 0)
            std::abort();
    }
    std::set<Network::Peer> joined;
};

void readEverything(const uint8_t* data, size_t size)
{
    TcpProtocol::Description description;
    TcpProtocol::Block block{};
    TcpProtocol::readQuery(data, size);
    if (TcpProtocol::readAnswer(data, size, description) && description.name.length() > TcpProtocol::maxNameChars)
        std::abort();
    TcpProtocol::readChallenge(data, size, block);
    TcpProtocol::readProof(data, size, block);
    TcpProtocol::readWelcome(data, size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    readEverything(data, size);
    const halcyx::ReportHandler previous = halcyx::warningChannel.handler;
    halcyx::warningChannel.setHandler(quietReport);
    platform::NetSeam& seam = platform::netSeam();
    seam.hostMaker = [](const platform::NetAddress&, size_t, size_t) {
        auto host = std::make_unique<ScriptedHost>();
        scripted = host.get();
        return std::unique_ptr<platform::NetHost>(std::move(host));
    };
    {
        Checker checker;
        halcyx::RefPtr<halcyx::TcpNetwork> network = halcyx::makeRef<halcyx::TcpNetwork>();
        network->open(halcyx::WideString("127.0.0.1:4000"));
        const bool password = size > 0 && (data[0] & 1) != 0;
        network->host(halcyx::WideString("Fuzz"), 4, halcyx::WideString(password ? "pw" : ""), &checker);
        size_t at = size > 0 ? 1 : 0;
        while (at + 3 <= size) {
            const uint8_t step = data[at];
            const size_t length = std::min<size_t>(data[at + 1] | (data[at + 2] << 8), size - at - 3);
            const uint8_t* body = data + at + 3;
            at += 3 + length;
            const uint32_t link = 1 + ((step >> 2) & 7);
            platform::NetEvent event;
            event.peer = link;
            switch (step & 3) {
            case 0:
                event.kind = platform::NetEvent::Kind::connected;
                scripted->open.insert(link);
                break;
            case 1:
                event.kind = platform::NetEvent::Kind::received;
                if (length > 0 && body[0] == 0xFF) {
                    const std::vector<uint8_t> proof = TcpProtocol::proofBytes(TcpProtocol::Block{});
                    event.bytes = proof;
                } else {
                    event.bytes.assign(body, body + length);
                }
                break;
            case 2:
                event.kind = platform::NetEvent::Kind::disconnected;
                event.data = length > 0 ? body[0] : 0;
                break;
            default:
                scripted->datagram(body, length);
                continue;
            }
            scripted->events.push_back(std::move(event));
            while (network->poll()) {
            }
            if ((step & 0xE0) == 0xE0 && !checker.joined.empty())
                network->kickPlayer(*checker.joined.begin());
            uint8_t message[8] = {9, 9, 9, 9, 1, 2, 3, 4};
            network->send(message, sizeof message, Network::noPeer, (step & 0x10) != 0);
            network->latency();
        }
        network->close();
    }
    seam.hostMaker = nullptr;
    scripted = nullptr;
    halcyx::warningChannel.setHandler(previous);
    return 0;
}
