/*
 * Runs sessions between machines over platform::NetHost. A new connection waits in pending_ while
 * the host sends a random challenge and the joiner answers with a proof made from the password;
 * admit then turns it into a member with a peer id and sends a welcome. After open, the host is
 * driven by poll, which passes network events to hostEvent or joinedEvent until one of them
 * reports something handled, while join runs its side of the handshake itself and blocks
 * meanwhile. Searching is separate: getSessions sends query datagrams from its own socket and
 * hosts reply through answerDatagram. leave resets the session state that these paths share.
 */
#include "halcyx/network/TcpNetwork.h"

#include <algorithm>
#include <string>

#include "halcyx/memory/ErrorReport.h"
#include "halcyx/network/XNetwork.h"
#include "platform/Clock.h"
#include "platform/net/DatagramSocket.h"
#include "platform/net/NetCrypto.h"
#include "platform/net/NetHost.h"
#include "platform/net/NetSeam.h"

namespace halcyx {

namespace {

// Connections beyond the player limit that may be open at once, so that a
// joiner of a full session hears why it is refused.
constexpr size_t kSpareConnections = 4;
// A search asks again at most this often; answers older than the age are forgotten.
constexpr uint32_t kQueryEveryMs = 250;
constexpr uint32_t kAnswerAgeMs = 5000;

uint32_t elapsedSince(uint32_t startMs)
{
    // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 it
    // gives 32 ms.
    return platform::tickCount() - startMs;
}

// The proof is an HMAC-SHA256 of the nonce, keyed with the password's UTF-8 bytes. Host and joiner
// compute it separately, so the password itself is not sent, and a new nonce gives a different
// proof.
TcpProtocol::Block proofOf(const WideString& password, const TcpProtocol::Block& nonce)
{
    const std::string key = password.toUtf8();
    const platform::Digest digest = platform::hmacSha256(key.data(), key.size(), nonce.data(), nonce.size());
    TcpProtocol::Block out{};
    std::copy(digest.begin(), digest.end(), out.begin());
    return out;
}

// Splits "host[:port]"; false when the port is not a number up to 65535.
bool splitAddress(const std::string& text, std::string& hostPart, uint16_t& port, bool& hasPort)
{
    // Splits at the last colon: "game:2300" gives "game" and 2300, while ":2300" gives an empty
    // host part, which open accepts.
    const size_t colon = text.rfind(':');
    hostPart = colon == std::string::npos ? text : text.substr(0, colon);
    hasPort = colon != std::string::npos;
    port = TcpProtocol::defaultPort;
    if (!hasPort)
        return true;
    const std::string digits = text.substr(colon + 1);
    // At most five digits get through, which keeps stoul from throwing on overflow. A text ending
    // in a colon has no digits and fails; 70000 passes here but fails the range check below.
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const unsigned long value = std::stoul(digits);
    if (value > 65535)
        return false;
    port = static_cast<uint16_t>(value);
    return true;
}

} // namespace

const char* const TcpNetwork::kindTag = "TcpNetwork";

std::unique_ptr<Network::Session> TcpNetwork::TcpSession::clone() const
{
    // The copy belongs to the caller and so outlasts the listed records, which the next
    // getSessions frees.
    return std::unique_ptr<Session>(new TcpSession(*this));
}

bool TcpNetwork::TcpSession::equals(const Session& other) const
{
    // The kind is checked first because the cast is valid for records of this kind alone. Sessions
    // match by the random number drawn in host, so two with the same name differ, and so does one
    // that is hosted again.
    return other.kind == kindTag && static_cast<const TcpSession&>(other).instance == instance;
}

RefPtr<Network> createTcpNetwork()
{
    return makeRef<TcpNetwork>();
}

TcpNetwork::TcpNetwork() = default;

TcpNetwork::~TcpNetwork()
{
    // Closing a network that still hosts calls playerLeft on its handler for the remaining
    // players, so the handler must still be alive here.
    close();
}

WideString TcpNetwork::className() const
{
    return WideString("TcpNetwork");
}

bool TcpNetwork::wasLobbyLaunched()
{
    return false;
}

bool TcpNetwork::lobbyConnect(Handler*)
{
    return false;
}

WideString TcpNetwork::lobbyPlayerName()
{
    return WideString();
}

void TcpNetwork::open(const WideString& address)
{
    // The old state goes first and open_ is set last, so an address that cannot be read or
    // resolved leaves the network closed.
    close();
    std::string hostPart;
    uint16_t port = 0;
    bool hasPort = false;
    if (!splitAddress(address.toUtf8(), hostPart, port, hasPort))
        throw XNetwork("net_createAddress");
    platform::NetAddress resolved;
    resolved.port = port;
    // An empty host part is not resolved; the port is kept and the host stays at its default.
    if (!hostPart.empty() && !platform::resolveNetAddress(hostPart, port, resolved))
        throw XNetwork("net_createAddress");
    opened_ = resolved;
    openedPort_ = hasPort;
    address_ = address;
    open_ = 1;
}

void TcpNetwork::close()
{
    // leave comes first, as it still needs the transport to tell the other side. The search
    // results go afterwards, which ends the life of the records getSessions handed out.
    leave();
    search_.reset();
    found_.clear();
    listed_.clear();
    queried_ = false;
    opened_ = platform::NetAddress();
    openedPort_ = false;
    address_ = WideString();
    open_ = 0;
}

void TcpNetwork::host(const WideString& name, int32_t maxPlayers, const WideString& password, Handler* handler)
{
    if (!open_)
        throw XNetwork("net_CnotConnected");
    // An earlier session ends here even if creating the new transport then fails.
    leave();
    // A limit of zero or less means the cap. With maxPlayers 8, and a cap no lower than that, the
    // transport gets 7 + 4 = 11 connections.
    const int32_t limit = maxPlayers > 0 ? std::min(maxPlayers, maxPlayersCap) : maxPlayersCap;
    net_ = platform::NetHost::create(opened_, static_cast<size_t>(limit - 1) + kSpareConnections, maxMessageBytes);
    if (!net_)
        throw XNetwork("net_initDPlay");
    // The callback holds a plain this pointer, so the transport must not outlive the network;
    // leave drops it, also on destruction.
    net_->setDatagramHandler([this](const platform::NetAddress& from, const uint8_t* data, size_t length) {
        return answerDatagram(from, data, length);
    });
    // A new random number for each hosting lets searchers tell this session from others and from
    // earlier ones.
    platform::secureRandomBytes(&instance_, sizeof instance_);
    sessionName_ = name;
    password_ = password;
    // 0 is kept as "no limit" for the published description; admit applies the cap on its own.
    maxPlayers_ = maxPlayers > 0 ? maxPlayers : 0;
    userData_ = {};
    handler_ = handler;
    hosting_ = 1;
    inSession_ = 1;
}

void TcpNetwork::join(const WideString& password, const Session* session, Handler* handler)
{
    if (!open_)
        throw XNetwork("net_CnotConnected");
    // leave does not touch listed_, so a session pointer from getSessions is still valid below.
    // Calling close or open instead would free it.
    leave();
    if (!session || session->kind != kindTag)
        throw XNetwork("net_connectFail");
    const auto& target = static_cast<const TcpSession&>(*session);
    net_ = platform::NetHost::create(platform::NetAddress(), 1, maxMessageBytes);
    if (!net_)
        throw XNetwork("net_initDPlay");
    const uint32_t link = net_->connect(target.where);
    const char* failure = link == 0 ? "net_connectFail" : nullptr;
    bool connected = false;
    bool challenged = false;
    bool welcomed = false;
    const uint32_t start = platform::tickCount();
    // The handshake must go connected, challenge, proof, welcome. The loop ends on the welcome, a
    // refusal, a step out of order or the time limit, waiting briefly in service on each round.
    while (!failure && !welcomed) {
        if (elapsedSince(start) >= joinWaitMs_) {
            failure = connected ? "net_connectFail" : "net_noConnection";
            break;
        }
        platform::NetEvent event;
        if (!net_->service(event, 5))
            continue;
        if (event.kind == platform::NetEvent::Kind::connected) {
            connected = true;
            net_->setTimeout(link, timeoutMs_);
        } else if (event.kind == platform::NetEvent::Kind::disconnected) {
            // The host passes its refusal reason with the disconnect. Other reasons are told apart
            // by whether the connection had ever been made.
            switch (event.data) {
            case TcpProtocol::wrongPassword:
                failure = "net_incorrectPassword";
                break;
            case TcpProtocol::full:
                failure = "net_noNewPlayers";
                break;
            default:
                failure = connected ? "net_connectFail" : "net_noConnection";
                break;
            }
        } else if (event.kind == platform::NetEvent::Kind::received) {
            TcpProtocol::Block nonce{};
            // A second challenge does not match here and falls through to the out-of-order case,
            // as does a welcome that comes before the challenge.
            if (!challenged && TcpProtocol::readChallenge(event.bytes.data(), event.bytes.size(), nonce)) {
                challenged = true;
                const std::vector<uint8_t> proof = TcpProtocol::proofBytes(proofOf(password, nonce));
                net_->send(link, proof.data(), proof.size(), true);
                net_->flush();
            } else if (challenged && TcpProtocol::readWelcome(event.bytes.data(), event.bytes.size())) {
                welcomed = true;
            } else if (TcpProtocol::isOurs(event.bytes.data(), event.bytes.size())) {
                failure = "net_connectFail"; // a handshake out of order
            }
            // Anything else before the welcome is a plain message that raced it; it is dropped.
        }
    }
    if (failure) {
        // leave has already cleared the session state, so dropping the transport is enough: the
        // network stays open, in no session, and join may be tried again.
        net_.reset();
        throw XNetwork(failure);
    }
    hostLink_ = link;
    lost_ = false;
    sessionName_ = target.name;
    handler_ = handler;
    hosting_ = 0;
    inSession_ = 1;
}

void TcpNetwork::leave()
{
    // Ending a hosted session, the handler hears every joined player leave: first those whose going it has not
    // heard yet, then the members in the order they joined. It hears them once the session is closed, so that
    // what it sends meanwhile reaches no one.
    Handler* const told = handler_;
    std::vector<Peer> gone;
    if (hosting_) {
        gone.assign(leftNotices_.begin(), leftNotices_.end());
        for (const Member& member : members_)
            gone.push_back(member.peer);
    }
    if (net_) {
        if (hosting_) {
            for (const Member& member : members_)
                net_->disconnect(member.link, TcpProtocol::left, false);
            for (const Pending& pending : pending_)
                net_->disconnect(pending.link, TcpProtocol::left, false);
        } else if (hostLink_ != 0) {
            net_->disconnect(hostLink_, TcpProtocol::left, false);
        }
        // Flushed before the reset, since after it there is no transport left to carry the
        // disconnects.
        net_->flush();
        net_.reset();
    }
    // On a joined side, or in no session, the list of departed peers is empty and the handler
    // hears nothing.
    members_.clear();
    pending_.clear();
    leftNotices_.clear();
    warned_.clear();
    hostLink_ = 0;
    lost_ = false;
    handler_ = nullptr;
    maxPlayers_ = 0;
    inSession_ = 0;
    hosting_ = 0;
    sessionName_ = WideString();
    password_ = WideString();
    if (told)
        for (const Peer peer : gone)
            told->playerLeft(peer);
}

// Each call collects the answers that have arrived, forgets old ones and then may ask again.
// Answers to a query sent now are picked up by a later call, so a caller has to call repeatedly to
// see the list fill.
void TcpNetwork::getSessions(std::vector<Session*>& out)
{
    out.clear();
    if (!open_)
        throw XNetwork("net_CnotConnected");
    if (!search_) {
        search_ = platform::DatagramSocket::create();
        if (!search_)
            throw XNetwork("net_getSessions");
    }
    const uint32_t now = platform::tickCount();
    platform::NetAddress from;
    std::vector<uint8_t> bytes;
    // Asking for one byte more than the maximum makes an oversized datagram show up as too long
    // rather than as a cut-off one of legal size.
    while (search_->receive(from, bytes, TcpProtocol::maxDatagramBytes + 1)) {
        TcpProtocol::Description answer;
        if (bytes.size() > TcpProtocol::maxDatagramBytes ||
            !TcpProtocol::readAnswer(bytes.data(), bytes.size(), answer)) {
            warnOnce(from.host, "a malformed session answer");
            continue;
        }
        auto record = std::make_unique<TcpSession>();
        record->name = answer.name;
        record->passwordRequired = answer.passwordRequired;
        record->currentPlayers = answer.currentPlayers;
        record->maxPlayers = answer.maxPlayers;
        record->userData = answer.userData;
        record->instance = answer.instance;
        // The host address is the one the datagram came from, but the port is the one named in the
        // answer.
        record->where.host = from.host;
        record->where.port = answer.port;
        record->lastSeenMs = now;
        // A newer answer replaces the record of the same instance. The limit of 64 holds back new
        // sessions only; known ones are still refreshed.
        const auto same = std::find_if(found_.begin(), found_.end(),
                                       [&](const auto& known) { return known->instance == answer.instance; });
        if (same != found_.end())
            *same = std::move(record);
        else if (found_.size() < 64)
            found_.push_back(std::move(record));
    }
    // An answer seen at tick 10000 is kept up to 15000 and dropped from 15001 on.
    found_.erase(std::remove_if(found_.begin(), found_.end(),
                                [&](const auto& known) { return now - known->lastSeenMs > kAnswerAgeMs; }),
                 found_.end());
    // With the last query at tick 1000, a call at 1200 sends nothing and one at 1250 asks again.
    // queried_ lets the first query out whatever lastQueryMs_ holds.
    if (!queried_ || now - lastQueryMs_ >= kQueryEveryMs) {
        platform::NetAddress to = opened_;
        // Host 0 means there is no particular machine to ask, so the query goes to the broadcast
        // address.
        if (to.host == 0) {
            const platform::NetSeam& seam = platform::netSeam();
            const uint16_t port = seam.broadcastPort != 0 ? seam.broadcastPort : TcpProtocol::defaultPort;
            if (!platform::resolveNetAddress(seam.broadcastAddress, port, to))
                throw XNetwork("net_getSessions");
        }
        const std::vector<uint8_t> query = TcpProtocol::queryBytes();
        search_->sendTo(to, query.data(), query.size());
        queried_ = true;
        lastQueryMs_ = now;
    }
    // The caller gets copies, so later changes to found_ do not reach them. Each copy is a
    // separate allocation, so the pointers in out hold while listed_ grows.
    listed_.clear();
    for (const auto& known : found_) {
        listed_.push_back(std::make_unique<TcpSession>(*known));
        out.push_back(listed_.back().get());
    }
}

void TcpNetwork::setSessionInfo(const WideString& name, int32_t maxPlayers, const WideString& password,
                                const int32_t* userData)
{
    sessionName_ = name;
    password_ = password;
    if (!hosting_)
        return;
    // A lower limit removes nobody; admit compares later joiners with it.
    maxPlayers_ = maxPlayers > 0 ? maxPlayers : 0;
    // Null keeps the values published so far; otherwise four values are read.
    if (userData)
        std::copy(userData, userData + 4, userData_.begin());
}

bool TcpNetwork::send(const void* data, size_t length, Peer to, bool guaranteed)
{
    if (!inSession_ || !net_ || lost_)
        return true; // in no session: dropped
    if (length > maxMessageBytes)
        return false;
    // Sent at once, as the other kinds deliver at once: a message does not wait for the next poll.
    bool sent = true;
    if (!hosting_) {
        // A joined side can address the host alone, which is written as noPeer; a peer id makes
        // the send fail.
        sent = to == noPeer && net_->send(hostLink_, data, length, guaranteed);
    } else if (to != noPeer) {
        const Member* member = findMember(to);
        sent = member && net_->send(member->link, data, length, guaranteed);
    } else {
        for (const Member& member : members_)
            sent = net_->send(member.link, data, length, guaranteed) && sent;
    }
    if (sent)
        net_->flush();
    return sent;
}

bool TcpNetwork::poll()
{
    if (!inSession_ || !net_ || lost_)
        return false;
    if (hosting_) {
        // Notices left by kickPlayer go out before new network events, one per call. Each is
        // removed before the handler runs, because a leave from within the handler reports
        // whatever is still queued.
        if (!leftNotices_.empty()) {
            const Peer peer = leftNotices_.front();
            leftNotices_.pop_front();
            if (handler_)
                handler_->playerLeft(peer);
            return true;
        }
        expirePending();
    }
    platform::NetEvent event;
    // Events with nothing for the handler, such as a handshake step, are passed over within the
    // same call. The transport is tested on every round because the loop depends on it.
    while (net_ && net_->service(event, 0)) {
        if (hosting_ ? hostEvent(event) : joinedEvent(event))
            return true;
    }
    return false;
}

bool TcpNetwork::hostEvent(platform::NetEvent& event)
{
    switch (event.kind) {
    case platform::NetEvent::Kind::connected: {
        // The nonce is stored with the link, since admit needs the same bytes to check the proof.
        // The time stamp lets expirePending drop a connection that stays silent.
        Pending pending;
        pending.link = event.peer;
        pending.sinceMs = platform::tickCount();
        platform::secureRandomBytes(pending.nonce.data(), pending.nonce.size());
        net_->setTimeout(event.peer, timeoutMs_);
        const std::vector<uint8_t> challenge = TcpProtocol::challengeBytes(pending.nonce);
        net_->send(event.peer, challenge.data(), challenge.size(), true);
        pending_.push_back(pending);
        return false;
    }
    case platform::NetEvent::Kind::received: {
        // The member pointer leads into members_, which the handler may change by kicking or
        // leaving, so nothing uses it after the call.
        if (const Member* member = findLink(event.peer)) {
            if (event.bytes.size() <= 3) {
                warnOnce(event.peer, "a message of 3 bytes or fewer");
                return false;
            }
            if (handler_)
                handler_->receive(event.bytes.data(), event.bytes.size(), member->peer);
            return true;
        }
        const auto pending = std::find_if(pending_.begin(), pending_.end(),
                                          [&](const Pending& p) { return p.link == event.peer; });
        // The link is neither member nor pending, for instance one just refused or kicked whose
        // messages still arrive; they are dropped.
        if (pending == pending_.end())
            return false;
        // Copied and erased before admit, whose handler call may alter pending_. The first message
        // decides: a refused joiner gets no second try on this connection.
        const Pending joiner = *pending;
        pending_.erase(pending);
        return admit(joiner, event.bytes);
    }
    case platform::NetEvent::Kind::tooLarge: {
        // Refused at once, its slot freed with it: the stalled connection
        // would otherwise hold a place in the session until it timed out.
        warnOnce(event.peer, "a message over the size limit");
        net_->refuseNow(event.peer, TcpProtocol::protocol);
        return forgetLink(event.peer);
    }
    case platform::NetEvent::Kind::disconnected:
        // A kicked or refused link is no longer in the lists by now, so its disconnect brings no
        // second notice.
        return forgetLink(event.peer);
    default:
        return false;
    }
}

bool TcpNetwork::admit(const Pending& pending, const std::vector<uint8_t>& bytes)
{
    TcpProtocol::Block proof{};
    // A well-formed proof is required even without a password; its content is compared only when
    // one is set.
    if (!TcpProtocol::readProof(bytes.data(), bytes.size(), proof)) {
        refuse(pending.link, TcpProtocol::protocol,
               TcpProtocol::isOurs(bytes.data(), bytes.size()) ? "a malformed handshake"
                                                                 : "a message before the handshake ended");
        return false;
    }
    if (!password_.isEmpty()) {
        const TcpProtocol::Block expected = proofOf(password_, pending.nonce);
        if (!platform::equalInConstantTime(expected.data(), proof.data(), expected.size())) {
            refuse(pending.link, TcpProtocol::wrongPassword, "a wrong password");
            return false;
        }
    }
    // The limit is checked after the password, so a joiner with a wrong password hears that reason
    // even when the session is full. With maxPlayers 4 a joiner is refused once playerCount
    // reaches 4.
    const int32_t limit = maxPlayers_ > 0 ? std::min(maxPlayers_, maxPlayersCap) : maxPlayersCap;
    if (playerCount() >= limit) {
        refuse(pending.link, TcpProtocol::full, "a full session");
        return false;
    }
    Member member;
    member.link = pending.link;
    member.peer = newPeer();
    // The member is listed and its welcome sent before the handler runs, so playerJoined may
    // already send to the new peer by id.
    members_.push_back(member);
    const std::vector<uint8_t> welcome = TcpProtocol::welcomeBytes();
    net_->send(member.link, welcome.data(), welcome.size(), true);
    if (handler_)
        handler_->playerJoined(member.peer);
    return true;
}

bool TcpNetwork::joinedEvent(platform::NetEvent& event)
{
    if (event.kind == platform::NetEvent::Kind::disconnected && event.peer == hostLink_) {
        // Set before the handler is called, so that a send from within it is dropped and a poll
        // returns false. The session flags stay until leave.
        lost_ = true;
        if (handler_)
            handler_->sessionLost();
        return true;
    }
    if (event.kind != platform::NetEvent::Kind::received || event.peer != hostLink_)
        return false;
    if (event.bytes.size() <= 3) {
        warnOnce(event.peer, "a message of 3 bytes or fewer");
        return false;
    }
    if (handler_)
        handler_->receive(event.bytes.data(), event.bytes.size(), noPeer);
    return true;
}

bool TcpNetwork::answerDatagram(const platform::NetAddress& from, const uint8_t* data, size_t length)
{
    // The result tells the transport whether the datagram was consumed; false leaves it to the
    // connection protocol.
    if (!TcpProtocol::isOurs(data, length))
        return false; // the connection protocol's
    if (!TcpProtocol::readQuery(data, length)) {
        warnOnce(from.host, "a malformed search datagram");
        return true;
    }
    const std::vector<uint8_t> answer = TcpProtocol::answerBytes(description());
    // The host does not answer with more bytes than it received, so a query has to be at least as
    // long as the answer: a 300-byte answer to a 200-byte query is not sent.
    if (answer.size() <= length)
        net_->sendDatagram(from, answer.data(), answer.size());
    return true;
}

void TcpNetwork::refuse(uint32_t link, TcpProtocol::Refusal reason, const char* why)
{
    // The caller takes the link out of pending_ itself, which keeps the iterator in expirePending
    // valid across this call.
    warnOnce(link, why);
    net_->disconnect(link, reason, true);
}

void TcpNetwork::warnOnce(uint32_t link, const char* why)
{
    // The insertion succeeds once per pair of link and reason, so a repeated fault is reported
    // once. The bound limits the memory used; when it is reached, new reasons stay silent until
    // leave clears the set. For datagrams the number is the sender's host address.
    if (warned_.size() < 4096 && warned_.emplace(link, why).second)
        HX_WARNING("network: refused %s from peer %u", why, link);
}

void TcpNetwork::expirePending()
{
    const uint32_t now = platform::tickCount();
    for (auto it = pending_.begin(); it != pending_.end();) {
        // Runs from poll on the host, so silent connections are dropped only while the host keeps
        // polling. They would otherwise occupy one of the limited connections.
        if (now - it->sinceMs > joinWaitMs_) {
            refuse(it->link, TcpProtocol::protocol, "no handshake in time");
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
}

TcpNetwork::Member* TcpNetwork::findMember(Peer peer)
{
    // The result points into members_ and is good until that list next changes; null means the id
    // is unknown or the player has gone.
    const auto it = std::find_if(members_.begin(), members_.end(), [&](const Member& m) { return m.peer == peer; });
    return it == members_.end() ? nullptr : &*it;
}

bool TcpNetwork::forgetLink(uint32_t link)
{
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.link == link; }),
                   pending_.end());
    const auto member =
        std::find_if(members_.begin(), members_.end(), [&](const Member& m) { return m.link == link; });
    if (member == members_.end())
        return false;
    // The id is saved because erase invalidates the iterator. The member goes before the handler
    // hears of it, so a broadcast from playerLeft no longer includes that link.
    const Peer peer = member->peer;
    members_.erase(member);
    if (handler_)
        handler_->playerLeft(peer);
    return true;
}

