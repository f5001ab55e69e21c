// A message through the TCP/IP network on 127.0.0.1, from a joined side to
// its host (sent, then both sides polled until the host's handler has it),
// against the same bytes through two bare hosts of the platform layer, the
// thinnest wrapper of ENet's own sends: a full command frame (27,032 bytes)
// and a 6-byte message. Goal: the network within 1.5 times the bare hosts.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "halcyx/network/TcpNetwork.h"
#include "platform/net/NetHost.h"
#include "platform/net/NetSeam.h"

namespace {

using halcyx::Network;

constexpr size_t kFullFrameBytes = 27032;

class CountingHandler : public Network::Handler {
public:
    void receive(const void*, size_t length, Network::Peer) override
    {
        ++messages;
        bytes += length;
    }
    size_t messages = 0;
    size_t bytes = 0;
};

void BM_TcpNetworkSendToHost(benchmark::State& state)
{
    platform::netSeam().bindAddress = "127.0.0.1";
    const std::vector<uint8_t> message(static_cast<size_t>(state.range(0)), 0x5A);
    CountingHandler hostHandler;
    CountingHandler sideHandler;
    halcyx::RefPtr<halcyx::TcpNetwork> host = halcyx::makeRef<halcyx::TcpNetwork>();
    halcyx::RefPtr<halcyx::TcpNetwork> side = halcyx::makeRef<halcyx::TcpNetwork>();
    host->open(halcyx::WideString("127.0.0.1:0"));
    host->host(halcyx::WideString("bench"), 2, halcyx::WideString(), &hostHandler);
    side->open(halcyx::WideString(("127.0.0.1:" + std::to_string(host->hostedPort())).c_str()));
    std::vector<Network::Session*> sessions;
    for (int i = 0; i < 2000 && sessions.empty(); ++i) {
        side->getSessions(sessions);
        while (host->poll()) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (sessions.empty()) {
        state.SkipWithError("no session answered");
        return;
    }
    const std::unique_ptr<Network::Session> session = sessions.front()->clone();
    std::atomic<bool> joined{false};
    std::thread joiner([&] {
        side->join(halcyx::WideString(), session.get(), &sideHandler);
        joined = true;
    });
    while (!joined)
        host->poll();
    joiner.join();
    for (auto _ : state) {
        const size_t before = hostHandler.messages;
        side->send(message.data(), message.size(), Network::noPeer, true);
        while (hostHandler.messages == before) {
            host->poll();
            side->poll();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * message.size()));
}
BENCHMARK(BM_TcpNetworkSendToHost)->Arg(6)->Arg(kFullFrameBytes)->UseRealTime();

// Baseline: the same bytes between two bare platform hosts, reliable, flushed at once.
void BM_BareHostSend(benchmark::State& state)
{
    platform::netSeam().bindAddress = "127.0.0.1";
    const std::vector<uint8_t> message(static_cast<size_t>(state.range(0)), 0x5A);
    platform::NetAddress any;
    std::unique_ptr<platform::NetHost> receiver = platform::NetHost::create(any, 2, Network::maxMessageBytes);
    std::unique_ptr<platform::NetHost> sender = platform::NetHost::create(any, 1, Network::maxMessageBytes);
    if (!receiver || !sender) {
        state.SkipWithError("no host");
        return;
    }
    const uint32_t link = sender->connect(receiver->address());
    platform::NetEvent event;
    bool up = false;
    for (int i = 0; i < 5000 && !up; ++i) {
        receiver->service(event, 0);
        up = sender->service(event, 1) && event.kind == platform::NetEvent::Kind::connected;
    }
    if (!up) {
        state.SkipWithError("no connection");
        return;
    }
    for (auto _ : state) {
        sender->send(link, message.data(), message.size(), true);
        sender->flush();
        bool got = false;
        while (!got) {
            got = receiver->service(event, 0) && event.kind == platform::NetEvent::Kind::received;
            sender->service(event, 0);
        }
        benchmark::DoNotOptimize(event.bytes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * message.size()));
}
BENCHMARK(BM_BareHostSend)->Arg(6)->Arg(kFullFrameBytes)->UseRealTime();

} // namespace
