/*
 * Runs the squad choice as one modal screen over two sets of handles: the candidates offered to
 * the player and the slots already filled. Changes to the squad go through squadChanged, which
 * closes gaps, renumbers the members, sets the buttons and rebuilds the list, so the code
 * elsewhere can rely on slots filled from the front. The check box swaps the list between two
 * filters and keeps a scroll and selection position for both. Done, Exit and the clock each end in
 * destroyCharacters followed by end, whose flag stops a handler that was waiting behind a message
 * box from ending the screen again.
 */
#include "game/gui/character/WMultiRecruit.h"

#include <cstdio>
#include <utility>

#include "common/Language.h"
#include "common/WKYVButton.h"
#include "common/WKYVCheckBox.h"
#include "common/WKYVEditBox.h"
#include "common/WKYVMediumText.h"
#include "common/WKYVMessageBox.h"
#include "common/WKYVText.h"
#include "game/entity/Entity.h"
#include "game/gui/character/WPortrait.h"
#include "game/world/SquadRules.h"
#include "halcyx/gui/WBackground.h"
#include "halcyx/gui/WImageButton.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WText.h"
#include "halcyx/gui/WTextList.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/sound/SoundManager.h"
#include "halcyx/style/Style.h"
#include "halcyx/time/Clock.h"
#include "halcyx/window/ExitCode.h"
#include "game/net/ChatMessage.h"

