// The save and load screen over a window that takes every key (the world map,
// the mission window): Escape reaches the screen, and the window has the keys
// back once it is gone.
#include <vector>

#include "game/gui/saveload/WSaveLoad.h"
#include "tests/main_menu/MenuTestSupport.h"

namespace menutest {
namespace {

class SaveLoadKeysTest : public FrontEndTest {
protected:
    SaveLoadKeysTest() { fs::create_directories(folder / "user/save"); }
};

// A window that keeps the focus and takes every key, as the world map and the mission window do.
class KeyEater : public WWindow {
public:
    explicit KeyEater(WWindow* parent) : WWindow(parent, Rect{0, 0, 800, 600}) {}
    bool onKeyPress(uint8_t keyCode, uint8_t, KeyModifiers) override
    {
        keys.push_back(keyCode);
        return true;
    }
    std::vector<uint8_t> keys;
};

TEST_F(SaveLoadKeysTest, EscapeReachesTheScreenOpenedOverAWindowThatTakesEveryKey)
{
    for (bool saveMode : {false, true}) {
        SCOPED_TRACE(saveMode);
        auto* eater = new KeyEater(&bed.manager());
        eater->setFocus();
        WSaveLoad* screen = new WSaveLoad(&bed.manager(), saveMode);
        bed.manager().keyPress(11, 0, 0);
        EXPECT_TRUE(screen->isClosing()) << "Escape went to the window under the screen";
        EXPECT_EQ(screen->exitCode(), kExitCancel);
        EXPECT_TRUE(eater->keys.empty());
        // Afterwards the window under it has the keys again.
        EXPECT_EQ(bed.manager().focusChild(), eater);
        bed.manager().keyPress(11, 0, 0);
        EXPECT_EQ(eater->keys.size(), 1u);
        eater->close(kExitCancel);
        bed.frames(2);
    }
}

} // namespace
} // namespace menutest
