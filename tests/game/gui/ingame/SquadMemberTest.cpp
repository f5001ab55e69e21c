// The squad bar's buttons: following the member (hidden without one, health,
// death, turn and sentry), the drawing (health bar rows, name colour and
// ellipsis, brightness), the tool tip's help formats and the flash rules.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/ActorStatus.h"
#include "game/core/Attributes.h"
#include "game/gui/ingame/AccuracyColor.h"
#include "game/gui/ingame/WSquadMember.h"
#include "halcyx/image/Palette.h"
#include "tests/game/gui/ingame/InGameViewKit.h"
#include "tests/support/window/RecordingDrawContext.h"

namespace ingameviewtest {
namespace {

using kyv::WSquadMember;

// A squad member whose hit points, maximum, life and sentry the test sets.
class Member : public kyv::Entity {
public:
    explicit Member(const char* name)
    {
        displayName_ = WideString(name);
        playerIndex_ = kLocalSeatIndex;
    }
    static constexpr int32_t kLocalSeatIndex = 1;
    bool isActor() override { return actor; }
    bool isAlive() override { return alive; }
    const kyv::ActorStatus* getStatus() override { return &status; }
    const kyv::Attributes* getAttributes() override { return &attributes; }
    kyv::EntityHandle getController() override { return controller; }
    void setHealth(int32_t hitPoints, int32_t maximum)
    {
        status.hitPoints = hitPoints;
        attributes.derived.values[kyv::Derived::MaxHitPoints] = maximum;
    }
    void rename(const char* name) { displayName_ = WideString(name); }

    bool actor = true;
    bool alive = true;
    kyv::ActorStatus status;
    kyv::Attributes attributes;
    kyv::EntityHandle controller;
};

// A sentry brain with an accuracy threshold.
class Sentry : public kyv::Entity {
public:
    bool isSentryAI() override { return true; }
    int32_t getSentryAccuracy() override { return accuracy; }
    int32_t accuracy = 50;
};

// A rectangle drawn, with its colour.
struct FilledRow {
    Rect rect;
    Color32 colour;
};

// Writes down the colour of every rectangle as well.
class ColourLog : public RecordingDrawContext {
public:
    explicit ColourLog(const Rect& area) : RecordingDrawContext(nullptr, regionOf(area), Point{0, 0}, std::make_shared<DrawLog>()) {}
    DrawContext& rect(const Rect& r, const Color32& colour, bool filled, const Rect* clip = nullptr) override
    {
        if (filled)
            rows.push_back(FilledRow{r, colour});
        return RecordingDrawContext::rect(r, colour, filled, clip);
    }
    static Region regionOf(const Rect& area)
    {
        Region region;
        region.addRect(area);
        return region;
    }
    std::vector<FilledRow> rows;
};

class SquadMember : public InGameViewFixture {
protected:
    SquadMember()
    {
        loadTables("", "");
        writeHelp("squadmember = {%s: %d of %d (F%d)}\r\nsquadmember_dead = {%s is down}\r\n");
        writeSolid("gui/btn/squad_up", 80, 30);
        writeSolid("gui/btn/squad_dn", 80, 30);
        button = new WSquadMember(screen, Rect{236, 0, 316, 30}, 2, nullptr);
    }
    // Replaces the help table and loads the tables again.
    void writeHelp(const std::string& entries)
    {
        halcyx::test::writeBytes(folder_ / "locale/gui/help_text.txt", "sentinel = !\r\n" + entries);
        kyv::language.load(WideString("locale"));
    }
    Member* addMember(const char* name, int32_t hitPoints = 40, int32_t maximum = 40)
    {
        auto* m = static_cast<Member*>(world().entities().addEntity(std::make_unique<Member>(name)));
        m->setHealth(hitPoints, maximum);
        return m;
    }
    // The button's drawing through a log of filled rows and the style's texts.
    std::unique_ptr<ColourLog> draw()
    {
        auto log = std::make_unique<ColourLog>(Rect{0, 0, 80, 30});
        style->texts.clear();
        button->draw(*log);
        return log;
    }
    // Moves the clock and runs the frames that deliver the timer ticks.
    void wait(uint32_t ms)
    {
        for (uint32_t t = 0; t < ms; t += 50) {
            bed.clock().advance(50);
            bed.frames(1);
        }
    }

