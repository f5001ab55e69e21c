/*
 * Runs a screen on which characters move between a candidate list and a squad. A click on a row or
 * a squad portrait leads to showCharacter, which moves the selected flag and records the character
 * in shown_. The enabled state of the two arrows then says whether that character can be added or
 * removed, and later clicks act on that state. Squad operations are virtual, with base versions
 * that describe an empty squad, and refreshList builds its rows from candidates_, which must be
 * filled first.
 */
#include "game/gui/character/WRecruit.h"

#include <algorithm>

#include "common/Language.h"
#include "common/WKYVButton.h"
#include "common/WKYVLargeText.h"
#include "common/WKYVText.h"
#include "game/entity/Entity.h"
#include "game/gui/character/CharacterHost.h"
#include "game/gui/character/CharacterRules.h"
#include "game/gui/character/WCharacter.h"
#include "game/gui/character/WPortrait.h"
#include "game/world/EntityNames.h"
#include "game/world/Player.h"
#include "game/world/SquadRules.h"
#include "game/world/World.h"
#include "halcyx/gui/FormattedText.h"
#include "halcyx/gui/WBackground.h"
#include "halcyx/gui/WImageButton.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WPicture.h"
#include "halcyx/gui/WTextList.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/WindowEvent.h"

namespace kyv {

using halcyx::Point;
using halcyx::Rect;
using halcyx::WideString;

namespace {
constexpr const char* kArrowSound = "sound/game/BUTN_Arrow.wav";
} // namespace

// ---- WRecruitItem

WRecruitItem::WRecruitItem(EntityHandle member, const halcyx::EventCallback& select,
                           const halcyx::EventCallback& activate)
    : WListItem(Point{WPortrait::kWidth, WPortrait::kHeight}, select, activate), member_(member)
{
    portrait_ = new WPortrait(this, Rect{0, 0, WPortrait::kWidth, WPortrait::kHeight});
}

WRecruitItem::~WRecruitItem() = default;

void WRecruitItem::onUpdate()
{
    WListItem::onUpdate();
    portrait_->setSelected(isSelected());
    portrait_->setStyle(style());
}

uint8_t WRecruitItem::onMousePress(const Point& point, uint8_t button, halcyx::KeyModifiers modifiers)
{
    if (button != 2)
        return WListItem::onMousePress(point, button, modifiers);
    // The selection has to come first: WRecruit::onRowActivated chooses between adding and
    // removing by the arrows, and those are set when a row is selected.
    select();
    activate();
    return 1;
}

// ---- WRecruit

WRecruit::WRecruit(halcyx::WWindow* parent, bool showPoints, const WideString& background, int32_t usableSlots)
    : ClientWindow(parent, Rect{0, 0, kWidth, kHeight}), showPoints_(showPoints ? 1 : 0)
{
    centerInParent();
    if (World* world = World::current.get()) {
        world->setPaused(true);
        // Remembered so that the destructor can tell whether the current world is the one paused
        // here.
        pausedWorld_ = world;
    }
    const halcyx::Style* s = style();
    new halcyx::WPicture(this, Point{0, 0}, background);
    // The panel gets this screen as its owner while the screen is still being built. That works
    // because the panel's constructor stores the pointer without calling through it; the owner is
    // asked later, on updates and clicks.
    squadPanel_ = new WPortraitWindow(this, this, true, showPoints, usableSlots);
    squadPanel_->moveTo(Point{600, 55});
    listBox_ = new halcyx::WListBox(this, Rect{39, 99, 372, 442});
    listBox_->setOpaque(false);
    bigPortrait_ = WPortrait::WPortraitWithRect(this, Point{463, 92});
    bigPortrait_->setShowName(CharacterHost::current != nullptr);
    new WKYVLargeText(this, Rect{232, 14, 571, 41}, language.guiText().get(WideString("singleMenu_recruit")), 2);
    nameText_ = new WKYVText(this, Rect{427, 206, 574, 220}, WideString(), 0);
    auto* rule = new halcyx::WBackground(this, Rect{425, 221, 575, 222});
    description_ = new halcyx::WTextList(this, Rect{427, 223, 574, 456}, s != nullptr ? s->consoleFont() : nullptr);
    if (s != nullptr) {
        rule->setColor(s->consoleGreenColor());
        description_->setTextColor(s->consoleGreenColor(), false);
    }
    doneButton_ = new WKYVButton(this, Point{650, 555}, halcyx::EventCallback(this, &WRecruit::onDone),
                                 language.guiText().get(WideString("genericGui_done")), WKYVButton::Small);
    addArrow_ = new halcyx::WImageButton(this, Point{416, 100}, halcyx::EventCallback(this, &WRecruit::onAddArrow),
                                         WideString("gui/btn/arrowR_up"), WideString("gui/btn/arrowR_dn"), true);
    removeArrow_ =
        new halcyx::WImageButton(this, Point{416, 146}, halcyx::EventCallback(this, &WRecruit::onRemoveArrow),
                                 WideString("gui/btn/arrowL_up"), WideString("gui/btn/arrowL_dn"), true);
    addArrow_->setPressSound(WideString(kArrowSound));
    removeArrow_->setPressSound(WideString(kArrowSound));
    viewButton_ = new WKYVButton(this, Point{437, 63}, halcyx::EventCallback(this, &WRecruit::onView),
                                 language.guiText().get(WideString("char_view")), WKYVButton::Small);
}

WRecruit::~WRecruit()
{
    // The pointer is compared before it is used, because the paused world may have been replaced
    // and destroyed meanwhile. A different current world was not paused by this screen and is left
    // alone.
    if (pausedWorld_ != nullptr && pausedWorld_ == World::current.get())
        pausedWorld_->setPaused(false);
}

void WRecruit::selectCharacter(EntityHandle character)
{
    // A row's character is treated as a candidate, so adding depends on room alone: with 5 of 6
    // members the add arrow is enabled, with 6 of 6 it is not.
    addArrow_->setEnabled(memberCount() < maxMembers());
    removeArrow_->setEnabled(false);
    showCharacter(character);
}

void WRecruit::showCharacter(EntityHandle character)
{
    Entity* entity = character.get();
    bigPortrait_->loadCharacterPortrait(character);
    nameText_->setText(getEntityName(*entity));
    // Escaping makes characters that the text list would read as formatting appear as plain text.
    description_->setText(halcyx::FormattedText::escape(getEntityDescription(*entity)));
    const int32_t stamp = Player::selectionStamp();
    // The old character loses the flag before the new one gains it, and both changes carry the
    // same stamp. onRemovePressed finds its member by this flag, so it must not stay on a
    // character no longer shown. The handle is tested because the old entity may be gone by now.
    if (shown_.isValid() && shown_ != character)
        shown_.get()->setSelected(false, stamp);
    if (character.isValid())
        entity->setSelected(true, stamp);
    shown_ = character.isValid() ? character : EntityHandle();
}

void WRecruit::onSquadSlotClicked(int32_t index)
{
    // Members fill the positions from 0 without gaps. A click on an empty position therefore adds
    // at the end, wherever it fell: with 2 members, a click on position 5 adds at position 2.
    if (index < memberCount()) {
        showCharacter(memberAt(index));
        listBox_->clearSelection(false);
        addArrow_->setEnabled(false);
        removeArrow_->setEnabled(!(leaderFixed() && index < 1));
    } else if (addArrow_->isEnabled()) {
        addMember(memberCount());
    }
}

EntityHandle WRecruit::selectedRowCharacter() const
{
    // The cast gives null both when no row is selected and when the item is of another class, so
    // one test covers the two cases.
    auto* row = dynamic_cast<WRecruitItem*>(listBox_->getSelectedItem());
    return row != nullptr && row->member().isValid() ? row->member() : EntityHandle();
}

void WRecruit::onRowSelected(const halcyx::Event& /*event*/)
{
    selectCharacter(selectedRowCharacter());
}

void WRecruit::onRowActivated(const halcyx::Event& /*event*/)
{
    if (addArrow_->isEnabled())
        onAddPressed();
    else if (removeArrow_->isEnabled())
        onRemovePressed();
}

void WRecruit::onAddPressed()
{
    // The count is taken before the addition, because it names the free position and afterwards
    // the new member's own: with 2 members the candidate goes to position 2, and the click on 2
    // then shows it with the arrows set for a member.
    const int32_t n = memberCount();
    addMember(n);
    onSquadSlotClicked(n);
}

void WRecruit::onRemovePressed()
{
    // The handle is kept apart from the position, which no longer names this member once it is
    // removed. The walk stops at the first selected member, and the handle then serves to find its
    // candidate row.
    EntityHandle removed;
    for (int32_t i = 0; i < memberSlots(); ++i) {
        EntityHandle member = memberAt(i);
        if (member.isValid() && member.get()->isSelected()) {
            removed = member;
            removeMember(i);
            break;
        }
    }
    selectRowOf(removed);
    // selectRowOf raises no callback, so the row is shown explicitly. This also sets the arrows
    // again, now with the freed place counted.
    selectCharacter(selectedRowCharacter());
}

void WRecruit::onViewCharacter()
{
    if (!shown_.isValid())
        return;
    // The screen is given the address of a local copy, so shown_ is out of its reach; the copy
    // lives until the modal run returns.
    EntityHandle character = shown_;
    auto* screen = new WCharacter(this, &character, character::ReadOnly);
    screen->runModal();
}

void WRecruit::selectRowOf(EntityHandle character)
{
    const std::vector<halcyx::WListItem*>& rows = listBox_->getItems();
    for (size_t i = 0; i < rows.size(); ++i) {
        auto* row = dynamic_cast<WRecruitItem*>(rows[i]);
        if (row != nullptr && character.isValid() && row->member() == character) {
            listBox_->selectIndex(static_cast<int32_t>(i), true);
            return;
        }
    }
    // Reached for an empty handle too, as after a remove that found no selected member.
    listBox_->selectIndex(0, true);
}

void WRecruit::dropStaleCandidates()
{
    // This must run before sorting, since the compare functions use the entities behind the
    // handles without testing them.
    candidates_.erase(std::remove_if(candidates_.begin(), candidates_.end(),
                                     [](EntityHandle h) { return !h.isValid(); }),
                      candidates_.end());
}

bool WRecruit::compareByCost(EntityHandle a, EntityHandle b)
{
    Entity* x = a.get();
    Entity* y = b.get();
    // Life outweighs cost: a living character of cost 100 comes before a dead one of cost 900.
    // Cost is compared when both are alive or both dead.
    if (x->isAlive() != y->isAlive())
        return x->isAlive();
    return squad::characterCost(*x) > squad::characterCost(*y);
}

bool WRecruit::compareByRank(EntityHandle a, EntityHandle b)
{
    Entity* x = a.get();
    Entity* y = b.get();
    if (x->isAlive() != y->isAlive())
        return x->isAlive();
    // The comparison is strict, so two equal ranks give false both ways, as the standard sort
    // requires.
    return x->getRankNumber() > y->getRankNumber();
}

void WRecruit::refreshList()
{
    dropStaleCandidates();
    // Equal keys keep their order, so every rebuild lists them alike.
    std::stable_sort(candidates_.begin(), candidates_.end(), showPoints_ ? compareByCost : compareByRank);
    // Both values are read before setItems replaces the rows. The selection is restored by index,
    // not by character, and a negative index means there was none to restore.
    const int32_t top = listBox_->getScrollOffset();
    const int32_t selected = listBox_->getSelectedIndex();
    std::vector<halcyx::WListItem*> rows;
    for (EntityHandle candidate : candidates_) {
        Entity* entity = candidate.get();
        // listed and markRow are virtual. Calling this method from the WRecruit constructor would
        // reach the base versions, not those of a derived screen.
        if (!listed(*entity))
            continue;
        auto* row = new WRecruitItem(candidate, halcyx::EventCallback(this, &WRecruit::onRowSelected),
                                     halcyx::EventCallback(this, &WRecruit::onRowActivated));
        WPortrait* portrait = row->portrait();
        portrait->setShowName(true);
        portrait->loadCharacterPortrait(candidate);
        portrait->setShowPoints(showPoints_ != 0);
        markRow(*portrait, *entity);
        rows.push_back(row);
    }
    listBox_->setItems(rows);
    listBox_->scrollTo(top);
    if (selected >= 0)
        listBox_->selectIndex(selected, false);
}

void WRecruit::onAddArrow(const halcyx::Event& /*event*/)
{
    onAddPressed();
}

void WRecruit::onRemoveArrow(const halcyx::Event& /*event*/)
{
    onRemovePressed();
}

void WRecruit::onDone(const halcyx::Event& /*event*/)
{
    finish();
}

void WRecruit::onView(const halcyx::Event& /*event*/)
{
    onViewCharacter();
}

} // namespace kyv
