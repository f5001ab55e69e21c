/*
 * Draws one entity's sprite as a figure that can be turned. onUpdate compares the entity and its
 * change counter with the pair last shown and asks for a repaint when either differs. The mouse
 * handlers move frame_ without checking its range, since the number of directions is known only
 * once draw has the sprite; draw then calls chooseFrame, which brings the value into range and
 * stores it.
 */
#include "game/widgets/WEntityDisplay.h"

#include "game/entity/Entity.h"
#include "game/entity/EntityWorld.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/render/Render.h"
#include "halcyx/render/RenderInfo.h"
#include "halcyx/sprite/Sprite.h"
#include "halcyx/style/Style.h"

namespace kyv {

using halcyx::ColorVector;

WEntityDisplay::WEntityDisplay(halcyx::WWindow* parent, const halcyx::Rect& rect, bool green)
    : WWindow(parent, rect), green_(green ? 1 : 0)
{
}

WEntityDisplay::~WEntityDisplay() = default;

void WEntityDisplay::repaint()
{
    ++repaints_;
    invalidate();
}

void WEntityDisplay::onUpdate()
{
    // Resolving comes before the comparison because get() turns a stale handle into the null
    // handle, so an entity that vanished counts as a change of entity.
    const int32_t revision = entity_.get()->changeCount();
    if (entity_ != shownEntity_ || revision != shownRevision_) {
        repaint();
        if (entity_ != shownEntity_)
            frame_ = kFrameRestart;
        shownEntity_ = entity_;
        shownRevision_ = revision;
    }
    WWindow::onUpdate();
}

int32_t WEntityDisplay::chooseFrame(int32_t frameCount)
{
    const int32_t n = frameCount > 0 ? frameCount : 1;
    // Both marker values satisfy this test. With 8 directions the start is 8 * 3 / 4 = 6; with one
    // or two it is 0.
    if (frame_ <= kFrameRestart)
        frame_ = n > 2 ? n * 3 / 4 : 0;
    // Leaving the range at either end lands on the opposite end, however far the step went: with 8
    // directions, both -1 and -3 become 7, and 9 becomes 0.
    if (frame_ < 0)
        frame_ = n - 1;
    else if (frame_ >= n)
        frame_ = 0;
    return frame_;
}

void WEntityDisplay::draw(halcyx::DrawContext& context)
{
    EntityWorld* world = EntityWorld::current();
    if (world == nullptr || !entity_.isValid())
        return;
    Entity* entity = entity_.get();
    halcyx::MapManager& map = world->entityMap();
    halcyx::Render* render = map.render();
    // Index 0 counts as having no sprite, and the upper bound is checked before the map is asked
    // for one.
    const uint16_t index = entity->spriteIndex();
    if (render == nullptr || index == 0 || index >= map.spriteCount())
        return;
    halcyx::Sprite* sprite = map.sprite(index);
    if (sprite == nullptr)
        return;
    const int32_t animation = entity->animationIndex();
    const int32_t frame = chooseFrame(sprite->getAnimationFrameCount(animation));

    // A copy, so that the green recolouring below leaves the entity's own tints alone.
    halcyx::SpriteTints tints = entity->tints;
    ColorVector light = ColorVector::white;
    if (green_ != 0) {
        const halcyx::Style* s = style();
        const ColorVector g = s != nullptr ? s->consoleGreenColor() : ColorVector(0.0f, 1.0f, 0.0f);
        for (halcyx::SpriteTint& layer : tints.layers) {
            const ColorVector c = layer.colour;
            const float w = layer.amount;
            // Folds the layer's strength into its colour, giving g * (1 + (c - 1) * w) per
            // channel, so the amount can become 1. With g = 1, c = 0.5 and w = 0.5 the channel is
            // 0.75; a layer of amount 0 becomes the plain green.
            layer.colour = ColorVector(g.r + (c.r * g.r - g.r) * w, g.g + (c.g * g.g - g.g) * w,
                                       g.b + (c.b * g.b - g.b) * w);
            layer.amount = 1.0f;
        }
        light = ColorVector(1.5f, 1.5f, 1.5f);
    }
    halcyx::CornerLights lights{light, light, light, light};
    halcyx::SpriteRenderInfo info;
    info.sprite = index;
    info.animation = static_cast<uint16_t>(animation);
    // Turning selects the sprite's direction, while the animation stays on its frame 0.
    info.direction = static_cast<uint16_t>(frame);
    info.frame = 0;
    // The info holds pointers to these locals, so they must live until the draw call below
    // returns.
    info.tints = &tints;
    info.lights = &lights;
    // The sprite's foot stands on the line at 85 percent of the height, centred.
    const halcyx::Point& foot = sprite->footPosition();
    info.x = width() / 2 - foot.x;
    // In a window 200 high the line is at 170; a foot 60 below the sprite's top puts y at 110.
    info.y = halcyx::toIntChecked(static_cast<double>(height()) * 0.85) - foot.y;
    render->drawSpriteTinted(context, info);
}

uint8_t WEntityDisplay::onMousePress(const halcyx::Point&, uint8_t button, halcyx::KeyModifiers)
{
    frame_ += button == 2 ? -1 : 1;
    repaint();
    return 1;
}

uint8_t WEntityDisplay::onMouseWheel(const halcyx::Point&, float delta, halcyx::KeyModifiers)
{
    frame_ = halcyx::toIntChecked(static_cast<double>(frame_) + static_cast<double>(delta));
    repaint();
    return 1;
}

bool WEntityDisplay::isTransparent() const
{
    return true;
}

} // namespace kyv
