/*
 * Turns a path picked in a dialog into the name an editor stores. Separators are unified first, so
 * that one test for a leading slash decides between taking the path as it is and asking the file
 * manager for its relative form.
 */
#include "common/ContentPath.h"

#include <algorithm>
#include <string>

#include "halcyx/file/FileManager.h"
#include "halcyx/gui/WMessageBox.h"

namespace kyv {

using halcyx::WideString;

bool contentPathOfChoice(halcyx::WWindow* boxParent, const WideString& chosen, WideString& content)
{
    std::string text = chosen.toUtf8();
    std::replace(text.begin(), text.end(), '\\', '/');
    if (text.empty() || text.front() != '/') {
        content = WideString::fromUtf8(text.c_str());
        return true;
    }
    std::string relative = halcyx::fileManager.makeRelativePath(WideString::fromUtf8(text.c_str())).toUtf8();
    std::replace(relative.begin(), relative.end(), '\\', '/');
    // A result that is empty or still rooted counts as outside; content then keeps its old value.
    if (relative.empty() || relative.front() == '/') {
        halcyx::WMessageBox::showError(boxParent, WideString("Not inside the content folders: ") + chosen);
        return false;
    }
    content = WideString::fromUtf8(relative.c_str());
    return true;
}

} // namespace kyv
