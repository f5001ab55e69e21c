// The network game as its players meet it: loading a mission says
// "[Observer Mode]" only to a player who watches without a squad.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "halcyx/memory/ErrorReport.h"
#include "tests/game/net/ClientFixture.h"

namespace {

using clienttest::ClientFixture;

std::vector<std::string> reports;
void keepReport(const char* line)
{
    reports.emplace_back(line);
}

using ClientRoadTest = ClientFixture;

TEST_F(ClientRoadTest, OnlyAWatchingPlayerIsToldHeIsAnObserver)
{
    for (const uint8_t observer : {uint8_t{0}, uint8_t{1}}) {
        deliver(clienttest::welcome(1));
        kyv::PlayerInfo own = clienttest::playerRecord(1, "A");
        own.observer = observer;
        seatPlayers({own, clienttest::playerRecord(2, "B")});
        reports.clear();
        halcyx::setReportSink(keepReport);
        client->runGameScreen();
        halcyx::setReportSink(nullptr);
        bool loaded = false;
        bool told = false;
        for (const std::string& line : reports) {
            loaded = loaded || line.find("Loading Done") != std::string::npos;
            told = told || line.find("[Observer Mode]") != std::string::npos;
        }
        EXPECT_TRUE(loaded) << int(observer);
        EXPECT_EQ(told, observer != 0);
    }
}

} // namespace
