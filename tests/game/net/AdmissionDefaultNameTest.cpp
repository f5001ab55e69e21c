// A player who asks for no name takes the text table's default player name,
// a player without a peer "Dummy Player"; the server makes up no name of its
// own when the table has none.
#include <gtest/gtest.h>

#include "common/Language.h"
#include "tests/game/net/ServerFixture.h"

namespace nettest {
namespace {

class AdmissionDefaultNameTest : public ServerFixture {};

TEST_F(AdmissionDefaultNameTest, EmptyNamesTakeTheTableTextOrDummyPlayerAndNothingElse)
{
    // The test program loads no text tables: the default name is the table's empty text.
    ASSERT_TRUE(kyv::language.text(halcyx::WideString("default_Player_Name")).isEmpty());
    joinDescribed(2, {"", ""});
    server->addDummyPlayer();
    pump();
    const std::vector<kyv::PlayerInfo>& players = server->players();
    ASSERT_EQ(players.size(), 3u);
    // The second empty name clashes with the first and takes the counter alone.
    EXPECT_STREQ(players[0].nameText(), "");
    EXPECT_STREQ(players[1].nameText(), "(1)");
    EXPECT_STREQ(players[2].nameText(), "Dummy Player");
}

} // namespace
} // namespace nettest
