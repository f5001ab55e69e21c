/*
 * Polls the actor once per update and keeps what it finds in plain members, which draw then paints
 * without asking the actor again. onUpdate compares each fresh value with the stored one: a
 * difference marks the row dirty, and one that affects the tool tip also leads to buildHints,
 * which feeds the stored state through hintKeys. The mouse handlers share pressed_ and the mouse
 * capture, so press, move and release work as one sequence. Toggling the aimed-shot box sends a
 * command through the client, and the next onUpdate reads the item's state back into the box.
 */
#include "game/gui/ingame/WIIHand.h"

#include <string>

#include "common/Language.h"
#include "game/core/Attributes.h"
#include "game/core/CombatMessage.h"
#include "game/core/OTraits.h"
#include "game/core/WeaponMode.h"
#include "game/entity/Entity.h"
#include "game/gui/WCheck.h"
#include "game/gui/ingame/WGameMain.h"
#include "game/gui/ingame/WGameWorld.h"
#include "game/gui/ingame/WTarget.h"
#include "game/net/Client.h"
#include "halcyx/font/Font.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/image/Palette.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"

namespace kyv {

using namespace halcyx;

namespace {

// The pictures of each hand, in the order of WIIHand::Picture.
constexpr const char* kPictureSuffixes[WIIHand::PictureCount] = {"dn", "up", "dna", "upa", "dnt0", "upt0", "dnt1", "upt1"};

WideString helpText(const char* key)
{
    return language.help().value(WideString(key));
}

// a to z upper-cased; everything else as it stands.
WideString upperAscii(const WideString& text)
{
    // Works on a copy. Each replacement swaps one character for one, so the length and the loop
    // index stay valid, and the cast to char only sees a to z.
    WideString out = text;
    for (uint32_t i = 0; i < out.length(); ++i) {
        const char16_t c = out[i];
        if (c >= u'a' && c <= u'z')
            out.replace(i, 1, WideString(std::string(1, static_cast<char>(c - 'a' + 'A')).c_str()));
    }
    return out;
}

// Moves both corners by the same amount, so the size stays: {7, 52, 137, 68} moved by (-3, 0)
// becomes {4, 52, 134, 68}.
Rect shifted(const Rect& r, const Point& by)
{
    return Rect{r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y};
}

} // namespace

WIIHand::WIIHand(WWindow* parent, Client* client, const Rect& rect, const EventCallback& mouseCallback,
                 const EventCallback& dropCallback, int32_t handIndex)
    : WIIBase(parent, rect, mouseCallback, dropCallback), client_(client), handIndex_(handIndex)
{
    setId(handIndex);
    // Index 0 takes the left-hand pictures, every other index the right-hand ones.
    const std::string stem = handIndex == 0 ? "gui/btn/lhand_" : "gui/btn/rhand_";
    // The loop index is both the Picture value and the suffix position, so the enum and
    // kPictureSuffixes must keep the same order.
    for (int32_t k = 0; k < PictureCount; ++k)
        pictures_[static_cast<size_t>(k)] = imageProxyCache.getProxy(WideString((stem + kPictureSuffixes[k]).c_str()), 0);
    // The slot takes its size from the Down picture. Without that picture this resize is skipped.
    if (Image* down = pictures_[Down].get())
        setSize(Point{down->width(), down->height()});
    targetBox_ = new WCheck(this, kTargetBoxRect, EventCallback(this, &WIIHand::onTargetToggled),
                            EventCallback(this, &WIIHand::onTargetRightClick), false);
    // Hidden to agree with targetingAvailable_, which starts false. onUpdate calls setVisible only
    // when that flag changes, so the two must start out equal.
    targetBox_->hide();
    targetBox_->setToolTip(helpText("hand_target") + WideString("\n") + helpText("right_target"));
    targetBox_->setCheckSound(WideString("sound/game/BUTN_Target.wav"));
}

WIIHand::~WIIHand() = default;

void WIIHand::setActor(EntityHandle actor)
{
    if (actor == actor_)
        return;
    // Only the handle changes here. The item, ammo and other stored values still belong to the
    // previous actor until the next onUpdate.
    actor_ = actor;
    markDirty();
}

// An actor without attributes counts as not forbidden.
bool WIIHand::aimedShotsForbidden()
{
    EntityHandle actor = actor_;
    const Attributes* attributes = actor->getAttributes();
    return attributes != nullptr && attributes->otraits.value(OTraits::FastShot) != 0;
}

bool WIIHand::heldWeaponAims()
{
    EntityHandle held = item_;
    return held->isWeapon() && held->canAim();
}

void WIIHand::onUpdate()
{
    // Copies: resolving a stale handle clears it.
    EntityHandle actorHandle = actor_;
    Entity* owner = actorHandle.get();
    bool changed = false;

    const EntityHandle heldHandle = owner->getItemInSlot(handIndex_);
    // Compared before setItem, while item_ still stands for the previous update's item.
    if (heldHandle != item_)
        changed = true;
    setItem(heldHandle);
    EntityHandle held = heldHandle;
    Entity* item = held.get();

    capacity_ = item->getMagazineCapacity();
    const int32_t loaded = item->getLoadedAmmoCount();
    // -1 marks an item without a magazine and keeps the division away from zero. With 12 of 24
    // rounds the ratio is 0.5, with 0 of 24 it is exactly 0, which stateColor tests for.
    const float ratio = capacity_ > 0 ? static_cast<float>(loaded) / static_cast<float>(capacity_) : -1.0f;
    if (ratio != ammoRatio_) {
        ammoRatio_ = ratio;
        markDirty();
    }
    const bool out = loaded <= 0;
    if (out != outOfAmmo_) {
        outOfAmmo_ = out;
        // No markDirty is needed here, since changed leads to buildHints, which marks the row
        // itself.
        changed = true;
    }

    const WideString name = item->getName();
    WideString mode;
    // An item without a name gets an empty mode text, and draw then leaves the mode out.
    if (!name.isEmpty())
        mode = upperAscii(language.weapon().value(WideString("mode_") + name));
    if (mode != modeName_) {
        modeName_ = mode;
        markDirty();
    }
    modeCount_ = item->getModeCount();

    const WeaponMode* weaponMode = item->getWeaponMode();
    const bool available = weaponMode != nullptr && weaponMode->canCallShot != 0 && !aimedShotsForbidden();
    if (available != targetingAvailable_) {
        targetingAvailable_ = available;
        targetBox_->setVisible(available);
        markDirty();
    }
    // The item decides, not the box: each update while targeting is available overwrites the check
    // mark with the item's own state.
    if (targetingAvailable_)
        targetBox_->setChecked(item->isAimedShot(actor_), false);
    // A hidden box keeps its last check mark, since it is no longer synchronised, so visibility
    // has to count too.
    const bool aim = targetBox_->isChecked() && targetBox_->isVisible();
    if (aim != aiming_) {
        aiming_ = aim;
        changed = true;
    }

    EntityHandle brain = owner->getBrain();
    const int32_t location = brain->getSentryLocation();
    if (location != aimLocation_) {
        // The location's name is part of the aiming hint, so a new location means new hint lines
        // as well as a redraw.
        aimLocation_ = location;
        markDirty();
        changed = true;
    }

    const int32_t cost = item->getAttackCost(actor_);
    if (cost != apCost_) {
        apCost_ = cost;
        markDirty();
    }
    // Only the low byte of the value is compared with the hand index.
    const bool active = (owner->getActiveHand() & 0xFF) == handIndex_;
    if (active != isActiveHand_) {
        isActiveHand_ = active;
        markDirty();
    }
    const bool canUse = owner->checkWeaponUse(heldHandle).flags == 0;
    if (canUse != usable_) {
        usable_ = canUse;
        markDirty();
        changed = true;
    }
    const bool isBroken = item->isBroken();
    if (isBroken != broken_) {
        broken_ = isBroken;
        markDirty();
        changed = true;
    }

    // Throwables: the inventory's stack of the same kind, plus the one in the hand.
    std::vector<EntityHandle> carried;
    owner->listItems(carried);
    int32_t total = 0;
    for (EntityHandle other : carried) {
        if (item->canMergeWith(other))
            total = other->getQuantity();
    }
    // Adds the one in the hand: a matching stack of 4 shows as x5. Zero stays zero, which tells
    // draw to print no count.
    if (total != 0)
        total += 1;
    if (total != stackTotal_) {
        stackTotal_ = total;
        markDirty();
    }

    // Comes after every field is refreshed, because buildHints reads the members, and before the
    // base update, so the row can pick up the new suffix.
    if (changed)
        buildHints();
    WIIBase::onUpdate();
}

// A loaded, usable item with a magazine and three modes, while aiming, gives hand_aim,
// hand_reload, hand_cyclem, hand_swap. With the magazine empty and no aiming it gives
// hand_outammo, hand_reload, hand_swap.
std::vector<const char*> WIIHand::hintKeys(const HintState& state)
{
    std::vector<const char*> keys;
    if (state.aiming)
        keys.push_back("hand_aim");
    if (!state.broken) {
        if (!state.usable) {
            keys.push_back("hand_cantuse");
        } else {
            if (state.capacity > 0) {
                if (state.outOfAmmo)
                    keys.push_back("hand_outammo");
                keys.push_back("hand_reload");
            }
            if (!state.outOfAmmo && state.modeCount > 1)
                keys.push_back("hand_cyclem");
        }
    } else {
        // A broken item gets a single state line and no reload or mode hints. Being unusable takes
        // precedence over being broken.
        keys.push_back(state.usable ? "hand_broken" : "hand_cantuse");
    }
    keys.push_back("hand_swap");
    return keys;
}

void WIIHand::buildHints()
{
    HintState state;
    state.aiming = aiming_;
    state.broken = broken_;
    state.usable = usable_;
    state.outOfAmmo = outOfAmmo_;
    state.capacity = capacity_;
    state.modeCount = modeCount_;
    WideString suffix;
    for (const char* key : hintKeys(state)) {
        WideString line = helpText(key);
        // Compared as a string, because comparing the two pointers would not compare the text.
        if (std::string(key) == "hand_aim")
            line.replaceAll(WideString("<loc>"), CombatMessage::locationText(actor_, aimLocation_));
        suffix += WideString("\n") + line;
    }
    setToolTipSuffix(suffix);
    // The tool tip is rebuilt with the row's next refresh.
    markDirty();
}

// The steps build on each other in this order. White with an empty magazine becomes (1, 0.5, 0.5).
// A grey of 0.5 that is unusable and broken becomes (0.75, 0, 0), then (0.225, 0, 0). A ratio of
// -1, meaning no magazine, leaves the colour alone.
ColorVector WIIHand::stateColor(ColorVector colour, bool usable, bool broken, float ammoRatio)
{
    if (!usable)
        colour = ColorVector(1.5f * colour.r, 0.0f, 0.0f);
    if (broken)
        colour = colour * 0.3f;
    if (ammoRatio == 0.0f)
        colour = ColorVector(colour.r, 0.5f * colour.g, 0.5f * colour.b);
    return colour;
}

std::vector<int32_t> WIIHand::gaugeRows(float ammoRatio)
{
    std::vector<int32_t> rows;
    // Half full gives 19, so rows 0, 2 up to 18 get a dash, ten in all. A full magazine gives 38
    // and 19 dashes. One round of 50 gives 0.76, cut to 0, so no dash appears. A negative ratio
    // gives no rows either.
    const int32_t n = static_cast<int32_t>(ammoRatio * static_cast<float>(kGaugeRows)); // toward zero
    for (int32_t i = 0; i <= kGaugeRows; ++i) {
        if (i < n && i % 2 == 0)
            rows.push_back(i);
    }
    return rows;
}

void WIIHand::drawPicture(DrawContext& context, int32_t picture, const Point& at, const ColorVector& colour)
{
    Image* image = pictures_[static_cast<size_t>(picture)].get();
    if (image == nullptr)
        return;
    // The modulation stays on the palette, and the image comes from a cache, so it is set again
    // before every draw.
    if (Palette* palette = image->palette())
        palette->setModulation(colour);
    context.drawImage(*image, at);
}

void WIIHand::draw(DrawContext& context)
{
    if (!actor_.isValid())
        return;
    // While pressed, everything drawn here moves three pixels to the left together.
    const Point shift{pressed_ ? -3 : 0, 0};
    const ColorVector tint = isActiveHand_ ? ColorVector(1.0f, 1.0f, 1.0f) : ColorVector(0.5f, 0.5f, 0.5f);
    EntityHandle held = item_;
    ColorVector col(1.0f, 1.0f, 1.0f);
    if (held.isNull() || held->isUnarmedWeapon())
        col = stateColor(col, usable_, broken_, ammoRatio_);
    pictureColor_ = col * tint;

    drawPicture(context, pressed_ ? Down : Up, shift, pictureColor_);
    if (ammoRatio_ >= 0.0f)
        drawPicture(context, pressed_ ? DownAmmo : UpAmmo, Point{129 + shift.x, 5 + shift.y}, pictureColor_);
    if (targetingAvailable_) {
        const bool on = targetBox_->isChecked();
        const int32_t picture = on ? (pressed_ ? DownTargetOn : UpTargetOn) : (pressed_ ? DownTargetOff : UpTargetOff);
        drawPicture(context, picture, Point{kTargetBoxRect.left + shift.x, kTargetBoxRect.top + shift.y}, pictureColor_);
    }

    Style* s = style();
    const ColorVector textColour = s != nullptr ? s->kyvTextColor() * tint : tint;
    if (s != nullptr && apCost_ > 0) {
        const WideString cost = WideString(std::to_string(apCost_).c_str()) + language.weapon().value(WideString("mode_AP"));
        s->drawText(context, s->mediumFont(), textColour, shifted(Rect{7, 52, 137, 68}, shift), cost, Style::AlignLeft,
                    false);
    }
    if (s != nullptr && !modeName_.isEmpty()) {
        // A mode text wider than the slot less 10 pixels switches to the lite font.
        Font* font = s->mediumFont();
        if (font != nullptr && font->measureString(modeName_).width > width() - 10)
            font = s->liteFont();
        s->drawText(context, font, textColour, shifted(Rect{6, 6, 126, 22}, shift), modeName_, Style::AlignRight, false);
    }
    if (!outOfAmmo_ && capacity_ > 0) {
        const ColorVector green = s != nullptr ? s->consoleGreenColor() * tint : tint;
        const Color32 dash = green.toColor32();
        // Rows count upwards while y counts downwards: row 0 lies at y 44, row 36 at y 8. Each
        // dash is two pixels wide.
        for (int32_t row : gaugeRows(ammoRatio_)) {
            context.setPixel(Point{134 + shift.x, kGaugeBottom - row + shift.y}, dash);
            context.setPixel(Point{135 + shift.x, kGaugeBottom - row + shift.y}, dash);
        }
    }
    if (s != nullptr && stackTotal_ != 0 && capacity_ == 0) {
        const WideString total = WideString("x") + WideString(std::to_string(stackTotal_).c_str());
        s->drawText(context, s->mediumFont(), textColour, shifted(Rect{7, 6, 77, 22}, shift), total, Style::AlignLeft,
                    false);
    }
    // Tint and offset must be set before the base class draws, and the no-ammo text follows
    // afterwards so that it lies on top.
    setTint(stateColor(tint, usable_, broken_, ammoRatio_));
    setIconOffset(shift);
    WIIBase::draw(context);
    if (s != nullptr && outOfAmmo_ && capacity_ > 0)
        s->drawText(context, s->mediumFont(), textColour * 5.0f, shifted(Rect{4, 27, 134, 43}, shift),
                    language.rules().value(WideString("desc_noammo")), Style::AlignCenter, false);
}

uint8_t WIIHand::onMousePress(const Point& point, uint8_t, KeyModifiers)
{
    playPressSound();
    // A further press while the mouse is captured keeps the first press point and starts no new
    // drag, but still plays the sound and selects the slot.
    if (!hasCapture()) {
        pressed_ = true;
        pressPoint_ = point;
        invalidate();
        captureMouse();
        itemDragPending = true;
    }
    select();
    return 1;
}

uint8_t WIIHand::onMouseMove(const Point& point, KeyModifiers modifiers)
{
    // While captured, the pressed look follows the pointer: it goes when the pointer leaves the
    // slot and returns when it comes back.
    if (hasCapture()) {
        const bool inside = hitTest(point);
        if (inside != pressed_) {
            pressed_ = inside;
            invalidate();
        }
    }
    if (trackDrag(point))
        showDragImage(true);
    return WWindow::onMouseMove(point, modifiers);
}

uint8_t WIIHand::onMouseRelease(const Point& point, uint8_t button, KeyModifiers modifiers)
{
    // Without capture no press began here, so the release is consumed and nothing is reported.
    if (!hasCapture())
        return 1;
    pressed_ = false;
    invalidate();
    showDragImage(false);
    // Letting go outside the slot cancels the click. The capture is released and a started drag is
    // ended either way.
    if (hitTest(point))
        fireMouse(button, false, modifiers);
    releaseMouse();
    itemDragPending = false;
    if (dragStarted_)
        endDrag(point);
    return 1;
}

void WIIHand::onTargetToggled(const Event&)
{
    // Nothing is sent when aimed shots are forbidden, the held item cannot aim or there is no
    // client.
    if (aimedShotsForbidden() || !heldWeaponAims() || client_ == nullptr)
        return;
    client_->commandWeaponMode(actor_, item_, targetBox_->isChecked() ? 1 : 0);
}

void WIIHand::onTargetRightClick(const Event&)
{
    if (aimedShotsForbidden())
        return;
    // A right click only ever switches aiming on. A box that is already checked stays checked and
    // no second command goes out, but the target window still opens.
    if (!targetBox_->isChecked() && heldWeaponAims()) {
        targetBox_->setChecked(true, false);
        if (client_ != nullptr)
            client_->commandWeaponMode(actor_, item_, 1);
    }
    if (WGameMain::current != nullptr && WGameMain::current->view() != nullptr)
        openTargetWindow(WGameMain::current->view(), actor_, EntityHandle(), client_);
}

} // namespace kyv
