#pragma once
// The orders a client holds between a click and the tick that carries it
// out, as a saved game keeps them: the commands not yet sent to the server,
// the command frames received and not yet run, the tick up to which the
// world runs without a frame and the tick of the last send. Written after the
// hosted server's record, so that a game loaded from it carries out every
// order given before the save, at the tick it would have been carried out.
#include <cstdint>
#include <memory>
#include <vector>

#include "game/net/CommandFrame.h"
#include "game/net/GameCommand.h"

namespace halcyx {
class BIStream;
class BOStream;
} // namespace halcyx

namespace kyv {

struct ClientQueues {
    static constexpr const char* tag = "<SCQ>";
    static constexpr int32_t version = 1;
    // Most commands and frames a record may hold: more than a client ever keeps waiting.
    static constexpr uint32_t maxCommands = 16 * CommandFrame::kMaxCommands;
    static constexpr uint32_t maxFrames = 1024;

    int32_t frameLimit = 1;
    int32_t lastSendTick = 0;
    std::vector<GameCommand> outgoing;
    std::vector<std::unique_ptr<CommandFrame>> frames;

    // Writes the record; false when the stream failed.
    bool write(halcyx::BOStream& out) const;
    // Reads the record when it stands next (true); another tag puts the stream back and answers false; a
    // version it does not know or a malformed record fails the stream.
    bool read(halcyx::BIStream& in);
};

} // namespace kyv
