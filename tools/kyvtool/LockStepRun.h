#pragma once
// kyvtool play's client mode: a mission played through game clients. One peer
// is a single-player session on a local server; more are a multiplayer game
// in one process: the host's client with its server over the null network and
// the others joined over loopback networks, each with its own world made
// current while it runs its frame, checksum mode on. Every peer queues a
// seeded stream of weapon-free commands for its own units and a few for
// others' (which the server drops). After every tick the checksums of all the
// worlds are compared value for value; at the end each peer prints its hash
// of every tick's checksums, and the first world its triggers' progress and
// how many of its units have fallen. A saved recording plays back in a fresh client
// and world, printing the same per-tick checksums and hash. A command script
// (a scripted fight) is handed to the units in every world at its ticks.
//
// Between processes, each process is one peer with one world: the host
// serves the game on a TCP/IP network at its address (port 0: the system
// picks one and the port file receives it) and waits for its joiners; a
// joiner finds the session at the host's address and joins with the
// password; a joiner says it is ready once it has joined with its squad
// chosen, and the host starts the game as the lobby's Start does, once every
// joiner is ready. The host's frame clock steps one frame per loop, as the
// fixed clock of one process does, or (paced) follows the clock as the
// game's own server does; each process prints its own per-tick lines and
// hash, and the processes' lines are equal line for line.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/kyvtool/CommandScript.h"

namespace kyvtool {

// What the client mode is asked to play.
struct LockStepRequest {
    std::string mission;               // the mission, relative under "missions/"
    std::vector<std::string> squad;    // every peer's squad: unit files alone, stock characters (.chr) with peers
    long peers = 1;                    // 1: single player on a local server; more: host and joined peers
    std::vector<std::vector<std::string>> peerSquads; // by peer (in one process): a squad of its own instead, its
                                       // characters sent whole as custom ones when the session allows them
    bool customChars = false;          // the session allows custom characters
    bool observers = false;            // a peer the mission gives no squad watches instead of failing the run
    long gamePoints = 0;               // the session's points limit per character (0: the lobby's highest)
    long ticks = 0;                    // ticks every world runs
    uint32_t seed = 1;                 // seed of the command streams
    bool trace = false;                // one line per tick with the checksums
    long extraDrawTick = -1;           // test only: at this tick the last peer's world draws once more
    std::string recording;             // where the host's recording is saved (empty: not saved)
    std::string replay;                // a saved recording to play in a fresh client and world instead
    std::string commands;              // the command script's name
    std::vector<ScriptCommand> script; // commands every world hands to its units at their ticks, as a mission
                                       // script would, besides the peers' own streams
    uint8_t checksumMode = 0;          // what every world's checksum holds of each entity (World::ChecksumMode)
    std::string hostAddress;           // this process hosts a network game at "address:port" for `peers` peers
    std::string joinAddress;           // this process joins the network game hosted at "address:port"
    std::string password;              // the network game's password
    std::string portFile;              // the host writes the port it accepts joiners on here
    long waitSeconds = 10;             // longest wait for the other processes at each step
    bool paced = false;                // the host's frames follow the clock as the game's own server's do (a
                                       // window at the table), instead of running as fast as they can
};

class LockStepRun {
public:
    // Plays the request; 0 when every tick agreed and no peer sent an out-of-sync report, else 1.
    static int run(const LockStepRequest& request);
};

} // namespace kyvtool
