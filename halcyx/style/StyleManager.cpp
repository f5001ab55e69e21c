#include "halcyx/style/StyleManager.h"

#include <algorithm>

#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/style/DefaultStyle.h"

namespace halcyx {

StyleManager styleManager;

StyleManager::~StyleManager()
{
    while (!objects_.empty())
        objects_.pop_back();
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
    if (style)
        objects_.emplace_back(style);
}

void StyleManager::remove(Style* style)
{
    if (style == nullptr)
        return;
    std::erase_if(objects_, [style](const RefPtr<Object>& held) { return held.get() == style; });
}

void StyleManager::getStyles(std::vector<Style*>& styles) const
{
    styles.resize(objects_.size());
    for (size_t i = 0; i < objects_.size(); ++i)
        styles[i] = static_cast<Style*>(objects_[i].get());
}

bool StyleManager::createDefaultStyle()
{
    if (!imageFormatManager.isCreated()) {
        HX_WARNING("imageFormatManager not created");
        return false;
    }
    RefPtr<DefaultStyle> style = makeRef<DefaultStyle>();
    add(style.get());
    return true;
}

Style* StyleManager::find(const WideString& name) const
{
    if (name.isEmpty() && !objects_.empty())
        return static_cast<Style*>(objects_.front().get());
    for (const RefPtr<Object>& held : objects_) {
        Style* style = static_cast<Style*>(held.get());
        if (style->name() == name)
            return style;
    }
    return nullptr;
}

} // namespace halcyx