TcpNetwork::Member* TcpNetwork::findLink(uint32_t link)
{
    const auto it = std::find_if(members_.begin(), members_.end(), [&](const Member& m) { return m.link == link; });
    return it == members_.end() ? nullptr : &*it;
}

TcpProtocol::Description TcpNetwork::description() const
{
    TcpProtocol::Description out;
    out.instance = instance_;
    out.port = hostedPort();
    // Searchers learn whether there is a password, not what it is.
    out.passwordRequired = password_.isEmpty() ? 0 : 1;
    out.currentPlayers = playerCount();
    out.maxPlayers = maxPlayers_;
    out.userData = userData_;
    out.name = sessionName_;
    return out;
}

bool TcpNetwork::settled() const
{
    // In no session, or after losing one, there is nothing to wait for. Otherwise kick notices not
    // yet polled count as unfinished work, besides the transport's own.
    if (!inSession_ || !net_ || lost_)
        return true;
    return leftNotices_.empty() && net_->settled();
}

uint16_t TcpNetwork::hostedPort() const
{
    return hosting_ && net_ ? net_->address().port : 0;
}

int32_t TcpNetwork::latency()
{
    if (!inSession_ || !net_)
        return 1;
    uint32_t rtt = 0;
    if (hosting_) {
        // The host reports its slowest member. With no members the value stays 0 and comes out as
        // 10.
        for (const Member& member : members_)
            rtt = std::max(rtt, net_->roundTripMs(member.link));
    } else {
        rtt = net_->roundTripMs(hostLink_);
    }
    // Keeps the result between 10 and 2^30, which fits the signed type: 3 gives 10 and 85 stays
    // 85.
    return static_cast<int32_t>(std::max<uint32_t>(10, std::min<uint32_t>(rtt, 1u << 30)));
}

void TcpNetwork::kickPlayer(Peer peer)
{
    if (!hosting_ || !net_)
        return;
    const auto it = std::find_if(members_.begin(), members_.end(), [&](const Member& m) { return m.peer == peer; });
    if (it == members_.end())
        return;
    // The messages sent before the kick (the server's own notice of it) arrive first.
    net_->disconnect(it->link, TcpProtocol::kicked, true);
    members_.erase(it);
    // The notice is queued rather than delivered, so the handler hears of the kick from poll and
    // not in the middle of this call. The member is already off the list, and sends to its id fail
    // from here on.
    leftNotices_.push_back(peer);
}

} // namespace halcyx
