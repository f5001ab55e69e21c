#pragma once
// The style the system builds: every field read from the dictionary file
// "gui/def_style.cfg". A key that is missing or empty keeps the field's
// default; a value that does not read is reported and keeps it too.
#include "halcyx/style/Style.h"

namespace halcyx {

class Dictionary;

class DefaultStyle : public Style {
public:
    // The file the style is read from.
    static constexpr const char* FileName = "gui/def_style.cfg";

    // Reads the style file through the file manager; makes (or finds) the
    // eight fonts through the font manager, a missing font being fatal there.
    DefaultStyle();

    // "defaultStyle".
    WideString name() const override;

protected:
    // Releases the wallpaper, the fonts and the cursors.
    ~DefaultStyle() override;

private:
    // Fills the fields from the entries of the style file.
    void readFields(const Dictionary& entries);
};

} // namespace halcyx
