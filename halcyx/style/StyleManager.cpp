/*
 * Keeps the styles in order of addition and looks them up by name; the oldest one also answers to
 * an empty name.
 */
#include "halcyx/style/StyleManager.h"

#include <algorithm>

#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/style/DefaultStyle.h"

namespace halcyx {

StyleManager styleManager;

StyleManager::~StyleManager()
{
    objects_.clear();
}

WideString StyleManager::className() const
{
    return WideString("StyleManager");
}

bool StyleManager::create()
{
    return true;
}

void StyleManager::destroy()
{
}

void StyleManager::add(Style* style)
{
    objects_.add(style);
}

void StyleManager::remove(Style* style)
{
    objects_.remove(style);
}

void StyleManager::getStyles(std::vector<Style*>& styles) const
{
    objects_.get(styles);
}

bool StyleManager::createDefaultStyle()
{
    // Building the style requests its wallpaper, cursor and font images, so this check comes
    // first.
    if (!imageFormatManager.isCreated()) {
        HX_WARNING("imageFormatManager not created");
        return false;
    }
    RefPtr<DefaultStyle> style = makeRef<DefaultStyle>();
    // The manager's own reference keeps the style alive once the local one goes. A second call
    // would append another style, and find would still return the first.
    add(style.get());
    return true;
}

Style* StyleManager::find(const WideString& name) const
{
    if (name.isEmpty() && !objects_.empty())
        return static_cast<Style*>(objects_.at(0));
    return objects_.findIf<Style>([&name](Style* style) { return style->name() == name; });
}

} // namespace halcyx
