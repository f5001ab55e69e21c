#pragma once
// The tokenizer of dictionary text: quoted strings, brace blocks, "=", "#"
// and bare words between separators and comments, with escapes. It counts
// line feeds for messages and reports malformed text as warnings.
#include <cstddef>
#include <cstdint>
#include <string>

#include "halcyx/string/String.h"
#include "halcyx/string/WideString.h"

namespace halcyx {

// The source the dictionary reader's parse reports name.
inline constexpr const char* kDictionarySource = "halcyx/string/dictionary";

class DictionaryTokenizer {
public:
    // Over a text that ends at its first 0 character; name and first line number for messages.
    DictionaryTokenizer(const WideString& text, const String& name, int32_t line);

    // Skips separators (blank, tab, carriage return, line feed, ',' and ';') and comments.
    void skipSeparators();
    // Reads the next token into token. False (token unchanged) at the end of the
    // text; false with a warning for an unclosed quoted string and for a text
    // that ends inside nested braces.
    bool readToken(std::u16string& token);
    // Steps over one character (none at the end of the text).
    void skipChar();
    // True at the end of the text.
    bool atEnd() const { return text_[position_] == 0; }
    // True once a malformed token was reported.
    bool malformed() const { return malformed_; }

    // The current line number, the name for messages and the position.
    int32_t line() const { return line_; }
    // Where the last token read (or tried) began: its line and position.
    int32_t tokenLine() const { return tokenLine_; }
    std::size_t tokenStart() const { return tokenStart_; }
    const String& name() const { return name_; }
    std::size_t position() const { return position_; }

private:
    // Appends the character at the position (after an escape); counts and drops
    // line feeds, drops carriage returns.
    void appendTokenChar(std::u16string& token);
    // Skips a comment that starts at the position, then appendTokenChar (a brace,
    // a further comment or the end after the comment is left to the caller).
    void readBlockChar(std::u16string& token);
    // Skips a "//" or "/*" comment at the position; false when none starts there.
    bool skipComment();

    WideString holder_;    // keeps the text alive
    const char16_t* text_; // 0-terminated
    std::size_t position_ = 0;
    int32_t line_;
    int32_t tokenLine_;
    std::size_t tokenStart_ = 0;
    String name_;
    bool malformed_ = false;
};

} // namespace halcyx
