#pragma once
// Helpers of the tests that run TCP/IP sessions on 127.0.0.1: the seam
// pointed at 127.0.0.1 with every sent datagram kept, a handler that logs,
// hosting on a port the system picks, finding a session by a direct query
// and joining it while the host is polled (join waits for the host's
// answers, so the test's host is polled from the test's thread meanwhile).
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "halcyx/network/TcpNetwork.h"
#include "halcyx/network/XNetwork.h"
#include "platform/net/NetSeam.h"

namespace tcpkit {

using halcyx::Network;
using halcyx::RefPtr;
using halcyx::TcpNetwork;
using halcyx::WideString;

class TcpLog : public Network::Handler {
public:
    void playerJoined(Network::Peer peer) override
    {
        events.push_back("joined " + std::to_string(peer));
        joined.push_back(peer);
    }
    void playerLeft(Network::Peer peer) override { events.push_back("left " + std::to_string(peer)); }
    void sessionLost() override { events.push_back("lost"); }
    void receive(const void* data, size_t length, Network::Peer from) override
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        messages.emplace_back(bytes, bytes + length);
        events.push_back("recv " + std::to_string(from) + " " + std::string(static_cast<const char*>(data), length));
    }
    bool saw(const std::string& event) const
    {
        for (const std::string& e : events)
            if (e == event)
                return true;
        return false;
    }
    std::vector<std::string> events;
    std::vector<Network::Peer> joined;
    std::vector<std::vector<uint8_t>> messages;
};

// Points the seam at 127.0.0.1 and keeps every datagram sent while it lives.
class LocalSeam {
public:
    LocalSeam() : saved_(platform::netSeam())
    {
        platform::NetSeam& seam = platform::netSeam();
        seam.bindAddress = "127.0.0.1";
        seam.broadcastAddress = "127.0.0.1";
        seam.broadcastPort = 0;
        seam.sentObserver = [this](const uint8_t* data, size_t length) {
            std::lock_guard<std::mutex> lock(mutex_);
            sent_.emplace_back(data, data + length);
        };
    }
    ~LocalSeam() { platform::netSeam() = saved_; }
    LocalSeam(const LocalSeam&) = delete;
    LocalSeam& operator=(const LocalSeam&) = delete;

    // True when some datagram sent so far holds the bytes.
    bool anySentHolds(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const std::vector<uint8_t>& datagram : sent_)
            if (std::search(datagram.begin(), datagram.end(), text.begin(), text.end()) != datagram.end())
                return true;
        return false;
    }
    size_t sentCount()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return sent_.size();
    }

private:
    platform::NetSeam saved_;
    std::mutex mutex_;
    std::vector<std::vector<uint8_t>> sent_;
};

inline RefPtr<TcpNetwork> tcpNetwork()
{
    return halcyx::makeRef<TcpNetwork>();
}

inline std::string errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const halcyx::XNetwork& error) {
        return error.message().toUtf8();
    }
    return "";
}

// Polls the networks until the condition holds or the milliseconds pass; the condition's last answer.
inline bool pollUntil(const std::vector<Network*>& networks, const std::function<bool()>& condition,
                      int milliseconds = 3000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return condition();
        for (Network* network : networks)
            while (network->poll()) {
            }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A network hosting on 127.0.0.1 at a port the system picks.
inline RefPtr<TcpNetwork> hostOnLoopback(const char* name, int32_t maxPlayers, const char* password,
                                         Network::Handler* handler)
{
    RefPtr<TcpNetwork> host = tcpNetwork();
    host->open(WideString("127.0.0.1:0"));
    host->host(WideString(name), maxPlayers, WideString(password), handler);
    return host;
}

// The session the host publishes, as the searcher lists it after a direct query (a clone; null when none came).
inline std::unique_ptr<Network::Session> findSession(TcpNetwork& searcher, TcpNetwork& host)
{
    searcher.open(WideString(("127.0.0.1:" + std::to_string(host.hostedPort())).c_str()));
    std::unique_ptr<Network::Session> found;
    pollUntil({&host}, [&] {
        std::vector<Network::Session*> sessions;
        searcher.getSessions(sessions);
        if (!sessions.empty())
            found = sessions.front()->clone();
        return found != nullptr;
    });
    return found;
}

// Runs the action (a join, which waits for the host's answers) on a thread of
// its own while this thread polls the networks; the error key, empty on success.
inline std::string whilePolling(const std::function<void()>& action, const std::vector<Network*>& polled)
{
    std::atomic<bool> done{false};
    std::string error;
    std::thread side([&] {
        error = errorOf(action);
        done = true;
    });
    while (!done) {
        for (Network* network : polled)
            while (network->poll()) {
            }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    side.join();
    return error;
}

// Joins while the host is polled; the error key, empty on success.
inline std::string joinPolling(TcpNetwork& joiner, const char* password, const Network::Session* session,
                               Network::Handler* handler, const std::vector<Network*>& polled)
{
    return whilePolling([&] { joiner.join(WideString(password), session, handler); }, polled);
}

} // namespace tcpkit
