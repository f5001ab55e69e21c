// The multiplayer front screen's name box, with the style file's fonts: the
// player's name is shown in the style's medium font.
#include "common/WKYVEditBox.h"
#include "game/gui/lobby/WMultiSetup.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/ExitCode.h"
#include "tests/game/gui/lobby/LobbyFixture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPaths.h"
#include "tests/support/window/TextFit.h"

namespace lobbytest {
namespace {

using FrontScreenNameFont = LobbyFixture;

// The test loads the style file's fonts, opens the front screen on a client and compares the fonts
// of its two edit boxes with the style's medium font.
TEST_F(FrontScreenNameFont, TheNameBoxShowsTheNameInTheMediumFont)
{
    // The manager is shared by the whole process, so it is created only if nothing earlier has
    // done so.
    if (!halcyx::imageFormatManager.isCreated()) {
        halcyx::imageFormatManager.setCreated(true);
        halcyx::imageFormatManager.create();
    }
    halcyx::fileManager.setSearchPath(
        wide(windowtest::scratchUserFolder(halcyx::test::scratchFolder()).string() + ";" + KYV_DATA_DIR + "/core"));
    windowtest::useStyleFileFonts(*style);
    halcyx::Font* medium = style->font(halcyx::Style::MediumFont);
    ASSERT_NE(medium, nullptr);
    // If both names gave one font, the checks on the two boxes could not both hold.
    ASSERT_NE(medium, style->font(halcyx::Style::NormalFont)) << "the style file gives the two fonts apart";
    Client client(&bed.manager());
    auto* front = new WMultiSetup(&client, &client);
    EXPECT_EQ(front->nameBox()->font(), medium);
    EXPECT_NE(front->addressBox()->font(), medium) << "the address box keeps the normal font";
    // The client is a local, so the screen is closed and a frame run while the client still
    // exists.
    front->close(halcyx::kExitCancel);
    bed.frames(1);
}

} // namespace
} // namespace lobbytest
