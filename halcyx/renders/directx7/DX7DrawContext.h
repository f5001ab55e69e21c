#pragma once
// The draw context of the hardware render: a plain draw context onto the
// display's back buffer that remembers the render that made it, so that its
// copies (assigned, translated, cloned) are contexts of the same render.
#include <memory>

#include "halcyx/render/DrawContext.h"

namespace halcyx {

class DirectX7Render;

class DX7DrawContext : public DrawContext {
public:
    // A context on the image with a copy of the region, for the render (not retained).
    DX7DrawContext(Image* target, const Region& region, const Point& origin, DirectX7Render* render);

    // Takes region, origin and image of the other context; keeps its own render.
    DrawContext& assign(const DrawContext& other) override;
    // A context of the same render whose local point p is this one's p + d.
    std::unique_ptr<DrawContext> createTranslated(const Point& d) const override;
    // A copy with the same render.
    std::unique_ptr<DrawContext> clone() const override;

    // The render that made the context.
    DirectX7Render* render() const { return render_; }

private:
    DirectX7Render* render_;
};

} // namespace halcyx