    WSquadMember* button = nullptr;
};

TEST_F(SquadMember, HiddenWithoutAnActorAndShownAgainForOne)
{
    button->update();
    EXPECT_FALSE(button->isVisible());
    Member* crate = addMember("Crate");
    crate->actor = false;
    button->setMember(crate->handle());
    button->update();
    EXPECT_FALSE(button->isVisible());

    Member* ann = addMember("Ann");
    button->setMember(ann->handle());
    button->update();
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ("Ann: 40 of 40 (F3)", narrow(button->toolTip()));

    // A member that leaves the table hides the button again.
    world().entities().destroyEntity(ann->handle());
    button->update();
    EXPECT_FALSE(button->isVisible());
}

TEST_F(SquadMember, TheHealthBarFollowsTheRatioAndNeverDividesByZero)
{
    const Color32 green = Color32::rgb(0, 255, 0, 170);
    const Color32 orange = Color32::rgb(255, 128, 0, 170);
    const Color32 red = Color32::rgb(255, 0, 0, 170);
    const Color32 overFull = Color32::rgb(100, 250, 100, 170);
    struct Case {
        int32_t hitPoints, maximum;
        int32_t length; // the drawn length
        Color32 middle; // the colour of the middle row (selected: full brightness)
    };
    const Case cases[] = {
        {40, 40, 67, green}, {20, 40, 33, orange}, {10, 40, 16, red},
        {60, 40, 67, overFull}, // above the maximum: a full bar in light green
        {30, 0, 0, red},        // a maximum of 0: an empty bar
        {-5, 40, 0, red},
    };
    Member* ann = addMember("Ann");
    ann->setSelected(true, 1);
    button->setMember(ann->handle());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hitPoints << " of " << c.maximum);
        ann->setHealth(c.hitPoints, c.maximum);
        button->update();
        auto log = draw();
        if (c.length == 0) {
            EXPECT_EQ(0, button->healthLength());
            EXPECT_TRUE(log->rows.empty());
            continue;
        }
        ASSERT_EQ(3u, log->rows.size());
        EXPECT_EQ((Rect{7, 21, 7 + c.length, 22}), log->rows[0].rect);
        EXPECT_EQ((Rect{7, 20, 7 + c.length, 21}), log->rows[1].rect);
        EXPECT_EQ((Rect{7, 22, 7 + c.length, 23}), log->rows[2].rect);
        EXPECT_EQ(c.middle, log->rows[0].colour);
        EXPECT_EQ(170, log->rows[1].colour.a);
    }
}

TEST_F(SquadMember, ADeadMemberIsNamedInBlackAndTippedAsDead)
{
    Member* ann = addMember("Ann", 0, 40);
    ann->alive = false;
    ann->setSelected(true, 1);
    button->setMember(ann->handle());
    button->update();
    EXPECT_EQ("Ann is down", narrow(button->toolTip()));
    draw();
    ASSERT_EQ(1u, style->texts.size());
    EXPECT_EQ(ColorVector::black, style->texts[0].colour);
    EXPECT_EQ("Ann", style->texts[0].text);
    EXPECT_EQ((Rect{0, 4, 80, 15}), style->texts[0].rect);

    // Revived, the tip and the colour come back.
    ann->alive = true;
    ann->setHealth(12, 40);
    button->update();
    EXPECT_EQ("Ann: 12 of 40 (F3)", narrow(button->toolTip()));
    draw();
    EXPECT_EQ(style->kyvTextColor() * 2.0f, style->texts[0].colour);
}

TEST_F(SquadMember, LongNamesEndInDotsWithinTheButton)
{
    // The test font is 6 pixels a character: 72 pixels fit 12 characters.
    struct Case {
        const char* name;
        const char* shown;
    };
    const Case cases[] = {
        {"Twelve Chars", "Twelve Chars"},
        {"Thirteen Char", "Thirteen ..."},
        {"A very long name indeed", "A very lo..."},
    };
    Member* ann = addMember("Ann");
    button->setMember(ann->handle());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ann->rename(c.name);
        button->update();
        draw();
        ASSERT_EQ(1u, style->texts.size());
        EXPECT_EQ(c.shown, style->texts[0].text);
    }
}

