/*
 * Lays out eight rows of body locations and keeps their hit chances current until one is chosen.
 * On each update refresh() works out the base chance and applyBase() rewrites the rows when it has
 * changed, storing each row's location as the id of its text. A press on a text brings that id
 * back to onLocationChosen(), which closes the window and sends the order to the client. The
 * constructor pauses the current world and remembers it, and the destructor lifts that pause. The
 * static open_ names the window that openTargetWindow() last made.
 */
#include "game/gui/ingame/WTarget.h"

#include "common/Language.h"
#include "common/WKYVButton.h"
#include "common/WKYVHiliteText.h"
#include "common/WKYVSpinnerSmall.h"
#include "game/core/Attributes.h"
#include "game/core/CombatMessage.h"
#include "game/core/Traits.h"
#include "game/core/GameData.h"
#include "game/core/combat/HitChance.h"
#include "game/entity/Entity.h"
#include "game/net/Client.h"
#include "game/world/World.h"
#include "halcyx/math/Rect.h"
#include "halcyx/window/ExitCode.h"
#include "halcyx/window/WindowEvent.h"

namespace kyv {

WTarget* WTarget::open_ = nullptr;

namespace {

// The aim penalties of the body locations 0-8: none, torso, head, eyes, right
// arm, left arm, groin, left leg, right leg.
constexpr int32_t kTargetAimPenalty[WTarget::kLastLocation + 1] = {0, 0, 20, 30, 15, 15, 15, 10, 10};
// The location texts' highlight colour.
const halcyx::ColorVector kTargetHighlight(0.988f, 0.0f, 0.0f);
// Label alignments: left and right.
constexpr int32_t kTargetAlignLeft = 0;
constexpr int32_t kTargetAlignRight = 1;

// The race of the entity (0 without attributes).
int32_t targetRaceOf(EntityHandle handle)
{
    if (!handle.isValid())
        return 0;
    const Attributes* attributes = handle->getAttributes();
    return attributes != nullptr ? attributes->traits.values[Traits::Race] : 0;
}

// The close caption: the gui text of "genericGui_close", else the key.
halcyx::WideString targetCloseCaption()
{
    const halcyx::WideString key("genericGui_close");
    const halcyx::WideString text = language.text(key);
    return text.isEmpty() ? key : text;
}

} // namespace

WTarget::WTarget(halcyx::WWindow* view, EntityHandle actor, EntityHandle target, Client* client)
    : WPicture(view != nullptr ? view->parent() : nullptr, halcyx::Point{0, 0}, halcyx::WideString("gui/back/target")),
      actor_(actor),
      target_(target),
      client_(client)
{
    // Half of the spare room goes on each side: a window 500 wide over a view 800 wide starts 150
    // right of the view's left edge.
    if (view != nullptr)
        moveTo(halcyx::Point{view->rect().left + (view->width() - width()) / 2,
                             view->rect().top + (view->height() - height()) / 2});
    beginModal();

    // Without a target the actor's own body supplies the picture, the location map and the names.
    body_ = target_.isValid() ? target_ : actor_;
    const int32_t race = targetRaceOf(body_);
    const halcyx::WideString picture = silhouetteName(gameData.getPhysicalType(race));
    if (!picture.isEmpty())
        silhouette_ = new halcyx::WPicture(this, halcyx::Point{68, 31}, picture);
    const GameData::HitLocationMap map = gameData.getHitLocationMap(race);
    for (size_t i = 0; i < kRows; ++i)
        locationMap_[i] = map[i];

    // Rows 0-3 form the left column and 4-7 the right, 64 apart: row 6 has step 128, so its
    // spinner stands at (452, 162) and its text starts at y 158.
    for (size_t k = 0; k < kRows; ++k) {
        const bool left = k < 4;
        const int32_t step = 64 * static_cast<int32_t>(left ? k : k - 4);
        const halcyx::Point spinAt = left ? halcyx::Point{30, 34 + step} : halcyx::Point{452, 34 + step};
        const halcyx::Rect textRect =
            left ? halcyx::Rect{72, 30 + step, 212, 43 + step} : halcyx::Rect{292, 30 + step, 432, 43 + step};
        spinners_[k] = new WKYVSpinnerSmall(this, spinAt, 2);
        texts_[k] = new WKYVHiliteText(this, textRect, halcyx::EventCallback(this, &WTarget::onLocationChosen),
                                       halcyx::WideString(), left ? kTargetAlignLeft : kTargetAlignRight);
        texts_[k]->setHighlightColor(kTargetHighlight);
    }
    new WKYVButton(this, halcyx::Point{185, 260}, halcyx::EventCallback(this, &WTarget::onCloseButton),
                   targetCloseCaption(), WKYVButton::Small);

    // The rows must exist by now, since applyBase() writes to each text and spinner.
    refresh();
    if (World::current) {
        World::current->setPaused(true);
        pausedWorld_ = World::current.get();
    }
}

WTarget::~WTarget()
{
    if (open_ == this)
        open_ = nullptr;
    // Only the pause this window took, and only on the world that still runs.
    if (pausedWorld_ != nullptr && World::current && World::current.get() == pausedWorld_)
        World::current->setPaused(false);
    pausedWorld_ = nullptr;
}

void WTarget::refresh()
{
    int32_t base = kNoTargetBase;
    if (target_.isValid() && actor_.isValid())
        base = attackHitChance(*actor_.get(), *target_.get()).chance;
    applyBase(base);
}

void WTarget::applyBase(int32_t base)
{
    // This is reached every frame, so an unchanged chance causes no rewriting; baseChance_ starts
    // at -1000, far from a real chance, so the call from the constructor fills the rows.
    if (base == baseChance_)
        return;
    baseChance_ = static_cast<int16_t>(base);
    for (size_t i = 0; i < kRows; ++i) {
        int32_t location = locationMap_[i];
        // Map values are forced into 0-8, so -2 becomes 0 and 12 becomes 8, and the result serves
        // as penalty index, text id and name lookup.
        location = location < 0 ? 0 : (location > kLastLocation ? kLastLocation : location);
        locationMap_[i] = location;
        texts_[i]->setId(location);
        texts_[i]->setText(CombatMessage::locationText(body_, location));
        const int32_t chance = shownChance(base, location);
        if (chance < 0)
            spinners_[i]->clear();
        else
            spinners_[i]->setValue(chance);
    }
}

void WTarget::onLocationChosen(const halcyx::WindowEvent& event)
{
    if (event.source == nullptr)
        return;
    int32_t location = event.source->id();
    location = location < 0 ? 0 : (location > kLastLocation ? kLastLocation : location);
    // The location doubles as the exit code; 0 closes the window without an order, as the close
    // button does.
    requestClose(location);
    if (location == 0 || client_ == nullptr || !actor_.isValid())
        return;
    if (target_.isValid())
        client_->commandAttack(actor_, target_, false, location, true);
    else
        client_->commandSentryLocation(actor_, location);
}

void WTarget::onCloseButton(const halcyx::Event& /*event*/)
{
    requestClose(0);
}

void WTarget::onUpdate()
{
    WPicture::onUpdate();
    refresh();
}

void WTarget::onClose()
{
    if (open_ == this)
        open_ = nullptr;
    WPicture::onClose();
}

int32_t WTarget::aimPenalty(int32_t location)
{
    if (location < 0 || location > kLastLocation)
        return 0;
    return kTargetAimPenalty[location];
}

int32_t WTarget::shownChance(int32_t base, int32_t location)
{
    // The penalty comes off before the cap: base 120 at the head gives 100, shown as 95, while
    // base 25 at the eyes gives -5 and so -1, which applyBase() turns into a cleared spinner.
    const int32_t chance = base - aimPenalty(location);
    if (chance < 0)
        return -1;
    return chance > kChanceCap ? kChanceCap : chance;
}

halcyx::WideString WTarget::silhouetteName(const halcyx::WideString& physicalType)
{
    if (physicalType.isEmpty())
        return halcyx::WideString();
    const uint32_t n = physicalType.length();
    for (uint32_t i = 0; i < n; ++i) {
        const char16_t c = physicalType[i];
        // The name becomes part of a picture path, so control characters, path separators, colons
        // and two dots in a row are refused: "a.b" passes, "a..b" does not.
        if (c < 0x20 || c == 0x7f || c == u'/' || c == u'\\' || c == u':')
            return halcyx::WideString();
        if (c == u'.' && i + 1 < n && physicalType[i + 1] == u'.')
            return halcyx::WideString();
    }
    halcyx::WideString name("gui/target/");
    name += physicalType;
    return name;
}

void openTargetWindow(halcyx::WWindow* view, EntityHandle actor, EntityHandle target, Client* client)
{
    if (WTarget* previous = WTarget::open_) {
        // Unregistered before it is asked to close, so its own onClose() and destructor leave
        // open_ alone.
        WTarget::open_ = nullptr;
        previous->requestClose(halcyx::kExitCancel);
    }
    WTarget::open_ = new WTarget(view, actor, target, client);
}

} // namespace kyv
