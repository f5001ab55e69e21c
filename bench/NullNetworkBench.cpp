// The null network's send and poll against the plainest queue that does the
// same work: a deque of byte vectors, pushed with a copy and popped.
#include <benchmark/benchmark.h>

#include <cstring>
#include <deque>
#include <vector>

#include "halcyx/network/NullNetwork.h"

namespace {

class SinkHandler : public halcyx::Network::Handler {
public:
    void receive(const void* data, size_t length, halcyx::Network::Peer) override
    {
        bytes += length;
        benchmark::DoNotOptimize(data);
    }
    size_t bytes = 0;
};

void BM_NullNetworkSendPoll(benchmark::State& state)
{
    const size_t length = static_cast<size_t>(state.range(0));
    const std::vector<uint8_t> message(length, 0x5A);
    SinkHandler serverHandler;
    SinkHandler clientHandler;
    halcyx::RefPtr<halcyx::NullNetwork> server = halcyx::createNullNetwork();
    halcyx::RefPtr<halcyx::NullNetwork> client = halcyx::createNullNetwork();
    server->open(halcyx::WideString());
    client->open(halcyx::WideString());
    server->host(halcyx::WideString("bench"), 1, halcyx::WideString(), &serverHandler);
    client->join(halcyx::WideString(), nullptr, &clientHandler);
    server->poll(); // the join
    for (auto _ : state) {
        client->send(message.data(), message.size(), halcyx::Network::noPeer, true);
        server->poll();
    }
    benchmark::DoNotOptimize(serverHandler.bytes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * length));
}
BENCHMARK(BM_NullNetworkSendPoll)->Arg(16)->Arg(256)->Arg(4096);

// Baseline: push a copy of the bytes onto a deque and pop it again.
void BM_DequePushPopMemcpy(benchmark::State& state)
{
    const size_t length = static_cast<size_t>(state.range(0));
    const std::vector<uint8_t> message(length, 0x5A);
    std::deque<std::vector<uint8_t>> queue;
    size_t bytes = 0;
    for (auto _ : state) {
        std::vector<uint8_t> copy(length);
        std::memcpy(copy.data(), message.data(), length);
        queue.push_back(std::move(copy));
        const std::vector<uint8_t> taken = std::move(queue.front());
        queue.pop_front();
        bytes += taken.size();
        benchmark::DoNotOptimize(taken.data());
    }
    benchmark::DoNotOptimize(bytes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * length));
}
BENCHMARK(BM_DequePushPopMemcpy)->Arg(16)->Arg(256)->Arg(4096);

} // namespace