namespace kyv {

using halcyx::Point;
using halcyx::Rect;
using halcyx::WideString;

namespace {

WideString guiText(const char* key)
{
    return language.guiText().get(WideString(key));
}

// "<value> <points word>".
WideString pointsText(int32_t value)
{
    char digits[16];
    // The longest int32_t, -2147483648, takes 11 characters, so with the space and the terminator
    // 13 of the 16 bytes are used.
    std::snprintf(digits, sizeof digits, "%d ", value);
    return WideString(digits) + guiText("name_points");
}

} // namespace

// The base arguments read the client parameter because client_ is a member and is not yet bound
// while the base is being built.
WMultiRecruit::WMultiRecruit(Client& client, std::vector<EntityHandle> offered)
    : WRecruit(&client, client.gameOptions().gamePoints > 0, WideString("gui/back/recruitMulti"),
               squad::memberLimit(client.gameOptions())),
      client_(client), pointsLimit_(client.gameOptions().gamePoints),
      maxMembers_(squad::memberLimit(client.gameOptions()))
{
    for (EntityHandle character : offered)
        if (character.isValid()) {
            // An order number of -1 marks a character that holds no slot; squadChanged later
            // writes 0, 1, 2 and so on for the members.
            character.get()->setOrderNumber(-1);
            candidates_.push_back(character);
        }
    exitButton_ = new WKYVButton(this, Point{470, 555}, halcyx::EventCallback(this, &WMultiRecruit::onExitButton),
                                 guiText("genericGui_exit"), WKYVButton::Small);
    customBox_ = new WKYVCheckBox(this, Point{200, 62}, halcyx::EventCallback(this, &WMultiRecruit::onCustomBox),
                                  guiText("custom_chars"), false);
    if (!client.gameOptions().customChars)
        customBox_->hide();
    const halcyx::Style* s = style();
    clockText_ = new halcyx::WText(this, Rect{650, 20, 750, 40}, WideString(), s ? s->largeFont() : nullptr, 0);
    const int32_t seconds = client.gameOptions().squadSelectTime;
    if (seconds > 0) {
        // The option is in seconds and the timer takes milliseconds, so 90 becomes 90000. With a
        // time of 0 or less the timer is not started and deadline_ stays 0, which onUpdate reads
        // as no limit.
        clock_.start(halcyx::EventCallback(this, &WMultiRecruit::onClockEvent), seconds * 1000, false);
        deadline_ = clock_.dueTime();
    }
    description_->setRect(Rect{427, 223, 574, 444});
    auto* rule = new halcyx::WBackground(this, Rect{425, 436, 575, 437});
    if (s != nullptr)
        rule->setColor(s->consoleGreenColor());
    costText_ = new WKYVText(this, Rect{427, 439, 574, 449}, WideString(), 0);
    limitText_ = new WKYVText(this, Rect{640, 70, 740, 80}, WideString(), 0);
    new WKYVMediumText(this, Rect{450, 505, 541, 539}, guiText("gameSetupChatTitle"), 1);
    chatEntry_ = new WKYVEditBox(this, Rect{547, 515, 750, 530}, WideString(),
                                 halcyx::EventCallback(this, &WMultiRecruit::onChatEvent));
    chatEntry_->setMaxLength(static_cast<int32_t>(ChatMessage::maxLineLength));
    chatList_ = new halcyx::WTextList(this, Rect{30, 500, 415, 585}, s ? s->consoleFont() : nullptr);
    if (s != nullptr)
        chatList_->setTextColor(s->consoleGreenColor(), false);
    // Lines already in the client's log are shown first, so chat from before this screen opened is
    // not lost to the player.
    if (!client.chatLog().isEmpty())
        chatList_->appendText(client.chatLog(), 2);
    refreshList();
    // Zeroed positions make the first restore scroll to 0 and select row 0 of the stock list. This
    // has to come before onCustomToggled, which reads them.
    savedPositions_ = {};
    onCustomToggled();
}

WMultiRecruit::~WMultiRecruit()
{
    // The timer's callback points at this object, so it must not fire once the screen is gone.
    clock_.stop();
}

// ---- Squad

int32_t WMultiRecruit::memberCount()
{
    // Counts up to the first gap, which equals the number of members only while the slots are
    // compact: with A, empty, C it gives 1.
    for (int32_t i = 0; i < kSlots; ++i)
        if (!memberAt(i).isValid())
            return i;
    return kSlots;
}

EntityHandle WMultiRecruit::memberAt(int32_t index)
{
    if (index < 0 || index >= kSlots)
        return EntityHandle();
    EntityHandle& slot = slots_[static_cast<size_t>(index)];
    // A handle whose entity has gone is replaced by an empty one as it is read, which is why this
    // getter is not const and why the other methods read slots through it.
    if (!slot.isValid())
        slot = EntityHandle();
    return slot;
}

int32_t WMultiRecruit::maxMembers()
{
    return maxMembers_;
}

EntityHandle WMultiRecruit::selectedListCharacter() const
{
    const int32_t selected = listBox_->getSelectedIndex();
    if (selected < 0)
        return EntityHandle();
    // The list index counts only the candidates that pass the filter, so the walk counts the same
    // way. With stock A, custom B and stock C under the stock filter, index 1 gives C. The rows
    // built by refreshList have to follow this order and filter.
    int32_t row = 0;
    for (EntityHandle candidate : candidates_) {
        if (!candidate.isValid() || !const_cast<WMultiRecruit*>(this)->listed(*candidate.get()))
            continue;
        if (row++ == selected)
            return candidate;
    }
    return EntityHandle();
}

void WMultiRecruit::addMember(int32_t index)
{
    EntityHandle character = selectedListCharacter();
    if (!character.isValid() || !squad::affordable(squad::characterCost(*character.get()), client_.gameOptions()))
        return;
    Entity* entity = character.get();
    const int32_t held = slotOf(character);
    // The same call works as a toggle: a character already in a slot is taken out and the index is
    // ignored.
    if (held >= 0) {
        slots_[static_cast<size_t>(held)] = EntityHandle();
        // squadChanged renumbers only those still in slots, so the one leaving must be reset here.
        entity->setOrderNumber(-1);
    } else if (index >= 0 && index < maxMembers_) {
        slots_[static_cast<size_t>(index)] = character;
        entity->setOrderNumber(index);
    }
    squadChanged();
}

void WMultiRecruit::removeMember(int32_t index)
{
    EntityHandle member = memberAt(index);
    // The order number is reset before the slot is emptied, since afterwards the handle to the
    // member is gone.
    if (member.isValid())
        member.get()->setOrderNumber(-1);
    if (index >= 0 && index < kSlots)
        slots_[static_cast<size_t>(index)] = EntityHandle();
    squadChanged();
}

void WMultiRecruit::squadChanged()
{
    // The filled slots move to the front, in order.
    int32_t next = 0;
    // The slot is read and cleared before the write, and next never exceeds i, so no unread slot
    // is overwritten. A, empty, C becomes A, C with order numbers 0 and 1.
    for (int32_t i = 0; i < kSlots; ++i) {
        EntityHandle member = memberAt(i);
        slots_[static_cast<size_t>(i)] = EntityHandle();
        if (!member.isValid())
            continue;
        slots_[static_cast<size_t>(next)] = member;
        member.get()->setOrderNumber(next);
        ++next;
    }
    limitText_->setText(pointsText(pointsLimit_));
    EntityHandle selected = selectedListCharacter();
    const bool holds = slotOf(selected) >= 0;
    addArrow_->setEnabled(!holds && memberCount() < maxMembers());
    removeArrow_->setEnabled(holds);
    // After compaction slot 0 is filled whenever anyone is in the squad, so testing it alone is
    // enough.
    doneButton_->setEnabled(memberAt(0).isValid());
    refreshList();
}

void WMultiRecruit::selectCharacter(EntityHandle character)
{
    const bool holds = slotOf(character) >= 0;
    addArrow_->setEnabled(!holds && memberCount() < maxMembers());
    removeArrow_->setEnabled(holds);
    showCharacter(character);
}

void WMultiRecruit::showCharacter(EntityHandle character)
{
    WRecruit::showCharacter(character);
    if (pointsLimit_ >= 1)
        costText_->setText(pointsText(squad::characterCost(*character.get())));
}

bool WMultiRecruit::customShown() const
{
    // Until the constructor has made the box this answers false, the stock filter.
    return customBox_ != nullptr && customBox_->isChecked();
}

bool WMultiRecruit::listed(Entity& candidate)
{
    // Checked: the player's own characters; clear: the stock ones.
    return customShown() != candidate.isStockCharacter();
}

int32_t WMultiRecruit::slotOf(EntityHandle character)
{
    if (!character.isValid())
        return -1;
    for (int32_t i = 0; i < kSlots; ++i)
        if (memberAt(i) == character)
            return i;
    return -1;
}

void WMultiRecruit::markRow(WPortrait& portrait, Entity& candidate)
{
    // Membership is tested first, so a row gets one mark at most; red would win over grey in the
    // portrait's tint if both were set.
    if (slotOf(candidate.handle()) >= 0)
        portrait.setGreyed(true);
    else if (!squad::affordable(squad::characterCost(candidate), client_.gameOptions()))
        portrait.setRedTint(true);
}

void WMultiRecruit::onCustomToggled()
{
    // The position of the filter that was shown, then the one now shown.
    const size_t was = customShown() ? 0 : 2;
    // The box has already changed when this runs, while the list still shows the old rows. When it
    // has just been checked, the stock position goes to entries 0 and 1 and the custom one is read
    // from 2 and 3.
    const size_t now = customShown() ? 2 : 0;
    // Both values must be saved before squadChanged, because that rebuilds the list.
    savedPositions_[was] = listBox_->getScrollOffset();
    savedPositions_[was + 1] = listBox_->getSelectedIndex();
    squadChanged();
    listBox_->scrollTo(savedPositions_[now]);
    if (savedPositions_[now + 1] >= 0)
        listBox_->selectIndex(savedPositions_[now + 1], false);
    else
        listBox_->clearSelection(false);
    // squadChanged set the arrows before the selection was restored, so they and the shown
    // character are set again for the restored row.
    selectCharacter(selectedListCharacter());
}

// ---- Endings

void WMultiRecruit::finish()
{
    if (finished_)
        return;
    // The limit applies to each character and not to the sum: with a limit of 100, members costing
    // 60 and 90 pass, while a single one costing 101 keeps the screen open with the squad
    // unchanged. A limit of 0 or less skips the check.
    if (pointsLimit_ > 0)
        for (int32_t i = 0; i < kSlots; ++i) {
            EntityHandle member = memberAt(i);
            if (member.isValid() && squad::characterCost(*member.get()) > pointsLimit_) {
                WKYVMessageBox::showError(this, pointsMessage(pointsLimit_));
                return;
            }
        }
    // The client must be given the members before destroyCharacters, which destroys them and
    // empties the slots.
    for (int32_t i = 0; i < kSlots; ++i) {
        EntityHandle member = memberAt(i);
        if (member.isValid())
            client_.addSquadCharacter(member);
    }
    destroyCharacters();
    end(halcyx::kExitOk);
}

WideString WMultiRecruit::pointsMessage(int32_t limit)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", limit);
    WideString text = guiText("squad_pointsMessage");
    text.replaceAll(WideString("<num>"), WideString(digits));
    return text;
}

