/*
 * Shows one squad member as a small picture with name, health bar and tool tip, and passes clicks
 * on to the squad selection. onUpdate polls the entity, stores what it finds and invalidates the
 * window when a stored value changes; draw then paints from those stored values without asking the
 * entity. Two repeating timers flash the picture red or green, with red taking precedence, and a
 * third timer without a callback serves as a quiet period for the green flash.
 */
#include "game/gui/ingame/WSquadMember.h"

#include <algorithm>
#include <cmath>

#include "common/GameCursors.h"
#include "common/Language.h"
#include "game/core/ActorStatus.h"
#include "game/core/Attributes.h"
#include "game/entity/Entity.h"
#include "game/gui/ingame/AccuracyColor.h"
#include "game/gui/ingame/SquadClick.h"
#include "game/gui/ingame/WGameWorld.h"
#include "game/world/EntityNames.h"
#include "game/world/World.h"
#include "halcyx/font/Font.h"
#include "halcyx/gui/FormattedText.h"
#include "halcyx/gui/WidgetSound.h"
#include "halcyx/image/Palette.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"

namespace kyv {

namespace {

using halcyx::ColorVector;
using halcyx::WideString;

// The bar's colours by the health ratio, and the colour of more than full health.
const ColorVector kBarGreen(0.0f, 1.0f, 0.0f);
const ColorVector kBarOrange(1.0f, 0.5f, 0.0f);
const ColorVector kBarRed(1.0f, 0.0f, 0.0f);
const ColorVector kBarOverFull(100.0f / 255.0f, 250.0f / 255.0f, 100.0f / 255.0f);
// The bar's rows are drawn with this alpha.
constexpr uint8_t kBarAlpha = 170;
// The texts when the help table's own do not fit their arguments.
constexpr const char16_t* kDefaultTip = u"%s\nHit points: %d / %d\nKey: %d";
constexpr const char16_t* kDefaultDeadTip = u"%s (dead)";

// A channel times 255, rounded, clamped to 0..255.
uint8_t channelByte(float value)
{
    // For example 0.5 gives 127.5 and rounds to 128, while 1.2 gives 306 and is clamped to 255.
    // The clamp has to precede the cast, which cannot represent values outside a byte.
    const float scaled = std::round(value * 255.0f);
    return static_cast<uint8_t>(std::clamp(scaled, 0.0f, 255.0f));
}

halcyx::Color32 toBytes(const ColorVector& colour, uint8_t alpha)
{
    return halcyx::Color32::rgb(channelByte(colour.r), channelByte(colour.g), channelByte(colour.b), alpha);
}

// Whether the text's printf conversions are exactly the expected ones, in order.
bool conversionsMatch(const WideString& text, const char* expected)
{
    const uint32_t n = text.length();
    const char* want = expected;
    // The text comes from the language table and is later used as a format, so a wrong conversion
    // would read an argument as the wrong type. For "sd" the text "%-10s: %d" passes, and "%d %s"
    // fails at its first conversion.
    for (uint32_t i = 0; i < n; ++i) {
        if (text[i] != u'%')
            continue;
        // Moves past the percent sign; a doubled one prints a literal percent, takes no argument
        // and is not counted.
        ++i;
        if (i < n && text[i] == u'%')
            continue;
        // Flags, width and precision do not change the argument's type and are skipped. A star or
        // a length letter is not, so it is taken for the conversion itself and fails the match.
        while (i < n && (text[i] == u'-' || text[i] == u'+' || text[i] == u' ' || text[i] == u'#' || text[i] == u'0'))
            ++i;
        while (i < n && text[i] >= u'0' && text[i] <= u'9')
            ++i;
        if (i < n && text[i] == u'.') {
            ++i;
            while (i < n && text[i] >= u'0' && text[i] <= u'9')
                ++i;
        }
        // Either the text ends in an unfinished conversion or it has more conversions than there
        // are arguments.
        if (i >= n || *want == '\0')
            return false;
        const char16_t c = text[i];
        const bool fits = *want == 's' ? c == u's' : (c == u'd' || c == u'i');
        if (!fits)
            return false;
        ++want;
    }
    // Too few conversions fail as well, since expected ones are then left over.
    return *want == '\0';
}

} // namespace

WSquadMember::WSquadMember(halcyx::WWindow* parent, const halcyx::Rect& rect, int32_t slot, WGameWorld* view)
    : WWindow(parent, rect), view_(view), slot_(slot), clickSound_(kClickSound)
{
    upImage_ = halcyx::imageProxyCache.getProxy(WideString(kUpImage), 0);
    downImage_ = halcyx::imageProxyCache.getProxy(WideString(kDownImage), 0);
}

// The timers leave the timer list in their own destructors.
WSquadMember::~WSquadMember() = default;

WideString WSquadMember::checkedHelpFormat(const char* key, const char* conversions, const char16_t* fallback)
{
    const WideString text = language.help().value(WideString(key));
    // The fallback is not checked, so it must itself fit the conversions: the default tip has one
    // string and three numbers, matching "sddd".
    if (!text.isEmpty() && conversionsMatch(text, conversions))
        return text;
    return WideString(fallback);
}

// Leaves 8 pixels of margin and cuts whole characters to make room for the dots. With a width of
// 80, dots of 12 and characters of 9, room is 60: six characters take 54 and a seventh would make
// 63. If there is no room at all, only the dots remain.
WideString WSquadMember::fitName(const WideString& name, halcyx::Font* font, int32_t width)
{
    if (font == nullptr)
        return name;
    if (font->measureString(name).width <= width - 8)
        return name;
    const WideString dots("...");
    const int32_t room = width - font->measureString(dots).width - 8;
    int32_t used = 0;
    uint32_t keep = 0;
    while (keep < name.length()) {
        const int32_t w = font->getCharSize(name[keep]).width;
        if (used + w > room)
            break;
        used += w;
        ++keep;
    }
    WideString fitted(name.c_str(), keep);
    fitted += dots;
    return fitted;
}

void WSquadMember::rebuildName(Entity& entity, int32_t hitPoints, int32_t maxHitPoints)
{
    // The plain name is kept for draw, while the tool tip gets an escaped copy, so that markup
    // characters in a name appear as text.
    displayName_ = getEntityName(entity);
    const WideString shown = halcyx::FormattedText::escape(displayName_);
    WideString tip;
    if (dead_)
        tip.formatInto(checkedHelpFormat(kDeadTipKey, "s", kDefaultDeadTip).c_str(), shown.c_str());
    else
        tip.formatInto(checkedHelpFormat(kTipKey, "sddd", kDefaultTip).c_str(), shown.c_str(), hitPoints,
                       maxHitPoints, slot_ + 1);
    setToolTip(tip);
}

void WSquadMember::onUpdate()
{
    // Without a living handle to an actor the window hides itself and keeps its stored values; it
    // shows again once a valid member is there.
    if (!member_.isValid() || !member_->isActor()) {
        if (isVisible())
            hide();
        return;
    }
    Entity& entity = *member_.get();
    halcyx::Cursor* wanted = nullptr;
    if (isMouseInside() && view_ != nullptr && (view_->skillTargeting() || view_->itemTargeting()))
        wanted = gameCursors.skill.get();
    // Set only on a change; null applies whenever no skill or item is being aimed over this
    // window.
    if (cursor() != wanted)
        setCursor(wanted);
    if (!isVisible())
        show();

    // Collects whether the name and tool tip must be made again, which is done once at the end,
    // when dead_ is up to date.
    bool rebuild = false;
    const ActorStatus* status = entity.getStatus();
    const Attributes* attributes = entity.getAttributes();
    const int32_t hitPoints = status != nullptr ? status->hitPoints : 0;
    const int32_t maxHitPoints = attributes != nullptr ? attributes->derived.value(Derived::MaxHitPoints) : 0;
    // A maximum of 0 (or less) gives an empty bar rather than a division by zero.
    float ratio = maxHitPoints > 0 ? static_cast<float>(hitPoints) / static_cast<float>(maxHitPoints) : 0.0f;
    // Negative hit points count as an empty bar.
    ratio = std::max(ratio, 0.0f);
    // Rounded down and not capped at the full length, because draw recognises more than full
    // health by the excess. With a bar of 60, 30 of 40 hit points give 45, and 50 of 40 give 75.
    const auto length = static_cast<int32_t>(ratio * static_cast<float>(kBarLength));
    if (length != healthLength_) {
        healthLength_ = length;
        // Only the strip of the bar has to be painted again, unlike the changes below, which
        // affect the whole window.
        invalidateRect(halcyx::Rect{7, 20, 75, 24});
        rebuild = true;
    }
    const bool dead = !entity.isAlive();
    if (dead != dead_) {
        dead_ = dead;
        invalidate();
        rebuild = true;
    }
    // Of 30 hit points, 20 give 0.667 and green, 10 give 0.333 and orange, and 9 give 0.3 and red.
    barColour_ = ratio >= 0.66f ? kBarGreen : ratio >= 0.33f ? kBarOrange : kBarRed;
    const WideString portrait = entity.getDisplayName();
    if (portrait != portraitName_) {
        portraitName_ = portrait;
        invalidate();
        rebuild = true;
    }
    const bool selected = entity.isSelected();
    if (selected != selected_) {
        selected_ = selected;
        invalidate();
    }
    const bool onTurn = World::current != nullptr && World::current->isEntitysTurn(member_);
    if (onTurn != onTurn_) {
        onTurn_ = onTurn;
        invalidate();
    }
    // -1 stands for no sentry control; draw tints by accuracy from 0 upwards.
    int32_t accuracy = -1;
    EntityHandle controller = entity.getController();
    if (controller.isValid() && controller->isSentryAI())
        accuracy = controller->getSentryAccuracy();
    if (accuracy != sentryAccuracy_) {
        sentryAccuracy_ = accuracy;
        invalidate();
    }
    if (rebuild)
        rebuildName(entity, hitPoints, maxHitPoints);
}

void WSquadMember::draw(halcyx::DrawContext& context)
{
    ColorVector tint = ColorVector::white;
    float brightness = 1.0f;
    // A sentry's accuracy colour takes the place of the dimming for a member not on turn, so such
    // a member stays at full brightness.
    if (sentryAccuracy_ >= 0) {
        const halcyx::Color32 c = accuracyColor(sentryAccuracy_);
        tint = ColorVector(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f);
    } else if (!onTurn_) {
        brightness = 0.5f;
    }
    // A flash replaces the tint but not the brightness.
    if (redOn_)
        tint = redColour_;
    if (greenOn_)
        tint = greenColour_;

    halcyx::Point offset{0, 0};
    halcyx::Image* picture = downImage_.get();
    // The factors multiply: a member neither on turn nor selected ends at 0.5 times 0.7, or 0.35.
    // The offset moves the bar and the name by one pixel but not the picture.
    if (!selected_) {
        brightness *= 0.7f;
        offset = halcyx::Point{1, 1};
        picture = upImage_.get();
    }
    if (picture != nullptr) {
        // The pictures come from a shared cache, so the palette may still carry another member's
        // tint; it is reset and set anew before each drawing.
        if (halcyx::Palette* p = picture->palette()) {
            p->resetColorAdjust();
            p->setModulation(tint * brightness);
        }
        context.drawImage(*picture, halcyx::Point{0, 0});
    }

    const ColorVector bar = healthLength_ > kBarLength ? kBarOverFull : barColour_;
    // Capped here so that more than full health changes the colour and not the length.
    const int32_t drawn = std::min(healthLength_, kBarLength);
    const int32_t x0 = offset.x + kBarLeft;
    const int32_t x1 = x0 + drawn;
    // Three rows of one pixel, the middle one brighter than the two edges; an empty bar draws
    // none.
    if (drawn > 0) {
        const halcyx::Color32 middle = toBytes(bar * brightness, kBarAlpha);
        const halcyx::Color32 edge = toBytes(bar * (brightness * 0.7f), kBarAlpha);
        context.rect(halcyx::Rect{x0, offset.y + 21, x1, offset.y + 22}, middle, true);
        context.rect(halcyx::Rect{x0, offset.y + 20, x1, offset.y + 21}, edge, true);
        context.rect(halcyx::Rect{x0, offset.y + 22, x1, offset.y + 23}, edge, true);
    }

    halcyx::Style* s = style();
    if (s == nullptr)
        return;
    // Twice the picture's brightness, so an unselected member on turn gets 1.4. Black stays black
    // for the dead whatever the factor.
    const ColorVector nameColour = (dead_ ? ColorVector::black : s->kyvTextColor()) * (2.0f * brightness);
    s->drawText(context, s->liteFont(), nameColour,
                halcyx::Rect{offset.x, offset.y + 4, offset.x + width(), offset.y + 15},
                fitName(displayName_, s->liteFont(), width()), halcyx::Style::AlignCenter, false);
}

uint8_t WSquadMember::onMousePress(const halcyx::Point&, uint8_t button, halcyx::KeyModifiers modifiers)
{
    if (member_.isValid()) {
        if (!clickSound_.isEmpty())
            halcyx::playWidgetSound(clickSound_);
        clickSquadMember(slot_, member_, button, modifiers);
    }
    // The press is consumed even when there is no member to click.
    return 1;
}

// Ends a green flash at once. A red flash already running has only its count reset, which prolongs
// it without disturbing its rhythm.
void WSquadMember::flashAttacked()
{
    greenTimer_.stop();
    greenOn_ = false;
    redTicks_ = 0;
    if (!redTimer_.isRunning())
        redTimer_.start(halcyx::EventCallback(this, &WSquadMember::onFlashATick), kFlashPeriod, true);
    // The empty callback is intended: flashSentry only asks whether this timer is running.
    quietTimer_.start(halcyx::EventCallback(), kQuietAfterRed, false);
}

void WSquadMember::flashSentry()
{
    // Dropped while red flashes or the quiet period lasts. As this method starts that period too,
    // frequent calls give one green flash per period.
    if (quietTimer_.isRunning() || redTimer_.isRunning())
        return;
    greenTicks_ = 0;
    if (!greenTimer_.isRunning())
        greenTimer_.start(halcyx::EventCallback(this, &WSquadMember::onFlashBTick), kFlashPeriod, true);
    quietTimer_.start(halcyx::EventCallback(), kQuietAfterGreen, false);
}

void WSquadMember::onFlashATick(const halcyx::Event&)
{
    redOn_ = !redOn_;
    // The tick after kFlashTicks ends the flash; with 6 it would be the seventh. The colour is
    // switched off explicitly because a count reset halfway can leave either phase on the last
    // tick.
    if (++redTicks_ > kFlashTicks) {
        redTimer_.stop();
        redOn_ = false;
    }
    invalidate();
}

void WSquadMember::onFlashBTick(const halcyx::Event&)
{
    greenOn_ = !greenOn_;
    // Ends as the red flash does, with the colour off whichever phase the last tick reached.
    if (++greenTicks_ > kFlashTicks) {
        greenTimer_.stop();
        greenOn_ = false;
    }
    invalidate();
}

} // namespace kyv
