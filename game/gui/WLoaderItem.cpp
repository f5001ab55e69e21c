#include "game/gui/WLoaderItem.h"

#include "halcyx/file/FilePath.h"

namespace kyv {

WLoaderItem::WLoaderItem(int32_t height, halcyx::Image* icon, const halcyx::WideString& text,
                         const halcyx::WideString& path, const halcyx::EventCallback& selectCallback,
                         const halcyx::EventCallback& activateCallback)
    : WStdItem(halcyx::Point{0, height}, icon, text, selectCallback, activateCallback), path(path)
{
}

WLoaderItem::~WLoaderItem() = default;

halcyx::WideString WLoaderItem::baseName(const halcyx::WideString& path)
{
    if (path == halcyx::WideString(UpPath))
        return halcyx::WideString();
    halcyx::WideString name;
    halcyx::splitPath(path, nullptr, &name, nullptr);
    return name;
}

} // namespace kyv
