/*
 * Connects networks of one process by letting them write straight into each other's queues. A
 * network that hosts enters a process-wide list, where join and getSessions find it; a join then
 * links both sides, the host through its member records and the joined side through host_. Sending
 * and membership changes only append to a queue, and handlers run solely from poll on the
 * receiving network. Open must come before host, join or getSessions, which throw otherwise. The
 * links are bare pointers, so leaving has to cut them on both sides.
 */
#include "halcyx/network/LoopbackNetwork.h"

#include <algorithm>
#include <utility>

#include "halcyx/network/XNetwork.h"

namespace halcyx {

const char* const LoopbackNetwork::kindTag = "LoopbackNetwork";

namespace {

// Every hosting loopback network of the process, in the order they began to host.
std::vector<LoopbackNetwork*>& loopbackHosts()
{
    // The list is built on first use, so it is ready even for a call during static initialisation.
    // It holds no references: leave takes a host off again.
    static std::vector<LoopbackNetwork*> hosts;
    return hosts;
}

uint32_t nextLoopbackSerial()
{
    // The first network gets 1, while a fresh session record holds 0.
    static uint32_t last = 0;
    return ++last;
}

} // namespace

std::unique_ptr<Network::Session> LoopbackNetwork::LoopbackSession::clone() const
{
    return std::make_unique<LoopbackSession>(*this);
}

bool LoopbackNetwork::LoopbackSession::equals(const Session& other) const
{
    // The kind is checked first because the cast below is valid only for a loopback record.
    if (other.kind != kind)
        return false;
    return static_cast<const LoopbackSession&>(other).hostSerial == hostSerial;
}

RefPtr<LoopbackNetwork> createLoopbackNetwork()
{
    return makeRef<LoopbackNetwork>();
}

LoopbackNetwork::LoopbackNetwork() : serial_(nextLoopbackSerial())
{
}

LoopbackNetwork::~LoopbackNetwork()
{
    // Closing here leaves the session, so neither the host list nor another side keeps a pointer
    // to the dead network.
    LoopbackNetwork::close();
}

WideString LoopbackNetwork::className() const
{
    return WideString("LoopbackNetwork");
}

bool LoopbackNetwork::wasLobbyLaunched()
{
    return false;
}

bool LoopbackNetwork::lobbyConnect(Handler*)
{
    return false;
}

WideString LoopbackNetwork::lobbyPlayerName()
{
    return WideString();
}

void LoopbackNetwork::open(const WideString& address)
{
    // Must come first, since close resets both the address and the open flag set below.
    close();
    address_ = address;
    open_ = 1;
}

void LoopbackNetwork::close()
{
    leave();
    address_ = WideString();
    open_ = 0;
}

void LoopbackNetwork::host(const WideString& name, int32_t maxPlayers, const WideString& password, Handler* handler)
{
    if (!open_)
        throw XNetwork("net_CnotConnected");
    // Ends any earlier session before the new values are stored, because leave would reset the
    // handler and flags.
    leave();
    sessionName_ = name;
    password_ = password;
    maxPlayers_ = maxPlayers > 0 ? maxPlayers : 0;
    userData_ = {};
    handler_ = handler;
    loopbackHosts().push_back(this);
    inSession_ = 1;
    hosting_ = 1;
}

void LoopbackNetwork::join(const WideString& password, const Session* session, Handler* handler)
{
    if (!open_)
        throw XNetwork("net_CnotConnected");
    if (session && session->kind != kindTag)
        throw XNetwork("net_CinvalidSession");
    // Takes this network off the host list too, so a null session cannot select itself. The errors
    // thrown above keep the current session; those thrown below come after it has been left.
    leave();
    LoopbackNetwork* target = nullptr;
    // Serials are compared instead of keeping a host pointer in the record, so a record whose host
    // has stopped simply matches nothing and ends in net_noConnection.
    for (LoopbackNetwork* candidate : loopbackHosts())
        if (!session || candidate->serial_ == static_cast<const LoopbackSession*>(session)->hostSerial) {
            target = candidate;
            break;
        }
    if (!target)
        throw XNetwork("net_noConnection");
    if (target->password_ != password)
        throw XNetwork("net_incorrectPassword");
    ownPeer_ = newPeer();
    host_ = target;
    handler_ = handler;
    inSession_ = 1;
    hosting_ = 0;
    target->members_.push_back(Member{ownPeer_, this});
    // Queued before this side can send, so the host's handler hears of the player ahead of its
    // data.
    target->enqueue(Kind::playerJoined, ownPeer_, nullptr, 0);
}

void LoopbackNetwork::leave()
{
    if (hosting_) {
        for (const Member& member : members_) {
            // With host_ cleared, the side's own leave will not call back into this host. Its
            // inSession_ stays set, which lets its poll still deliver the sessionLost notice.
            member.side->host_ = nullptr;
            member.side->enqueue(Kind::sessionLost, noPeer, nullptr, 0);
        }
        members_.clear();
        auto& hosts = loopbackHosts();
        hosts.erase(std::remove(hosts.begin(), hosts.end(), this), hosts.end());
    } else if (host_) {
        host_->removeMember(ownPeer_);
        // Data this side sent earlier is still in the host's queue and is delivered before the
        // notice.
        host_->enqueue(Kind::playerLeft, ownPeer_, nullptr, 0);
    }
    host_ = nullptr;
    ownPeer_ = noPeer;
    inSession_ = 0;
    hosting_ = 0;
    handler_ = nullptr;
    // Whatever this network had not polled yet is discarded with the session.
    queue_.clear();
}

void LoopbackNetwork::getSessions(std::vector<Session*>& out)
{
    out.clear();
    if (!open_)
        throw XNetwork("net_CnotConnected");
    // The pointers handed out by the previous call become invalid here, because sessions_ owns the
    // records. A caller that needs one longer has to clone it.
    sessions_.clear();
    for (const LoopbackNetwork* host : loopbackHosts()) {
        if (host == this)
            continue;
        auto record = std::make_unique<LoopbackSession>();
        record->name = host->sessionName_;
        record->passwordRequired = host->password_.isEmpty() ? 0 : 1;
        // The host counts as a player but has no member record: three joined sides give 4.
        record->currentPlayers = static_cast<int32_t>(host->members_.size()) + 1;
        record->maxPlayers = host->maxPlayers_;
        record->userData = host->userData_;
        record->hostSerial = host->serial_;
        out.push_back(record.get());
        sessions_.push_back(std::move(record));
    }
}

void LoopbackNetwork::setSessionInfo(const WideString& name, int32_t maxPlayers, const WideString& password,
                                     const int32_t* userData)
{
    if (!inSession_ || !hosting_)
        return;
    sessionName_ = name;
    password_ = password;
    maxPlayers_ = maxPlayers > 0 ? maxPlayers : 0;
    // A null pointer keeps the present user values; otherwise the caller must supply four.
    if (userData)
        std::copy(userData, userData + userData_.size(), userData_.begin());
}

bool LoopbackNetwork::send(const void* data, size_t length, Peer to, bool)
{
    // Outside a session the bytes are dropped and the call still returns true.
    if (!inSession_)
        return true;
    if (!hosting_) {
        // A joined side can address only its host, as noPeer; any other peer, or a host that is
        // gone, gives false.
        if (to != noPeer || !host_)
            return false;
        host_->enqueue(Kind::data, ownPeer_, data, length);
        return true;
    }
    if (to == noPeer) {
        // Messages from the host carry noPeer as their sender, here and in the single-peer case.
        for (const Member& member : members_)
            member.side->enqueue(Kind::data, noPeer, data, length);
        return true;
    }
    Member* member = findMember(to);
    if (!member)
        return false;
    member->side->enqueue(Kind::data, noPeer, data, length);
    return true;
}

bool LoopbackNetwork::poll()
{
    if (!inSession_ || queue_.empty())
        return false;
    // The handler may leave, send or drop the last reference while it runs:
    // the entry is off the queue and the network alive until it returns.
    const RefPtr<LoopbackNetwork> self(this);
    const Queued message = std::move(queue_.front());
    queue_.pop_front();
    // The entry counts as handled even without a handler, so polling until false still empties the
    // queue.
    if (!handler_)
        return true;
    switch (message.kind) {
    case Kind::data:
        if (message.bytes.size() >= 4)
            handler_->receive(message.bytes.data(), message.bytes.size(), message.from);
        break;
    case Kind::playerJoined:
        handler_->playerJoined(message.from);
        break;
    case Kind::playerLeft:
        handler_->playerLeft(message.from);
        break;
    case Kind::sessionLost:
        handler_->sessionLost();
        break;
    }
    return true;
}

int32_t LoopbackNetwork::latency()
{
    return 0;
}

void LoopbackNetwork::kickPlayer(Peer peer)
{
    if (!inSession_ || !hosting_)
        return;
    Member* member = findMember(peer);
    if (!member)
        return;
    // Copied out first, because removeMember invalidates the member pointer.
    LoopbackNetwork* side = member->side;
    side->host_ = nullptr;
    side->enqueue(Kind::sessionLost, noPeer, nullptr, 0);
    removeMember(peer);
    // What the kicked side sent and this host has not polled yet never arrives.
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(),
                                [peer](const Queued& q) { return q.kind == Kind::data && q.from == peer; }),
                 queue_.end());
    // Only data was removed above, so a join notice still waiting stays ahead of this one. With
    // peers 5 and 7, a queue of joined 5, data 5, data 7 becomes joined 5, data 7, left 5.
    enqueue(Kind::playerLeft, peer, nullptr, 0);
}

std::vector<Network::Peer> LoopbackNetwork::peers() const
{
    std::vector<Peer> list;
    for (const Member& member : members_)
        list.push_back(member.peer);
    return list;
}

void LoopbackNetwork::enqueue(Kind kind, Peer from, const void* data, size_t length)
{
    Queued message;
    message.kind = kind;
    message.from = from;
    // Notices pass null with length 0, so the pointer is not used for them.
    if (length > 0)
        message.bytes.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + length);
    queue_.push_back(std::move(message));
}

LoopbackNetwork::Member* LoopbackNetwork::findMember(Peer peer)
{
    // The returned pointer refers into members_ and holds only until that vector changes.
    for (Member& member : members_)
        if (member.peer == peer)
            return &member;
    return nullptr;
}

void LoopbackNetwork::removeMember(Peer peer)
{
    members_.erase(std::remove_if(members_.begin(), members_.end(), [peer](const Member& m) { return m.peer == peer; }),
                   members_.end());
}

} // namespace halcyx
