#pragma once
// A draw context that writes down every drawing operation (its name, the
// rectangle it covers and the clip it is drawn through, both on the target
// image) before drawing it. Clones and translated contexts share the log, so
// one log holds a whole frame. Without a target nothing is drawn, only logged.
#include <memory>
#include <string>
#include <vector>

#include "halcyx/render/DrawContext.h"

namespace windowtest {

using namespace halcyx;

struct DrawOp {
    std::string op;         // "rect", "line", "drawImage", ...
    Rect rect;              // the area the operation covers, on the target
    std::vector<Rect> clip; // the clip rectangles it is drawn through, on the target
};

struct DrawLog {
    std::vector<DrawOp> ops;
    // The operations of one name.
    std::vector<DrawOp> named(const std::string& op) const;
};

class RecordingDrawContext : public DrawContext {
public:
    RecordingDrawContext(Image* target, const Region& region, const Point& origin, std::shared_ptr<DrawLog> log);

    std::unique_ptr<DrawContext> createTranslated(const Point& d) const override;
    std::unique_ptr<DrawContext> clone() const override;
    DrawContext& setPixel(const Point& p, const Color32& colour, const Rect* clip = nullptr) override;
    DrawContext& line(const Point& p0, const Point& p1, const Color32& colour, const Rect* clip = nullptr) override;
    DrawContext& ellipse(const Rect& r, const Color32& colour, bool filled, const Rect* clip = nullptr) override;
    DrawContext& roundRect(const Rect& r, const Point& radii, const Color32& colour, bool filled, bool cornersOnly,
                           const Rect* clip = nullptr) override;
    DrawContext& rect(const Rect& r, const Color32& colour, bool filled, const Rect* clip = nullptr) override;
    DrawContext& drawImage(Image& source, const Point& at, const Rect* sourceRect = nullptr,
                           const Rect* clip = nullptr) override;
    DrawContext& drawImageDithered(Image& source, const Point& at, const Rect* sourceRect = nullptr,
                                   const Rect* clip = nullptr) override;
    DrawContext& tileImage(Image& source, const Rect& area) override;
    DrawContext& polygon(std::span<const Point> points, const Color32& colour, const Rect* clip = nullptr) override;

    // The shared log.
    const std::shared_ptr<DrawLog>& log() const { return log_; }

private:
    // Logs an operation over a local rectangle through the region and the extra clip.
    void note(const char* op, const Rect& local, const Rect* clip);

    std::shared_ptr<DrawLog> log_;
};

} // namespace windowtest
