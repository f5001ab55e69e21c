#pragma once
// What the multiplayer front-end tests share: a window test bed with a
// running time manager, a scratch folder the file manager searches with a
// small locale, mission files whose header the test gives, a current world,
// and a hosted game on loopback networks: the host's client on the local
// network and guests joined over their own loopback networks, pumped in turn.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/campaign/CampaignData.h"
#include "common/Language.h"
#include "common/Options.h"
#include "common/WKYVMessageBox.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/net/Client.h"
#include "game/net/Server.h"
#include "game/world/MissionHeader.h"
#include "game/world/World.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/gui/WTextList.h"
#include "halcyx/gui/FormattedText.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/network/LoopbackNetwork.h"
#include "halcyx/time/TimeManager.h"
#include "tests/game/world/MissionFiles.h"
#include "tests/support/TestFiles.h"
#include "tests/support/window/TestFont.h"
#include "tests/support/window/TestStyle.h"
#include "tests/support/window/WindowTestBed.h"

namespace lobbytest {

using namespace kyv;
using halcyx::WideString;

inline std::string narrow(const WideString& text)
{
    return text.toUtf8();
}

inline WideString wide(const std::string& text)
{
    return WideString::fromUtf8(text.c_str());
}

// The text of a text list's lines, joined, without the markup tags.
inline std::string listText(const halcyx::WTextList* list)
{
    std::string joined;
    if (list)
        for (const halcyx::FormattedLine& line : list->formattedText().lines())
            joined += narrow(line.text) + "|";
    std::string plain;
    for (size_t i = 0; i < joined.size(); ++i) {
        const size_t end = joined[i] == '<' ? joined.find('>', i) : std::string::npos;
        if (end != std::string::npos)
            i = end;
        else
            plain.push_back(joined[i]);
    }
    return plain;
}

// A mission header of the type with teams and human seats (name, index, team).
struct Seat {
    const char* name;
    int32_t index;
    int32_t team;
};
inline MissionHeader headerOf(int32_t gameType, const std::vector<std::pair<const char*, int32_t>>& teams,
                              const std::vector<Seat>& seats)
{
    MissionHeader header;
    header.valid = 1;
    header.gameType = gameType;
    for (const auto& [name, number] : teams) {
        header.teamNames.push_back(WideString(name));
        header.teamIndices.push_back(number);
    }
    for (const Seat& seat : seats) {
        header.playerNames.push_back(WideString(seat.name));
        header.playerIndices.push_back(seat.index);
        header.playerTeams.push_back(seat.team);
        header.playerSlots.push_back(0);
    }
    header.maxPlayers = static_cast<int32_t>(seats.size());
    return header;
}

// A lobby entry of a player.
inline PlayerInfo entryOf(int32_t id, uint8_t slot = 0, uint16_t team = 0, int32_t colour = 0)
{
    PlayerInfo entry;
    entry.playerId = id;
    entry.missionPlayer = slot;
    entry.team = team;
    entry.colour = colour;
    return entry;
}

// The test style with the fixed font in every font slot, so that texts are laid out.
class LobbyStyle : public windowtest::TestStyle {
public:
    explicit LobbyStyle(halcyx::Font* font)
    {
        for (auto& slot : fonts_)
            slot.reset(font);
    }

protected:
    ~LobbyStyle() override = default;
};

class LobbyFixture : public ::testing::Test {
protected:
    LobbyFixture()
    {
        bed.manager().setStyle(style.get());
        halcyx::setReportSink([](const char*) {});
        halcyx::timeManager.setCreated(true);
        halcyx::timeManager.create();
        folder = halcyx::test::scratchFolder();
        halcyx::fileManager.setCreated(true);
        halcyx::fileManager.create();
        halcyx::fileManager.setSearchPath(wide(folder.string()));
        registerEntityClasses();
        writeLocale("");
        World::current = std::make_unique<World>();
        campaignData = std::make_unique<CampaignData>();
        options.lastMap = WideString();
        options.maxClients = 8;
        options.violenceLocked = false;
        options.gameOptions.setDefaults();
        Client::setNetworkMaker([] { return halcyx::RefPtr<halcyx::Network>(halcyx::createLoopbackNetwork()); });
    }
    ~LobbyFixture() override
    {
        bed.frames(1);
        guests.clear();
        host.reset();
        Client::setNetworkMaker({});
        campaignData.reset();
        World::current.reset();
        halcyx::fileManager.setSearchPath(WideString());
        halcyx::timeManager.destroy();
        halcyx::timeManager.setCreated(false);
        halcyx::setReportSink(nullptr);
    }

    void writeFile(const std::string& name, const std::string& bytes) const
    {
        halcyx::test::writeBytes(folder / name, bytes);
    }
    // A locale with the sentinel and the gui texts given ("{key} = {value}" lines).
    void writeLocale(const std::string& gui)
    {
        writeFile("locale/gui/gui_text.txt", "{sentinel} = {!}\n" + gui);
        for (const char* table : {"gui/help_text.txt", "game/reason.txt", "game/combat.txt", "game/characters.txt",
                                  "game/items.txt", "game/ammo.txt", "game/weapon.txt", "game/taunts.txt"})
            writeFile(std::string("locale/") + table, "{sentinel} = {!}\n");
        writeFile("locale/game/misc.txt", "");
        writeFile("locale/game/badwords.txt", "");
        language.load(WideString("locale"));
    }
    // A mission file holding the header alone.
    void writeMission(const std::string& path, const MissionHeader& header)
    {
        test::Written body;
        MissionHeader copy = header;
        copy.write(body.out);
        writeFile(path, test::worldFile(70, body.bytes()));
    }

    // ---- A game on loopback networks
    // The host's client on the local network of a server hosting "Game".
    Client& hostGame(const std::string& password = "")
    {
        host = std::make_unique<Client>(&bed.manager());
        auto server = std::make_unique<Server>();
        server->options = options.gameOptions;
        server->addLocalNetwork();
        hostNet = halcyx::createLoopbackNetwork();
        server->addNetwork(hostNet.get());
        server->host(WideString("Game"), 8, wide(password));
        host->setServer(std::move(server));
        host->connectLocal();
        host->join(WideString(), nullptr);
        host->ownPlayer().ready = 1;
        host->sendPlayerInfo();
        pump();
        return *host;
    }
    // A guest joined over a loopback network of its own.
    Client& joinGuest(const std::string& name, const std::string& password = "")
    {
        guests.push_back(std::make_unique<Client>(&bed.manager()));
        Client& guest = *guests.back();
        guest.setNetwork(halcyx::createLoopbackNetwork().get(), WideString());
        guest.join(wide(password), nullptr);
        guest.ownPlayer().setName(name.c_str());
        guest.sendPlayerInfo();
        pump();
        return guest;
    }
    Server& server() { return *host->server(); }
    // Delivers what is waiting, a few rounds.
    void pump()
    {
        for (int round = 0; round < 4; ++round) {
            if (host) {
                server().poll();
                host->poll();
            }
            for (auto& guest : guests)
                guest->poll();
        }
    }

    halcyx::RefPtr<windowtest::TestFont> font = halcyx::makeRef<windowtest::TestFont>();
    halcyx::RefPtr<LobbyStyle> style = halcyx::makeRef<LobbyStyle>(font.get());
    windowtest::WindowTestBed bed;
    std::filesystem::path folder;
    std::unique_ptr<Client> host;
    halcyx::RefPtr<halcyx::LoopbackNetwork> hostNet;
    std::vector<std::unique_ptr<Client>> guests;
};

} // namespace lobbytest
