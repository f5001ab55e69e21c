/*
 * Runs the character screen, on which a character is made, reviewed or levelled. Player edits
 * change the blocks in working_ and are recorded in changes_; recompute() then brings the derived
 * values up to date and the refresh methods put them on the widgets. Done goes through commit(),
 * which sends the record to the peers in a network game, replays or adds it on the actor, or
 * merges only the differences into an actor that may have changed meanwhile. While creating, race,
 * name, sex and tints also go straight to the entity, so that portrait and figure can show them.
 */
#include "game/gui/character/WCharacter.h"

#include <utility>

#include "game/campaign/CampaignData.h"
#include "common/Language.h"
#include "common/TextLines.h"
#include "common/WKYVButton.h"
#include "common/WKYVCheckBox.h"
#include "common/WKYVEditBox.h"
#include "common/WKYVInputBox.h"
#include "common/WKYVMessageBox.h"
#include "common/WKYVSelectText.h"
#include "common/WKYVText.h"
#include "common/WPullDownColorList.h"
#include "game/core/CharacterProfile.h"
#include "game/core/Experience.h"
#include "game/core/PerkTable.h"
#include "game/core/Tables.h"
#include "common/TintPresets.h"
#include "game/entity/Entity.h"
#include "game/entity/actor/Actor.h"
#include "game/gui/WSaveCharScreen.h"
#include "game/gui/WKadloDesc.h"
#include "game/gui/character/CharacterHost.h"
#include "game/gui/character/CharacterPickers.h"
#include "game/gui/character/WPortrait.h"
#include "game/gui/character/WPortraitWindow.h"
#include "game/net/Client.h"
#include "game/widgets/WEntityDisplay.h"
#include "game/widgets/WPickPerk.h"
#include "game/world/EntityNames.h"
#include "game/world/World.h"
#include "halcyx/event/EventCallback.h"
#include "halcyx/gui/WImageButton.h"
#include "halcyx/gui/WPicture.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/ExitCode.h"
#include "halcyx/window/WindowEvent.h"