void WMultiRecruit::onExitPressed()
{
    if (finished_)
        return;
    const int32_t answer = WKYVMessageBox::ask(this, guiText("menu_quit"), halcyx::kExitYes | halcyx::kExitNo);
    // The clock may have ended the screen while the question was open.
    if (finished_ || answer != halcyx::kExitYes)
        return;
    destroyCharacters();
    end(halcyx::kExitCancel);
}

void WMultiRecruit::onTimeOut()
{
    if (finished_)
        return;
    // Stopped before the box opens, so the timer does not fire again while the player reads the
    // message.
    clock_.stop();
    WKYVMessageBox::showError(this, guiText("squad_outOfTime"));
    // The screen may have ended by another path while the box was open; going on would close it a
    // second time.
    if (finished_)
        return;
    destroyCharacters();
    end(halcyx::kExitCancel);
}

void WMultiRecruit::destroyCharacters()
{
    // Members were picked from candidates_, so a character can be held in both places; validity is
    // tested right before each destroy for that reason.
    for (EntityHandle& slot : slots_) {
        if (slot.isValid())
            slot.get()->destroy();
        slot = EntityHandle();
    }
    for (EntityHandle candidate : candidates_)
        if (candidate.isValid())
            candidate.get()->destroy();
    candidates_.clear();
    shown_ = EntityHandle();
}

