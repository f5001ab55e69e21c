// Feeds arbitrary file names to the animation importer: each line of the
// input names a file of the frame folder, which holds a small picture made
// from the name (a few names hold no picture at all). The importer either
// refuses the folder or builds an animation whose frames all have the same
// cells, as many as it found rotations, with a picture in every cell a
// segment filled.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzFiles.h"
#include "fuzz/FuzzStreams.h"
#include "halcyx/image/Image32.h"
#include "halcyx/imageformat/Status.h"
#include "halcyx/imageformat/TargaFormat.h"
#include "halcyx/sprite/AnimationImporter.h"

using namespace halcyx;

namespace {

// A picture of 1-8 by 1-8 pixels with an opaque block, from the name's hash;
// one name in eight gets bytes that are no picture.
std::string pictureFor(const std::string& name)
{
    uint32_t hash = 2166136261u;
    for (char c : name)
        hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    if (hash % 8 == 7)
        return "not a picture";
    const int32_t w = 1 + static_cast<int32_t>(hash >> 3) % 8;
    const int32_t h = 1 + static_cast<int32_t>(hash >> 6) % 8;
    RefPtr<Image32> image = makeRef<Image32>(Size{w, h});
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            image->setPixel(Point{x, y}, (x + y + static_cast<int32_t>(hash)) % 3 == 0
                                             ? Color32::rgb(200, 30, 30, 255)
                                             : Color32::rgb(0, 0, 0, 0));
    fuzzing::ByteOutput out;
    TargaFormat::write(*image, out.stream(), 1);
    return out.bytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    warningChannel.setHandler(fuzzing::quietWarning);
    fuzzing::ServedFiles& files = fuzzing::ServedFiles::fresh();
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t count = 0;
    for (size_t at = 0; at < text.size() && count < 64;) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string name = text.substr(at, end - at);
        at = end + 1;
        if (name.empty() || name.size() > 80 || name.find('/') != std::string::npos ||
            name.find('\\') != std::string::npos || name.find('\0') != std::string::npos)
            continue;
        std::string lower = name;
        for (char& c : lower)
            c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        files.files["fuzz/frames/" + lower] = pictureFor(name);
        ++count;
    }

    AnimationImporter importer;
    Status status;
    if (!importer.import(WideString("fuzz/frames/any.png"), status, false))
        return 0;
    SpriteAnimation* animation = importer.result();
    if (animation == nullptr || !animation->hasUniformFrames())
        __builtin_trap();
    for (const AnimationSegment& segment : importer.segments())
        if (segment.picture && (segment.rotation >= animation->rotationCount() || segment.frame >= animation->frameCount()))
            __builtin_trap();
    return 0;
}
