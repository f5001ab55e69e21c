#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "halcyx/app/Application.h"

using namespace halcyx;

namespace {

// Records the steps it runs; each step may run a scripted action.
class ScriptedApp : public Application {
public:
    std::string steps;
    std::function<void(ScriptedApp&, char step, int frame)> action;
    int frame = 0;

    bool poll() override { return step('p'); }
    void update() override { step('u'); }
    void draw() override
    {
        step('d');
        ++frame;
    }
    bool init() override { return true; }
    void uninit() override {}

private:
    bool step(char s)
    {
        steps += s;
        if (action)
            action(*this, s, frame);
        return false;
    }
};

} // namespace

TEST(ApplicationLoop, QuitDuringPollSkipsUpdateAndDraw)
{
    ScriptedApp app;
    app.action = [](ScriptedApp& a, char s, int frame) {
        if (s == 'p' && frame == 1)
            a.quit();
    };
    bool running = true;
    app.loop(running);
    EXPECT_EQ(app.steps, "pudp");
    EXPECT_FALSE(running);
    EXPECT_EQ(app.exitCode(), 1);
}

TEST(ApplicationLoop, RunResetsTheExitCodeSoAnApplicationRunsAgain)
{
    ScriptedApp app;
    app.action = [](ScriptedApp& a, char s, int) {
        if (s == 'u')
            a.quit();
    };
    app.run();
    EXPECT_EQ(app.steps, "pu");
    app.steps.clear();
    app.run();
    EXPECT_EQ(app.steps, "pu");
}

TEST(ApplicationLoop, ModalFlagClearedDuringUpdateReturnsBeforeDraw)
{
    // The outer loop's update starts a nested (modal) loop; the nested loop's
    // update clears the modal flag: the nested loop returns without drawing and
    // control goes back into the outer update, which then draws normally.
    ScriptedApp app;
    bool modal = false;
    int depth = 0;
    app.action = [&](ScriptedApp& a, char s, int frame) {
        if (s == 'u' && depth == 0 && frame == 0) {
            ++depth;
            a.steps += '[';
            a.loop(modal);
            a.steps += ']';
            --depth;
        } else if (s == 'u' && depth == 1) {
            modal = false;
        } else if (s == 'd' && depth == 0) {
            a.quit();
        }
    };
    app.run();
    EXPECT_EQ(app.steps, "pu[pu]d");
    EXPECT_FALSE(modal);
}

TEST(ApplicationLoop, ExitCodeUnwindsNestedLoops)
{
    ScriptedApp app;
    bool modal = false;
    int depth = 0;
    app.action = [&](ScriptedApp& a, char s, int) {
        if (s == 'p' && depth == 0) {
            ++depth;
            a.loop(modal);
            --depth;
        } else if (s == 'd' && depth == 1) {
            a.quit();
        }
    };
    app.run();
    EXPECT_EQ(app.steps, "ppud");
    EXPECT_FALSE(modal);
}
