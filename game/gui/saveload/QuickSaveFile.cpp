/*
 * Builds the quick-save path from a game text that is first checked as a plain file name.
 * quickSavePath looks the text up, quickSaveName puts the default in place of a refused one, and
 * makePath joins folder, name and extension.
 */
#include "game/gui/saveload/QuickSaveFile.h"

#include "common/Language.h"
#include "halcyx/file/FilePath.h"

namespace kyv {

namespace {

constexpr uint32_t kLongestName = 64;

// Slashes, backslashes and colons are not in the list, and neither are accented letters.
bool isNameCharacter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
        c == u'-' || c == u'.' || c == u' ';
}

} // namespace

bool isSimpleFileName(const halcyx::WideString& name)
{
    const uint32_t length = name.length();
    // Tested first, because an empty name has no first character to look at.
    if (length == 0 || length > kLongestName)
        return false;
    // A text from the tables must not climb out of the save folder or hide the file.
    if (name[0] == u'.' || name[0] == u' ')
        return false;
    for (uint32_t i = 0; i < length; ++i)
        if (!isNameCharacter(name[i]))
            return false;
    return true;
}

halcyx::WideString quickSaveName(const halcyx::WideString& text)
{
    return isSimpleFileName(text) ? text : halcyx::WideString(kDefaultQuickSaveName);
}

halcyx::WideString quickSavePath()
{
    const halcyx::WideString name = quickSaveName(language.rules().value(halcyx::WideString("mission_quickSaveFile")));
    return halcyx::makePath(halcyx::WideString("user/save/"), name, halcyx::WideString("sav"));
}

} // namespace kyv
