// The entity figure (starting frame, turning by clicks and the wheel, a new
// entity restarts, a change of the same one only repaints, a sprite past the
// list draws nothing), the statistics sheet that repaints only on a change,
// the item description's lines, and the ammunition labels.
#include <memory>
#include <string>

#include "common/Language.h"
#include "game/widgets/WEntityDisplay.h"
#include "game/widgets/WEntityStatDisplay.h"
#include "game/widgets/WItemDisplay.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/gui/FormattedText.h"
#include "halcyx/render/Render.h"
#include "halcyx/render/RenderInfo.h"
#include "halcyx/sprite/Sprite.h"
#include "halcyx/sprite/SpriteAnimation.h"
#include "tests/game/widgets/EquipmentKit.h"
#include "tests/support/window/RecordingDrawContext.h"

namespace gamewidgetstest {
namespace {

using kyv::WEntityDisplay;
using kyv::WEntityStatDisplay;
using kyv::WItemDisplay;

class ItemDisplayTest : public EquipmentFixture {};

// A render that notes where each tinted sprite frame is anchored.
class AnchorRender : public halcyx::Render {
public:
    AnchorRender() : Render(nullptr) {}
    void drawTile(halcyx::TileRenderInfo&) override {}
    void preloadTiles(halcyx::Status*) override {}
    float tileHitTest(uint16_t, const Point&) override { return 0.0f; }
    void drawSprite(halcyx::SpriteRenderInfo&) override {}
    float spriteHitTest(const halcyx::SpriteRenderInfo&, const Point&) override { return 0.0f; }
    void drawBox3D(const halcyx::IntegerBox&, const halcyx::IsoProjection&, const halcyx::ColorVector&, bool) override
    {
    }
    void drawString(halcyx::DrawContext&, halcyx::Style*, const WideString&, const Point&,
                    const halcyx::ColorVector&) override
    {
    }
    void drawSpriteTinted(halcyx::DrawContext&, halcyx::SpriteRenderInfo& info) override
    {
        // The point noted is the frame's corner, not the foot; the test adds the foot's offset
        // itself.
        anchors.push_back(Point{info.x, info.y});
    }
    void purge() override {}
    // Grows with every tinted draw, so a test clears it before the draw it wants to measure.
    std::vector<Point> anchors;
};

TEST_F(ItemDisplayTest, TheFigureStandsItsFootOnTheLineAtEightyFivePercent)
{
    // A figure whose foot lies at (32, 46) of its frame, as the built-in units' do.
    halcyx::RefPtr<halcyx::Sprite> sprite = halcyx::makeRef<halcyx::Sprite>(WideString("figure.spr"));
    sprite->setFootPosition(Point{32, 46});
    halcyx::RefPtr<halcyx::SpriteAnimation> stand = halcyx::makeRef<halcyx::SpriteAnimation>();
    stand->setName(halcyx::String("stand"));
    stand->resize(1, 8);
    // All eight cells get the same extent, so the expected anchor does not depend on which frame
    // the figure starts with.
    for (uint32_t r = 0; r < 8; ++r)
        stand->cell(0, r)->extent = Rect{0, 0, 64, 56};
    sprite->addAnimation(stand.get());
    {
        // The inner block closes the stream and then lets go of the file, so the sprite is
        // completely written before the map below looks for it.
        halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.openNative(
            WideString::fromUtf8((folder_ / "figure.spr").c_str()), halcyx::openWrite);
        ASSERT_TRUE(file);
        halcyx::BOStream out(file.get(), true);
        ASSERT_TRUE(sprite->write(out));
    }
    halcyx::MapManager& map = kyv::World::current->entityMap();
    ASSERT_TRUE(map.reset());
    const uint16_t index = map.getSpriteIndex(WideString("figure.spr"));
    // Index 0 means no sprite, and a figure with it draws nothing, so the test would have no
    // anchor to measure.
    ASSERT_GT(index, 0);
    halcyx::RefPtr<AnchorRender> render = halcyx::makeRef<AnchorRender>();
    map.setRender(render.get());
    actor->setSpriteIndexForTest(index);

    auto log = std::make_shared<windowtest::DrawLog>();
    windowtest::RecordingDrawContext context(nullptr, halcyx::Region(), Point{0, 0}, log);
    // Two sizes show that the place follows the box. For 138 by 128 the foot is at (69, 108), as
    // 128 * 85 / 100 is cut from 108.8, so the corner is at (37, 62). For 75 by 100 the foot is at
    // (37, 85) and the corner at (5, 39).
    for (const Rect& box : {Rect{0, 0, 138, 128}, Rect{0, 0, 75, 100}}) {
        auto* figure = new WEntityDisplay(screen, box, false);
        figure->setEntity(actor->handle());
        figure->onUpdate();
        render->anchors.clear();
        figure->draw(context);
        ASSERT_EQ(render->anchors.size(), 1u);
        const Point foot{render->anchors[0].x + 32, render->anchors[0].y + 46};
        EXPECT_EQ(foot, (Point{box.right / 2, box.bottom * 85 / 100})) << "the foot, not the frame's corner";
        delete figure;
    }
    // Taken off the map before the local reference to the render ends with the test.
    map.setRender(nullptr);
}

TEST_F(ItemDisplayTest, TheFigureStartsFacingTheViewerAndTurnsWithWraparound)
{
    auto* figure = new WEntityDisplay(screen, Rect{0, 0, 138, 128}, true);
    // A newly set entity marks the frame for a restart, and the first chooseFrame() call then
    // picks the starting frame from the frame count.
    figure->setEntity(actor->handle());
    figure->onUpdate();
    EXPECT_EQ(figure->chooseFrame(8), 6) << "three quarters of 8";
    // The second argument is the button: 2 turns one frame back, 1 turns one frame on. Each press
    // is followed by chooseFrame(), which does the wrapping: 6 goes to 5, two left presses make 7,
    // a third makes 8 and wraps to 0, and one step back from 0 gives 7.
    figure->onMousePress(Point{5, 5}, 2, 0);
    EXPECT_EQ(figure->chooseFrame(8), 5) << "the right button turns back";
    figure->onMousePress(Point{5, 5}, 1, 0);
    figure->onMousePress(Point{5, 5}, 1, 0);
    EXPECT_EQ(figure->chooseFrame(8), 7);
    figure->onMousePress(Point{5, 5}, 1, 0);
    EXPECT_EQ(figure->chooseFrame(8), 0) << "past the last frame wraps to the first";
    figure->onMousePress(Point{5, 5}, 2, 0);
    EXPECT_EQ(figure->chooseFrame(8), 7) << "and back before the first to the last";

    // The wheel adds to the stored frame without wrapping, so frame() can lie past the end until
    // chooseFrame() runs. Then 9 becomes 0, not 1: anything past the last frame goes to the first,
    // with no remainder taken.
    figure->onMouseWheel(Point{5, 5}, 2.5f, 0);
    EXPECT_EQ(figure->frame(), 9) << "7 + 2.5 truncated";
    EXPECT_EQ(figure->chooseFrame(8), 0);

    // A change of the same entity only repaints; a new entity starts again.
    figure->onMousePress(Point{5, 5}, 1, 0);
    // Read after the press, so a repaint caused by turning is not counted among those of the
    // updates below.
    const int32_t repaints = figure->repaintCount();
    figure->onUpdate();
    EXPECT_EQ(figure->repaintCount(), repaints) << "nothing moved";
    // The figure watches the entity's change counter, so touch() is enough to make it repaint
    // although nothing visible has changed.
    actor->touch();
    figure->onUpdate();
    EXPECT_EQ(figure->repaintCount(), repaints + 1);
    EXPECT_EQ(figure->chooseFrame(8), 1) << "the turned frame stays";
    EquipActor* other = addOf<EquipActor>();
    figure->setEntity(other->handle());
    figure->onUpdate();
    EXPECT_EQ(figure->chooseFrame(8), 6);
    // Going back to the first actor counts as a new entity again. Without that restart
    // chooseFrame(2) would work from the stored 6 instead of choosing a start. Three quarters of 2
    // would be 1, so two frames are a case of their own.
    figure->setEntity(actor->handle());
    figure->onUpdate();
    EXPECT_EQ(figure->chooseFrame(2), 0) << "two frames start on the first";
}

TEST_F(ItemDisplayTest, AFigureWithoutADrawableSpriteDrawsNothing)
{
    auto* figure = new WEntityDisplay(screen, Rect{0, 0, 138, 128}, false);
    auto log = std::make_shared<windowtest::DrawLog>();
    windowtest::RecordingDrawContext context(nullptr, halcyx::Region(), Point{0, 0}, log);
    // 0 stands for no sprite and 999 lies past the end of the sprite list. Both must stop before a
    // frame is chosen, so the restart mark is still there after drawing.
    for (uint16_t sprite : {uint16_t{0}, uint16_t{999}}) {
        actor->setSpriteIndexForTest(sprite);
        figure->setEntity(actor->handle());
        figure->onUpdate();
        figure->draw(context);
        EXPECT_EQ(figure->frame(), WEntityDisplay::kFrameRestart) << "no frame was chosen";
    }
    figure->setEntity(EntityHandle());
    figure->onUpdate();
    figure->draw(context);
    // One log serves all three draws, so this covers both sprite numbers and the empty handle.
    EXPECT_TRUE(log->ops.empty());
}

TEST_F(ItemDisplayTest, TheSheetRepaintsOnlyWhenAValueChanges)
{
    // Made with addOf() and not carry(): the sheet reaches the rifle through the actor's active
    // item, and the pack plays no part.
    EquipItem* rifle = addOf<EquipItem>("rifle", "smallGuns");
    rifle->weapon = true;
    rifle->minDamage = 8;
    rifle->maxDamage = 14;
    rifle->range = 22.7f;
    rifle->ammoType = WideString("5mm");
    rifle->ammoVariant = WideString("Ball");
    rifle->loaded = 12;
    rifle->capacity = 20;
    actor->active = rifle->handle();
    actor->attributes.stats.values[kyv::Stats::Agility] = 7;

    auto* sheet = new WEntityStatDisplay(screen, Rect{217, 34, 365, 268});
    sheet->setEntity(actor->handle());
    sheet->onUpdate();
    // The first update finds values that differ from the empty sheet and counts as one repaint;
    // the two idle updates further down must add none.
    EXPECT_EQ(sheet->repaintCount(), 1);
    EXPECT_EQ(sheet->sheet().stats[kyv::Stats::Agility], 7);
    // The range is cut to a whole number, so 22.7 gives 22.
    EXPECT_EQ(sheet->sheet().range, 22);
    // Without a short_ entry the "[Ball]" form gives way to its GB2312 bytes, one character each.
    EXPECT_EQ(sheet->ammoText(), WideString("Ammo 12/20 ") + WideString(u"\u00B1\u00EA\u00D7\u00BC\u00D0\u00CD"));
    sheet->onUpdate();
    sheet->onUpdate();
    EXPECT_EQ(sheet->repaintCount(), 1);
    EXPECT_EQ(sheet->figure()->entity(), actor->handle());

    // No touch() here or for the ammunition below: the sheet compares the values it shows and does
    // not wait for the change counter, unlike the figure.
    actor->attributes.derived.values[kyv::Derived::FireResist] = 30;
    sheet->onUpdate();
    EXPECT_EQ(sheet->repaintCount(), 2);
    rifle->loaded = 11;
    sheet->onUpdate();
    EXPECT_EQ(sheet->repaintCount(), 3) << "the ammunition line changed";

    // A mode that is not enabled keeps the item name and ammunition line.
    rifle->mode.enabled = 0;
    sheet->onUpdate();
    EXPECT_EQ(sheet->sheet().modeEnabled, 0);
    EXPECT_FALSE(sheet->ammoText().isEmpty());

    // With no active item the name comes from the name_NoItem text and the ammunition line is
    // empty.
    actor->active = EntityHandle();
    sheet->onUpdate();
    EXPECT_EQ(narrow(sheet->itemName()), "Bare hands");
    EXPECT_TRUE(sheet->ammoText().isEmpty());
}

TEST_F(ItemDisplayTest, AmmunitionLabelsFallBackToTheirKeysAndTheVariantTexts)
{
    const kyv::Language& texts = kyv::language;
    // The three outcomes of a label: an empty key gives an empty text, a key with an entry under
    // the prefix gives that entry, and a key without one comes back in square brackets.
    EXPECT_EQ(narrow(kyv::ammoLabel(texts.ammo(), WideString("short_"), WideString())), "");
    EXPECT_EQ(narrow(kyv::ammoLabel(texts.ammo(), WideString("short_"), WideString("AP"))), "AP");
    EXPECT_EQ(narrow(kyv::ammoLabel(texts.ammo(), WideString("short_"), WideString("Odd"))), "[Odd]");

    struct Row {
        const char* variant;
        const char* shown;
    };
    // "Explosive" and "None" show nothing at all, although neither has an entry; another variant
    // without one, such as "Homemade", falls back to its key in brackets.
    const Row rows[] = {{"AP", "AP"},         {"Explosive", ""}, {"None", ""},
                        {"Homemade", "[Homemade]"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.variant);
        EXPECT_EQ(narrow(kyv::ammoVariantText(WideString(row.variant))), row.shown);
    }

    EquipItem* club = addOf<EquipItem>("club", "meleeWeapons");
    // The type decides whether there is a line: "None" gives no line at all. With a real type and
    // the variant "None" the counts are shown and the space before the missing variant stays.
    club->ammoType = WideString("None");
    EXPECT_TRUE(WEntityStatDisplay::ammoLine(*club).isEmpty());
    club->ammoType = WideString("5mm");
    club->ammoVariant = WideString("None");
    EXPECT_EQ(narrow(WEntityStatDisplay::ammoLine(*club)), "Ammo 0/0 ");
}

TEST_F(ItemDisplayTest, TheDescriptionBuildsItsLinesFromTheItem)
{
    // The two factors read in opposite directions. A damage factor of 1.25 is +25%, but for armour
    // a lower factor is the better one, so 0.8 is +20% and 1.5 is -50%. Exactly 1 gives the
    // "average" text in place of a percentage.
    EXPECT_EQ(narrow(WItemDisplay::factorLines(1.25f, 0.8f)), "Damage +25%\nArmour +20%");
    EXPECT_EQ(narrow(WItemDisplay::factorLines(1.0f, 1.0f)), "Damage average\nArmour average");
    EXPECT_EQ(narrow(WItemDisplay::factorLines(0.5f, 1.5f)), "Damage -50%\nArmour -50%");
    struct Weight {
        float weight;
        const char* line;
    };
    // This line rounds, so 2.5 shows as 3, whereas the inventory window's line cuts the fraction.
    // A weight of 0.6 gives no line, although it would round to 1; there the inventory window
    // shows 1.
    for (const Weight& w : {Weight{0.6f, ""}, Weight{1.0f, "Weighs 1"}, Weight{2.5f, "Weighs 3"}, Weight{-2.0f, ""}})
        EXPECT_EQ(narrow(WItemDisplay::weightLine(w.weight)), w.line) << w.weight;

    auto* display = new WItemDisplay(screen, Rect{217, 34, 365, 268});
    EquipItem* rifle = addOf<EquipItem>("rifle", "smallGuns");
    rifle->weapon = true;
    rifle->ammoType = WideString("5mm");
    // Strength is the only requirement set, so one requirement line is expected.
    rifle->requirements.values[kyv::Stats::Strength] = 5;
    rifle->weight = 2.5f;
    display->setItem(rifle->handle());
    // The expected text goes through the same escaping as the display's, so the b tags from the
    // item table must show as plain characters and not turn the word bold.
    const std::string description = narrow(halcyx::FormattedText::escape(WideString("A <b>rifle</b> of old.")));
    // A blank line parts the description from the facts, which follow in a fixed order:
    // requirement, ammunition, weight. The ammunition is named by its name_5mm text, not by the
    // key.
    EXPECT_EQ(narrow(display->shownText()),
              description + "\n\nNeeds 5 strength\nTakes 5 mm rounds\nWeighs 3")
        << "the item's own description reaches the list escaped";

    // There is no desc_rock entry, so the desc_null text stands in. One line break still follows
    // it, even with no facts to list.
    EquipItem* rock = addOf<EquipItem>("rock", "other");
    rock->weight = 0.6f;
    display->setItem(rock->handle());
    EXPECT_EQ(narrow(display->shownText()), "Nothing is known of it.\n") << "no requirement, no weight line";
}

} // namespace
} // namespace gamewidgetstest
