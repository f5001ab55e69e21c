#pragma once
// What the themed entry, list, tint-editor and box tests share: a log of the
// windows that report a change, the screen point at a window's middle, and
// the file and picture-format managers started once for the whole program.
#include <vector>

#include "halcyx/event/EventHandler.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/window/WWindow.h"
#include "halcyx/window/WindowEvent.h"

namespace kyv::test {

// Writes down the windows that report a change.
class ChangeLog : public halcyx::EventHandler {
public:
    void onChange(const halcyx::WindowEvent& e) { sources.push_back(e.source); }
    std::vector<halcyx::WWindow*> sources;
};

// The point on the screen at the middle of a window.
inline halcyx::Point centreOnScreen(const halcyx::WWindow& w)
{
    const halcyx::Point p = w.getScreenPosition();
    return halcyx::Point{p.x + w.width() / 2, p.y + w.height() / 2};
}

// Starts the file manager and the picture-format manager unless already started.
inline void startFileManagers()
{
    if (!halcyx::fileManager.isCreated()) {
        halcyx::fileManager.setCreated(true);
        halcyx::fileManager.create();
    }
    if (!halcyx::imageFormatManager.isCreated()) {
        halcyx::imageFormatManager.create();
        halcyx::imageFormatManager.setCreated(true);
    }
}

} // namespace kyv::test
