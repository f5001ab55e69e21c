/*
 * Runs one session over a list of networks at once, with this object as the handler on each. The
 * session's name, player limit, password and user data are stored here, so a change can be passed
 * to all the networks and one added later can host the same session. Calls that can run handlers
 * mostly walk a copy of the list, since a handler may change it.
 */
#include "game/net/NetworkServer.h"

#include <algorithm>

#include "halcyx/network/NullNetwork.h"
#include "halcyx/network/XNetwork.h"

namespace kyv {

using halcyx::Network;
using halcyx::RefPtr;
using halcyx::WideString;
using halcyx::XNetwork;

NetworkServer::~NetworkServer()
{
    stopHosting();
    removeAllNetworks();
}

void NetworkServer::addLocalNetwork()
{
    const RefPtr<halcyx::NullNetwork> network = halcyx::createNullNetwork();
    addNetwork(network.get());
}

void NetworkServer::addNetwork(Network* network)
{
    if (!network)
        throw XNetwork("gen_Cparams");
    if (!network->isOpen())
        network->open(WideString());
    // A network added during a session starts hosting it at once. It joins the list only after
    // that succeeds; on failure it is closed and the exception goes on to the caller.
    if (hosting_) {
        try {
            network->host(sessionName_, maxPlayers_, password_, this);
        } catch (...) {
            network->close();
            throw;
        }
    }
    networks_.emplace_back(network);
}

void NetworkServer::removeNetwork(Network* network)
{
    const auto found = std::find_if(networks_.begin(), networks_.end(),
                                    [network](const RefPtr<Network>& held) { return held.get() == network; });
    if (found == networks_.end())
        return;
    // The list may hold the last reference, so this one keeps the network alive until it is closed
    // and erased.
    const RefPtr<Network> held = *found;
    held->close();
    networks_.erase(std::find(networks_.begin(), networks_.end(), held));
}

void NetworkServer::removeAllNetworks()
{
    while (!networks_.empty()) {
        const RefPtr<Network> front = networks_.front();
        front->close();
        networks_.erase(networks_.begin());
    }
}

void NetworkServer::host(const WideString& name, int32_t maxPlayers, const WideString& password)
{
    // Any earlier session is left on every network before the stored settings are replaced.
    stopHosting();
    sessionName_ = name;
    maxPlayers_ = maxPlayers;
    password_ = password;
    hosting_ = 1;
    const std::vector<RefPtr<Network>> list = networks_;
    for (const RefPtr<Network>& network : list)
        network->host(sessionName_, maxPlayers_, password_, this);
}

void NetworkServer::stopHosting()
{
    // The copy holds a reference to each network and keeps the loop valid if the list changes
    // meanwhile.
    const std::vector<RefPtr<Network>> list = networks_;
    for (const RefPtr<Network>& network : list)
        network->leave();
    hosting_ = 0;
}

void NetworkServer::setSessionInfo(const WideString& name, int32_t maxPlayers, const WideString& password)
{
    sessionName_ = name;
    maxPlayers_ = maxPlayers;
    password_ = password;
    // Without a session the values are only stored; host passes the name, limit and password on
    // later.
    if (!hosting_)
        return;
    for (const RefPtr<Network>& network : networks_)
        network->setSessionInfo(sessionName_, maxPlayers_, password_, userData_.data());
}

void NetworkServer::setSessionData(const std::array<int32_t, 4>& userData)
{
    userData_ = userData;
    if (!hosting_)
        return;
    for (const RefPtr<Network>& network : networks_)
        network->setSessionInfo(sessionName_, maxPlayers_, password_, userData_.data());
}

void NetworkServer::poll()
{
    // A handler may add or remove networks while it runs: each pass walks the
    // list as it stood when the pass began, holding every network.
    for (int32_t pass = 0; pass < maxPollPasses; ++pass) {
        const std::vector<RefPtr<Network>> list = networks_;
        bool any = false;
        // The poll call stands left of the "or", so every network gets its turn even after an
        // earlier one had something. Passes repeat until one finds nothing or the limit is
        // reached.
        for (const RefPtr<Network>& network : list)
            any = network->poll() || any;
        if (!any)
            break;
    }
}

bool NetworkServer::broadcast(const void* data, size_t length, bool guaranteed)
{
    // The send comes before the "and", so a refusal by one network does not keep the message from
    // the rest: if the first of two refuses, the second still gets it and the result is false.
    // With no networks the result is true.
    bool all = true;
    for (const RefPtr<Network>& network : networks_)
        all = network->send(data, length, Network::noPeer, guaranteed) && all;
    return all;
}

bool NetworkServer::sendTo(const void* data, size_t length, Network::Peer to, bool guaranteed)
{
    // The peer is offered to every network in the list, and the result is true only when none of
    // them refuses.
    bool all = true;
    for (const RefPtr<Network>& network : networks_)
        all = network->send(data, length, to, guaranteed) && all;
    return all;
}

void NetworkServer::kickPlayer(Network::Peer peer)
{
    for (const RefPtr<Network>& network : networks_)
        network->kickPlayer(peer);
}

} // namespace kyv
