/*
 * Draws one character's picture and turns mouse presses into callbacks for its owner. Loading an
 * entity stores its handle and derives the picture path, points value and tool tip from it once;
 * after that, onUpdate polls only whether the entity is alive. Pictures come from the image cache
 * and, at a scale other than 1, through a cache of resampled copies shared by all portraits. The
 * scale and the rank option affect later loads, so they have to be set before the entity is
 * loaded. The state flags are combined into a tint at draw time.
 */
#include "game/gui/character/WPortrait.h"

#include <map>
#include <tuple>

#include "common/Language.h"
#include "game/core/Tables.h"
#include "game/entity/Entity.h"
#include "game/world/EntityNames.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/gui/FormattedText.h"
#include "halcyx/gui/WidgetSound.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/ImageResample.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/image/Palette.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/WindowEvent.h"

namespace kyv {

namespace {

using halcyx::ColorVector;
using halcyx::Image;
using halcyx::RefPtr;
using halcyx::WideString;

// The tint of a dead, greyed or red-marked portrait.
const ColorVector kPortraitGrey(0.5f, 0.5f, 0.5f);
const ColorVector kPortraitRed(0.5f, 0.0f, 0.0f);
// The points caption's band at the bottom.
constexpr int32_t kCaptionHeight = 14;
// Scaled images kept at most; the cache starts afresh when it is full.
constexpr size_t kScaledCacheLimit = 64;

// A resampled picture, kept with the cached source it was made from (a
// source the image cache loaded anew makes a new one).
struct ScaledImage {
    // Holding the source keeps its address from being reused by another image, so comparing
    // pointers is a sound test for a reloaded source.
    RefPtr<Image> source;
    RefPtr<Image> scaled;
};
using ScaledKey = std::tuple<WideString, float, float>;
// Orders by name, then by x scale, then by y scale, so one picture can be cached at several sizes:
// ("a", 0.5, 0.5) comes before ("a", 0.5, 1.0), and both before any "b".
struct ScaledOrder {
    bool operator()(const ScaledKey& a, const ScaledKey& b) const
    {
        const int32_t names = std::get<0>(a).compare(std::get<0>(b));
        if (names != 0)
            return names < 0;
        return std::tie(std::get<1>(a), std::get<2>(a)) < std::tie(std::get<1>(b), std::get<2>(b));
    }
};
std::map<ScaledKey, ScaledImage, ScaledOrder>& scaledImages()
{
    // Built on the first call, so it does not depend on the order in which static objects are
    // initialised.
    static std::map<ScaledKey, ScaledImage, ScaledOrder> cache;
    return cache;
}

// The source's pixels as a 32-bit image.
RefPtr<halcyx::Image32> decode(Image& source)
{
    // A run-length image decodes itself in one call; other kinds are copied pixel by pixel, which
    // is slower but needs only getPixel.
    if (auto* zar = dynamic_cast<halcyx::ImageZAR*>(&source))
        return zar->decodeToImage32(halcyx::Rect{0, 0, zar->width(), zar->height()});
    RefPtr<halcyx::Image32> copy = halcyx::makeRef<halcyx::Image32>(halcyx::Size{source.width(), source.height()});
    for (int32_t y = 0; y < source.height(); ++y)
        for (int32_t x = 0; x < source.width(); ++x)
            copy->setPixel(halcyx::Point{x, y}, source.getPixel(halcyx::Point{x, y}));
    return copy;
}

// The source resampled to (width x scale x, height x scale y), as a run-length image; null when empty.
RefPtr<Image> resampled(Image& source, float scaleX, float scaleY)
{
    // The cast drops the fraction: a width of 75 at scale 0.5 gives 37. A small picture at a small
    // scale can therefore reach 0, and then there is no image.
    const auto w = static_cast<int32_t>(static_cast<float>(source.width()) * scaleX);
    const auto h = static_cast<int32_t>(static_cast<float>(source.height()) * scaleY);
    if (w <= 0 || h <= 0)
        return nullptr;
    RefPtr<halcyx::Image32> decoded = decode(source);
    if (!decoded)
        return nullptr;
    RefPtr<halcyx::Image32> target = halcyx::makeRef<halcyx::Image32>(halcyx::Size{w, h});
    if (!halcyx::resample(*decoded, *target, WideString("triangle"), 1.0f))
        return nullptr;
    RefPtr<halcyx::ImageZAR> zar = halcyx::ImageZAR::constructFromImage(target.get(), 0);
    return RefPtr<Image>(zar.get());
}

} // namespace

WPortrait::WPortrait(halcyx::WWindow* parent, const halcyx::Rect& rect) : WWindow(parent, rect)
{
    resetState();
}

WPortrait* WPortrait::WPortraitWithRect(halcyx::WWindow* parent, const halcyx::Point& point)
{
    // The rectangle holds corners, not a size: the point 10, 20 gives 10, 20, 85, 120.
    return new WPortrait(parent, halcyx::Rect{point.x, point.y, point.x + kWidth, point.y + kHeight});
}

WPortrait::~WPortrait() = default;

void WPortrait::resetState()
{
    tint_ = true;
    selected_ = true;
    framed_ = false;
    showPoints_ = false;
    showName_ = false;
    scaleX_ = 1.0f;
    scaleY_ = 1.0f;
    points_ = 0;
    tag_ = 0;
    greyed_ = false;
    redTint_ = false;
    // A new portrait counts as not alive and is tinted grey until the first onUpdate finds its
    // entity alive.
    alive_ = false;
}

bool WPortrait::isSimpleName(const WideString& name)
{
    return halcyx::isPlainName(name);
}

WideString WPortrait::portraitPath(const WideString& name)
{
    // The null entity has no name and no picture.
    if (name.isEmpty())
        return WideString();
    WideString path(kPortraitFolder);
    path += isSimpleName(name) ? name : WideString(kNoPortrait);
    return path;
}

WideString WPortrait::rankPath(const WideString& key)
{
    if (!isSimpleName(key))
        return WideString();
    WideString path(kRankFolder);
    path += key;
    return path;
}

void WPortrait::loadCharacterPortrait(EntityHandle entity)
{
    // The same entity is not read again, so a later change to its name or quantity does not show
    // until the stored handle is cleared, as setShowPoints does.
    if (entity == entity_)
        return;
    entity_ = entity;
    Entity* shown = entity.get(); // the null entity when stale
    setImageName(portraitPath(shown->getDisplayName()));
    // The tool tip is formatted text, so the name is escaped to keep its characters from being
    // read as formatting.
    WideString tip = halcyx::FormattedText::escape(getEntityName(*shown));
    // The cost is per unit: a quantity of 3 at a recruit cost of 20 gives 60 points.
    points_ = shown->getQuantity() * Tables::recruitCost(shown->getValueBase());
    if (showName_) {
        const WideString rank = shown->getRankName();
        const WideString rankText = language.rules().value(WideString("name_") + rank);
        // Both the rank and its text in the rules are needed; otherwise the tip stays at the name
        // alone and has no empty second line.
        if (!rank.isEmpty() && !rankText.isEmpty()) {
            tip += WideString("\n");
            tip += rankText;
        }
        setRankImageName(rankPath(rank));
    }
    setToolTip(tip);
    invalidate();
}

void WPortrait::setShowPoints(bool on)
{
    if (on == showPoints_)
        return;
    showPoints_ = on;
    // Cleared when the caption is switched off as well as on, so an owner that wants the rank back
    // must call setShowName and load again.
    showName_ = false;
    const EntityHandle shown = entity_;
    // Without this the load would see the same entity and return before rebuilding the tip and the
    // points.
    entity_ = EntityHandle();
    loadCharacterPortrait(shown);
    // The null entity is stored already: the load above returned at once.
    if (shown.isNull())
        invalidate();
}

void WPortrait::setSelected(bool on)
{
    if (on == selected_)
        return;
    selected_ = on;
    invalidate();
}

void WPortrait::setPoints(int32_t points)
{
    if (points == points_)
        return;
    points_ = points;
    invalidate();
}

void WPortrait::setImageScale(float x, float y)
{
    // Pictures already loaded keep their size, and setImageName ignores a name it already holds,
    // so the scale must be set before the name.
    scaleX_ = x;
    scaleY_ = y;
}

void WPortrait::setImageName(const WideString& name)
{
    if (name == imageName_)
        return;
    // The name is stored even if the load finds no image, so repeated calls for a missing picture
    // do not search again.
    imageName_ = name;
    loadScaledImage(name, image_, scaleX_, scaleY_);
    invalidate();
}

void WPortrait::setRankImageName(const WideString& name)
{
    if (name == rankImageName_)
        return;
    rankImageName_ = name;
    loadScaledImage(name, rankImage_, scaleX_, scaleY_);
    invalidate();
}

void WPortrait::setImage(Image* image)
{
    image_ = RefPtr<Image>(image);
    invalidate();
}

void WPortrait::setRankImage(Image* image)
{
    rankImage_ = RefPtr<Image>(image);
    invalidate();
}

void WPortrait::loadScaledImage(const WideString& name, RefPtr<Image>& slot, float scaleX, float scaleY)
{
    // Emptied first, so that each failure below leaves no picture and not the previous
    // character's.
    slot = nullptr;
    RefPtr<Image> source = halcyx::imageProxyCache.getProxy(name, 0);
    if (!source)
        return;
    // An unscaled picture is shared straight from the image cache and takes no room in the scaled
    // one.
    if (scaleX == 1.0f && scaleY == 1.0f) {
        slot = source;
        return;
    }
    auto& cache = scaledImages();
    const ScaledKey key{name, scaleX, scaleY};
    auto found = cache.find(key);
    // A matching key is not enough: if the image cache has loaded the file anew, the pointers
    // differ and the copy is made again.
    if (found != cache.end() && found->second.source.get() == source.get()) {
        slot = found->second.scaled;
        return;
    }
    RefPtr<Image> scaled = resampled(*source, scaleX, scaleY);
    if (!scaled)
        return;
    // Only a new key can make the cache grow, so replacing an outdated entry does not clear it.
    // With 64 entries held, the 65th key empties the cache and becomes its first entry.
    if (found == cache.end() && cache.size() >= kScaledCacheLimit)
        cache.clear();
    cache[key] = ScaledImage{source, scaled};
    slot = scaled;
}

void WPortrait::clearScaledImages()
{
    // Portraits hold their own references, so pictures on screen survive this.
    scaledImages().clear();
}

ColorVector WPortrait::tintColour() const
{
    const halcyx::Style* s = style();
    ColorVector base = s != nullptr ? s->consoleGreenColor() : ColorVector::white;
    // Red wins over grey, and grey covers both marked and dead characters. A red portrait comes
    // out as 0.625, 0.25, 0.25 when selected and 0.5, 0.375, 0.375 when not, so selection still
    // shows.
    if (redTint_)
        base = kPortraitRed;
    else if (greyed_ || !alive_)
        base = kPortraitGrey;
    if (selected_)
        return ColorVector::white * 0.25f + base * 0.75f;
    return kPortraitGrey * 0.75f + base * 0.25f;
}

void WPortrait::draw(halcyx::DrawContext& context)
{
    halcyx::Style* s = style();
    if (s == nullptr)
        return;
    const int32_t w = width();
    const int32_t h = height();
    if (image_) {
        if (halcyx::Palette* p = image_->palette()) {
            // The palette belongs to the image, which several portraits may share, so the colour
            // left by the last one is removed on each draw, even when this portrait has no tint of
            // its own.
            p->resetColorAdjust();
            if (tint_)
                p->setModulation(tintColour());
        }
        // Centred in the window: a picture 65 wide in 75 starts at x 5, and one 85 wide starts at
        // -5.
        context.drawImage(*image_, halcyx::Point{(w - image_->width()) / 2, (h - image_->height()) / 2});
        halcyx::ImageZAR::resetDrawState();
        if (selected_ && framed_)
            context.rect(halcyx::Rect{0, 0, w, h}, s->consoleGreenColor().toColor32(), false);
        if (showPoints_) {
            WideString caption;
            caption.format("%d ", points_);
            caption += language.text(WideString("name_points"));
            ColorVector colour = s->consoleGreenColor();
            // The caption follows the marks only; a dead character that is not greyed keeps the
            // green caption although its picture is grey.
            if (redTint_)
                colour = kPortraitRed;
            else if (greyed_)
                colour = kPortraitGrey;
            s->drawText(context, s->consoleOutlineFont(), colour, halcyx::Rect{0, h - kCaptionHeight, w, h}, caption,
                        halcyx::Style::AlignCenter, false);
        }
    }
    // Stands outside the picture test, so the badge is drawn even without a portrait. A badge 16
    // wide in a window of 75 starts at x 59.
    if (rankImage_ && !showPoints_)
        context.drawImage(*rankImage_, halcyx::Point{w - rankImage_->width(), h - rankImage_->height()});
}

void WPortrait::onUpdate()
{
    // Read without a null test, because get gives the null entity for a stale handle.
    const bool alive = entity_.get()->isAlive();
    if (alive != alive_) {
        alive_ = alive;
        invalidate();
    }
}

uint8_t WPortrait::onMousePress(const halcyx::Point&, uint8_t button, halcyx::KeyModifiers modifiers)
{
    // Stored before the callback fires, so the owner can ask for the button and modifiers while
    // handling the click.
    lastButton_ = button;
    lastModifiers_ = modifiers;
    halcyx::playWidgetSound(WideString(kClickSound));
    // A press with no callback set for its button still makes the sound but returns 0, as not
    // handled.
    if (button == 1 && clickCallback_.target() != nullptr) {
        clickCallback_.fire(halcyx::WindowEvent(this));
        return 1;
    }
    if (button == 2 && rightClickCallback_.target() != nullptr) {
        rightClickCallback_.fire(halcyx::WindowEvent(this));
        return 1;
    }
    return 0;
}

uint8_t WPortrait::onMouseDouble(const halcyx::Point&, uint8_t, halcyx::KeyModifiers)
{
    // The event counts as handled even with no callback set, unlike a single press.
    if (doubleClickCallback_.target() != nullptr)
        doubleClickCallback_.fire(halcyx::WindowEvent(this));
    return 1;
}

} // namespace kyv
