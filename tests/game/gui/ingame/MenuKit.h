#pragma once
// What the game menu, skill window and status icon tests add to the in-game
// fixture: pictures of a size written into the scratch folder (each case
// starts with an empty picture cache), fonts in the style's large and large
// console slots, and a look-up of the open window of a class.
#include <string>

#include "halcyx/format/BOStream.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "tests/game/gui/ingame/InGameFixture.h"
#include "tests/support/window/TestFont.h"

namespace ingametest {

class MenuFixture : public InGameFixture {
protected:
    MenuFixture()
    {
        static const bool started = [] {
            halcyx::imageFormatManager.create();
            halcyx::imageFormatManager.setCreated(true);
            return true;
        }();
        (void)started;
        halcyx::imageProxyCache.clear();
        large = halcyx::makeRef<windowtest::TestFont>("large", 20);
        largeConsole = halcyx::makeRef<windowtest::TestFont>("largeConsole", 16);
        bed.style().setFont(halcyx::Style::LargeFont, large.get());
        bed.style().setFont(halcyx::Style::LargeConsoleFont, largeConsole.get());
        bed.style().setColor(halcyx::Style::KyvTextColor, halcyx::ColorVector{0.2f, 0.9f, 0.4f});
    }
    ~MenuFixture() override { halcyx::imageProxyCache.clear(); }

    // Writes a plain picture of the size as "<name>.zar" under the scratch folder.
    void writePicture(const std::string& name, int32_t width, int32_t height)
    {
        halcyx::RefPtr<halcyx::Image32> image = halcyx::makeRef<halcyx::Image32>(halcyx::Size{width, height});
        const std::filesystem::path path = folder / (name + ".zar");
        std::filesystem::create_directories(path.parent_path());
        halcyx::RefPtr<halcyx::File> file =
            halcyx::fileManager.openNative(WideString::fromUtf8(path.c_str()), halcyx::openWrite);
        ASSERT_TRUE(file);
        halcyx::BOStream out(file.get(), true);
        ASSERT_TRUE(halcyx::ImageZAR::constructFromImage(image.get(), 0)->write(out));
    }

    // The first window of the class among the children of the parent (not deeper); null when none.
    template <class T> static T* childOf(halcyx::WWindow* parent)
    {
        for (halcyx::WWindow* w = parent ? parent->firstChild() : nullptr; w; w = w->nextSibling())
            if (auto* found = dynamic_cast<T*>(w))
                if (!found->isClosing())
                    return found;
        return nullptr;
    }

    halcyx::RefPtr<windowtest::TestFont> large;
    halcyx::RefPtr<windowtest::TestFont> largeConsole;
};

} // namespace ingametest
