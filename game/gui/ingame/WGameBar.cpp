/*
 * Builds and runs the in-game bar: panel buttons, stance and sentry boxes, two hand slots,
 * portraits, and a minimap that shares its place with the message log. The constructor creates the
 * child windows at provisional positions and onParentResized puts them in place around a centred
 * band. On every update the bar reads the selection from the world view, caches it in
 * selectedActor_ and pushes the state into the children. Input goes the other way: child callbacks
 * turn clicks and drops into world view orders, client commands or panel switches, and the hand
 * handlers act on the cached actor. Changes made by an order therefore show up through a later
 * update.
 */
#include "game/gui/ingame/WGameBar.h"

#include "common/GameCursors.h"
#include "common/Language.h"
#include "common/Options.h"
#include "common/WKYVLiteText.h"
#include "common/WKYVMessageBox.h"
#include "game/core/ActorStatus.h"
#include "game/core/Attributes.h"
#include "game/entity/Entity.h"
#include "game/gui/ingame/AccuracyColor.h"
#include "game/gui/IIDragDropEvent.h"
#include "game/gui/IIMouseEvent.h"
#include "game/gui/ingame/SquadClick.h"
#include "game/gui/ingame/WAccuracy.h"
#include "game/gui/ingame/WActionPoints.h"
#include "game/gui/ingame/WGameBarButton.h"
#include "game/gui/ingame/WGameMain.h"
#include "game/gui/ingame/WGameWorld.h"
#include "game/gui/ingame/WIIHand.h"
#include "game/gui/ingame/WMinimap.h"
#include "game/gui/character/WPortrait.h"
#include "game/gui/ingame/WSquadEquip.h"
#include "game/gui/ingame/WSquadMember.h"
#include "game/net/Client.h"
#include "game/widgets/WKYVFrequency.h"
#include "game/widgets/WKYVTimer.h"
#include "game/world/Player.h"
#include "game/world/World.h"
#include "halcyx/event/EventCallback.h"
#include "halcyx/event/KeyCodes.h"
#include "halcyx/window/WindowEvent.h"
#include "halcyx/gui/WGroupBox.h"
#include "halcyx/gui/WImageButton.h"
#include "halcyx/gui/WImageCheckBox.h"
#include "halcyx/gui/WPicture.h"
#include "halcyx/gui/WTextList.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/sound/SoundManager.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/WWindowManager.h"

