/*
 * Shows whose turn it is in the parent's bottom right corner during the turn modes, and turns two
 * buttons into orders for the actor on turn. onUpdate polls World::current, shows or hides the
 * panel and its parts, and stores ownTurn_ and waitFraction_ for draw to read. It asks for a
 * repaint when one of them changes. The buttons meet in queueTurnCommand, which checks the turn
 * again before anything is sent.
 */
#include "game/gui/ingame/WEndCombat.h"

#include "common/Language.h"
#include "common/WKYVLiteText.h"
#include "common/WKYVText.h"
#include "game/gui/ingame/WEndButton.h"
#include "game/gui/ingame/WMapWindow.h"
#include "game/net/Client.h"
#include "game/world/Player.h"
#include "game/world/World.h"
#include "halcyx/event/EventCallback.h"
#include "halcyx/gui/FormattedText.h"
#include "halcyx/math/Color32.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"

namespace kyv {

namespace {

// Alignments as the labels count them.
constexpr int32_t kTurnLeft = 0;
constexpr int32_t kTurnCentred = 2;
// The order codes of the two buttons.
constexpr uint8_t kEndTurnCode = 34;
constexpr uint8_t kEndCombatCode = 30;
const char* const kEndButtonSound = "sound/game/BUTN_SmallRed.wav";

// The gui text of the key, or the key itself when the table lacks it.
halcyx::WideString turnText(const char* key)
{
    const halcyx::WideString k(key);
    const halcyx::WideString text = language.text(k);
    return text.isEmpty() ? k : text;
}

// True in the turn modes (individual and squad turns).
bool isTurnMode(const World& world)
{
    return world.mode == 1 || world.mode == 2;
}

} // namespace

WEndCombat::WEndCombat(halcyx::WWindow* parent, WMapWindow* mapView, Client* client)
    : WWindow(parent, halcyx::Rect{0, 0, 0, 0}), client_(client), mapView_(mapView)
{
    ownTurnBackground_ = halcyx::imageProxyCache.getProxy(halcyx::WideString("gui/back/end_turn"), 0);
    otherTurnBackground_ = halcyx::imageProxyCache.getProxy(halcyx::WideString("gui/back/other_turn"), 0);
    // The own-turn picture alone sets the size, and this must happen before the width is read for
    // the bar below.
    if (ownTurnBackground_)
        setSize(halcyx::Point{ownTurnBackground_->width(), ownTurnBackground_->height()});
    const int32_t w = width();
    // The area repainted when the progress changes. It must cover the full bar of waitBarFill: at
    // a width of 120 both run from x 5 to 115.
    waitBar_ = halcyx::Rect{5, 20, w - 5, 23};

    halcyx::Style* s = style();
    // Adding the colour to itself doubles its strength; without a style the default colour is
    // used.
    const halcyx::ColorVector yellow = s ? s->buttonYellowColor() + s->buttonYellowColor() : halcyx::ColorVector();
    ownTurnLabel_ = new WKYVLiteText(this, halcyx::Rect{11, 4, 112, 17},
                                     turnText("misc_yourturn") + halcyx::WideString(":"), kTurnCentred);
    otherTurnLabel_ = new WKYVLiteText(this, halcyx::Rect{11, 4, 112, 17}, halcyx::WideString(), kTurnCentred);
    ownTurnLabel_->setColor(yellow);
    otherTurnLabel_->setColor(yellow);
    clockLabel_ = new WKYVText(this, halcyx::Rect{7, 29, 35, 39}, halcyx::WideString(), kTurnLeft);

    const halcyx::WideString up("gui/btn/endtrn_up");
    const halcyx::WideString down("gui/btn/endtrn_dn");
    endTurnButton_ =
        new WEndButton(this, halcyx::Point{39, 21}, halcyx::EventCallback(this, &WEndCombat::onEndTurn), up, down);
    endCombatButton_ =
        new WEndButton(this, halcyx::Point{78, 21}, halcyx::EventCallback(this, &WEndCombat::onEndCombat), up, down);
    struct ButtonText {
        WEndButton* button;
        const char* second;
        const char* tip;
    };
    // The buttons share pictures, sound and first word, and differ in second text and tip. The tip
    // is passed as a bare key, not through turnText.
    for (const ButtonText& b : {ButtonText{endTurnButton_, "misc_turn", "end_turn"},
                                ButtonText{endCombatButton_, "misc_scombat", "end_combat"}}) {
        b.button->setText(turnText("misc_end"));
        b.button->setSecondText(turnText(b.second));
        b.button->setToolTip(halcyx::WideString(b.tip));
        b.button->setPressSound(halcyx::WideString(kEndButtonSound));
        b.button->setColor(yellow);
        b.button->setTextColor(yellow);
        if (s)
            b.button->setFont(s->liteFont());
        b.button->setTextAlignment(kTurnCentred);
    }
    // Stays hidden until onUpdate finds the world in a turn mode.
    hide();
}

WEndCombat::~WEndCombat() = default;

void WEndCombat::queueTurnCommand(uint8_t code)
{
    World* world = World::current.get();
    if (world == nullptr || !isTurnMode(*world) || client_ == nullptr)
        return;
    // The turn may have passed on since onUpdate last showed the buttons, so the press is checked
    // against the world as it is now. A press that fails a check is dropped without a message.
    if (!client_->isLocalPlayer(world->currentTurnPlayer()))
        return;
    const EntityHandle actor = world->currentTurnHandle();
    // A stale or missing actor gets no order.
    if (!actor.isValid())
        return;
    // The order goes to the actor whose turn it is, whichever one the player has selected.
    client_->commandSimple(actor, code);
}

void WEndCombat::onEndTurn(const halcyx::Event& /*event*/)
{
    queueTurnCommand(kEndTurnCode);
}

void WEndCombat::onEndCombat(const halcyx::Event& /*event*/)
{
    queueTurnCommand(kEndCombatCode);
}

halcyx::WideString WEndCombat::clockText(float seconds)
{
    const int32_t s = halcyx::toIntChecked(seconds, 0, 0x7FFFFFFF, 0);
    halcyx::WideString text;
    // The seconds are padded to two digits and the minutes never turn into hours: 125 gives 2:05
    // and 3600 gives 60:00.
    text.format("%d:%02d", s / 60, s % 60);
    return text;
}

halcyx::Rect WEndCombat::waitBarFill(float fraction, int32_t width)
{
    // The 10 is the margin of 5 on either side. The bar shrinks as the fraction grows: at a width
    // of 120 the span is 110, so 0 puts the right edge at 115, 0.5 at 60, and 1 at 5, which leaves
    // it empty.
    const int32_t span = width - 10;
    return halcyx::Rect{5, 20, 5 + halcyx::fractionOfLength(1.0f - halcyx::clampFraction(fraction), span), 23};
}

void WEndCombat::onUpdate()
{
    WWindow::onUpdate();
    World* world = World::current.get();
    if (world == nullptr)
        return;
    if (!isTurnMode(*world)) {
        if (isVisible())
            hide();
        return;
    }
    // Placed anew on each update in a turn mode, so the panel stays in the corner when the parent
    // changes size.
    if (halcyx::WWindow* view = parent())
        moveTo(halcyx::Point{view->width() - width(), view->height() - height()});
    if (!isVisible())
        show();
    Player* active = world->currentTurnPlayer();
    Player* local = mapView_ != nullptr ? mapView_->localPlayer() : nullptr;
    // The panel is already visible by now; without both players its labels and buttons keep their
    // last state.
    if (active == nullptr || local == nullptr)
        return;
    const uint8_t own = active == local ? 1 : 0;
    // The turn's owner decides which background is drawn, so a change repaints the whole panel,
    // not just the bar.
    if (own != ownTurn_) {
        ownTurn_ = own;
        invalidate();
    }
    endTurnButton_->setVisible(own != 0);
    endCombatButton_->setVisible(own != 0);
    ownTurnLabel_->setVisible(own != 0);
    otherTurnLabel_->setVisible(own == 0);
    if (own != 0) {
        const float left = world->turnTimeLeft();
        // Exactly -1 means there is no time to show; other values go to the clock.
        if (left == -1.0f) {
            clockLabel_->hide();
        } else {
            clockLabel_->setText(clockText(left));
            clockLabel_->show();
        }
    } else {
        clockLabel_->hide();
        if (active->isHuman()) {
            // A peer chose the name: it shows as it stands, never as markup.
            otherTurnLabel_->setText(turnText("misc_otherturn") + halcyx::WideString(": ") +
                                     halcyx::FormattedText::escape(halcyx::WideString(active->info.nameText())));
        } else {
            otherTurnLabel_->setText(turnText("misc_computer"));
        }
    }
    const float fraction = world->turnProgress(local);
    // Only the bar's strip is repainted here. The value is kept up to date during the own turn as
    // well, when draw leaves the bar out, so the bar is right when the turn passes on.
    if (fraction != waitFraction_) {
        waitFraction_ = fraction;
        invalidateRect(waitBar_);
    }
}

void WEndCombat::draw(halcyx::DrawContext& context)
{
    if (ownTurn_ != 0) {
        if (ownTurnBackground_)
            context.drawImage(*ownTurnBackground_, halcyx::Point{0, 0});
        return;
    }
    if (otherTurnBackground_)
        context.drawImage(*otherTurnBackground_, halcyx::Point{0, 0});
    context.rect(waitBarFill(waitFraction_, width()), halcyx::Color32::rgb(255, 255, 0, 255), true);
}

uint8_t WEndCombat::onMousePress(const halcyx::Point& /*point*/, uint8_t /*button*/, halcyx::KeyModifiers /*modifiers*/)
{
    // Presses, releases and double clicks that reach the panel itself count as handled, whatever
    // the point or button.
    return 1;
}

uint8_t WEndCombat::onMouseRelease(const halcyx::Point& /*point*/, uint8_t /*button*/,
                                   halcyx::KeyModifiers /*modifiers*/)
{
    return 1;
}

uint8_t WEndCombat::onMouseDouble(const halcyx::Point& /*point*/, uint8_t /*button*/,
                                  halcyx::KeyModifiers /*modifiers*/)
{
    return 1;
}

} // namespace kyv