void WMultiRecruit::end(int32_t code)
{
    // Set before close, so a handler that resumes afterwards sees that the screen has ended.
    // Callers test the flag first, as this method does not.
    finished_ = 1;
    clock_.stop();
    close(code);
}

// ---- Clock and chat

WideString WMultiRecruit::clockText(uint64_t deadline, uint64_t now)
{
    // The comparison comes first because the unsigned subtraction would wrap once the deadline has
    // passed. Part seconds are dropped: 125999 ms left gives 125, shown as "2:05", and 999 ms
    // gives "0:00".
    const int64_t left = deadline > now ? static_cast<int64_t>((deadline - now) / 1000) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", static_cast<int32_t>(left / 60), static_cast<int32_t>(left % 60));
    return WideString(text);
}

void WMultiRecruit::onUpdate()
{
    WRecruit::onUpdate();
    if (deadline_ != 0)
        clockText_->setText(clockText(deadline_, halcyx::currentTimeMs()));
}

void WMultiRecruit::chatMessage(int32_t /*sender*/, const WideString& /*message*/, const WideString& line,
                                uint8_t /*team*/)
{
    halcyx::soundManager.playSound(0, WideString("sound/game/guiChat.wav"), false, -1);
    chatList_->appendText(line, 2);
}

void WMultiRecruit::onChatEntered(const WideString& text, int32_t reason)
{
    chatEntry_->setText(WideString());
    // Return keeps the entry in edit mode for the next line; other reasons for the event leave it.
    // An empty text clears the entry too but sends nothing.
    if (reason == halcyx::TextChangedEvent::ReasonReturn)
        chatEntry_->beginEdit();
    if (!text.isEmpty())
        client_.sendChat(text, 0, EntityHandle());
}

void WMultiRecruit::onCustomBox(const halcyx::Event& /*event*/)
{
    onCustomToggled();
}

void WMultiRecruit::onExitButton(const halcyx::Event& /*event*/)
{
    onExitPressed();
}

void WMultiRecruit::onChatEvent(const halcyx::Event& event)
{
    // Other kinds of event from the entry carry no text and are ignored.
    if (const auto* changed = dynamic_cast<const halcyx::TextChangedEvent*>(&event))
        onChatEntered(changed->text, changed->reason);
}

void WMultiRecruit::onClockEvent(const halcyx::Event& /*event*/)
{
    onTimeOut();
}

} // namespace kyv