namespace kyv {

namespace {

using halcyx::Point;
using halcyx::Rect;
using halcyx::WideString;

const char* const kBarBigRedSound = "sound/game/BUTN_BigRed.wav";
const char* const kBarInGameSound = "sound/game/BUTN_InGame2.wav";
const char* const kBarMapSound = "sound/game/BUTN_InGameMap.wav";
const char* const kBarLogSound = "sound/game/BUTN_TextLog.wav";
const char* const kBarItemSwitchSound = "sound/game/BUTN_ItemSwitch.wav";
// Key codes of the Shift and Ctrl keys.
constexpr uint8_t kBarLeftShiftKey = 16;
constexpr uint8_t kBarRightShiftKey = 17;
constexpr uint8_t kBarLeftCtrlKey = 18;
constexpr uint8_t kBarRightCtrlKey = 19;
// The close button set of a message box.
constexpr int32_t kBarCloseButton = 32;
// The log's scrolling mode: follow the end.
constexpr int32_t kBarFollowEnd = 2;
// The character that starts every log line.
constexpr char16_t kBarLineMark = 127;

// Falls back to the key itself when the language has no text, so a missing "SKL" entry still gives
// a button labelled SKL instead of a blank one.
WideString barGuiText(const char* key)
{
    const WideString k(key);
    const WideString text = language.text(k);
    return text.isEmpty() ? k : text;
}

WideString barHelpText(const char* key)
{
    return language.help().get(WideString(key));
}

WideString barGameText(const char* key)
{
    return language.rules().get(WideString(key));
}

// A tool tip of a first help text, a line break and the accuracy hint.
WideString barAccuracyTip(const char* key)
{
    return barHelpText(key) + WideString("\n") + barHelpText("right_accuracy");
}

// True when the window is an open panel of the in-game main window or lies inside one.
bool barInsidePanel(halcyx::WWindow* window)
{
    if (WGameMain::current == nullptr || window == nullptr)
        return false;
    // The panel window itself is compared as well as its descendants, so a drop on a panel's bare
    // background counts just like one on a control inside it. Records without a window are
    // skipped.
    for (const PanelRecord& record : WGameMain::current->panels())
        if (record.window != nullptr && (record.window == window || window->isDescendantOf(record.window)))
            return true;
    return false;
}

// Modes 1 and 2 are the turn modes. Without a world the answer is false, which makes onUpdate show
// the sentry boxes and hide the overwatch box.
bool barIsTurnMode(const World* world)
{
    return world != nullptr && (world->mode == 1 || world->mode == 2);
}

} // namespace

// ---- Rules

void WGameBar::commonModes(std::span<const MemberState> members, int32_t& sentryMode, int32_t& posture)
{
    sentryMode = -1;
    posture = -1;
    bool found = false;
    for (const MemberState& m : members) {
        if (m.selected == 0)
            continue;
        // A separate flag is needed because -1 is also a value a member can bring, for example
        // from postureOf. Testing the result for -1 would let a later member overwrite it. Once a
        // mismatch has set -1, a following valid value differs from it again, so the mismatch
        // sticks.
        if (!found) {
            found = true;
            sentryMode = m.sentryMode;
            posture = m.posture;
            continue;
        }
        if (m.sentryMode != sentryMode)
            sentryMode = -1;
        if (m.posture != posture)
            posture = -1;
    }
}

// The codes 0, 1 and 2 for standing, crouching and prone are also the indices of stanceBoxes_, and
// onUpdate compares them directly. Change the two together. A unit in none of these postures gives
// -1, which checks no box.
int32_t WGameBar::postureOf(EntityHandle unit)
{
    Entity* e = unit.get();
    if (e->isProne())
        return 2;
    if (e->isCrouching())
        return 1;
    if (e->isStanding())
        return 0;
    return -1;
}

// ---- Construction

WGameBar::WGameBar(halcyx::WWindow* parent, Client* client, const Rect& rect, WGameWorld* worldView)
    : WWindow(parent, rect), client_(client), worldView_(worldView)
{
    background_ = halcyx::imageProxyCache.getProxy(WideString("gui/back/game_bar_long"), 0);

    struct ButtonSpec {
        void (WGameBar::*handler)(const halcyx::Event&);
        const char* caption;
        const char* tip;
    };
    // The order here is the order on screen: onParentResized stacks the buttons from top to bottom
    // by index. The array length has to cover buttons_.size(), since the loop below indexes this
    // table by it.
    const ButtonSpec buttonSpecs[5] = {{&WGameBar::onTalentrix, "SKL", "talentrix"},
                                       {&WGameBar::onInventory, "INV", "inventory"},
                                       {&WGameBar::onCharacter, "CHR", "character"},
                                       {&WGameBar::onKadlet, "KADLO", "kadlet"},
                                       {&WGameBar::onMenu, "MNU", "menu"}};
    halcyx::Style* s = style();
    for (size_t i = 0; i < buttons_.size(); ++i) {
        const ButtonSpec& b = buttonSpecs[i];
        buttons_[i] = new WGameBarButton(this, Point{0, 0}, halcyx::EventCallback(this, b.handler),
                                         barGuiText(b.caption));
        buttons_[i]->setToolTip(WideString(b.tip));
    }

    struct BoxSpec {
        void (WGameBar::*handler)(const halcyx::Event&);
        const char* up;
        const char* down;
    };
    // Listed in the order of the postureOf codes, and stanceTips follows the same order.
    // Reordering one of them alone would light the wrong box or give it the wrong tip.
    const BoxSpec stanceSpecs[3] = {{&WGameBar::onStand, "gui/btn/stand_up", "gui/btn/stand_dn"},
                                    {&WGameBar::onCrouch, "gui/btn/crouch_up", "gui/btn/crouch_dn"},
                                    {&WGameBar::onProne, "gui/btn/prone_up", "gui/btn/prone_dn"}};
    const char* const stanceTips[3] = {"stand", "crouch", "prone"};
    for (size_t i = 0; i < stanceBoxes_.size(); ++i) {
        const BoxSpec& b = stanceSpecs[i];
        auto* box = new halcyx::WImageCheckBox(this, Point{0, 0}, halcyx::EventCallback(this, b.handler),
                                               WideString(b.up), WideString(b.down), false);
        box->setToolTip(WideString(stanceTips[i]));
        box->setCheckSound(WideString(kBarInGameSound));
        box->setUncheckSound(WideString(kBarInGameSound));
        stanceBoxes_[i] = box;
    }
    const char* const sentryKeys[3] = {"sentry1", "sentry2", "sentry3"};
    for (size_t i = 0; i < sentryBoxes_.size(); ++i) {
        WideString upName;
        WideString downName;
        // Image names count from 1 but the boxes and their ids count from 0, so box 0 uses
        // "gui/btn/sentry1_up" and box 2 uses "gui/btn/sentry3_up".
        upName.format("gui/btn/sentry%d_up", static_cast<int32_t>(i) + 1);
        downName.format("gui/btn/sentry%d_dn", static_cast<int32_t>(i) + 1);
        auto* box = new WSpecialCheckBox(this, Point{0, 0}, halcyx::EventCallback(this, &WGameBar::onSentry), upName,
                                         downName);
        box->setRightCallback(halcyx::EventCallback(this, &WGameBar::onAccuracyClick));
        // The id is the sentry mode: onSentry hands it to the world view as the order, and
        // onUpdate checks the box whose index equals the members' common mode.
        box->setId(static_cast<int32_t>(i));
        // This tip is joined here from two looked-up help texts, unlike the stance and button
        // tips, which pass only their key.
        box->setToolTip(barAccuracyTip(sentryKeys[i]));
        box->setCheckSound(WideString(kBarInGameSound));
        box->setUncheckSound(WideString(kBarInGameSound));
        sentryBoxes_[i] = box;
    }
    overwatchBox_ = new WSpecialCheckBox(this, Point{0, 0}, halcyx::EventCallback(this, &WGameBar::onOverwatch),
                                         WideString("gui/btn/overwatch_up"), WideString("gui/btn/overwatch_dn"));
    overwatchBox_->setAlwaysTint(true);
    overwatchBox_->setRightCallback(halcyx::EventCallback(this, &WGameBar::onAccuracyClick));

    // The slot number h is given to the window and comes back as handIndex in the mouse and drop
    // events, where it selects the hand to act on. The size of 140 by 69 matches the rectangles
    // that onParentResized assigns.
    for (int32_t h = 0; h < 2; ++h) {
        hands_[static_cast<size_t>(h)] =
            new WIIHand(this, client_, Rect{0, 0, 140, 69}, halcyx::EventCallback(this, &WGameBar::onHandMouse),
                        halcyx::EventCallback(this, &WGameBar::onHandDrop), h);
        hands_[static_cast<size_t>(h)]->setPressSound(WideString(kBarItemSwitchSound));
    }
    overwatchBox_->setToolTip(barAccuracyTip("overwatch"));
    overwatchBox_->setCheckSound(WideString(kBarInGameSound));
    overwatchBox_->setUncheckSound(WideString(kBarInGameSound));

    // Both toggles live in one group, whose selected box tells toggleMinimapLog whether the map or
    // the log is current.
    toggleGroup_ = new WMMGroup(this, Rect{0, 0, 30, 68});
    mapToggle_ = new halcyx::WImageCheckBox(toggleGroup_, Point{0, 4}, halcyx::EventCallback(this, &WGameBar::onMapToggle),
                                            WideString("gui/btn/map_up"), WideString("gui/btn/map_dn"), false);
    mapToggle_->setToolTip(WideString("mmmap"));
    mapToggle_->setCheckSound(WideString(kBarMapSound));
    logToggle_ = new halcyx::WImageCheckBox(toggleGroup_, Point{0, 34}, halcyx::EventCallback(this, &WGameBar::onLogToggle),
                                            WideString("gui/btn/text_up"), WideString("gui/btn/text_dn"), false);
    logToggle_->setToolTip(WideString("mmtext"));
    logToggle_->setCheckSound(WideString(kBarLogSound));

    // The minimap and the log cover nearly the same area, so exactly one of them should be
    // visible. showMinimap, showLog and toggleMinimapLog each switch both windows for that reason.
    minimap_ = new WMinimap(this, Rect{10, 15, 224, 115}, worldView_);
    minimap_->setCursor(gameCursors.drag.get());
    messageLog_ = new halcyx::WTextList(this, Rect{12, 15, 224, 115}, s != nullptr ? s->consoleFont() : nullptr);
    if (s != nullptr)
        messageLog_->setTextColor(s->consoleGreenColor(), false);
    messageLog_->setOption(false);

    actionPoints_ = new WActionPoints(this, Point{0, 0});
    actionPoints_->setToolTip(WideString("actionPoints"));
    portrait_ = new WPortrait(this, Rect{0, 0, 68, 72});
    portrait_->setImageScale(0.85f, 0.85f);
    portrait_->setClickCallback(halcyx::EventCallback(this, &WGameBar::onPortraitClick));
    portrait_->setRightClickCallback(halcyx::EventCallback(this, &WGameBar::onPortraitRightClick));
    hitPointsText_ = new WKYVLiteText(this, Rect{0, 0, 73, 10}, WideString(), 0);
    hitPointsText_->setToolTip(WideString("hitPoints"));
    armorClassText_ = new WKYVLiteText(this, Rect{0, 0, 73, 10}, WideString(), 0);
    armorClassText_->setToolTip(WideString("armorClass"));

    squadPanel_ = new halcyx::WPicture(this, Point{0, 0}, WideString("gui/back/game_bar_panel"));
    squadPanel_->hide();
    for (size_t i = 0; i < smallPortraits_.size(); ++i) {
        // Portraits stand side by side, 57 wide and starting at 26 within the panel: number 0
        // spans 26 to 83 and number 5 spans 311 to 368. As children of the panel they need no
        // placing of their own in onParentResized.
        const int32_t left = 26 + 57 * static_cast<int32_t>(i);
        WPortrait* small = new WPortrait(squadPanel_, Rect{left, 13, left + 57, 13 + 75});
        small->setImageScale(0.66f, 0.66f);
        small->setClickCallback(halcyx::EventCallback(this, &WGameBar::onPortraitClick));
        small->setRightClickCallback(halcyx::EventCallback(this, &WGameBar::onPortraitRightClick));
        smallPortraits_[i] = small;
    }
    // Each window gets its squad index once here; the member shown in it is assigned again on
    // every update.
    for (size_t i = 0; i < squadWindows_.size(); ++i)
        squadWindows_[i] = new WSquadMember(this, Rect{0, 0, 80, 30}, static_cast<int32_t>(i), worldView_);

    // Selecting a box through the group does not notify, so the matching show method has to be
    // called as well to set the windows' visibility.
    if (options.showMinimap) {
        toggleGroup_->selectCheckBox(mapToggle_);
        showMinimap();
    } else {
        toggleGroup_->selectCheckBox(logToggle_);
        showLog();
    }

    refreshTimer_.start(halcyx::EventCallback(this, &WGameBar::onRefreshTimer), kRefreshMs, true);
    // Has to come after the children are created, because onParentResized dereferences them
    // without checks. Without a parent they keep their provisional positions until a resize
    // arrives.
    if (parent != nullptr)
        onParentResized(Point{parent->width(), parent->height()});
}

WGameBar::~WGameBar()
{
    // The timer's callback is bound to this object, so it must not fire once the bar is being
    // destroyed.
    refreshTimer_.stop();
}

// ---- Layout and drawing

void WGameBar::onParentResized(const Point& size)
{
    // The left edge of the centred band, to which the horizontal positions below are added. It is
    // 0 without a background and negative when the parent is narrower than the band. draw centres
    // the image by its own width, so the art and the controls line up only while that width equals
    // kBandWidth.
    const int32_t a = background_ ? (size.x - kBandWidth) / 2 : 0;
    bandOffset_ = a;
    // The tops come out at 7, 30, 53, 76 and 99.
    for (size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->moveTo(Point{a + 744, 7 + 23 * static_cast<int32_t>(i)});
    const int32_t rows[3] = {48, 72, 97};
    for (size_t i = 0; i < 3; ++i) {
        stanceBoxes_[i]->moveTo(Point{a + 689, rows[i]});
        sentryBoxes_[i]->moveTo(Point{a + 651, rows[i]});
    }
    // Shares the spot of the first sentry box. That works because onUpdate shows either the sentry
    // boxes or the overwatch box, never both.
    overwatchBox_->moveTo(Point{a + 651, rows[0]});
    toggleGroup_->moveTo(Point{a + 233, 45});
    minimap_->moveTo(Point{a + 10, 15});
    messageLog_->moveTo(Point{a + 12, 15});
    hitPointsText_->moveTo(Point{a + 273, 102});
    armorClassText_->moveTo(Point{a + 273, 112});
    squadPanel_->moveTo(Point{a + 261, 29});
    hands_[0]->setRect(Rect{a + 346, 50, a + 486, 119});
    hands_[1]->setRect(Rect{a + 500, 50, a + 640, 119});
    actionPoints_->moveTo(Point{a + 367, 33});
    portrait_->moveTo(Point{a + 270, 47});
    for (size_t i = 0; i < squadWindows_.size(); ++i) {
        // A step of 81 for windows 80 wide leaves a one-pixel gap: relative to the band, window 0
        // spans 236 to 316 and window 1 starts at 317.
        const int32_t left = a + 236 + 81 * static_cast<int32_t>(i);
        squadWindows_[i]->setRect(Rect{left, 0, left + 80, 30});
    }
}

void WGameBar::draw(halcyx::DrawContext& context)
{
    if (background_)
        context.drawImage(*background_, Point{(width() - background_->width()) / 2, 0});
}

// ---- Update

Player* WGameBar::localPlayer() const
{
    return worldView_ != nullptr ? worldView_->localPlayer() : nullptr;
}

// Touches the box only when its state differs, so the calls made on every update leave a settled
// box alone.
void WGameBar::setBox(halcyx::WCheckBox* box, bool checked)
{
    if (box->isChecked() != checked)
        box->setChecked(checked, false);
}

void WGameBar::onUpdate()
{
    WWindow::onUpdate();
    World* world = World::current.get();
    Player* local = localPlayer();
    // Refreshed before anything else reads it. The hand and drop handlers use this cached handle
    // instead of asking the world view again, so they act on the selection as of the latest
    // update.
    selectedActor_ = worldView_ != nullptr ? worldView_->selectedActor() : EntityHandle();
    EntityHandle single = worldView_ != nullptr ? worldView_->singleSelectedActor() : EntityHandle();
    const bool one = single.isValid();
    Entity* actor = single.get();

    // The squad panel with its small portraits and the single large portrait exclude each other:
    // one valid single selection shows the large one, anything else the panel.
    squadPanel_->setVisible(!one);
    portrait_->setVisible(one);
    if (one) {
        // Reloaded only when the portrait name changes, not on every change of actor.
        const WideString name = actor->getDisplayName();
        if (name != shownPortraitName_) {
            shownPortraitName_ = name;
            // The tag is the actor's squad slot, which portraitClick passes on when the portrait
            // is clicked; it is -1 when there is no local player to look the slot up in.
            portrait_->setTag(local != nullptr ? local->findMember(single) : -1);
            portrait_->loadCharacterPortrait(single);
        }
    } else if (local != nullptr) {
        for (int32_t i = 0; i < 6; ++i) {
            EntityHandle h = local->getActorMember(i);
            WPortrait* small = smallPortraits_[static_cast<size_t>(i)];
            // Only selected members appear, and each keeps the place of its squad slot. With slots
            // 0 and 3 selected, the places between them stay empty instead of closing up.
            const bool shown = h.isValid() && h.get()->isSelected();
            small->setVisible(shown);
            if (shown) {
                small->setTag(i);
                small->loadCharacterPortrait(h);
            }
        }
    }

    const Attributes* attributes = actor->getAttributes();
    const ActorStatus* status = actor->getStatus();
    WideString hp;
    hp.format("%d", status != nullptr ? status->hitPoints : 0);
    hitPointsText_->setText(barGameText("bar_hitPoints") + hp);
    WideString ac;
    ac.format("%d", attributes != nullptr ? attributes->derived.value(Derived::ArmorClass) : 0);
    armorClassText_->setText(barGameText("bar_armorClass") + ac);
    hitPointsText_->setVisible(one);
    armorClassText_->setVisible(one);
    actionPoints_->setValues(halcyx::toIntChecked(actor->getActionPoints()),
                             attributes != nullptr ? attributes->derived.value(Derived::MaxActionPoints) : 0);
    // The hands follow the single selection, so with several actors selected they are given an
    // invalid handle.
    for (WIIHand* hand : hands_)
        hand->setActor(single);
    if (local != nullptr)
        for (size_t i = 0; i < squadWindows_.size(); ++i)
            squadWindows_[i]->setMember(local->getActorMember(static_cast<int32_t>(i)));

    // The common sentry mode and posture of the selected squad members.
    std::array<MemberState, 6> members{};
    if (local != nullptr) {
        for (int32_t i = 0; i < 6; ++i) {
            EntityHandle h = local->getActorMember(i);
            Entity* member = h.get();
            MemberState& m = members[static_cast<size_t>(i)];
            m.selected = h.isValid() && member->isSelected() ? 1 : 0;
            // Filled in for unselected members too, which does no harm to the result because
            // commonModes skips entries whose selected flag is 0.
            m.sentryMode = member->getBrain().get()->getSentryMode();
            m.posture = postureOf(h);
        }
    }
    int32_t mode = -1;
    int32_t posture = -1;
    commonModes(members, mode, posture);

    const bool turns = barIsTurnMode(world);
    for (halcyx::WImageCheckBox* box : sentryBoxes_)
        box->setVisible(!turns);
    overwatchBox_->setVisible(turns);
    // A common mode of 1 checks only the second box. A mode of -1 equals no index, so a mixed or
    // empty selection clears all three.
    for (size_t k = 0; k < sentryBoxes_.size(); ++k)
        setBox(sentryBoxes_[k], mode == static_cast<int32_t>(k));

    // The tint comes from the accuracy of selectedActor_ alone. Unlike mode and posture it is not
    // compared across the selected members.
    const halcyx::ColorVector tint =
        accuracyColorVector(selectedActor_.get()->getBrain().get()->getSentryAccuracy());
    for (halcyx::WImageCheckBox* box : sentryBoxes_)
        box->setColor(tint);
    overwatchBox_->setColor(tint);

    // Runs on every update, so a box the player has just clicked goes back to the real common
    // posture unless the units have taken the new one.
    for (size_t p = 0; p < stanceBoxes_.size(); ++p)
        setBox(stanceBoxes_[p], posture == static_cast<int32_t>(p));
}

// ---- Panel buttons

void WGameBar::onTalentrix(const halcyx::Event& /*event*/)
{
    if (WGameMain::current != nullptr)
        WGameMain::current->toggleMode(WGameMain::ModeSkills);
}

void WGameBar::onInventory(const halcyx::Event& /*event*/)
{
    // Inventory is opened for a particular actor, so unlike the other panel buttons it also needs
    // the world view to name one.
    if (WGameMain::current != nullptr && worldView_ != nullptr)
        WGameMain::current->openInventory(worldView_->selectedActor());
}

void WGameBar::onCharacter(const halcyx::Event& /*event*/)
{
    if (WGameMain::current != nullptr)
        WGameMain::current->toggleMode(WGameMain::ModeCharacter);
}

void WGameBar::onKadlet(const halcyx::Event& /*event*/)
{
    if (WGameMain::current != nullptr)
        WGameMain::current->toggleMode(WGameMain::ModeKadlet);
}

void WGameBar::onMenu(const halcyx::Event& /*event*/)
{
    if (WGameMain::current != nullptr)
        WGameMain::current->toggleMode(WGameMain::ModeGameMenu);
}

// ---- Stance, sentry and overwatch

void WGameBar::onStand(const halcyx::Event& /*event*/)
{
    // Only issues the order. The check marks are not settled here but in onUpdate, from the
    // posture the units report.
    if (worldView_ != nullptr)
        worldView_->standOrder();
}

void WGameBar::onCrouch(const halcyx::Event& /*event*/)
{
    if (worldView_ != nullptr)
        worldView_->crouchOrder();
}

void WGameBar::onProne(const halcyx::Event& /*event*/)
{
    if (worldView_ != nullptr)
        worldView_->proneOrder();
}

void WGameBar::onSentry(const halcyx::Event& event)
{
    // All three sentry boxes share this handler, so the mode has to come from the id of the box
    // that sent the event. Another kind of event, or one without a source, is ignored.
    const auto* change = dynamic_cast<const halcyx::WindowEvent*>(&event);
    if (worldView_ != nullptr && change != nullptr && change->source != nullptr)
        worldView_->sentryOrder(change->source->id());
}

void WGameBar::onOverwatch(const halcyx::Event& /*event*/)
{
    if (worldView_ != nullptr)
        worldView_->overwatchOrder();
    // A push button in effect: never left checked.
    overwatchBox_->setChecked(false, false);
}

void WGameBar::showAccuracy()
{
    // Opens 32 to the right of the first sentry box. The overwatch box lies at the same position,
    // so the place also fits when the click came from there in a turn mode.
    const Rect& first = sentryBoxes_[0]->rect();
    // The callback captures this local copy of the pointer and not the bar, so it reads no member
    // of the bar when a percentage is chosen.
    WGameWorld* view = worldView_;
    new WAccuracy(this, view, Point{first.left + 32, first.top}, [view](int32_t percentage) {
        if (view != nullptr)
            view->accuracyOrder(percentage);
    });
}

// ---- Minimap and log

void WGameBar::onMapToggle(const halcyx::Event& /*event*/)
{
    showMinimap();
}

void WGameBar::onLogToggle(const halcyx::Event& /*event*/)
{
    showLog();
}

void WGameBar::showMinimap()
{
    // Records the choice in the options, and the constructor reads it to decide which of the two
    // windows a new bar starts with.
    options.showMinimap = true;
    messageLog_->hide();
    minimap_->show();
}

void WGameBar::showLog()
{
    options.showMinimap = false;
    messageLog_->show();
    minimap_->hide();
}

void WGameBar::toggleMinimapLog()
{
    // The group selects without notifying: the setting stays as it was.
    if (toggleGroup_->selected() == mapToggle_) {
        halcyx::soundManager.playSound(0, WideString(kBarLogSound), false, -1);
        toggleGroup_->selectCheckBox(logToggle_);
        minimap_->hide();
        messageLog_->show();
    } else {
        halcyx::soundManager.playSound(0, WideString(kBarMapSound), false, -1);
        toggleGroup_->selectCheckBox(mapToggle_);
        minimap_->show();
        messageLog_->hide();
    }
}

void WGameBar::markMinimap(const halcyx::Integer3& point, const halcyx::ColorVector& colour)
{
    // Does not look at visibility, so markers are also handed over while the log covers the
    // minimap's place.
    minimap_->addMarker(point, colour);
}

void WGameBar::onRefreshTimer(const halcyx::Event& /*event*/)
{
    // Skips the work while the log is showing or no world exists; the timer itself keeps running.
    if (World::current != nullptr && minimap_->isVisible())
        minimap_->refresh();
}

// ---- Messages

void WGameBar::addMessage(const WideString& text, bool popUp)
{
    // Every message starts on a line of its own: a line break unless the log already ends with one.
    if (!messageLog_->formattedText().endsWithNewline())
        messageLog_->appendText(WideString("\n"), kBarFollowEnd);
    const char16_t mark[2] = {kBarLineMark, 0};
    WideString line(mark);
    line.append(text);
    // No line break is added after the text. The next call supplies it, so after "a" and "b" the
    // log ends with the marked line a, a break and the marked line b.
    messageLog_->appendText(line, kBarFollowEnd);
    // The box gets the plain text without the line mark and hangs on the bar's parent, not on the
    // bar.
    if (popUp)
        WKYVMessageBox::create(parent(), text, kBarCloseButton);
}

void WGameBar::addUnitMessage(const WideString& text, EntityHandle unit, bool popUp)
{
    Player* local = localPlayer();
    World* world = World::current.get();
    if (text.isEmpty() || local == nullptr || world == nullptr)
        return;
    // Messages about units of other players are dropped, so the log and the pop-ups report only on
    // the local player's own units.
    if (world->playerAt(unit.get()->playerIndex()) != local)
        return;
    addMessage(text, popUp);
}

// ---- Accuracy and portraits

void WGameBar::onAccuracyClick(const halcyx::Event& /*event*/)
{
    showAccuracy();
}

void WGameBar::portraitClick(const halcyx::Event& event, uint8_t button)
{
    const auto* click = dynamic_cast<const halcyx::WindowEvent*>(&event);
    const auto* portrait = click != nullptr ? dynamic_cast<const WPortrait*>(click->source) : nullptr;
    if (portrait == nullptr)
        return;
    // The modifiers are read from the key table while the event is handled. Left and right keys
    // count alike, and holding both sets the same single flag.
    const auto& keys = halcyx::keyStateTable;
    halcyx::KeyModifiers modifiers = 0;
    if (keys[kBarLeftShiftKey] != 0 || keys[kBarRightShiftKey] != 0)
        modifiers |= halcyx::kModShift;
    if (keys[kBarLeftCtrlKey] != 0 || keys[kBarRightCtrlKey] != 0)
        modifiers |= halcyx::kModCtrl;
    clickSquadMember(portrait->tag(), portrait->entity(), button, modifiers);
}

void WGameBar::onPortraitClick(const halcyx::Event& event)
{
    portraitClick(event, 1);
}

void WGameBar::onPortraitRightClick(const halcyx::Event& event)
{
    portraitClick(event, 2);
}

// ---- Hand slots

void WGameBar::onHandMouse(const halcyx::Event& event)
{
    const auto* mouse = dynamic_cast<const IIMouseEvent*>(&event);
    // The slot may be gone by the time the deferred event arrives.
    if (mouse == nullptr || !mouse->isLive())
        return;
    Entity* actor = selectedActor_.get();
    // An empty hand, a deselected actor and events flagged as double clicks do nothing. Without
    // the last check a double click could set off the hand's action once more.
    if (!selectedActor_.isValid() || !actor->isSelected() || !mouse->item.isValid() || mouse->isDouble != 0)
        return;
    if (mouse->button == 1) {
        // The hand's item becomes the current item of the open equipment screen.
        if (WGameMain::current != nullptr)
            if (WSquadEquip* equip = WGameMain::current->equipScreen())
                equip->setSelectedItem(mouse->item);
        activateHand(mouse->handIndex);
    } else if (mouse->button == 2) {
        cycleWeaponMode(mouse->handIndex);
    }
}

void WGameBar::onHandDrop(const halcyx::Event& event)
{
    // The checks on the target below are independent and not an else chain: another hand means
    // equip, the world view means hand over or drop, an open panel means unequip, and a squad
    // window means transfer to its member. A drop on the hand it came from matches none of the
    // hand cases.
    const auto* drop = dynamic_cast<const IIDragDropEvent*>(&event);
    if (drop == nullptr || !drop->isLive() || client_ == nullptr)
        return;
    Entity* actor = selectedActor_.get();
    EntityHandle item = drop->item;
    if (!selectedActor_.isValid() || !actor->isSelected() || !item.isValid() || !item.get()->isCollectable())
        return;
    halcyx::WWindow* target = drop->target();
    if (drop->targetHand >= 0 && drop->targetHand != drop->handIndex)
        client_->commandEquip(selectedActor_, item, drop->targetHand);
    if (worldView_ != nullptr && (target == worldView_ || target->isDescendantOf(worldView_))) {
        EntityHandle under = worldView_->entityUnderCursor();
        Player* local = localPlayer();
        // Only a unit of the local player receives the item. Over bare ground, an object or
        // another player's unit it is dropped instead. Either way the count passed is 1.
        if (under.isValid() && local != nullptr && under.get()->playerIndex() == local->playerIndex)
            client_->commandTransfer(selectedActor_, under, item, 1);
        else
            client_->commandDrop(selectedActor_, item, 1);
    }
    if (barInsidePanel(target))
        client_->commandUnequip(selectedActor_, item);
    if (const auto* squad = dynamic_cast<const WSquadMember*>(target))
        client_->commandTransfer(selectedActor_, squad->member(), item, 1);
}


void WGameBar::activateHand(int32_t hand)
{
    Entity* actor = selectedActor_.get();
    if (client_ == nullptr || !selectedActor_.isValid() || !actor->isSelected())
        return;
    // Read before the select command is sent, because the rest of the method depends on the state
    // before this click to tell a first click from a repeated one.
    const bool wasActive = actor->getActiveHand() == hand;
    if (!wasActive) {
        client_->commandSelectHand(selectedActor_, hand);
        // Has to precede beginItemTargeting further down: a first click on a kit in the inactive
        // hand ends the old aiming, then starts aiming with the kit. In the reverse order the new
        // aiming would be cancelled at once.
        if (worldView_ != nullptr)
            worldView_->cancelTargeting();
    }
    EntityHandle itemHandle = actor->getItemInSlot(hand);
    Entity* item = itemHandle.get();
    if (!itemHandle.isValid())
        return;
    if (item->isUsable()) {
        // The keypads run modally over the main window and queue their commands themselves.
        if (item->isTriggerMine()) {
            WKYVFrequency::askFrequency(parent(), *client_, selectedActor_, itemHandle);
            return;
        }
        if (item->isTimerMine()) {
            WKYVTimer::askTimer(parent(), *client_, selectedActor_, itemHandle);
            return;
        }
        // Kits, keys, lockpicks and item traps are aimed: the next click chooses what they are used on.
        if (item->isUsableItem()) {
            if (worldView_ != nullptr)
                worldView_->beginItemTargeting();
            return;
        }
        // Other usable items are applied to the actor itself. A trap needs its hand to be active
        // already: with hand 1 active, a click on a trap in hand 0 only selects that hand, and a
        // click after the switch uses it. The remaining items are used on the first click.
        if (wasActive || !item->isTrap())
            client_->commandUse(selectedActor_, itemHandle, selectedActor_, false);
        return;
    }
    // A first click on an inactive hand holding a weapon only makes it active; the next reloads.
    if (item->isWeapon() && wasActive)
        client_->commandItemAction(selectedActor_, itemHandle);
}

// Works on the clicked hand without making it active. Anything but a weapon is ignored, and any
// Shift or Ctrl key held down reverses the direction.
void WGameBar::cycleWeaponMode(int32_t hand)
{
    Entity* actor = selectedActor_.get();
    if (client_ == nullptr || !selectedActor_.isValid() || !actor->isSelected())
        return;
    EntityHandle weapon = actor->getItemInSlot(hand);
    if (!weapon.isValid() || !weapon.get()->isWeapon())
        return;
    const auto& keys = halcyx::keyStateTable;
    const bool backwards = keys[kBarLeftShiftKey] != 0 || keys[kBarRightShiftKey] != 0 || keys[kBarLeftCtrlKey] != 0 ||
        keys[kBarRightCtrlKey] != 0;
    client_->commandCycleMode(selectedActor_, weapon, backwards);
}

} // namespace kyv
