#include "common/InstallMedia.h"

#include <algorithm>
#include <limits>

#include "common/Language.h"
#include "common/WCDScreen.h"
#include "common/WKYVMessageBox.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/window/ExitCode.h"

namespace kyv {

using namespace halcyx;

InstallMedia InstallMedia::instance;

namespace {

// The leading integer of a text as the C library's wide conversion reads it:
// blanks, an optional sign, decimal digits; 0 without digits. A number too
// large for 32 bits stops at the nearest limit.
int32_t leadingInteger(const WideString& text)
{
    const char16_t* c = text.c_str();
    while (*c == u' ' || (*c >= u'\t' && *c <= u'\r'))
        ++c;
    const bool negative = *c == u'-';
    if (*c == u'-' || *c == u'+')
        ++c;
    int64_t value = 0;
    const int64_t limit =
        negative ? -static_cast<int64_t>(std::numeric_limits<int32_t>::min()) : std::numeric_limits<int32_t>::max();
    for (; *c >= u'0' && *c <= u'9'; ++c)
        value = std::min<int64_t>(value * 10 + (*c - u'0'), limit);
    return static_cast<int32_t>(negative ? -value : value);
}

// Character for character, whatever the string comparisons' case mode.
bool sameText(const WideString& text, const char* word)
{
    uint32_t i = 0;
    for (; word[i] != 0; ++i) {
        if (i >= text.length() || text[i] != static_cast<char16_t>(word[i]))
            return false;
    }
    return i == text.length();
}

WideString lowerCase(const WideString& text)
{
    WideString lower(text);
    lower.toLower();
    return lower;
}

// Shows the message over a full-screen picture made from the pattern and the
// number; the button the player chose (Ok 4 or Cancel 16).
int32_t askOverPicture(WWindow* parent, const WideString& message, int64_t pictureNumber)
{
    WideString picture;
    picture.format("gui/wait/wait%lld.jpg", static_cast<long long>(pictureNumber));
    // The screen belongs to the window tree, which deletes it once closed.
    auto* screen = new WCDScreen(parent, Rect{0, 0, 800, 600}, picture);
    if (parent)
        screen->onParentResized(Point{parent->width(), parent->height()});
    const int32_t answer = WKYVMessageBox::ask(screen, message, kExitOk | kExitCancel, Point{0, -64});
    screen->requestClose(kExitCancel);
    return answer;
}

} // namespace

bool InstallMedia::load()
{
    Dictionary description;
    description.load(WideString("cd.cfg"));
    instance.cdPath_ = description.value(WideString("cdPath"));
    instance.installType_ = description.value(WideString("installType"));
    if (instance.cdPath_.isEmpty() || instance.installType_.isEmpty())
        instance.installType_ = WideString("full");
    instance.missionTable_.clear();
    instance.missionTable_.load(WideString("campaigns/mission_to_cd.txt"));
    return true;
}

void InstallMedia::reset()
{
    instance.currentDisc_ = -1;
}

int32_t InstallMedia::discForMission(const WideString& missionName)
{
    // The name is only a key of the table; a value is a disc number or the key of another entry.
    const WideString value = instance.missionTable_.value(lowerCase(missionName));
    if (const int32_t disc = leadingInteger(value))
        return disc;
    return leadingInteger(instance.missionTable_.value(lowerCase(value)));
}

bool InstallMedia::mountDisc(int32_t disc)
{
    WideString name;
    name.format("cd%d", disc);
    const WideString folder = makePath(instance.cdPath_, name, WideString());
    // The discs lie outside the search path, in a folder the install named.
    if (!fileManager.existsNative(makePath(folder, name, WideString(".vol"))))
        return false;
    if (disc == instance.currentDisc_)
        return true;
    fileManager.mountDiscFolder(makePath(folder, WideString("core"), WideString()));
    instance.currentDisc_ = disc;
    return true;
}

bool InstallMedia::requireMissionDisc(WWindow* parent, const WideString& missionName, bool noPrompt)
{
    const WideString& type = instance.installType_;
    if (!sameText(type, "medium") && !sameText(type, "small") && !sameText(type, "large"))
        return true;
    const int32_t disc = discForMission(missionName);
    if (disc == 0)
        return true;
    for (bool firstPass = true;; firstPass = false) {
        if (mountDisc(disc))
            return true;
        if (noPrompt)
            return false;
        WideString message;
        if (!firstPass)
            message = WideString("<Cr>") + language.text(WideString("incorrectCD")) + WideString("<C->\n");
        WideString title;
        title.format("titleCD%d", disc);
        message += WideString("\n") + language.text(WideString("insertCD")) + WideString(" ") + language.text(title);
        // Only Ok asks again: a box that ended without an answer (the
        // application is ending) counts as Cancel, or the question would
        // come back for ever.
        // Disc n waits over picture n + 1, counted in 64 bits for a disc
        // number at the 32-bit limit.
        if (askOverPicture(parent, message, int64_t(disc) + 1) != kExitOk)
            return false;
    }
}

bool showDisclaimer(WWindow* parent)
{
    return askOverPicture(parent, WideString("\nDisclaimer"), 1) != kExitCancel;
}

} // namespace kyv
