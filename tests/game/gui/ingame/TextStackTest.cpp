// The world view's texts: lifetimes, stacking over a unit's head, chat line
// positions, no expiry while a single-player world is paused, and peers'
// markup shown as typed.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/entity/Entity.h"
#include "game/gui/ingame/TextStack.h"
#include "game/gui/ingame/WPopupLine.h"
#include "game/gui/ingame/WorldViewTexts.h"
#include "game/world/Player.h"
#include "game/world/World.h"
#include "halcyx/gui/FormattedText.h"
#include "halcyx/gui/WTextList.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "tests/game/gui/ingame/TextViewKit.h"
#include "tests/support/window/WindowLifeline.h"

namespace kyv {
namespace {

using namespace halcyx;
using windowtest::WindowLifeline;

// A world with units, and the texts of an 800 x 600 view that shows a world
// position (x, y, z) at window point (10 x, 10 z - 10 y).
class WorldTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        World::current = std::make_unique<World>();
        World::current->reset();
        texts = std::make_unique<WorldViewTexts>(t.view, [](const Vector3& p) {
            return Point{static_cast<int32_t>(std::lround(p.x * 10.0f)),
                         static_cast<int32_t>(std::lround(p.z * 10.0f - p.y * 10.0f))};
        });
    }
    void TearDown() override
    {
        texts.reset();
        World::current.reset();
    }

    // A unit standing where its head shows at the window point (a box of no height).
    EntityHandle unitAt(Point head)
    {
        Entity* unit = World::current->entities().addEntity(std::make_unique<Entity>());
        place(unit->handle(), head);
        return unit->handle();
    }
    static void place(EntityHandle unit, Point head)
    {
        unit.get()->position = Vector3(static_cast<float>(head.x) / 10.0f, 0.0f, static_cast<float>(head.y) / 10.0f);
    }
    static std::vector<Rect> rectsOf(const TextStack& stack)
    {
        std::vector<Rect> rects;
        for (const WPopupLine* line : stack.lines)
            rects.push_back(line->rect());
        return rects;
    }

    textviewkit::TextViewBed t;
    std::unique_ptr<WorldViewTexts> texts;
};

TEST_F(WorldTexts, TextsLiveByTheirLengthWithinTheirBounds)
{
    struct Case {
        const char* text;
        int64_t unitText; // float text and unit message
        int64_t chatLine;
    };
    const Case cases[] = {
        {"", 1000, 1500},
        {"abc", 1200, 1500},
        {"ab", 1000, 1500},
        {"twenty characters!!!", 6000, 8000},
        {"a chat line of thirty letters.", 6000, 8000},
        {"four", 1600, 2000},
    };
    const EntityHandle unit = unitAt(Point{400, 300});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const WideString text(c.text);
        texts->showFloatText(unit, text, Color32::white, 5000);
        EXPECT_EQ(texts->textStackFor(unit).lines.back()->expiry(), 5000 + c.unitText);
        texts->showUnitMessage(nullptr, unit, text, 5000);
        EXPECT_EQ(texts->textStackFor(unit).lines.back()->expiry(), 5000 + c.unitText);
        texts->showChatLine(nullptr, text, WideString("<Jl>") + text, 0, 5000);
        EXPECT_EQ(texts->chatLines().back()->expiry(), 5000 + c.chatLine);
    }
    EXPECT_EQ(WorldViewTexts::unitTextLifetime(0xFFFFFFFFu), 6000) << "no overflow for any length";
}

