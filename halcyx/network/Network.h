#pragma once
// The transport under every game session: byte messages between one host and
// its joined players, join and leave notices and the loss of a session, all
// delivered to the session's handler only from inside poll. Failures are
// thrown as XNetwork with a text key. Kinds: NullNetwork (the local client
// and server of one process), LoopbackNetwork (several peers in one process)
// and the TCP/IP kind (createTcpNetwork).
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "halcyx/memory/RefCount.h"
#include "halcyx/string/WideString.h"

namespace halcyx {

class Network : public Object {
public:
    // One remote player as the host sees it: an id the network gives when the
    // player joins, never reused within the process; 0 means none.
    using Peer = uint32_t;
    static constexpr Peer noPeer = 0;
    // Most bytes one message may hold; a transport between machines refuses
    // longer ones before it assembles them.
    static constexpr size_t maxMessageBytes = 256 * 1024;

    // One joinable session as getSessions lists it.
    class Session {
    public:
        // A record of the network kind whose tag is given.
        explicit Session(const char* kindTag) : kind(kindTag) {}
        virtual ~Session() = default;
        // A new record of the same kind with every field copied; the caller owns it.
        virtual std::unique_ptr<Session> clone() const = 0;
        // True when both records describe the same session.
        virtual bool equals(const Session& other) const = 0;

        const char* kind;                  // tag of the kind that listed it (compared by address)
        WideString name;                   // session name
        uint8_t passwordRequired = 0;      // 1 when joining needs a password
        int32_t currentPlayers = 0;        // players now in the session
        int32_t maxPlayers = 0;            // player limit (0: none)
        std::array<int32_t, 4> userData{}; // values the host publishes with the session

    protected:
        Session(const Session&) = default;
        Session& operator=(const Session&) = default;
    };

    // What receives a session's events; every operation does nothing here.
    class Handler {
    public:
        virtual ~Handler() = default;
        // Host side: a player joined.
        virtual void playerJoined(Peer peer);
        // Host side: a player left (the peer is not used again).
        virtual void playerLeft(Peer peer);
        // Joined side: the host ended the session or the connection failed.
        virtual void sessionLost();
        // One message; from is the sender on the host, noPeer on a joined side.
        // The bytes belong to the network and are valid only during the call.
        virtual void receive(const void* data, size_t length, Peer from);
    };

    // True when a game lobby started the process and left connection settings.
    virtual bool wasLobbyLaunched() = 0;
    // Joins or hosts the session the lobby prepared; true on success.
    virtual bool lobbyConnect(Handler* handler) = 0;
    // The player name of the lobby settings (empty when none).
    virtual WideString lobbyPlayerName() = 0;
    // Readies the transport for the peer address text.
    virtual void open(const WideString& address) = 0;
    // Leaves any session, releases the transport.
    virtual void close() = 0;
    // Hosts a session that others may join; the handler receives its events.
    virtual void host(const WideString& name, int32_t maxPlayers, const WideString& password, Handler* handler) = 0;
    // Joins a session that getSessions listed; the handler receives its events.
    virtual void join(const WideString& password, const Session* session, Handler* handler) = 0;
    // Leaves or ends the session; the other side is told.
    virtual void leave() = 0;
    // Fills out with the joinable sessions (records owned by the network, valid until the next call).
    virtual void getSessions(std::vector<Session*>& out) = 0;
    // The host changes the published description of its session (userData may be null).
    virtual void setSessionInfo(const WideString& name, int32_t maxPlayers, const WideString& password,
                                const int32_t* userData) = 0;
    // Sends one message (to the peer, to every player when noPeer; a joined side to the host).
    virtual bool send(const void* data, size_t length, Peer to, bool guaranteed) = 0;
    // Delivers at most one message or notice to the handler; true when it handled one.
    virtual bool poll() = 0;
    // Latency estimate in milliseconds.
    virtual int32_t latency() = 0;
    // The host removes a player from the session.
    virtual void kickPlayer(Peer peer) = 0;

    // Name of the session hosted or joined.
    const WideString& sessionName() const { return sessionName_; }
    // Password of the session hosted.
    const WideString& password() const { return password_; }
    // The text last given to open.
    const WideString& address() const { return address_; }
    // The transport is ready.
    bool isOpen() const { return open_ != 0; }
    // This network hosts the session.
    bool isHosting() const { return hosting_ != 0; }
    // A session is hosted or joined.
    bool isInSession() const { return inSession_ != 0; }
    // A lobby set the session up.
    bool isLobbyLaunched() const { return lobbyLaunched_ != 0; }

protected:
    Network() = default;
    ~Network() override = default;
    // A peer id not given before in this process.
    static Peer newPeer();

    WideString sessionName_;
    WideString password_;
    WideString address_;
    uint8_t open_ = 0;
    uint8_t hosting_ = 0;
    uint8_t inSession_ = 0;
    uint8_t lobbyLaunched_ = 0;
};

} // namespace halcyx
