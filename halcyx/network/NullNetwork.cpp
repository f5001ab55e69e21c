/*
 * Links a hosting and a joining network of one process through two file-wide pointers, localServer
 * and localClient. host and join claim those pointers and leave gives them up, so close, open and
 * the destructor all go through leave. Data and notices travel by enqueue into the partner's
 * queue, and the partner's own poll hands them to its handler. A network must be open before it
 * can host or join.
 */
#include "halcyx/network/NullNetwork.h"

#include <cstring>
#include <utility>

#include "halcyx/memory/ErrorReport.h"
#include "halcyx/network/XNetwork.h"

namespace halcyx {

const char* const NullNetwork::kindTag = "NullNetwork";

namespace {

// The process's hosting and joined null networks (at most one of each).
NullNetwork* localServer = nullptr;
NullNetwork* localClient = nullptr;

// The one session record that getSessions refreshes and hands out; it
// outlives every network.
NullNetwork::NullSession& localSession()
{
    static NullNetwork::NullSession session;
    return session;
}

} // namespace

std::unique_ptr<Network::Session> NullNetwork::NullSession::clone() const
{
    return std::make_unique<NullSession>(*this);
}

bool NullNetwork::NullSession::equals(const Session& other) const
{
    // Compares the tag pointers, not their text, so a record must take its kind from kindTag
    // itself.
    return other.kind == kind;
}

RefPtr<NullNetwork> createNullNetwork()
{
    return makeRef<NullNetwork>();
}

NullNetwork::~NullNetwork()
{
    // Going through close and leave clears localServer or localClient when they point here;
    // otherwise they would dangle after the object is gone.
    NullNetwork::close();
}

WideString NullNetwork::className() const
{
    return WideString("NullNetwork");
}

bool NullNetwork::wasLobbyLaunched()
{
    return false;
}

bool NullNetwork::lobbyConnect(Handler*)
{
    return true;
}

WideString NullNetwork::lobbyPlayerName()
{
    return WideString();
}

void NullNetwork::open(const WideString&)
{
    close();
    open_ = 1;
}

void NullNetwork::close()
{
    leave();
    open_ = 0;
}

void NullNetwork::host(const WideString& name, int32_t, const WideString& password, Handler* handler)
{
    if (!open_)
        throw XNetwork("net_CnotConnected");
    // This also stops a network that is hosting already, before leave could end its session.
    if (localServer)
        throw XNetwork("net_ChasLocalServer");
    // A client whose server has gone may still be registered as localClient; leave releases that
    // before this network turns into the server.
    leave();
    sessionName_ = name;
    password_ = password;
    handler_ = handler;
    NullSession& session = localSession();
    session.name = name;
    session.kind = kindTag;
    session.hostingNetwork = this;
    localServer = this;
    inSession_ = 1;
    hosting_ = 1;
}

void NullNetwork::join(const WideString& password, const Session* session, Handler* handler)
{
    if (!open_)
        throw XNetwork("net_CnotConnected");
    if (!localServer)
        throw XNetwork("net_CnoLocalServer");
    if (localClient)
        throw XNetwork("net_ChasLocalClient");
    if (hosting_)
        throw XNetwork("net_CinvalidOpServer");
    if (session && session->kind != kindTag)
        throw XNetwork("net_CinvalidSession");
    // A wrong password changes nothing, so the right one may follow.
    if (localServer->password_ != password)
        throw XNetwork("net_incorrectPassword");
    localClient = this;
    inSession_ = 1;
    handler_ = handler;
    hosting_ = 0;
    // The notice enters the server's queue before anything this client can send, so the server's
    // handler hears the join ahead of the first data.
    localServer->enqueue(Kind::playerJoined, nullptr, 0);
}

void NullNetwork::leave()
{
    // The partner is told before the flags and pointers are cleared, because they decide whom to
    // tell. The notice goes behind data already queued, which is therefore still delivered first.
    if (hosting_) {
        if (localClient)
            localClient->enqueue(Kind::sessionLost, nullptr, 0);
    } else if (localServer && localServer != this) {
        localServer->enqueue(Kind::playerLeft, nullptr, 0);
    }
    inSession_ = 0;
    hosting_ = 0;
    if (localServer == this) {
        localServer = nullptr;
        localSession().hostingNetwork = nullptr;
    }
    if (localClient == this)
        localClient = nullptr;
    queue_.clear();
    clientPeer_ = noPeer;
}

void NullNetwork::getSessions(std::vector<Session*>& out)
{
    // Cleared before the check, so the caller's list is empty when this throws.
    out.clear();
    if (hosting_ || !localServer)
        throw XNetwork("net_CinvalidOpServer");
    NullSession& session = localSession();
    session.name = localServer->sessionName_;
    session.kind = kindTag;
    session.hostingNetwork = localServer;
    out.push_back(&session);
}

void NullNetwork::setSessionInfo(const WideString& name, int32_t, const WideString& password, const int32_t*)
{
    if (!inSession_ || !hosting_)
        return;
    sessionName_ = name;
    password_ = password;
}

bool NullNetwork::send(const void* data, size_t length, Peer to, bool)
{
    if (!inSession_)
        return true;
    // The only peer of this kind is the client that stands behind clientPeer_:
    // any other id (another network's, or a client that has left) is refused.
    if (to != noPeer && (!hosting_ || to != clientPeer_))
        return false;
    NullNetwork* partner = hosting_ ? localClient : localServer;
    if (!partner || partner == this)
        return false;
    partner->enqueue(Kind::data, data, length);
    return true;
}

bool NullNetwork::poll()
{
    if (!inSession_ || queue_.empty())
        return false;
    // The handler may leave, send or drop the last reference while it runs:
    // the message is off the queue and the network alive until it returns.
    const RefPtr<NullNetwork> self(this);
    const Queued message = std::move(queue_.front());
    queue_.pop_front();
    switch (message.kind) {
    case Kind::data:
        // Data under 4 bytes is taken off the queue without reaching the handler, yet poll still
        // returns true for it.
        if (message.bytes.size() >= 4 && handler_)
            handler_->receive(message.bytes.data(), message.bytes.size(), hosting_ ? clientPeer_ : noPeer);
        break;
    case Kind::playerJoined:
        if (hosting_ && clientPeer_ == noPeer) {
            clientPeer_ = newPeer();
            if (handler_)
                handler_->playerJoined(clientPeer_);
        }
        break;
    case Kind::playerLeft:
        if (hosting_ && clientPeer_ != noPeer) {
            const Peer peer = clientPeer_;
            if (handler_)
                handler_->playerLeft(peer);
            // The handler may have left the session or begun another one, so the id is cleared
            // just if it is still the one reported.
            if (clientPeer_ == peer)
                clientPeer_ = noPeer;
        }
        break;
    case Kind::sessionLost:
        if (handler_)
            handler_->sessionLost();
        break;
    }
    return true;
}

int32_t NullNetwork::latency()
{
    return 0;
}

void NullNetwork::kickPlayer(Peer peer)
{
    // On a joined side clientPeer_ is noPeer, so there the warning comes for noPeer alone; an
    // outdated id is passed over silently.
    if (inSession_ && (peer == noPeer || peer == clientPeer_))
        HX_WARNING("Unimplemented kickplayer for null network");
}

void NullNetwork::enqueue(Kind kind, const void* data, size_t length)
{
    Queued message;
    message.kind = kind;
    // Notices come with null data and length 0, so the pointer is used just when there are bytes
    // to copy.
    if (length > 0)
        message.bytes.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + length);
    queue_.push_back(std::move(message));
}

} // namespace halcyx
