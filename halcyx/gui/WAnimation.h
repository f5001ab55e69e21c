#pragma once
// A window showing one picture converted to a ZAR image (no frames, no timing).
#include "halcyx/image/ImageZAR.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {

class WAnimation : public WWindow {
public:
    // Loads the picture from the file.
    WAnimation(WWindow* parent, const Rect& rect, const WideString& fileName);
    ~WAnimation() override;

    // Draws the picture at (0, 0) when there is one.
    void draw(DrawContext& context) override;
    // True: what lies below shows through.
    bool isTransparent() const override;
    // Reads the file and converts it; an unreadable file keeps the old picture.
    void loadFile(const WideString& fileName);
    // Converts a copy of the image (null: nothing changes).
    void setImage(Image* image);
    // Holds the ZAR image itself.
    void setZARImage(ImageZAR* image);

    ImageZAR* image() const { return image_.get(); }

private:
    RefPtr<ImageZAR> image_;
};

} // namespace halcyx