namespace kyv {

using halcyx::Point;
using halcyx::Rect;
using halcyx::WideString;

namespace {
// The screen's frame: placed as if 800 x 600, but only 472 high above the HUD bar.
constexpr int32_t kFrameWidth = 800;
// Used for centring even when the window is only kReviewHeight high. A parent of 1024 x 768 gives
// x = (1024 - 800) / 2 = 112 and y = (768 - 600) / 2 = 84, so the first rectangle runs from 112,
// 84 to 912, 556.
constexpr int32_t kFrameHeight = 600;
constexpr int32_t kReviewHeight = 472;
// Limits typing in the name dialog; applyName() still asks setName() whether the text is accepted.
constexpr int32_t kNameLength = 11;

// Puts on each value of `now` what the screen changed of it (`worked` against `opened`); values the
// screen left alone keep what they are now.
template <class T, size_t N> void putChanges(T (&now)[N], const T (&opened)[N], const T (&worked)[N])
{
    // Adds the difference instead of copying the value, so a change made elsewhere survives. With
    // opened 5, worked 7 and now 6 the result is 6 + (7 - 5) = 8; copying would give 7 and lose
    // the point gained meanwhile.
    for (size_t i = 0; i < N; ++i)
        if (worked[i] != opened[i])
            now[i] = static_cast<T>(now[i] + (worked[i] - opened[i]));
}
template <size_t N> void putFlags(uint8_t (&now)[N], const uint8_t (&opened)[N], const uint8_t (&worked)[N])
{
    // Flags are copied, not added: with opened 0, worked 1 and now already 1, a difference would
    // make 2. A flag the screen left alone keeps its present value.
    for (size_t i = 0; i < N; ++i)
        if (worked[i] != opened[i])
            now[i] = worked[i];
}

// The entity's base block now with the screen's changes put on it.
Attributes withScreenChanges(const Attributes& now, const Attributes& opened, const Attributes& worked)
{
    // Starts from the present block, so a value that neither helper touches stays as the entity
    // has it. Numbers are merged by difference, tags and trait flags by replacement.
    Attributes merged;
    merged.assign(now);
    putChanges(merged.stats.values, opened.stats.values, worked.stats.values);
    putChanges(merged.traits.values, opened.traits.values, worked.traits.values);
    putChanges(merged.derived.values, opened.derived.values, worked.derived.values);
    putChanges(merged.skills.values, opened.skills.values, worked.skills.values);
    putFlags(merged.skills.tags, opened.skills.tags, worked.skills.tags);
    putFlags(merged.otraits.flags, opened.otraits.flags, worked.otraits.flags);
    putChanges(merged.perks.ranks, opened.perks.ranks, worked.perks.ranks);
    putChanges(merged.chems.values, opened.chems.values, worked.chems.values);
    // Perk progress is a running count and is merged by difference, while temporaryEffect below is
    // taken over whole once the screen has changed it.
    if (worked.levSincePerk != opened.levSincePerk)
        merged.levSincePerk += worked.levSincePerk - opened.levSincePerk;
    if (worked.temporaryEffect != opened.temporaryEffect)
        merged.temporaryEffect = worked.temporaryEffect;
    return merged;
}

// The entity's status now with the screen's changes put on it.
ActorStatus withScreenChanges(const ActorStatus& now, const ActorStatus& opened, const ActorStatus& worked)
{
    ActorStatus merged = now;
    // The same merge by difference for single fields. Opened with 30 hit points, healed here to 35
    // and meanwhile hurt down to 22, the actor ends with 22 + (35 - 30) = 27. Fields not passed to
    // it, goneUpLevel among them, keep the value in `now`.
    auto put = [](auto& value, auto before, auto after) {
        if (after != before)
            value += after - before;
    };
    put(merged.hitPoints, opened.hitPoints, worked.hitPoints);
    put(merged.bandageLevel, opened.bandageLevel, worked.bandageLevel);
    put(merged.actionPoints, opened.actionPoints, worked.actionPoints);
    put(merged.radPoints, opened.radPoints, worked.radPoints);
    put(merged.radLevel, opened.radLevel, worked.radLevel);
    put(merged.poisonPoints, opened.poisonPoints, worked.poisonPoints);
    put(merged.poisonLevel, opened.poisonLevel, worked.poisonLevel);
    put(merged.overdosePoints, opened.overdosePoints, worked.overdosePoints);
    return merged;
}
} // namespace

// Looks the key up in the game-data words (skills, traits, races), a different table from the
// interface texts that language.text() reads.
WideString WCharacter::rules(const WideString& key)
{
    return language.rules().get(key);
}

// The order matters here: the save button has to exist before loadFromEntity(), which decides
// whether it is shown, and the blocks have to be loaded before the panels are built and refreshed
// from them.
WCharacter::WCharacter(halcyx::WWindow* parent, const EntityHandle* character, uint8_t flags)
    : WWindow(parent, Rect{0, 0, 0, 0}), flags_(flags),
      widgets_(character::widgetsFor(flags_, CharacterHost::current != nullptr))
{
    const int32_t x = parent != nullptr ? (parent->width() - kFrameWidth) / 2 : 0;
    const int32_t y = parent != nullptr ? (parent->height() - kFrameHeight) / 2 : 0;
    setRect(Rect{x, y, x + kFrameWidth, y + kReviewHeight});

    // The world stops while the screen is open, except in the first tutorial, which keeps running.
    if (World* world = World::current.get()) {
        if (world->header.speechFile != WideString(FirstTutorialSpeech)) {
            // The world is remembered only when this screen paused it. In the first tutorial
            // pausedWorld_ is not set, so releasePause() has nothing to undo.
            world->setPaused(true);
            pausedWorld_ = world;
        }
    }
    const halcyx::EventCallback button(this, &WCharacter::onButton);
    if (widgets_.saveButton) {
        saveButton_ = new WKYVButton(this, Point{645, 442}, button, language.text(WideString("genericGui_save")),
                                     WKYVButton::Small);
        // Starts hidden; loadFromEntity() shows it only for a character whose own history can be
        // saved.
        saveButton_->hide();
    }
    character_ = character != nullptr ? *character : EntityHandle();
    if (!character_.isValid())
        character_ = EntityHandle();
    // Kept for onCancel(), because recompute() overwrites the entity's race while a character is
    // being made.
    openRace_ = entity().getRaceType();
    loadFromEntity();

    halcyx::WPicture* background = nullptr;
    if (flags_.creation) {
        background = new halcyx::WPicture(this, Point{0, 0}, WideString("gui/back/CharCreate"));
    } else {
        background = new halcyx::WPicture(this, Point{0, 0}, WideString("gui/back/CharReview"));
        if (widgets_.fullFrame) {
            new halcyx::WPicture(this, Point{0, kReviewHeight}, WideString("gui/back/Char_filler"));
            new halcyx::WPicture(this, Point{600, 0}, WideString("gui/back/CharRightFill"));
        }
    }
    // The picture is created after the save button, so it has to be moved behind its siblings or
    // it would cover that button.
    background->sendToBack();
    // The full frame includes the filler pictures and takes the whole 800 x 600. Otherwise the
    // window shrinks to its background, and a picture with no width or height leaves the rectangle
    // set above.
    if (widgets_.fullFrame)
        setSize(Point{kFrameWidth, kFrameHeight});
    else if (background->width() > 0 && background->height() > 0)
        setSize(Point{background->width(), background->height()});

    doneButton_ = new WKYVButton(this, Point{320, 442}, button, language.text(WideString("genericGui_done")),
                                 WKYVButton::Small);
    if (widgets_.cancelButton)
        cancelButton_ = new WKYVButton(this, Point{450, 442}, button,
                                       language.text(WideString("genericGui_cancel")), WKYVButton::Small);
    descPanel_ = new WKadloDesc(this, Point{305, 261});
    // The finder searches labelKeys_ when it is called, not now, so labels added later by the
    // panel builders are found too. It gives null for an unknown key or for a label that is not a
    // select text.
    descPanel_->setLabelFinder([this](const WideString& key) -> WKYVSelectText* {
        for (const auto& [label, labelKey] : labelKeys_)
            if (labelKey == key)
                if (auto* text = dynamic_cast<WKYVSelectText*>(label))
                    return text;
        return nullptr;
    });

    buildNameRow();
    buildStatsPanel();
    buildSkillsPanel();
    buildStatusPanel();
    if (widgets_.squadPanel)
        squadPanel_ = new WPortraitWindow(this, nullptr, false, false, 6);
    if (widgets_.traitsGrid)
        buildTraitsGrid();
    if (widgets_.tabs)
        buildTabs();
    perksButton_ = new WKYVButton(this, Point{640, 419}, button, rules(WideString("name_perks")), WKYVButton::Small);
    // refreshNameRow() decides when it appears, which is after a perk choice was put off while
    // perks are still to be taken.
    perksButton_->hide();

    refreshAll();
    if (!flags_.creation)
        descPanel_->showItem(entity());
    // The perk dialog runs modally inside the constructor, so every panel must be built before
    // this point: a perk taken here ends in refreshAll(). A cancelled choice sets the flag that
    // lets the perks button offer it again.
    if (widgets_.perkChoiceAtOpen && !choosePerks())
        perkChoiceCancelled_ = 1;
    refreshNameRow();
}

WCharacter::~WCharacter()
{
    releasePause();
}

void WCharacter::onClose()
{
    // A closed screen no longer holds the world, though it is deleted a frame later.
    releasePause();
    WWindow::onClose();
}

// Called from both onClose() and the destructor. The first call clears pausedWorld_, so the second
// cannot release a pause that someone else has taken since. The comparison with the current world
// also keeps a replaced world from being touched through the old pointer.
void WCharacter::releasePause()
{
    // Only the pause this screen took, once, and only on the world it paused.
    if (pausedWorld_ != nullptr && pausedWorld_ == World::current.get())
        pausedWorld_->setPaused(false);
    pausedWorld_ = nullptr;
}

// Resolves the handle on each call instead of keeping a pointer, and swaps a handle that has
// become invalid for an empty one before using it.
Entity& WCharacter::entity()
{
    if (!character_.isValid())
        character_ = EntityHandle();
    return *character_.get();
}

// Replaces one list, ignoring a list number out of range. Index -1 makes refreshPortrait() look
// for the entity's picture again, since the old index may mean another name or lie past the end of
// the new list.
void WCharacter::setPortraitList(character::PortraitList list, std::vector<WideString> names)
{
    if (list >= 0 && list < character::ListCount)
        portraitLists_[static_cast<size_t>(list)] = character::portraitNames(names);
    portraitIndex_ = -1;
}

// ---- Life cycle

void WCharacter::loadFromEntity()
{
    // Used at opening and again when the screen moves to another squad member, so it must reset
    // the record, the history and the baselines, or the edits of one character would count for the
    // next.
    changes_.clearRecords();
    Entity& e = entity();
    if (flags_.creation) {
        // A character made in this screen before (a ready-made one, say) is changed, not made anew: its own
        // history goes on, so that Done replays the choices it was made with followed by the new ones.
        const AttributeChanges* own = e.getAttributeChanges();
        if (own != nullptr && own->startsWithNewCharacter())
            changes_ = *own;
        else
            changes_.setRace(working_, e.getRaceType(), false);
    } else if (saveButton_ != nullptr) {
        const AttributeChanges* own = e.getAttributeChanges();
        // Saving needs a history that begins with a new character; one that holds only later level
        // changes could not rebuild the character from nothing.
        saveButton_->setVisible(own != nullptr && !own->isEmpty() && own->startsWithNewCharacter());
    }
    raceName_ = e.getRaceType();
    if (const Attributes* base = e.getBaseAttributes())
        working_.base.assign(*base);
    committed_.assign(working_.base);
    // The history restarts with the loaded block as its single entry, as it does after each
    // commit.
    levelHistory_.clear();
    levelHistory_.push_back(working_.base);
    if (const Attributes* modifiers = e.getModifierAttributes())
        working_.modifiers.assign(*modifiers);
    reloadRaceLimits();
    if (const ActorStatus* status = e.getStatus())
        status_ = *status;
    // These two copies are the baseline that commit() measures the player's changes against. They
    // hold what the entity had on loading and are renewed after each successful commit.
    openedBase_.assign(working_.base);
    openedStatus_ = status_;
    recompute();
}

void WCharacter::reloadRaceLimits()
{
    raceLimits_ = gameData.getRaceBaseStats(gameData.raceIndexOf(raceName_));
}

void WCharacter::recompute()
{
    Entity& e = entity();
    // The entity takes the chosen race at once, so that the portrait and figure can follow it.
    // onCancel() puts the opening race back.
    if (flags_.creation && character_.isValid()) {
        e.setItemType(raceName_);
        e.setSprite(WideString());
    }
    working_.changeRace(raceName_, flags_.unchecked);
    // Works the character out a second time on a copy with empty modifiers. choosePerks() offers
    // perks by this result, so temporary modifiers neither open nor bar a perk.
    ActorAttributes bare = working_;
    bare.modifiers = Attributes();
    bare.recompute();
    withoutModifiers_.assign(bare.final);
    withoutModifiers_.sequence = bare.final.sequence;
    // A character being made has at least 1 hit point, even when the loaded status had none.
    if (flags_.creation && status_.hitPoints < 1)
        status_.hitPoints = 1;
    // Needed only where the portrait shows points. The portrait is still missing when
    // loadFromEntity() runs from the constructor, hence the null test.
    if (portrait_ != nullptr && (flags_.multiplayer || flags_.readOnly))
        portrait_->setPoints(Tables::recruitCost(working_.final.pointValue()));
}

void WCharacter::refreshAll()
{
    // Rereads everything on show, after a load, a race change or a perk. Creation shows the traits
    // where the other uses show the current tab.
    refreshNameRow();
    refreshStats();
    refreshSkills();
    refreshStatus();
    if (flags_.creation)
        refreshTraits();
    else
        refreshTab();
}

void WCharacter::onDone()
{
    // A read-only screen closes with the cancel code and never reaches commit().
    if (flags_.readOnly) {
        requestClose(halcyx::kExitCancel);
        return;
    }
    // A refused commit leaves the screen open with its changes, so the player can correct them.
    if (!commit())
        return;
    if (CharacterHost::current != nullptr)
        CharacterHost::current->closePanels();
    // closePanels() may already have begun closing this screen, so a second request is made only
    // when it has not.
    if (!isClosing())
        requestClose(halcyx::kExitOk);
}

void WCharacter::onCancel()
{
    // Undoes what recompute() wrote on the entity during creation. The empty sprite name drops the
    // one that belonged to the other race.
    if (flags_.creation && character_.isValid()) {
        entity().setItemType(openRace_);
        entity().setSprite(WideString());
    }
    if (CharacterHost::current != nullptr)
        CharacterHost::current->closePanels();
    if (!isClosing())
        requestClose(halcyx::kExitCancel);
}

void WCharacter::onSave()
{
    halcyx::WWindow* parent = CharacterHost::current != nullptr ? CharacterHost::current->hostWindow() : this;
    auto* screen = new WSaveCharScreen(parent, character_, true);
    screen->runModal();
}

bool WCharacter::changesPass() const
{
    // What every peer does with the delta (applyAttributeChanges), on copies.
    EntityHandle handle = character_;
    Entity& e = *handle.get();
    const AttributeChanges* own = e.getAttributeChanges();
    if (own == nullptr)
        return false;
    // The blocks are built from the entity and not from working_, which already contains the
    // changes; checking against working_ would count them twice.
    ActorAttributes blocks;
    if (const Attributes* base = e.getBaseAttributes())
        blocks.base.assign(*base);
    if (const Attributes* modifiers = e.getModifierAttributes())
        blocks.modifiers.assign(*modifiers);
    blocks.recompute();
    // An actor with an empty history has the record replayed as its whole history. With a history,
    // the record is added to a copy of it as level changes. The working copies keep changes_
    // itself intact for sending.
    if (own->isEmpty()) {
        AttributeChanges replayed = changes_;
        CharacterProfile profile;
        return replayed.replay(&profile, blocks, true);
    }
    AttributeChanges history = *own;
    return history.applyLevelChanges(blocks, changes_, true, true);
}

bool WCharacter::commit()
{
    World* world = World::current.get();
    if (world != nullptr && world->isMultiplayerGame()) {
        // A network game: the changes go to every peer, which applies them with checks. They are sent
        // only when the same checks pass here, and once: a second Done finds the list empty.
        if (CharacterHost::current == nullptr || changes_.isEmpty())
            return true;
        Client* client = CharacterHost::current->hostClient();
        if (!changesPass()) {
            WKYVMessageBox::showError(this, language.text(WideString("char_invalid")));
            return false;
        }
        if (client != nullptr)
            client->sendCharDelta(changes_, character_);
        changes_.clearRecords();
        return true;
    }
    // Nothing changed since the last commit: nothing to check or write again.
    if (committedOnce_ != 0 && changes_.isEmpty())
        return true;
    // The first commit for a character gets this far even with an empty record, so its status is
    // still written. The creation checks must come before the record is applied, because they too
    // work on changes_.
    if (flags_.creation && !validateCreation())
        return false;
    Entity& e = entity();
    // Attributes and status are written through Actor, so any other kind of entity is refused here
    // before something is changed.
    auto* actor = dynamic_cast<Actor*>(&e);
    if (actor == nullptr)
        return false;
    const bool check = !flags_.unchecked;
    if (flags_.creation || flags_.multiplayer) {
        AttributeChanges* own = actor->getAttributeChanges();
        bool applied = true;
        if (!changes_.isEmpty()) {
            // A record that starts a new character (every record of the creation screen) is the whole
            // history: the character is replayed from it. Anything else adds level changes to its own.
            const bool wholeHistory = flags_.creation && changes_.startsWithNewCharacter();
            // Level changes go to an actor with a history of its own or with no history object at
            // all. A whole history, or an actor whose history exists but is empty, takes the other
            // branch, where the display name is recorded first so that the replay includes it.
            if (!wholeHistory && (own == nullptr || !own->isEmpty())) {
                applied = actor->applyLevelChanges(changes_, false, check);
            } else {
                changes_.setDisplayName(working_, e.getDisplayName(), false);
                // Replayed on copies: a refused history leaves the entity as it was.
                applied = actor->setCharacterChanges(changes_, check);
            }
        }
        // Leaves before the writes below, so a refused record changes neither the base block nor
        // the status, and changes_ stays as it was for another try.
        if (!applied) {
            WKYVMessageBox::showError(this, language.text(WideString("char_invalid")));
            return false;
        }
    }
    // Committing acknowledges the level gain, so the mark is cleared in the screen's own status,
    // which the next lines write or take as the new baseline.
    status_.goneUpLevel = 0;
    if (flags_.creation || flags_.multiplayer) {
        actor->setBaseAttributes(working_.base);
        actor->setStatus(status_);
    } else {
        // The world may have run while the screen was open (hits taken, experience earned): only what
        // the player changed here is written over it.
        const Attributes* now = actor->getBaseAttributes();
        const ActorStatus* nowStatus = actor->getStatus();
        // When the actor has no block of its own there is nothing to merge with, and the working
        // block is written whole. The status below is handled the same way.
        actor->setBaseAttributes(now != nullptr ? withScreenChanges(*now, openedBase_, working_.base) : working_.base);
        ActorStatus merged = nowStatus != nullptr ? withScreenChanges(*nowStatus, openedStatus_, status_) : status_;
        // Cleared once more because the merged status starts from the actor's present one, and
        // withScreenChanges() does not carry goneUpLevel over.
        merged.goneUpLevel = 0;
        actor->setStatus(merged);
    }
    // Moves the baseline up to what was just written. With opened 5 and worked 7 the commit added
    // 2; if opened stayed at 5, the next commit would add the same 2 again.
    openedBase_.assign(working_.base);
    openedStatus_ = status_;
    // Sets the entity's type from the race number in the committed traits, so both name the same
    // race.
    e.setItemType(gameData.getRaceType(working_.base.traits.value(Traits::Race)));
    // The commit point: the changes are the entity's now, and are not applied again.
    changes_.clearRecords();
    // From now on a commit with an empty record returns early, until onUpdate() loads another
    // character and resets this.
    committedOnce_ = 1;
    committed_.assign(working_.base);
    levelHistory_.clear();
    levelHistory_.push_back(working_.base);
    return true;
}

void WCharacter::onUpdate()
{
    WWindow::onUpdate();
    // Only a screen that follows the squad selection goes on from here. One that is already
    // closing must not load another member.
    if (!flags_.followSelection || CharacterHost::current == nullptr || isClosing())
        return;
    const EntityHandle selected = CharacterHost::current->selectedMember();
    if (!selected.isValid()) {
        // With nobody selected there is no one to show: the current member's changes are committed
        // and the panels close.
        commit();
        CharacterHost::current->closePanels();
        return;
    }
    if (selected == character_)
        return;
    // Has to come before character_ changes, because commit() writes to whatever entity the handle
    // names; afterwards the old member's edits would land on the new one.
    commit();
    character_ = selected;
    // The new member has not been committed yet, so the early return in commit() must not apply to
    // it.
    committedOnce_ = 0;
    loadFromEntity();
    refreshAll();
    if (!flags_.creation)
        descPanel_->showItem(entity());
    // The new member may have perks waiting, so the choice is offered at once. If it is cancelled,
    // the perks button takes over.
    if (!choosePerks())
        perkChoiceCancelled_ = 1;
    refreshNameRow();
}

void WCharacter::onButton(const halcyx::ButtonPressEvent& event)
{
    // One handler serves every button and tells them apart by the widget that sent the event. The
    // stat buttons come last, as pairs whose array index is the stat number.
    halcyx::WWindow* source = event.source;
    if (source == doneButton_)
        onDone();
    else if (source == cancelButton_)
        onCancel();
    else if (source == saveButton_)
        onSave();
    else if (source == perksButton_) {
        if (!choosePerks())
            perkChoiceCancelled_ = 1;
        refreshNameRow();
    } else if (source == nameButton_)
        onName();
    else if (source == ageButton_)
        onAge();
    else if (source == sexButton_)
        onSex();
    else if (source == raceButton_)
        onRace();
    else if (source == portraitArrows_[0])
        previousPortrait();
    else if (source == portraitArrows_[1])
        nextPortrait();
    else if (source == figureArrows_[0])
        rotateFigureLeft();
    else if (source == figureArrows_[1])
        rotateFigureRight();
    else if (source == levelUpButton_)
        onLevelUp();
    else if (source == sliderPlus_)
        onSkillPlus();
    else if (source == sliderMinus_)
        onSkillMinus();
    else
        for (int32_t i = 0; i < Stats::Count; ++i) {
            if (source == statPlus_[static_cast<size_t>(i)])
                onStatPlus(i);
            else if (source == statMinus_[static_cast<size_t>(i)])
                onStatMinus(i);
        }
}

// ---- Name row, portrait and colours

void WCharacter::buildNameRow()
{
    const halcyx::EventCallback button(this, &WCharacter::onButton);
    halcyx::Style* s = style();
    auto topButton = [&](int32_t x, const char* up, const char* down) {
        auto* b = new halcyx::WImageButton(this, Point{StatsX + x, 0}, button, WideString(up), WideString(down), true);
        if (s != nullptr) {
            b->setFont(s->font(halcyx::Style::LargeFont));
            b->setTextColor(s->kyvTextColor());
        }
        b->setPressedCaptionOffset(Point{2, 2});
        b->setPressSound(WideString("sound/game/Butn_Skill.wav"));
        return b;
    };
    nameButton_ = topButton(0, "gui/btn/cname_up", "gui/btn/cname_dn");
    ageButton_ = topButton(135, "gui/btn/cage_up", "gui/btn/cage_dn");
    sexButton_ = topButton(215, "gui/btn/csex_up", "gui/btn/csex_dn");
    raceButton_ = topButton(296, "gui/btn/crace_up", "gui/btn/crace_dn");

    if (flags_.creation)
        for (int32_t list = 0; list < character::ListCount; ++list) {
            // Only creation reads the portrait lists; elsewhere the arrows have nothing to step
            // through. Each list is stored under its PortraitList number, by which portraitList()
            // finds it.
            std::vector<WideString> lines;
            readTextLines(WideString(character::portraitListFiles[list]), lines);
            portraitLists_[static_cast<size_t>(list)] = character::portraitNames(lines);
        }
    // -1 means that the entity's display name has not been looked up in the list yet.
    portraitIndex_ = -1;
    shownPortraitIndex_ = 0;

    auto arrow = [&](Point at, bool left) {
        auto* b = new halcyx::WImageButton(this, at, button, WideString(left ? "gui/btn/arrowL_up" : "gui/btn/arrowR_up"),
                                           WideString(left ? "gui/btn/arrowL_dn" : "gui/btn/arrowR_dn"), true);
        b->setPressSound(WideString("sound/game/BUTN_Arrow.wav"));
        return b;
    };
    if (widgets_.portrait) {
        portrait_ = WPortrait::WPortraitWithRect(this, Point{662, 35});
        portrait_->setSelected(flags_.multiplayer || flags_.readOnly);
        portrait_->setShowPoints(flags_.multiplayer || flags_.readOnly);
        figure_ = new WEntityDisplay(this, Rect{662, 165, 737, 265}, false);
        figureArrows_[0] = arrow(Point{620, 225}, true);
        figureArrows_[1] = arrow(Point{752, 225}, false);
    }
    if (widgets_.portraitArrows) {
        portraitArrows_[0] = arrow(Point{620, 100}, true);
        portraitArrows_[1] = arrow(Point{752, 100}, false);
    }
    if (widgets_.colours) {
        const halcyx::EventCallback colour(this, &WCharacter::onColourChanged);
        const char* labels[3] = {"charCreate_colorHair", "charCreate_colorSkin", "charCreate_colorOther"};
        const std::vector<halcyx::SpriteTint>* tables[3] = {&hairTintPresets, &skinTintPresets, &teamTintPresets};
        // The order hair, skin, other must match the kinds in applyColor(), which receives this
        // index. The rows lie 31 apart, with their tops at 285, 316 and 347.
        for (int32_t kind = 0; kind < 3; ++kind) {
            const int32_t top = 285 + 31 * kind;
            auto* label = new WKYVText(this, Rect{681, top, 781, top + 22}, language.text(WideString(labels[kind])),
                                       halcyx::Style::AlignLeft);
            if (s != nullptr) {
                label->setColor(s->kyvTextColor());
                label->setFont(s->font(halcyx::Style::MediumFont));
            }
            auto* list = new WPullDownColorList(this, Rect{650, top, 672, top + 26}, colour);
            list->setColors(*tables[kind]);
            list->setSelectedIndex(0);
            colourLists_[static_cast<size_t>(kind)] = list;
        }
    }
    if (widgets_.toughGuy) {
        // The campaign setting is reset together with the new, unticked box, so the two agree
        // before the first click.
        if (campaignData != nullptr)
            campaignData->toughGuy = 0;
        toughGuyBox_ = new WKYVCheckBox(this, Point{640, 400}, halcyx::EventCallback(this, &WCharacter::onWidget),
                                        language.text(WideString("option_toughGuy")), false);
        toughGuyBox_->setToolTip(language.text(WideString("optionHelp_toughGuy")));
        toughGuyBox_->setCheckSound(WideString("sound/game/BUTN_Checkbox.wav"));
    }
}

void WCharacter::refreshNameRow()
{
    Entity& e = entity();
    const WideString name = getEntityName(e);
    // During creation an entity without a name of its own shows the "no name" text; in the other
    // uses the name found by getEntityName() is shown.
    nameButton_->setText(flags_.creation && e.getCustomName().isEmpty() ? language.text(WideString("char_noname"))
                                                                         : name);
    auto* actor = dynamic_cast<Actor*>(&e);
    // An actor works out its shown age from the traits; for another entity the stored trait is
    // shown as it is.
    const int32_t age = actor != nullptr ? actor->getAge(working_.base.traits) : working_.base.traits.value(Traits::Age);
    WideString ageText;
    ageText.formatInto(u"%s %d", rules(WideString("name_age")).c_str(), static_cast<int>(age));
    ageButton_->setText(ageText);
    sexButton_->setText(rules(WideString(working_.base.traits.value(Traits::Sex) == 1 ? "trait_female" : "trait_male")));
    raceButton_->setText(rules(WideString("name_") + raceName_));
    // Both conditions are needed: perks must still be waiting, and the player must have put the
    // choice off. The button can be null because this method also serves calls made before it is
    // built.
    if (perksButton_ != nullptr)
        perksButton_->setVisible(working_.base.traits.value(Traits::PerksToTake) > 0 && perkChoiceCancelled_ != 0);
    refreshPortrait();
}

const std::vector<WideString>& WCharacter::portraitList() const
{
    // A lasting empty list, so that a reference can be returned even when race and sex have no
    // portraits.
    static const std::vector<WideString> none;
    const character::PortraitList list =
        character::portraitListFor(raceName_, working_.base.traits.value(Traits::Sex));
    return list == character::NoList ? none : portraitLists_[static_cast<size_t>(list)];
}

void WCharacter::refreshPortrait()
{
    if (portrait_ == nullptr)
        return;
    Entity& e = entity();
    // Only for a new character does the picture index decide the entity's display name. Without a
    // list for its race and sex the name is cleared, so no picture of the former race stays.
    if (flags_.newCharacter && character_.isValid()) {
        const std::vector<WideString>& list = portraitList();
        if (list.empty()) {
            e.setDisplayName(WideString());
        } else {
            // Finds the entity's present picture in the list and falls back to entry 0 when it is
            // not there. Setting the shown index to -1 makes the test below fail to match, so the
            // name is written even for entry 0.
            if (portraitIndex_ == -1) {
                portraitIndex_ = 0;
                for (size_t i = 0; i < list.size(); ++i)
                    if (list[i] == e.getDisplayName()) {
                        portraitIndex_ = static_cast<int32_t>(i);
                        break;
                    }
                shownPortraitIndex_ = -1;
            }
            // Writes the name only when the index has moved since the last time.
            if (shownPortraitIndex_ != portraitIndex_) {
                e.setDisplayName(list[static_cast<size_t>(portraitIndex_)]);
                shownPortraitIndex_ = portraitIndex_;
            }
        }
    }
    // The portrait loads the entity's picture afresh (its name may have changed).
    portrait_->loadCharacterPortrait(EntityHandle());
    portrait_->loadCharacterPortrait(character_);
    portrait_->invalidate();
    if (figure_ != nullptr)
        figure_->setEntity(character_);
}

bool WCharacter::applyName(const WideString& text)
{
    // The record decides first; the entity gets the name only if it was accepted. A refused empty
    // text has its own message, and any other refusal is reported as too long.
    if (changes_.setName(working_, text, !flags_.unchecked)) {
        entity().setCustomName(text);
        refreshNameRow();
        return true;
    }
    WKYVMessageBox::showError(
        this, language.text(WideString(text.isEmpty() ? "char_name_invalid_null" : "char_name_invalid_long")));
    refreshNameRow();
    return false;
}

void WCharacter::applyAge(const WideString& text)
{
    // The button is rebuilt from working_, so it shows the age that setAge() left there and not
    // the text that was typed.
    changes_.setAge(working_, character::parseAge(text), !flags_.unchecked);
    recompute();
    refreshNameRow();
}

void WCharacter::onName()
{
    if (!flags_.creation) {
        descPanel_->showItem(entity());
        return;
    }
    auto* box = new WKYVInputBox(this, entity().getCustomName(), WideString("charCreate_nameTitle"),
                                 WideString("charCreate_nameSub"));
    box->editBox->setMaxLength(kNameLength);
    if (box->runModal() == halcyx::kExitOk)
        applyName(box->editBox->text());
}

void WCharacter::onAge()
{
    if (!flags_.creation) {
        descPanel_->showItem(entity());
        return;
    }
    WideString current;
    // The box starts from the stored trait, while the button shows an actor's worked-out age, so
    // the two numbers can differ.
    current.formatInto(u"%d", static_cast<int>(working_.base.traits.value(Traits::Age)));
    // The box shows a title that is no key of the gui table as it is: the game-data word.
    auto* box = new WKYVInputBox(this, current, rules(WideString("name_age")), WideString());
    if (box->runModal() == halcyx::kExitOk)
        applyAge(box->editBox->text());
}

void WCharacter::onSex()
{
    if (!flags_.creation) {
        descPanel_->showItem(entity());
        return;
    }
    // A switch between two values: 1 becomes 0, and anything else becomes 1.
    const int32_t sex = working_.base.traits.value(Traits::Sex) != 1 ? 1 : 0;
    changes_.setSex(working_, sex, !flags_.unchecked);
    if (auto* actor = dynamic_cast<Actor*>(&entity())) {
        // Changes only the sex in a copy of the actor's block. The other working values stay off
        // the entity until commit(), while the cleared sprite lets the figure follow the new sex.
        Attributes base = *actor->getBaseAttributes();
        base.traits.values[Traits::Sex] = working_.base.traits.value(Traits::Sex);
        actor->setBaseAttributes(base);
        actor->setSprite(WideString());
    }
    // The portrait list depends on the sex, so the old index would point into another list.
    portraitIndex_ = -1;
    refreshNameRow();
}

void WCharacter::onRace()
{
    // Outside creation, or where the race is fixed, the button only shows the description.
    if (!flags_.creation || !(flags_.anyRace || flags_.multiplayer)) {
        descPanel_->showItem(entity());
        return;
    }
    std::vector<WideString> races;
    // With anyRace every race number of the game data is offered; otherwise only the races the
    // data marks as usable.
    if (flags_.anyRace) {
        for (int32_t i = 0; i < GameData::RaceCount; ++i)
            races.push_back(gameData.getRaceType(i));
    } else {
        races = gameData.usableRaces;
    }
    WideString chosen = raceName_;
    auto* picker = new WPickRace(this, &chosen, races, flags_.anyRace);
    if (picker->runModal() != halcyx::kExitOk)
        return;
    // Copied before setRace() changes the working block, because the age is taken from this copy
    // afterwards.
    const Attributes kept = working_.base;
    Entity& e = entity();
    if (!changes_.setRace(working_, chosen, !flags_.unchecked))
        return;
    raceName_ = chosen;
    const bool check = !flags_.unchecked;
    // Choosing a race starts the character afresh, so the name, age, tints and picture chosen
    // earlier are recorded again. Without this the replay on Done would lack them, although the
    // entity still shows them.
    changes_.setName(working_, e.getCustomName(), check);
    changes_.setAge(working_, kept.traits.value(Traits::Age), check);
    changes_.setHairTint(working_, e.tints.layers[BaseEntity::TintHair], check);
    changes_.setSkinTint(working_, e.tints.layers[BaseEntity::TintSkin], check);
    changes_.setTeamTint(working_, e.tints.layers[BaseEntity::TintTeam], check);
    changes_.setDisplayName(working_, e.getDisplayName(), check);
    // The limits are looked up by raceName_, so this has to follow its change.
    reloadRaceLimits();
    recompute();
    portraitIndex_ = -1;
    refreshAll();
}

void WCharacter::previousPortrait()
{
    // An empty list is refused before stepping, because the new index is used on the list right
    // away.
    const std::vector<WideString>& list = portraitList();
    if (!flags_.creation || list.empty())
        return;
    portraitIndex_ = character::stepPortrait(portraitIndex_, static_cast<int32_t>(list.size()), -1);
    // The choice is recorded here; refreshPortrait() then sees that the index differs from the
    // shown one and gives the entity its new name.
    changes_.setDisplayName(working_, list[static_cast<size_t>(portraitIndex_)], !flags_.unchecked);
    refreshPortrait();
}

void WCharacter::nextPortrait()
{
    const std::vector<WideString>& list = portraitList();
    if (!flags_.creation || list.empty())
        return;
    portraitIndex_ = character::stepPortrait(portraitIndex_, static_cast<int32_t>(list.size()), +1);
    changes_.setDisplayName(working_, list[static_cast<size_t>(portraitIndex_)], !flags_.unchecked);
    refreshPortrait();
}

void WCharacter::rotateFigureLeft()
{
    // Turns the figure by passing it a mouse press, with 1 as the second argument;
    // rotateFigureRight() passes 2.
    if (figure_ != nullptr)
        figure_->onMousePress(Point{0, 0}, 1, 0);
}

void WCharacter::rotateFigureRight()
{
    if (figure_ != nullptr)
        figure_->onMousePress(Point{0, 0}, 2, 0);
}

void WCharacter::onColourChanged(const halcyx::WindowEvent& event)
{
    for (int32_t kind = 0; kind < 3; ++kind)
        if (event.source == colourLists_[static_cast<size_t>(kind)])
            applyColor(kind, colourLists_[static_cast<size_t>(kind)]->getSelectedIndex());
}

void WCharacter::applyColor(int32_t kind, int32_t entry)
{
    Entity& e = entity();
    const bool check = !flags_.unchecked;
    // A list with nothing selected counts as its first entry. The remainder keeps the index inside
    // the presets: for hair, entry 10 becomes 10 % 9 = 1. Each tint goes into the record for the
    // commit and onto the entity, so the figure shows it at once.
    const int32_t index = entry < 0 ? 0 : entry;
    if (kind == 0) {
        const halcyx::SpriteTint& tint = hairTintPresets[static_cast<size_t>(index % 9)];
        changes_.setHairTint(working_, tint, check);
        e.tints.layers[BaseEntity::TintHair] = tint;
    } else if (kind == 1) {
        const halcyx::SpriteTint& tint = skinTintPresets[static_cast<size_t>(index % 8)];
        changes_.setSkinTint(working_, tint, check);
        e.tints.layers[BaseEntity::TintSkin] = tint;
    } else if (kind == 2) {
        const halcyx::SpriteTint& tint = teamTintPresets[static_cast<size_t>(index % 16)];
        changes_.setTeamTint(working_, tint, check);
        e.tints.layers[BaseEntity::TintTeam] = tint;
    }
    if (figure_ != nullptr)
        figure_->invalidate();
}

void WCharacter::onToughGuy()
{
    if (toughGuyBox_ == nullptr || campaignData == nullptr)
        return;
    // Takes effect at once in the campaign data, apart from the character's record and from
    // commit(). The message appears only when the box is ticked.
    campaignData->toughGuy = toughGuyBox_->isChecked() ? 1 : 0;
    if (campaignData->toughGuy != 0)
        WKYVMessageBox::showError(this, language.text(WideString("toughguyError")));
}

void WCharacter::onWidget(const halcyx::WindowEvent& event)
{
    // Events raised while refreshing_ is set are dropped, so they cannot reach the handlers below
    // and count as edits by the player.
    if (refreshing_ != 0)
        return;
    halcyx::WWindow* source = event.source;
    if (source == toughGuyBox_) {
        onToughGuy();
        return;
    }
    // The index in the array is the skill number, shared by the tag boxes and the skill lines.
    for (int32_t i = 0; i < Skills::Count; ++i) {
        if (source == tagBoxes_[static_cast<size_t>(i)]) {
            onTagBox(i);
            return;
        }
        if (source == skillLines_[static_cast<size_t>(i)]) {
            onSkillLine(i);
            return;
        }
    }
    for (int32_t i = 0; i < character::TraitRows; ++i)
        if (source == traitBoxes_[static_cast<size_t>(i)]) {
            onTraitBox(i);
            return;
        }
    for (const auto& [label, key] : labelKeys_)
        if (label == source) {
            describe(key);
            return;
        }
    if (tabGroup_ != nullptr)
        for (const auto& [tab, key] : tabKeys_)
            if (tab == source) {
                onTab(key);
                return;
            }
}

// ---- Pick dialogs and the perk choice

bool WCharacter::pickTraitSwap(int32_t& gained, int32_t& lost)
{
    // Splits the offered traits into those the character lacks, to gain, and those it has, to
    // lose. The second dialog opens only if there is something to lose; otherwise lost stays -1.
    // On false the caller must ignore both numbers, since gained may already be set.
    const std::vector<int32_t> offered = character::offeredTraits(working_.effective);
    std::vector<WideString> gain;
    std::vector<WideString> lose;
    for (int32_t index : offered)
        (working_.effective.otraits.value(index) != 0 ? lose : gain).emplace_back(OTraits::names.name(index));
    WideString chosen;
    auto* picker = new WPickTrait(this, &chosen, WideString("char_pickTrait"), gain);
    if (picker->runModal() != halcyx::kExitOk || OTraits::indexOf(chosen) < 0)
        return false;
    gained = OTraits::indexOf(chosen);
    lost = -1;
    if (lose.empty())
        return true;
    WideString dropped;
    auto* losing = new WPickTrait(this, &dropped, WideString("char_loseTrait"), lose);
    if (losing->runModal() != halcyx::kExitOk || OTraits::indexOf(dropped) < 0)
        return false;
    lost = OTraits::indexOf(dropped);
    return true;
}

bool WCharacter::pickTagSkill(int32_t& skill)
{
    // Offers only skills without a tag. The caller's number is left alone unless a known skill was
    // chosen.
    std::vector<WideString> untagged;
    for (int32_t i = 0; i < Skills::Count; ++i)
        if (working_.effective.skills.tags[i] == 0)
            untagged.emplace_back(Skills::names.name(i));
    WideString chosen;
    auto* picker = new WPickTag(this, &chosen, untagged);
    if (picker->runModal() != halcyx::kExitOk || Skills::indexOf(chosen) < 0)
        return false;
    skill = Skills::indexOf(chosen);
    return true;
}

bool WCharacter::choosePerks()
{
    // Returns false only when the player cancels the picker. Having no perks to take, or none on
    // offer, counts as done, so the perks button is not brought up for a choice that cannot be
    // made.
    const int32_t level = levelForExperience(working_.final.traits.value(Traits::Experience));
    // A picker can still be open when the selection changes under it, as onUpdate() calls this
    // method again. The old one is closed first, so two never stand for different characters.
    if (perkPicker_ != nullptr) {
        perkPicker_->requestClose(halcyx::kExitCancel);
        perkPicker_ = nullptr;
    }
    if (working_.base.traits.value(Traits::PerksToTake) < 1)
        return true;
    const bool check = !flags_.unchecked;
    bool result = true;
    bool changed = false;
    while (working_.base.traits.value(Traits::PerksToTake) > 0) {
        // Worked out anew in each round from the values without modifiers, which recompute()
        // renews after every perk.
        const int32_t at = levelForExperience(withoutModifiers_.traits.value(Traits::Experience));
        if (WPickPerk::offered(withoutModifiers_, level, false).empty() && !flags_.unchecked)
            break;
        WideString chosen;
        perkPicker_ = new WPickPerk(this, &chosen, withoutModifiers_, at, flags_.unchecked);
        const int32_t code = perkPicker_->runModal();
        // Cleared as soon as the dialog ends, so a later call does not try to close a finished
        // window.
        perkPicker_ = nullptr;
        if (code != halcyx::kExitOk) {
            result = false;
            break;
        }
        int32_t gained = -1;
        int32_t lost = -1;
        int32_t skill = -1;
        // The extra choices that these two perks need are asked before the perk is taken.
        // Cancelling one returns to the picker with the perk still unspent.
        if (chosen == WideString("mutate") && !pickTraitSwap(gained, lost))
            continue;
        if (chosen == WideString("tag") && !pickTagSkill(skill))
            continue;
        const int32_t perk = Perks::indexOf(chosen);
        if (perk < 0 || !changes_.takePerk(working_, perk, check))
            continue;
        // A perk taken is final for this screen: the committed block moves up with it.
        committed_.assign(working_.base);
        recompute();
        changed = true;
        // The numbers start at -1 in each round, so only the perk that asked for a tag or a trait
        // swap applies one here. The old trait goes before the new one comes.
        if (skill >= 0)
            changes_.setTag(working_, skill, true, check);
        if (lost >= 0)
            changes_.setTrait(working_, lost, false, check);
        if (gained >= 0)
            changes_.setTrait(working_, gained, true, check);
        // Needed a second time, because the tag and the traits changed after the first call and
        // the next round offers perks by these values.
        recompute();
    }
    if (changed)
        refreshAll();
    return result;
}

bool WCharacter::validateCreation()
{
    if (flags_.unchecked)
        return true;
    // Shows the message and returns false, so that each check can refuse in a single statement.
    // The key is kept in lastMessage_.
    auto refuse = [this](const char* key) {
        lastMessage_ = WideString(key);
        WKYVMessageBox::ask(this, language.text(lastMessage_), halcyx::kExitOk);
        return false;
    };
    if (entity().getCustomName().isEmpty())
        return refuse("char_nameerror");
    // Checked in the final values, with modifiers and perks counted in; the stat points below are
    // read from the base block.
    if (working_.final.traits.value(Traits::TagsAvailable) != 0)
        return refuse("char_tagsused");
    if (working_.base.traits.value(Traits::StatsAvailable) >= 1)
        return refuse("char_statsused");
    // Hands the unchanged base stats to setStats() with checking on, so the range rule applied
    // here is the same one that guards single edits.
    Stats stats;
    for (int32_t i = 0; i < Stats::Count; ++i)
        stats.values[i] = working_.base.stats.value(i);
    if (!changes_.setStats(working_, stats, true))
        return refuse("char_statsrange");
    return true;
}

} // namespace kyv