TEST_F(WorldTexts, FloatTextsReplaceWhileMessagesStackAboveTheHead)
{
    const EntityHandle unit = unitAt(Point{400, 300});
    TextStack& stack = texts->textStackFor(unit);

    texts->showFloatText(unit, WideString("first"), Color32::white, 0);
    WPopupLine* first = stack.lines.back();
    texts->showFloatText(unit, WideString("second"), Color32::white, 0);
    ASSERT_EQ(stack.count(), 1) << "a float text replaces the one before";
    EXPECT_TRUE(first->isFading());

    // Anything after a float text replaces it; messages then stack.
    texts->showUnitMessage(nullptr, unit, WideString("one"), 0);
    texts->showUnitMessage(nullptr, unit, WideString("two"), 0);
    texts->showFloatText(unit, WideString("boom"), Color32::white, 0);
    ASSERT_EQ(stack.count(), 3) << "a float text after messages is added below them";
    EXPECT_EQ(stack.lines[0]->plainText(), WideString("one"));
    EXPECT_EQ(stack.lines[2]->plainText(), WideString("boom"));

    // Laid out oldest on top, centred on the head, the last one ending 5 pixels above it.
    texts->update(0);
    EXPECT_EQ(rectsOf(stack), (std::vector<Rect>{{390, 234, 410, 251}, {390, 256, 410, 273}, {387, 278, 413, 295}}));

    texts->showUnitMessage(nullptr, unit, WideString("three"), 0);
    EXPECT_EQ(stack.count(), 1) << "a text after a float text replaces everything before it";
    EXPECT_EQ(texts->textStacks().size(), 1u) << "one stack per unit";
}

TEST_F(WorldTexts, AStackFollowsItsUnitAndStaysInsideTheViewVertically)
{
    const EntityHandle unit = unitAt(Point{400, 300});
    texts->showUnitMessage(nullptr, unit, WideString("hello"), 0); // 30 x 16: a line of 32 x 17
    texts->showUnitMessage(nullptr, unit, WideString("there"), 0);
    const TextStack& stack = texts->textStackFor(unit);
    struct Case {
        Point head;
        int32_t top; // of the oldest line
        int32_t x;
    };
    const Case cases[] = {
        {{400, 300}, 256, 384}, // ends 5 above the head: 300 - 2 x 22
        {{100, 500}, 456, 84},  // walks along
        {{700, 10}, 0, 684},    // near the top edge: never above 0
        {{700, 640}, 556, 684}, // below the view: the stack stays inside it
    };
    for (const Case& c : cases) {
        place(unit, c.head);
        texts->update(0);
        EXPECT_EQ(stack.lines[0]->rect().top, c.top) << c.head.x << "," << c.head.y;
        EXPECT_EQ(stack.lines[0]->rect().left, c.x);
        EXPECT_EQ(stack.lines[1]->rect().top, c.top + 22);
    }

    // The head sits 0.9 of the box's height up.
    World::current->entities().lookup(unit)->box.maximum.y = 40; // 10 world units high: 9 up, 90 pixels on the screen
    place(unit, Point{400, 300});
    texts->update(0);
    EXPECT_EQ(stack.lines[1]->rect().bottom + 5, 210);
}

