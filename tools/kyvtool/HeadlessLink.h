#pragma once
// The client link of kyvtool's headless runs. Their worlds tick by a local
// gate, not by the server's frame clock, which stays where it started: before
// the server's record goes into a saved game the server takes the clock of a
// host that ran to the saved world's tick, so that the game that loads the
// save gets its next frame instead of waiting at the saved tick for ever.
#include "game/net/SessionLink.h"

namespace kyv {
class Server;
} // namespace kyv

namespace kyvtool {

class HeadlessLink : public kyv::SessionLink {
public:
    explicit HeadlessLink(kyv::Server& server) : SessionLink(&server), server_(server) {}

    // The record of the server, its clock first set at the current world's tick.
    void writeServerState(halcyx::BOStream& out) override;

private:
    kyv::Server& server_;
};

} // namespace kyvtool
