/*
 * Lets the player choose, edit or create the leader of a campaign, then starts it. The constructor
 * recreates the world, loads the campaign's character files as candidates and builds the widgets;
 * refresh copies the candidate at index_ into current_ and fills the sheet from it. Select goes
 * straight to start, while New and Modify first run the modal character screen on current_ and
 * reach start only on its OK code. There the leader is equipped and stored in the global
 * campaignData, the candidates are destroyed, the campaign client runs and returnToFrontEnd takes
 * over. Without campaignData there are no candidates and start does nothing.
 */
#include "main_menu/WCharacterSelection.h"

#include <utility>

#include "game/campaign/CampaignData.h"
#include "common/Language.h"
#include "common/WKYVButton.h"
#include "common/WKYVLargeText.h"
#include "common/WKYVText.h"
#include "game/core/ActorAttributes.h"
#include "game/core/ActorStatus.h"
#include "game/core/Derived.h"
#include "game/core/OTraits.h"
#include "game/core/Stats.h"
#include "game/entity/CharacterRecords.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/actor/Actor.h"
#include "game/gui/character/CharacterRules.h"
#include "game/gui/character/WCharacter.h"
#include "game/gui/character/WPortrait.h"
#include "game/net/Client.h"
#include "game/world/EntityNames.h"
#include "game/world/World.h"
#include "halcyx/gui/WBackground.h"
#include "halcyx/gui/WImageButton.h"
#include "halcyx/gui/WPicture.h"
#include "halcyx/gui/WTextList.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/string/Exception.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/ExitCode.h"
#include "main_menu/FrontEnd.h"
#include "main_menu/WMainMenu.h"
#include "main_menu/WMenuManager.h"
#include "main_menu/WSingleMain.h"