TEST_F(WorldTexts, OnlyUnitsNearTheViewGetTextsAndExpiredOnesFadeFromTheOldest)
{
    struct Case {
        Point head;
        bool onScreen; // within 50 pixels of the view
    };
    const Case cases[] = {
        {{-50, 300}, true},  {{-51, 300}, false}, {{849, -50}, true},
        {{850, 300}, false}, {{400, 649}, true},  {{400, 650}, false},
    };
    for (const Case& c : cases) {
        const EntityHandle unit = unitAt(c.head);
        EXPECT_EQ(texts->isUnitOnScreen(unit), c.onScreen) << c.head.x << "," << c.head.y;
        texts->showFloatText(unit, WideString("x"), Color32::white, 0);
        EXPECT_EQ(texts->textStackFor(unit).count(), c.onScreen ? 1 : 0);
    }
    texts->showFloatText(EntityHandle(), WideString("x"), Color32::white, 0);
    texts->showUnitMessage(nullptr, EntityHandle(), WideString("x"), 0);
    EXPECT_EQ(texts->textStackFor(EntityHandle()).count(), 0) << "nothing for the null unit";

    // Well in view: 10 pixels inside every edge.
    EXPECT_TRUE(texts->isWellInView(Vector3(1.0f, 0.0f, 1.0f)));
    EXPECT_FALSE(texts->isWellInView(Vector3(0.9f, 0.0f, 1.0f)));
    EXPECT_TRUE(texts->isWellInView(Vector3(78.9f, 0.0f, 58.9f)));
    EXPECT_FALSE(texts->isWellInView(Vector3(79.0f, 0.0f, 30.0f)));

    // A later line that expired first stays until the older one is due too.
    const EntityHandle unit = unitAt(Point{400, 300});
    texts->showUnitMessage(nullptr, unit, WideString("a long message here"), 1000); // due at 7000
    texts->showUnitMessage(nullptr, unit, WideString("ok"), 1000);                  // due at 2000
    TextStack& stack = texts->textStackFor(unit);
    WPopupLine* older = stack.lines[0];
    texts->update(6999);
    EXPECT_EQ(stack.count(), 2);
    texts->update(7000);
    EXPECT_EQ(stack.count(), 2) << "due at 7000: still there at 7000";
    texts->update(7001);
    EXPECT_EQ(stack.count(), 0);
    EXPECT_TRUE(older->isFading());

    // A unit that is gone: its texts go to the view's top-left corner.
    texts->showUnitMessage(nullptr, unit, WideString("bye"), 8000);
    World::current->entities().destroyEntity(unit);
    texts->update(8000);
    EXPECT_EQ(stack.lines[0]->rect().top, 0);
}

TEST_F(WorldTexts, ChatLinesStepDownTheLeftSideAndStartAgainAtTheTop)
{
    WTextList* log = new WTextList(t.view, Rect{0, 0, 300, 100}, t.style->consoleOutlineFont());
    texts->setMessageLog(log);
    std::vector<WindowLifeline> alive;
    std::vector<int32_t> tops;
    for (int32_t i = 0; i < 20; ++i) {
        texts->showChatLine(nullptr, WideString("hi"), WideString("<col:-16776961>hi"), 0, 0);
        const WPopupLine* line = texts->chatLines().back();
        tops.push_back(line->rect().top);
        alive.emplace_back(const_cast<WPopupLine*>(line));
        EXPECT_EQ(line->rect().left, 50);
        EXPECT_EQ(line->textList()->formattedText().lineCount(), 0u) << "a chat line has no shadow";
    }
    // 16-pixel lines: y 50, 76, ... 518; the next would end past 550.
    for (int32_t i = 0; i < 19; ++i)
        EXPECT_EQ(tops[static_cast<size_t>(i)], 50 + 26 * i);
    EXPECT_EQ(tops[19], 50);
    EXPECT_EQ(texts->nextChatY(), 76);
    EXPECT_EQ(texts->chatLines().size(), 19u) << "the line at the top was covered and closed";
    t.bed.frames(1);
    EXPECT_FALSE(alive[0].alive());
    EXPECT_TRUE(alive[1].alive());
    std::string logged;
    for (const FormattedLine& shown : log->formattedText().lines())
        logged += shown.text.toUtf8();
    size_t count = 0;
    for (size_t at = logged.find("<col:-16776961>hi"); at != std::string::npos; at = logged.find("<col:", at + 1))
        ++count;
    EXPECT_EQ(count, 20u) << "every line also goes to the message log";

    // Expiry: the lines live while their time has not passed.
    texts->update(1500);
    EXPECT_EQ(texts->chatLines().size(), 19u);
    texts->update(1501);
    EXPECT_TRUE(texts->chatLines().empty());
    t.bed.frames(1);
    EXPECT_FALSE(alive[5].alive());
}

