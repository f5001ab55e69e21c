// Writes a recording with its lobby naming another mission, as a hand that edits a recording would.
//   kyvtool_recording_edit <in.rec> <out.rec> <mission>
#include <cstdio>
#include <vector>

#include "game/net/LobbyStateMessage.h"
#include "game/net/Recording.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/string/WideString.h"

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: kyvtool_recording_edit <in.rec> <out.rec> <mission>\n");
        return 2;
    }
    halcyx::fileManager.setCreated(true);
    halcyx::fileManager.create();
    kyv::Recording recording;
    halcyx::RefPtr<halcyx::File> in = halcyx::fileManager.openNative(halcyx::WideString(argv[1]), halcyx::openRead);
    // Stays false both when the file does not open and when its content does not load, so the two
    // cases share one message below.
    bool loaded = false;
    if (in) {
        halcyx::BIStream stream(in.get(), true);
        loaded = recording.load(stream);
    }
    kyv::LobbyStateMessage lobby;
    // The lobby message is decoded only after a successful load, as the || stops at the first
    // failure.
    if (!loaded || !lobby.fromBytes(recording.lobbyMessage().data(), recording.lobbyMessage().size())) {
        std::fprintf(stderr, "cannot read the recording %s\n", argv[1]);
        return 1;
    }
    // Just the mission path is replaced; the other lobby fields go back as they were decoded,
    // through toBytes and setLobbyMessage.
    lobby.missionPath = argv[3];
    const std::vector<uint8_t> bytes = lobby.toBytes();
    recording.setLobbyMessage(bytes.data(), bytes.size());
    // The output is opened last, so an unreadable input ends the program before the output path is
    // touched.
    halcyx::RefPtr<halcyx::File> out = halcyx::fileManager.openNative(halcyx::WideString(argv[2]), halcyx::openWrite);
    if (!out || !recording.saveToFile(*out)) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
