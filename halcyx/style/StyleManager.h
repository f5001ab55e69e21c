#pragma once
// The manager that owns the styles: builds the default style at start-up and
// hands styles out by name. Its create and destroy do nothing; the styles
// stay until the manager goes at the program's end.
#include <vector>

#include "halcyx/memory/ObjectManager.h"
#include "halcyx/style/Style.h"

namespace halcyx {

class StyleManager : public ObjectManager {
public:
    StyleManager() = default;
    // Releases the styles, the newest first.
    ~StyleManager() override;

    // "StyleManager".
    WideString className() const override;
    // True; nothing else.
    bool create() override;
    // Nothing: the styles stay.
    void destroy() override;

    // Appends the style with a reference of the manager's own; null is ignored.
    virtual void add(Style* style);
    // Drops every entry of the style, one reference each.
    virtual void remove(Style* style);
    // Fills the vector with the styles in order of addition (no references added).
    virtual void getStyles(std::vector<Style*>& styles) const;

    // Builds the default style and keeps it (the manager holds its only
    // reference); false, reported, when the image format manager is not created.
    bool createDefaultStyle();
    // The first style whose name is exactly the given one; the first style of
    // all for an empty name; null when none matches (borrowed).
    Style* find(const WideString& name) const;
    // The number of styles held.
    size_t count() const { return objects_.size(); }
};

// The one style manager of the process.
extern StyleManager styleManager;

} // namespace halcyx
