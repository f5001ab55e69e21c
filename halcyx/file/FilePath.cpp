/*
 * Converts, splits, joins and checks paths as plain text, without touching the file system. Wide
 * paths become UTF-8 bytes with '/' separators through normalisePath, and isContentPath then
 * judges that device form. The name functions compare byte by byte and fold only the letters A to
 * Z, so other characters must match exactly.
 */
#include "halcyx/file/FilePath.h"

#include <cstring>

namespace halcyx {

namespace {

char foldCase(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isSeparator(char16_t c)
{
    return c == u'/' || c == u'\\';
}

} // namespace

String pathBytes(const WideString& path)
{
    const std::string utf8 = path.toUtf8();
    // The size is passed along so that an embedded zero is not cut off here but reaches
    // isContentPath, which refuses it.
    return String(utf8.c_str(), static_cast<int32_t>(utf8.size()));
}

WideString pathText(const String& bytes)
{
    return WideString::fromUtf8(bytes.c_str());
}

String normalisePath(const WideString& path)
{
    return normalisePathBytes(pathBytes(path));
}

String normalisePathBytes(const String& path)
{
    String text = path;
    // "C:\mods" becomes "/C:\mods" here and "/C:/mods" after the loop, so a drive path starts with
    // a separator like other absolute paths.
    if (text.length() >= 2 && text[1] == ':')
        text = String("/") + text;
    uint32_t start = 0;
    // A leading pair of backslashes stays: "\\host\a" becomes "\\host/a".
    if (text.length() >= 2 && text[0] == '\\' && text[1] == '\\')
        start = 2;
    const uint32_t length = text.length();
    char* chars = nullptr;
    for (uint32_t i = start; i < length; ++i) {
        if (text[i] == '\\') {
            // Asked for at the first backslash only, so a path without any is returned unchanged.
            if (!chars)
                chars = text.writableChars();
            chars[i] = '/';
        }
    }
    return text;
}

void splitPath(const WideString& path, WideString* folder, WideString* name, WideString* extension)
{
    if (path.isEmpty()) {
        if (folder)
            *folder = WideString();
        if (name)
            *name = WideString();
        if (extension)
            *extension = WideString();
        return;
    }
    const uint32_t length = path.length();
    uint32_t nameStart = 0;
    for (uint32_t i = length; i > 0; --i) {
        if (isSeparator(path[i - 1])) {
            nameStart = i;
            if (folder)
                *folder = path.substr(0, i - 1);
            break;
        }
    }
    uint32_t nameEnd = length;
    // Searching back from the end takes the last dot, so "a.tar.gz" gives "a.tar" and "gz".
    // Stopping at nameStart keeps a dot in a folder name, as in "v1.2/readme", from being taken
    // for an extension.
    for (uint32_t i = length; i > nameStart; --i) {
        if (path[i - 1] == u'.') {
            nameEnd = i - 1;
            if (extension)
                *extension = path.substr(i);
            break;
        }
    }
    if (name)
        *name = path.substr(nameStart, nameEnd - nameStart);
}

WideString makePath(const WideString& folder, const WideString& name, const WideString& extension)
{
    WideString result(folder);
    // The separator, like the dot below, is added only where it is missing, so "a/" and "a" give
    // the same path.
    if (!folder.isEmpty() && !isSeparator(folder[folder.length() - 1]))
        result += u'/';
    result += name;
    if (!extension.isEmpty()) {
        if (extension[0] != u'.')
            result += u'.';
        result += extension;
    }
    return result;
}

bool isContentPath(const String& devicePath)
{
    const char* text = devicePath.c_str();
    const uint32_t length = devicePath.length();
    // Both separators are tested because normalisePathBytes leaves a leading pair of backslashes
    // in place.
    if (length > 0 && (text[0] == '/' || text[0] == '\\'))
        return false;
    if (length >= 2 && text[1] == ':')
        return false;
    // Every part between separators; ".." would climb out of the root.
    uint32_t start = 0;
    // Running to i == length closes the last part too. In "a/.." the last part starts at 2 and
    // ends at 4, so it is refused, while "a..b" is one part of four characters and passes.
    for (uint32_t i = 0; i <= length; ++i) {
        if (i == length || text[i] == '/' || text[i] == '\\') {
            if (i - start == 2 && text[start] == '.' && text[start + 1] == '.')
                return false;
            start = i + 1;
        }
    }
    // An embedded zero would cut the path short at the native layer.
    return std::strlen(text) == length;
}

bool matchesNamePattern(const char* name, const char* pattern)
{
    if (!*pattern || std::strcmp(pattern, "*.*") == 0)
        return true;
    // Greedy match with one backtrack point for the last '*' seen.
    const char* starPattern = nullptr;
    const char* starName = nullptr;
    while (*name) {
        if (*pattern == '*') {
            starPattern = ++pattern;
            starName = name;
        } else if (*pattern == '?' || (*pattern && foldCase(*pattern) == foldCase(*name))) {
            ++pattern;
            ++name;
        } else if (starPattern) {
            // Lets the last '*' take one more byte and tries again. For "aab" against "*ab", 'b'
            // fails to match the second 'a' of the name, the restart at "ab" then succeeds.
            pattern = starPattern;
            name = ++starName;
        } else {
            return false;
        }
    }
    // Stars left over match nothing; another character left over means the name was too short.
    while (*pattern == '*')
        ++pattern;
    return *pattern == 0;
}

int compareIgnoringCase(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        // Unsigned values put bytes above 127 after ASCII. "abc" against "ABD" gives -1, and a
        // text that is a prefix of the other sorts first.
        const unsigned char x = static_cast<unsigned char>(foldCase(*a));
        const unsigned char y = static_cast<unsigned char>(foldCase(*b));
        if (x != y || x == 0)
            return int(x) - int(y);
    }
}

bool isPlainName(const WideString& name)
{
    const uint32_t n = name.length();
    if (n == 0)
        return false;
    for (uint32_t i = 0; i < n; ++i) {
        const char16_t c = name[i];
        if (c < 0x20 || c == 0x7f || c == u'/' || c == u'\\' || c == u':')
            return false;
        // Two dots in a row are refused anywhere, so "a..b" fails here although isContentPath
        // accepts it.
        if (c == u'.' && i + 1 < n && name[i + 1] == u'.')
            return false;
    }
    return true;
}

} // namespace halcyx