TEST_F(WorldTexts, NothingExpiresWhileASinglePlayerWorldIsPaused)
{
    World& world = *World::current;
    world.setMapEnabled(true);
    world.updateFrame(1000, nullptr, nullptr);
    ASSERT_EQ(world.lastFrameMs, 1000);

    const EntityHandle unit = unitAt(Point{400, 300});
    texts->showFloatText(unit, WideString("abc"), Color32::white, world.lastFrameMs);       // due at 2200
    texts->showChatLine(nullptr, WideString("ab"), WideString("ab"), 0, world.lastFrameMs); // due at 2500

    world.setPaused(true);
    for (int64_t now : {3000, 60000}) {
        world.updateFrame(now, nullptr, nullptr);
        texts->update(world.lastFrameMs);
    }
    EXPECT_EQ(texts->textStackFor(unit).count(), 1);
    EXPECT_EQ(texts->chatLines().size(), 1u);

    // The first frame after the pause: what ran out goes at the next update.
    world.setPaused(false);
    world.updateFrame(60010, nullptr, nullptr);
    texts->update(world.lastFrameMs);
    EXPECT_EQ(texts->textStackFor(unit).count(), 0);
    EXPECT_TRUE(texts->chatLines().empty());
}

TEST_F(WorldTexts, UnitMessagesShowInTheSendersColourLightenedWhenDark)
{
    struct Case {
        int32_t playerId;
        Color32 colour;
    };
    const Case cases[] = {
        {5, Color32::rgb(0, 0, 255)},    // blue is bright enough
        {11, Color32::rgb(76, 141, 76)}, // dark green (0, 65, 0) + 0.3 each
        {27, Color32::rgb(76, 141, 76)}, // only the low four bits of the id count
        {0, Color32::rgb(255, 0, 0)},
    };
    for (const Case& c : cases) {
        Player sender;
        sender.info.playerId = c.playerId;
        EXPECT_EQ(WorldViewTexts::senderColour(&sender), c.colour) << c.playerId;
    }
    EXPECT_EQ(WorldViewTexts::senderColour(nullptr), Color32::white);

    Player sender;
    sender.info.playerId = 11;
    const EntityHandle unit = unitAt(Point{400, 300});
    texts->showUnitMessage(&sender, unit, WideString("go"), 0);
    const auto& shown = texts->textStackFor(unit).lines.back()->textList()->formattedText().lines();
    WideString tag;
    tag.format("<Jc><col:%d>go", static_cast<int32_t>(Color32::rgb(76, 141, 76).value()));
    EXPECT_EQ(shown.front().text, tag);
}

TEST_F(WorldTexts, PeersMarkupIsShownAsTypedAndLoadsNoImage)
{
    // Names and texts from peers are escaped by the client before they reach the view.
    const char* const typed[] = {"<img:gui/back/pause>", "~r<col:255>Bob", "<Jc>~~<<", "<img:../../etc/passwd>"};
    const EntityHandle unit = unitAt(Point{400, 300});
    Player sender;
    const size_t proxies = imageProxyCache.proxyCount();
    for (const char* name : typed) {
        SCOPED_TRACE(name);
        const WideString text(name);
        const WideString escaped = FormattedText::escape(text);
        texts->showChatLine(&sender, text, escaped, 0, 0);
        const FormattedText& chat = texts->chatLines().back()->shadowList()->formattedText();
        ASSERT_EQ(chat.lineCount(), 1u);
        EXPECT_EQ(chat.lines().front().charCount, text.length()) << "every typed character is drawn";
        EXPECT_EQ(chat.lines().front().width, 6 * text.length());

        texts->showUnitMessage(&sender, unit, escaped, 0);
        const FormattedText& over = texts->textStackFor(unit).lines.back()->textList()->formattedText();
        EXPECT_EQ(over.lines().front().charCount, text.length());
    }
    EXPECT_EQ(imageProxyCache.proxyCount(), proxies) << "markup in a peer's text loads no image";
    EXPECT_EQ(imageProxyCache.findProxy(WideString("gui/back/pause")), nullptr);

    // Unescaped, the same text would not show as typed: the check above bites.
    texts->showChatLine(&sender, WideString("~rBob"), WideString("~rBob"), 0, 0);
    EXPECT_EQ(texts->chatLines().back()->shadowList()->formattedText().lines().front().charCount, 4u);
}

} // namespace
} // namespace kyv
