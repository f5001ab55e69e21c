/*
 * Draw contexts that hand their render on to their copies, so a translated or cloned context still
 * belongs to the same render.
 */
#include "halcyx/renders/directx7/DX7DrawContext.h"

namespace halcyx {

DX7DrawContext::DX7DrawContext(Image* target, const Region& region, const Point& origin, DirectX7Render* render)
    : DrawContext(target, region, origin), render_(render)
{
}

DrawContext& DX7DrawContext::assign(const DrawContext& other)
{
    DirectX7Render* own = render_;
    DrawContext::assign(other);
    render_ = own;
    return *this;
}

std::unique_ptr<DrawContext> DX7DrawContext::createTranslated(const Point& d) const
{
    // The plain translation (which keeps the sums within range), recast.
    const std::unique_ptr<DrawContext> plain = DrawContext::createTranslated(d);
    // The base translation carries no render, so its region and origin go into a new context that
    // does.
    return std::make_unique<DX7DrawContext>(target(), plain->region(), plain->origin(), render_);
}

std::unique_ptr<DrawContext> DX7DrawContext::clone() const
{
    return std::make_unique<DX7DrawContext>(target(), region(), origin(), render_);
}

} // namespace halcyx
