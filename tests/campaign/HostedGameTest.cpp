// A hosted game as the player runs it from the menus: the mission opens
// behind the wait window, and once the game is over the menus' playlist plays
// again, whether or not a game was played.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/WKYVStatus.h"
#include "game/net/Client.h"
#include "game/net/Server.h"
#include "game/world/World.h"
#include "halcyx/file/FileDevice.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/sound/SoundManager.h"
#include "halcyx/time/TimeManager.h"
#include "tests/game/world/BuiltContentFixture.h"
#include "tests/support/window/WindowTestBed.h"

namespace kyv::test {
namespace {

using halcyx::WideString;

// Serves no file: counts the opens of the mission's file, and those made while the wait window covers the
// client.
class LoadWatch : public halcyx::FileDevice {
public:
    // Returning null leaves the file to the devices added after this one, so watching does not
    // change what is loaded. Opens are counted only while a client is set.
    halcyx::RefPtr<halcyx::File> open(const halcyx::String& path, halcyx::OpenMode) override
    {
        if (client != nullptr && std::string(path.c_str()).find("demo.mis") != std::string::npos) {
            ++opened;
            // Looks at whichever child lies at the middle of the client. The cast gives null for
            // another kind of window and for no window at all, and such an open counts in opened
            // alone.
            halcyx::WWindow* front = client->childAt(halcyx::Point{client->width() / 2, client->height() / 2});
            if (dynamic_cast<WKYVStatus*>(front) != nullptr)
                ++behindWait;
        }
        return nullptr;
    }
    // Not owned. It is set once the client exists and cleared before the client is destroyed, so
    // an open during destruction does not reach into it.
    Client* client = nullptr;
    int32_t opened = 0;
    int32_t behindWait = 0;
};

class HostedGameTest : public BuiltContentFixture {
protected:
    void SetUp() override
    {
        BuiltContentFixture::SetUp();
        halcyx::timeManager.setCreated(true);
        halcyx::timeManager.create();
        // The watch sees every open first; the content's folders serve them.
        std::vector<halcyx::FileDevice*> devices;
        halcyx::fileManager.getDevices(devices);
        // The references are taken before any device is removed, so the devices stay alive while
        // the manager no longer lists them.
        for (halcyx::FileDevice* device : devices)
            kept_.emplace_back(device);
        for (halcyx::FileDevice* device : devices)
            halcyx::fileManager.removeDevice(device);
        // The watch goes in ahead of the others, which are then put back in their earlier order.
        halcyx::fileManager.addDevice(watch_.get());
        for (const auto& device : kept_)
            halcyx::fileManager.addDevice(device.get());
    }
    void TearDown() override
    {
        // The factories are static and capture this fixture and locals of the test, so they are
        // emptied before those can be called from a later test.
        Client::setLobbyFactory({});
        Client::setGameScreenFactory({});
        Client::setFrontScreenFactory({});
        watch_->client = nullptr;
        client_.reset();
        halcyx::fileManager.removeDevice(watch_.get());
        kept_.clear();
        halcyx::timeManager.destroy();
        halcyx::timeManager.setCreated(false);
        BuiltContentFixture::TearDown();
    }

    // The top screen is left with the code at the next poll.
    void leaveTopWith(int32_t code)
    {
        // The factories call this before their window exists. Waiting for an idle poll lets the
        // window be returned and shown first, and the top window is looked up only then; if there
        // is none, nothing is closed.
        bed_.input().idle(1).then([this, code] {
            if (halcyx::WWindow* top = bed_.manager().modalTop())
                top->requestClose(code);
        });
    }

    // Declared before client_, which is built on its manager: members are destroyed in reverse
    // order, so the client goes first.
    windowtest::WindowTestBed bed_;
    std::unique_ptr<Client> client_;
    halcyx::RefPtr<LoadWatch> watch_ = halcyx::makeRef<LoadWatch>();
    std::vector<halcyx::RefPtr<halcyx::FileDevice>> kept_;
};

// Each case installs its own factories, runs the client's mode to its end with the screens closing
// themselves, and then checks the music, whether the game screen was reached and, for a played
// game, how the mission was opened.
TEST_F(HostedGameTest, TheMissionOpensBehindTheWaitWindowAndTheMenusPlaylistComesBack)
{
    struct Case {
        const char* name;
        Client::Mode mode;
        bool play;
    };
    const Case cases[] = {{"hosted game played", Client::kHostGame, true},
                          {"hosted lobby left", Client::kHostGame, false},
                          {"network front screen, lobby left", Client::kMultiplayer, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool inMission = false;
        Client::setFrontScreenFactory([this](Client& client) -> halcyx::WWindow* {
            leaveTopWith(halcyx::kExitOk);
            return new Client::ClientWindow(&client, halcyx::Rect{0, 0, 200, 100});
        });
        Client::setLobbyFactory([this, &c](Client& client, Server* server) -> Client::ClientWindow* {
            // The host picks the mission; the lobby tells every player.
            if (server != nullptr) {
                // The server may be null, so the path is given to the server when there is one and
                // to this client in either case.
                server->missionPath = WideString("missions/demo/demo.mis");
                server->broadcastLobby(true);
            }
            client.setMissionPath(WideString("missions/demo/demo.mis"));
            // The exit code decides the case: ok goes on into the mission, cancel leaves the lobby
            // without a game.
            leaveTopWith(c.play ? halcyx::kExitOk : halcyx::kExitCancel);
            return new Client::ClientWindow(&client, halcyx::Rect{0, 0, 200, 100});
        });
        // Being called at all shows that the mission was reached. The playlist is checked here
        // because it is expected to be on again by the time runMode returns. No screen is
        // returned, so no game is played out.
        Client::setGameScreenFactory([&inMission](Client&) -> Client::ClientWindow* {
            inMission = true;
            EXPECT_FALSE(halcyx::soundManager.isPlaylistMode()) << "the mission's own music plays";
            return nullptr;
        });
        // The case before ends with the playlist on; switching it off here means the last check
        // cannot pass on that leftover.
        halcyx::soundManager.setPlaylistMode(false);
        client_ = std::make_unique<Client>(&bed_.manager());
        watch_->client = client_.get();
        watch_->opened = 0;
        watch_->behindWait = 0;
        client_->runMode(c.mode);
        EXPECT_EQ(inMission, c.play);
        if (c.play) {
            // Shows that the watch saw the mission's file at all, so a failure of the next check
            // points to the wait window rather than to the watch.
            EXPECT_GT(watch_->opened, 0);
            // One open behind the wait window is enough; other opens of the same file may come
            // without it.
            EXPECT_GT(watch_->behindWait, 0) << "the mission was opened behind the wait window";
        }
        EXPECT_TRUE(halcyx::soundManager.isPlaylistMode()) << "the menus' music plays again";
        watch_->client = nullptr;
        client_.reset();
        // Gives the next case a fresh world, so nothing of a mission opened in this one carries
        // over.
        World::current = std::make_unique<World>();
    }
}

} // namespace
} // namespace kyv::test
