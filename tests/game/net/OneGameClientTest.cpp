// A window joiner at a checksum-mode host's table: the host's checksum lists
// come every tick; a joiner that compares none keeps only the newest few.
#include <gtest/gtest.h>

#include <vector>

#include "game/net/ChecksumsMessage.h"
#include "tests/game/net/ClientFixture.h"

namespace {

class OneGameClientTest : public clienttest::ClientFixture {
public:
    void SetUp() override
    {
        ClientFixture::SetUp();
        deliver(clienttest::welcome(1));
        deliver(clienttest::lobby({clienttest::playerRecord(1, "Ann"), clienttest::playerRecord(5, "Eve")}, ""));
        seatPlayers({clienttest::playerRecord(1, "Ann"), clienttest::playerRecord(5, "Eve")});
        deliver(clienttest::start(1));
        client->setAllLoaded(true);
        kyv::World::current->multiplayer = 1;
    }
};

TEST_F(OneGameClientTest, AJoinerThatComparesNoneKeepsOnlyTheNewestHostChecksums)
{
    kyv::Client::setChecksumMode(false);
    constexpr int32_t ticks = 3000;
    for (int32_t tick = 1; tick <= ticks; ++tick) {
        kyv::ChecksumsMessage message;
        message.frame = tick;
        message.values = {tick, 2 * tick, 3 * tick};
        deliver(message.toBytes());
        // A frame carrying a checksum of its own too, as a host's single-value list goes.
        deliver(clienttest::frameMessage(tick, tick + 1));
        kyv::World::current->tickCount = tick;
        ASSERT_TRUE(client->executeFrame(*kyv::World::current));
    }
    const auto& kept = client->hostChecksums();
    ASSERT_FALSE(kept.empty());
    EXPECT_LE(kept.size(), kyv::Client::kMostChecksumLists);
    EXPECT_EQ(kept.back().frame, ticks) << "the newest stay";
    EXPECT_TRUE(client->localChecksums().empty()) << "nothing computed with the switch off";
}

} // namespace