TEST_F(SquadMember, BrightnessByTurnSelectionAndSentry)
{
    Member* ann = addMember("Ann");
    button->setMember(ann->handle());
    world().mode = 1; // turn-based, and no group has the turn
    button->update();
    EXPECT_FALSE(button->onTurn());
    draw();
    // Not on turn and not selected: 0.5 x 0.7, the up picture one pixel down and right.
    const ColorVector dim = button->upImage()->palette()->modulation();
    EXPECT_NEAR(0.35f, dim.r, 1e-5f);
    EXPECT_NEAR(0.35f, dim.b, 1e-5f);
    EXPECT_EQ((Rect{1, 5, 81, 16}), style->texts[0].rect);

    // Under sentry control the threshold's colour tints it at full brightness (0.7 while not selected).
    auto* sentry = static_cast<Sentry*>(world().entities().addEntity(std::make_unique<Sentry>()));
    ann->controller = sentry->handle();
    ann->setSelected(true, 1);
    button->update();
    EXPECT_EQ(50, button->sentryAccuracy());
    draw();
    const Color32 c = kyv::accuracyColor(50);
    const ColorVector expected(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f);
    EXPECT_EQ(expected, button->downImage()->palette()->modulation());
}

TEST_F(SquadMember, HelpFormatsWithOtherConversionsFallBackToTheBuiltInOnes)
{
    struct Case {
        const char* entry;
        bool used;
    };
    const Case cases[] = {
        {"{%s (%d/%d) #%d}", true},     {"{100%% %-8s %3d %3d %d}", true}, {"{%s %d %d}", false},
        {"{%s %d %d %d %d}", false},    {"{%d %s %d %d}", false},          {"{%s %s %d %d}", false},
        {"{%s %d %d %n}", false},       {"{%s %*d %d %d}", false},         {"{%s %ld %d %d}", false},
    };
    Member* ann = addMember("Ann", 5, 9);
    button->setMember(ann->handle());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        writeHelp(std::string("squadmember = ") + c.entry + "\r\n");
        const WideString format = WSquadMember::checkedHelpFormat("squadmember", "sddd", u"fallback");
        EXPECT_EQ(c.used, format != WideString("fallback"));
    }
    // The built-in text in use.
    ann->setHealth(4, 9);
    button->update();
    EXPECT_EQ("Ann\nHit points: 4 / 9\nKey: 3", narrow(button->toolTip()));
}

TEST_F(SquadMember, FlashesBlinkThreeTimesAndKeepTheirQuietTimes)
{
    Member* ann = addMember("Ann");
    button->setMember(ann->handle());

    // A red flash: on and off three times, then it stops.
    button->flashAttacked();
    std::vector<bool> changes;
    bool last = false;
    for (int32_t i = 0; i < 40 && button->redTimer().isRunning(); ++i) {
        wait(50);
        if (button->redFlashOn() != last) {
            last = !last;
            changes.push_back(last);
        }
    }
    EXPECT_EQ((std::vector<bool>{true, false, true, false, true, false}), changes);
    EXPECT_FALSE(button->redTimer().isRunning());

    // No green flash within 20 s of the red one.
    button->flashSentry();
    EXPECT_FALSE(button->greenTimer().isRunning());
    wait(18000);
    button->flashSentry();
    EXPECT_FALSE(button->greenTimer().isRunning());
    wait(1200);
    button->flashSentry();
    EXPECT_TRUE(button->greenTimer().isRunning());

    // Nor within 10 s of the previous green one.
    wait(1000);
    EXPECT_FALSE(button->greenTimer().isRunning());
    button->flashSentry();
    EXPECT_FALSE(button->greenTimer().isRunning());
    wait(9200);
    button->flashSentry();
    EXPECT_TRUE(button->greenTimer().isRunning());

    // A red flash ends the green one at once.
    wait(200);
    EXPECT_TRUE(button->greenFlashOn());
    button->flashAttacked();
    EXPECT_FALSE(button->greenFlashOn());
    EXPECT_FALSE(button->greenTimer().isRunning());
    EXPECT_TRUE(button->redTimer().isRunning());

    // A second red flash two ticks later restarts the count (six more ticks) without restarting the timer.
    wait(300);
    const uint64_t due = button->redTimer().dueTime();
    button->flashAttacked();
    EXPECT_EQ(due, button->redTimer().dueTime());
    wait(750);
    EXPECT_TRUE(button->redTimer().isRunning());
    wait(450);
    EXPECT_FALSE(button->redTimer().isRunning());
    EXPECT_FALSE(button->redFlashOn());
}

} // namespace
} // namespace ingameviewtest
