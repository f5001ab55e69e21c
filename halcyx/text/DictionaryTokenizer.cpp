#include "halcyx/text/DictionaryTokenizer.h"

#include "halcyx/memory/ErrorReport.h"

namespace halcyx {

namespace {

bool isSeparator(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u',' || c == u';';
}

} // namespace

DictionaryTokenizer::DictionaryTokenizer(const WideString& text, const String& name, int32_t line)
    : holder_(text), text_(holder_.c_str()), line_(line), tokenLine_(line), name_(name)
{
}

void DictionaryTokenizer::skipChar()
{
    if (!atEnd())
        ++position_;
}

bool DictionaryTokenizer::skipComment()
{
    if (text_[position_] != u'/')
        return false;
    if (text_[position_ + 1] == u'/') {
        // Up to the line break, which the caller counts.
        position_ += 2;
        while (text_[position_] != 0 && text_[position_] != u'\n')
            ++position_;
        return true;
    }
    if (text_[position_ + 1] == u'*') {
        // Up to and including "*/" (or the end); line breaks inside are not counted.
        position_ += 2;
        while (text_[position_] != 0 && !(text_[position_] == u'*' && text_[position_ + 1] == u'/'))
            ++position_;
        if (text_[position_] != 0)
            position_ += 2;
        return true;
    }
    return false;
}

void DictionaryTokenizer::skipSeparators()
{
    for (;;) {
        const char16_t c = text_[position_];
        if (c == u'\n') {
            ++line_;
            ++position_;
        } else if (c == u' ' || c == u'\t' || c == u'\r' || c == u',' || c == u';') {
            ++position_;
        } else if (!skipComment()) {
            return;
        }
    }
}

void DictionaryTokenizer::appendTokenChar(std::u16string& token)
{
    char16_t c = text_[position_];
    if (c == 0)
        return;
    ++position_;
    if (c == u'\\') {
        c = text_[position_];
        if (c == 0)
            return; // a backslash at the very end is dropped
        ++position_;
        if (c == u'n')
            c = u'\n';
        else if (c == u'r')
            c = u'\r';
        else if (c == u't')
            c = u'\t';
        else if (c == u'\n')
            ++line_; // an escaped line break is still a line of the file
        token += c;
        return;
    }
    if (c == u'\n') {
        ++line_;
        return;
    }
    if (c == u'\r')
        return;
    token += c;
}

void DictionaryTokenizer::readBlockChar(std::u16string& token)
{
    // A brace, a further comment or the end right after a comment is left to
    // the caller's loop, so that "{800 /* pixels */}" closes its block.
    if (skipComment()) {
        const char16_t c = text_[position_];
        if (c == 0 || c == u'{' || c == u'}' || c == u'/')
            return;
    }
    appendTokenChar(token);
}

bool DictionaryTokenizer::readToken(std::u16string& token)
{
    skipSeparators();
    tokenLine_ = line_;
    tokenStart_ = position_;
    const char16_t c = text_[position_];
    if (c == 0)
        return false;
    token.clear();

    if (c == u'"') {
        ++position_;
        while (text_[position_] != 0 && text_[position_] != u'"')
            appendTokenChar(token);
        if (text_[position_] == 0) {
            reportErrorAt(warningChannel, kDictionarySource, 173, "%s:%d:expected \"", name_.c_str(), line_);
            malformed_ = true;
            return false;
        }
        ++position_;
        return true;
    }

    if (c == u'=' || c == u'#') {
        token += c;
        ++position_;
        return true;
    }

    if (c == u'{') {
        const int32_t openedAt = line_;
        ++position_;
        int32_t depth = 0;
        for (;;) {
            const char16_t b = text_[position_];
            if (b == 0)
                break;
            if (b == u'}') {
                if (depth == 0) {
                    ++position_;
                    return true;
                }
                --depth;
            } else if (b == u'{') {
                ++depth;
            }
            readBlockChar(token);
        }
        // The text ended inside the block: without nested braces the block
        // is the rest of the text; with nested braces still open the text is
        // malformed.
        if (depth > 0) {
            reportErrorAt(warningChannel, kDictionarySource, 231,
                          "%s:%d: missing closing brace for opening brace from line: %d", name_.c_str(), line_,
                          openedAt);
            malformed_ = true;
            return false;
        }
        return true;
    }

    // A bare word, up to a separator, '=', a brace or the end (not taken).
    for (;;) {
        const char16_t b = text_[position_];
        if (b == 0 || isSeparator(b) || b == u'=' || b == u'{' || b == u'}')
            break;
        readBlockChar(token);
    }
    return true;
}

} // namespace halcyx