namespace kyv {

using halcyx::EventCallback;
using halcyx::Point;
using halcyx::Rect;
using halcyx::WideString;

namespace {

using Kit = std::vector<WCharacterSelection::KitItem>;

// What every new leader carries.
const Kit kEveryone = {
    {"entities/weapons/SMG/compactSub.ent", 1, 0},        {"entities/items/drugs/Vitajab.ent", 1, 1},
    {"entities/items/armor/kyvLeather.ent", 1, 2},        {"entities/items/ammo/ammo9mmBall.ent", 48, -1},
    {"entities/items/drinks/fizzquakeNormal.ent", 1, -1}, {"entities/items/food/happyPie.ent", 1, -1},
};

// What a tagged skill adds, in skill order.
const Kit& skillKit(int32_t skill)
{
    // Indexed directly by skill number, so the order of the entries has to follow the skill
    // numbering. An entry missing at the end would compile and give the last skill an empty kit;
    // one missing in the middle would shift every later skill's kit.
    static const Kit kits[Skills::Count] = {
        // smallGuns
        {{"entities/items/ammo/ammo9mmBall.ent", 24, -1}, {"entities/items/drinks/booze.ent", 1, -1}},
        // bigGuns
        {{"entities/items/food/happyPie.ent", 1, -1}, {"entities/items/drinks/booze.ent", 2, -1}},
        // energyWeapons
        {{"entities/items/food/donutFood.ent", 3, -1}, {"entities/items/drinks/booze.ent", 1, -1}},
        // unarmed
        {{"entities/weapons/unarmed/brassKnuckles.ent", 1, 0},
         {"entities/items/drinks/rotGut.ent", 3, -1},
         {"entities/items/drugs/bulkorChem.ent", 1, -1}},
        // meleeWeapons
        {{"entities/weapons/blades/knife.ent", 1, 0}, {"entities/weapons/blades/brokenBottle.ent", 1, -1}},
        // throwing
        {{"entities/weapons/spear/spear.ent", 3, 0},
         {"entities/weapons/thrown/rock.ent", 10, -1},
         {"entities/weapons/Grenades/fragGrenade.ent", 1, -1}},
        // firstAid
        {{"entities/items/Enhancers/firstAidKit.ent", 1, 1},
         {"entities/items/drugs/poisonChem.ent", 2, -1},
         {"entities/items/drugs/poisonAntidote.ent", 1, -1}},
        // doctor
        {{"entities/items/Enhancers/doctorsBag.ent", 1, 1},
         {"entities/items/food/fruitFood.ent", 3, -1},
         {"entities/weapons/blades/scalpel.ent", 1, -1}},
        // sneak
        {{"entities/weapons/melee/axeHandle.ent", 1, 1}},
        // lockpick
        {{"entities/items/food/stinkyFood.ent", 1, -1}, {"entities/items/money/pullTabs.ent", 25, -1}},
        // steal
        {{"entities/items/money/pullTabs.ent", 100, -1}, {"entities/items/money/scripKYV.ent", 30, -1}},
        // traps
        {{"entities/weapons/traps/spikeTrap.ent", 4, 1},
         {"entities/weapons/traps/grenadeTrap.ent", 1, -1},
         {"entities/weapons/explosives/antiPersonnelMine.ent", 3, -1}},
        // science
        {{"entities/items/drugs/focusinChem.ent", 1, -1},
         {"entities/items/papers/clipBoard02.ent", 1, 1},
         {"entities/items/drinks/fizzquakeClassic.ent", 4, -1}},
        // repair
        {{"entities/weapons/melee/crowbar.ent", 1, -1},
         {"entities/items/Enhancers/toolKit.ent", 1, 1},
         {"entities/items/drinks/booze.ent", 1, -1}},
        // pilot
        {{"entities/items/drinks/beer.ent", 6, -1},
         {"entities/items/drinks/booze.ent", 1, 1},
         {"entities/items/drinks/xxxxxBeer.ent", 2, -1},
         {"entities/items/books/GlossreelMag.ent", 1, -1}},
        // barter
        {{"entities/items/books/GlossreelMag.ent", 1, -1},
         {"entities/items/money/pullTabs.ent", 50, -1},
         {"entities/items/drinks/booze.ent", 1, -1}},
        // gambling
        {{"entities/items/money/scripKYV.ent", 500, 1}},
        // outdoorsman
        {{"entities/items/drugs/shieldolChem.ent", 1, -1}, {"entities/items/drugs/healingPowder.ent", 1, 1}},
    };
    // No range check: the caller keeps the skill within 0 and Skills::Count - 1. The table is
    // static, so the returned reference stays valid.
    return kits[skill];
}

// The movies the campaign's archive offers from the start: title key and file.
constexpr std::pair<const char*, const char*> kArchiveMovies[] = {
    {"movie_name_tut2a", "locale/missions/tutorial2/tut2a.bik"},
    {"movie_name_tut2b", "locale/missions/tutorial2/tut2b.bik"},
    {"movie_name_tut2c", "locale/missions/tutorial2/tut2c.bik"},
};

constexpr int32_t kLeaderOrder = 1;
// Ends in a slash because refresh appends the portrait name directly: a name "abc" gives
// "gui/char/big/abc".
constexpr const char* kBigPortraitFolder = "gui/char/big/";

// Reads the rules table of the language, where the names of stats, skills and traits are looked
// up; the buttons and titles take their words from language.text instead.
WideString gameText(const WideString& key)
{
    return language.rules().value(key);
}

// The format has to consume exactly one int: u"%02d" with 7 gives "07", and u"stat_rate%d" with 3
// gives the key "stat_rate3".
WideString formatted(const char16_t* format, int32_t value)
{
    WideString text;
    text.formatInto(format, static_cast<int>(value));
    return text;
}

// The attribute blocks of an actor; null for any other entity.
const ActorAttributes* blocksOf(Entity& entity)
{
    // The cast also sorts out the null entity that shown() can answer, so callers test one pointer
    // for both cases. The blocks belong to the actor and must not be used after it is destroyed.
    auto* actor = dynamic_cast<Actor*>(&entity);
    return actor != nullptr ? &actor->attributeBlocks() : nullptr;
}

} // namespace

// Joins the common kit and the kit of every tagged skill, in skill order, without merging equal
// files. With only skills 0 and 5 tagged the list has 6 + 2 + 3 = 11 entries, and the 9 mm rounds
// appear twice, as 48 and as 24. The order matters to giveItem: a later entry that names the same
// slot takes the place of an earlier one, so the spears for slot 0 push the submachine gun into
// the inventory.
std::vector<WCharacterSelection::KitItem> WCharacterSelection::startingKit(const uint8_t (&tags)[Skills::Count])
{
    Kit kit = kEveryone;
    for (int32_t skill = 0; skill < Skills::Count; ++skill)
        if (tags[skill] != 0)
            kit.insert(kit.end(), skillKit(skill).begin(), skillKit(skill).end());
    return kit;
}

// Loads one item and tries the wanted slot first, then the inventory; a negative slot means
// inventory only. True when the character ended up with the item, false when the file gave no
// entity or neither place took it.
bool WCharacterSelection::giveItem(Entity& character, const char* file, int32_t count, int32_t slot)
{
    EntityHandle item = loadEntityFile(WideString(file), -1);
    if (!item.isValid())
        return false;
    // Set before the item is placed, because equipItem is passed no count and takes the stack as
    // it is.
    item.get()->setQuantity(count);
    // The whole stack goes into the place; what the place held goes to the inventory.
    EntityHandle displaced;
    // A flags value of 0 is success here and for addItem below. Any other value falls through to
    // the inventory attempt.
    if (slot >= 0 && character.equipItem(item, displaced, slot, false).flags == 0) {
        if (displaced.isValid()) {
            EntityHandle stack;
            character.addItem(displaced, stack, displaced.get()->getQuantity(), false);
        }
        return true;
    }
    // Inventory only, or a place that refused it.
    EntityHandle stack;
    if (character.addItem(item, stack, count, false).flags == 0)
        return true;
    // Nobody holds the item at this point, so it is destroyed rather than left in the world
    // without an owner.
    item.get()->destroy();
    return false;
}

// Builds the fixed widgets first and loads the candidates after them, since the closing refresh
// writes into nearly all of those widgets. Everything made with new here is a child of this
// window, so the window tree deletes it and the members are only borrowed pointers.
WCharacterSelection::WCharacterSelection(halcyx::WWindow* parent) : WWindow(parent, Rect{0, 0, 800, 600})
{
    background_ = halcyx::imageProxyCache.getProxy(WideString("gui/back/sel_char"), 0);
    auto button = [this](Point at, const char* key, void (WCharacterSelection::*action)(const halcyx::Event&)) {
        return new WKYVButton(this, at, EventCallback(this, action), language.text(WideString(key)),
                              WKYVButton::Medium);
    };
    select_ = button(Point{113, 396}, "charSelectMenu_select", &WCharacterSelection::onSelect);
    new_ = button(Point{113, 524}, "charSelectMenu_new", &WCharacterSelection::onNew);
    modify_ = button(Point{526, 396}, "charSelectMenu_modify", &WCharacterSelection::onModify);
    back_ = button(Point{526, 524}, "genericGui_back", &WCharacterSelection::onBack);
    new WKYVLargeText(this, Rect{212, 456, 589, 478}, language.text(WideString("charSelectMenu_title")),
                      halcyx::Style::AlignCenter);
    auto arrow = [this](Point at, bool left, void (WCharacterSelection::*action)(const halcyx::Event&)) {
        auto* b = new halcyx::WImageButton(this, at, EventCallback(this, action),
                                           WideString(left ? "gui/btn/arrowL_up" : "gui/btn/arrowR_up"),
                                           WideString(left ? "gui/btn/arrowL_dn" : "gui/btn/arrowR_dn"), true);
        b->setPressSound(WideString("sound/game/BUTN_Arrow.wav"));
    };
    arrow(Point{363, 405}, true, &WCharacterSelection::onPrevious);
    arrow(Point{413, 405}, false, &WCharacterSelection::onNext);

    portrait_ = new halcyx::WPicture(this, Rect{60, 40, 485, 340}, WideString());
    portrait_->setTinted(true);
    halcyx::Font* textFont = style() != nullptr ? style()->normalFont() : nullptr;
    for (const Rect& panel : {Rect{360, 50, 475, 350}, Rect{490, 50, 530, 330}}) {
        auto* empty = new halcyx::WTextList(this, panel, textFont);
        empty->setOption(false);
    }
    storyText_ = new halcyx::WTextList(this, Rect{550, 50, 730, 330}, textFont);
    nameText_ = new WKYVText(this, Rect{378, 50, 528, 62}, WideString(), halcyx::Style::AlignLeft);
    // Row k is stat k for every character, so the label is written once and not kept; only the
    // value and its rating word change in refresh. Rows are 12 pixels apart: row 2 starts at y =
    // 87 + 24 = 111.
    for (int32_t k = 0; k < StatRows; ++k) {
        const int32_t y = 87 + 12 * k;
        new WKYVText(this, Rect{300, y, 430, y + 12}, gameText(WideString("name_") + WideString(Stats::names.name(k))),
                     halcyx::Style::AlignRight);
        statValues_[static_cast<size_t>(k)] =
            new WKYVText(this, Rect{435, y, 455, y + 12}, WideString(), halcyx::Style::AlignRight);
        statWords_[static_cast<size_t>(k)] =
            new WKYVText(this, Rect{467, y, 542, y + 12}, WideString(), halcyx::Style::AlignLeft);
    }
    // Here the labels are kept too, because the skills and traits named in the lower rows differ
    // from character to character. Row 5, the first skill row, starts at y = 190 + 60 = 250.
    for (int32_t k = 0; k < LowerRows; ++k) {
        const int32_t y = 190 + 12 * k;
        rowLabels_[static_cast<size_t>(k)] =
            new WKYVText(this, Rect{348, y, 473, y + 12}, WideString(), halcyx::Style::AlignRight);
        rowValues_[static_cast<size_t>(k)] =
            new WKYVText(this, Rect{480, y, 530, y + 12}, WideString(), halcyx::Style::AlignLeft);
    }

    // Comes before the loads, so that the candidates are made in the fresh world and not in the
    // one being replaced.
    recreateWorld();
    if (campaignData)
        for (const WideString& prefab : campaignData->prefabs) {
            // A file that does not load is skipped, so candidates_ can be shorter than the prefab
            // list. index_ counts in candidates_, not in prefabs.
            EntityHandle loaded = loadCharacterFile(prefab, 1);
            if (loaded.isValid())
                candidates_.push_back(loaded);
        }
    // Without a candidate the sheet would show the null entity, and Select would equip it.
    if (candidates_.empty()) {
        // New stays enabled, so a leader can still be created when no candidate loaded.
        select_->setEnabled(false);
        modify_->setEnabled(false);
    }
    index_ = 0;
    refresh();
}

WCharacterSelection::~WCharacterSelection() = default;

void WCharacterSelection::draw(halcyx::DrawContext& context)
{
    // Without the picture the whole window is filled with the style's panel colour; with neither
    // picture nor style nothing is drawn here.
    if (background_)
        context.drawImage(*background_, Point{0, 0});
    else if (halcyx::Style* s = style())
        context.rect(Rect{0, 0, width(), height()}, s->panelFaceColor().toColor32(), true);
}

// Goes to the title menu, unlike the Back button, which opens the single-player menu. The exit
// code is ignored.
void WCharacterSelection::requestClose(int32_t)
{
    if (canClose())
        new WMainMenu(menuManager); // replaces this screen
}

Entity& WCharacterSelection::shown()
{
    return *current_.get(); // a stale handle turns null and answers the null entity
}

// Rewrites the whole sheet from the current candidate. It has to run after every change of index_
// or of the shown character, since no widget follows the entity by itself.
void WCharacterSelection::refresh()
{
    // Taking the candidate again is what drops a character whose creation was cancelled. With an
    // empty list current_ keeps its handle, provided that is still valid.
    if (!candidates_.empty())
        current_ = candidates_[static_cast<size_t>(index_)];
    if (!current_.isValid())
        current_ = EntityHandle();
    Entity& character = shown();
    const WideString name = getEntityName(character);

    WideString upper = name;
    upper.toUpper();
    storyText_->setText(WideString());
    if (halcyx::Style* s = style())
        storyText_->setTextColor(s->windowTextColor(), false);
    storyText_->appendText(upper, 2);
    storyText_->appendText(language.text(WideString("charSelect_story")), 2);
    storyText_->appendText(WideString("\n\n"), 2);
    storyText_->appendText(getEntityDescription(character), 2);

    const WideString portraitName = character.getDisplayName();
    WideString portraitPath;
    // The display name doubles as the portrait's file name. An empty one, or one that is not a
    // simple name, leaves the path empty instead of being joined to the folder.
    if (!portraitName.isEmpty() && WPortrait::isSimpleName(portraitName)) {
        portraitPath = WideString(kBigPortraitFolder);
        portraitPath += portraitName;
    }
    portrait_->setImage(portraitPath, true);
    nameText_->setText(name);

    const ActorAttributes* blocks = blocksOf(character);
    // Stands in for the blocks of an entity that is no actor, so the rows below need no null
    // checks. It is static because fin and base keep references into it.
    static const ActorAttributes none;
    // Numbers shown on the sheet come from the final block; which skills are tagged and which
    // traits are taken is read from the base block.
    const Attributes& fin = (blocks != nullptr ? *blocks : none).final;
    const Attributes& base = (blocks != nullptr ? *blocks : none).base;
    for (int32_t k = 0; k < StatRows; ++k) {
        const int32_t value = fin.stats.value(k);
        statValues_[static_cast<size_t>(k)]->setText(formatted(u"%02d", value));
        // The rating number becomes part of a text key, so each value that statRating can return
        // needs its own "stat_rate" entry in the rules table.
        statWords_[static_cast<size_t>(k)]->setText(gameText(formatted(u"stat_rate%d", character::statRating(value))));
    }

    std::array<WideString, LowerRows> labels;
    std::array<WideString, LowerRows> values;
    const ActorStatus* status = character.getStatus();
    const int32_t hitPoints = status != nullptr ? status->hitPoints : 0;
    WideString health;
    health.formatInto(u"%d/%d", static_cast<int>(hitPoints),
                      static_cast<int>(fin.derived.value(Derived::MaxHitPoints)));
    labels[0] = gameText(WideString("name_maxHitPoints"));
    values[0] = health;
    labels[1] = gameText(WideString("name_armorClass"));
    values[1] = formatted(u"%d", fin.derived.value(Derived::ArmorClass));
    labels[2] = gameText(WideString("name_maxActionPoints"));
    values[2] = formatted(u"%d", fin.derived.value(Derived::MaxActionPoints));
    labels[3] = gameText(WideString("name_meleeDamage"));
    values[3] = formatted(u"%d", fin.derived.value(Derived::MeleeDamage));
    // Row 4 stays empty; rows 5 to 7 the first three tagged skills, rows 8 and 9 the first two traits.
    size_t row = 5;
    // Stops at row 8 even when more skills are tagged: with skills 0, 5, 6 and 7 tagged, rows 5 to
    // 7 show 0, 5 and 6, and skill 7 is left out.
    for (int32_t skill = 0; skill < Skills::Count && row < 8; ++skill)
        if (base.skills.tags[skill] != 0) {
            labels[row] = gameText(WideString("name_") + WideString(Skills::names.name(skill)));
            values[row] = formatted(u"%d%%", fin.skills.value(skill));
            ++row;
        }
    // Set outright, not carried on from the skills, so the traits start in row 8 even when fewer
    // than three skills are tagged.
    row = 8;
    for (int32_t trait = 0; trait < OTraits::OptionalCount && row < LowerRows; ++trait)
        if (base.otraits.value(trait) != 0)
            labels[row++] = gameText(WideString("name_") + WideString(OTraits::names.name(trait)));
    // Writes the empty rows as well; otherwise the skills or traits of the character shown before
    // would remain there.
    for (size_t k = 0; k < LowerRows; ++k) {
        rowLabels_[k]->setText(labels[k]);
        rowValues_[k]->setText(values[k]);
    }
}

// Wraps from the last candidate to the first: of three, index 2 becomes 3 and then 0. With an
// empty list the index also returns to 0.
void WCharacterSelection::showNext()
{
    if (++index_ >= static_cast<int32_t>(candidates_.size()))
        index_ = 0;
    refresh();
}

// Wraps from the first candidate to the last: of three, index 0 becomes -1 and then 2. The empty
// case is separate because size - 1 would leave the index at -1.
void WCharacterSelection::showPrevious()
{
    if (--index_ < 0)
        index_ = candidates_.empty() ? 0 : static_cast<int32_t>(candidates_.size()) - 1;
    refresh();
}

// Blocks until the character screen closes and returns its exit code. The screen works through the
// address of current_, so callers fetch the character with shown() again afterwards rather than
// rely on an earlier reference.
int32_t WCharacterSelection::runCharacterScreen()
{
    auto* screen = new WCharacter(this, &current_, character::Creation | character::NewCharacter);
    return screen->runModal();
}

void WCharacterSelection::createNew()
{
    Actor* made = Actor::createInWorld();
    if (made == nullptr)
        return; // the world's table is full: nothing to make a character of
    // Must be set before the character screen runs, because that screen is handed current_ and not
    // the new actor itself.
    current_ = made->handle();
    made->resetToRace();
    if (runCharacterScreen() == halcyx::kExitOk) {
        start();
        return;
    }
    refresh(); // the new actor stays in the world but is no candidate
}

// Edits the shown character in place. OK starts the campaign with it; any other exit code undoes
// the portrait and the name set here, then shows the sheet again.
void WCharacterSelection::modify()
{
    Entity& character = shown();
    // The bar's fill covers the strip below the character screen.
    auto* strip =
        new halcyx::WBackground(this, Rect{0, 472, 800, 600},
                                halcyx::imageProxyCache.getProxy(WideString("gui/back/game_bar_fill.png"), 0).get());
    strip->setLocalTiling(true);
    // Kept as a copy, since the display name on the entity may be different once the character
    // screen closes.
    const WideString portraitName = character.getDisplayName();
    character.setCustomName(getEntityName(character));
    const int32_t code = runCharacterScreen();
    // Closed before the code is examined, so the strip is gone both when the campaign starts and
    // when the selection screen comes back.
    strip->close(halcyx::kExitCancel);
    if (code == halcyx::kExitOk) {
        start();
        return;
    }
    // Cancelled: the portrait comes back and the own name goes, so that the text tables name the character again.
    Entity& again = shown();
    again.setDisplayName(portraitName);
    again.setCustomName(WideString());
    refresh();
}

// Makes the character the campaign's leader: archive movies, starting kit, order number, squad
// level, then storage. Storing comes last so that the character already has his equipment and
// order number. An entity that is no actor gets no kit and leaves the squad level alone.
void WCharacterSelection::enlistLeader(Entity& character)
{
    if (!campaignData)
        return;
    // The two lists grow in step, so a title and its file share the same index; adding to only one
    // of them would pair later titles with the wrong movies. Each call appends all three movies
    // again.
    for (const auto& [title, file] : kArchiveMovies) {
        campaignData->archiveTitleKeys.emplace_back(title);
        campaignData->archiveBinkFiles.emplace_back(file);
    }
    if (const ActorAttributes* blocks = blocksOf(character))
        for (const KitItem& item : startingKit(blocks->base.skills.tags))
            giveItem(character, item.file, item.count, item.slot);
    character.setOrderNumber(kLeaderOrder);
    // The squad's level is the leader's from the start: the encounters met before the squad first leaves a
    // mission are scaled to him, not to the campaign's default level (storing him here finds no leader, the
    // selection's world having no players).
    if (character.isActor())
        campaignData->squadLevel = character.getLevel();
    campaignData->storeSquadMember(character.handle());
}

void WCharacterSelection::start()
{
    if (!campaignData)
        return;
    // Has to precede the loop below, because the shown character is usually one of the candidates
    // that the loop destroys.
    enlistLeader(shown());
    for (EntityHandle& candidate : candidates_)
        if (candidate.isValid())
            candidate.get()->destroy();
    // From here on only locals and the global menuManager are used, no member of this screen. Keep
    // it so, as the game and the menus opened below put other screens in its place.
    candidates_.clear();

    WideString errorText;
    {
        // The inner block destroys the client before returnToFrontEnd opens the next screen or
        // plays a pending saved game with a client of its own. The error text is declared outside
        // so that it outlives the client.
        Client client(menuManager);
        try {
            client.runMode(Client::kCampaign);
        } catch (const halcyx::XRuntime& error) {
            errorText = error.message();
        }
    }
    // The first flag selects the single-player menu as the place to return to when no end screen
    // is due; an empty error text shows no message box.
    returnToFrontEnd(menuManager, errorText, true, false);
}

void WCharacterSelection::onSelect(const halcyx::Event&)
{
    start();
}

void WCharacterSelection::onNew(const halcyx::Event&)
{
    createNew();
}

void WCharacterSelection::onModify(const halcyx::Event&)
{
    modify();
}

void WCharacterSelection::onBack(const halcyx::Event&)
{
    new WSingleMain(menuManager); // replaces this screen
}

void WCharacterSelection::onPrevious(const halcyx::Event&)
{
    showPrevious();
}

void WCharacterSelection::onNext(const halcyx::Event&)
{
    showNext();
}

} // namespace kyv
