#pragma once
// A file over an 8-bit String in memory; writing lengthens the text as needed.
#include <cstdint>

#include "halcyx/file/File.h"
#include "halcyx/string/String.h"

namespace halcyx {

class StringFile : public File {
public:
    // Shares the text (one more reference); position 0.
    explicit StringFile(const String& text);

    // The text as it stands, for the owner to take out.
    const String& text() const { return text_; }

    // Class name ("StringFile").
    WideString className() const override;
    // Sets the position, without range check; returns it.
    int32_t seek(int32_t position) override;
    // Copies up to n bytes from the position; 0 at or beyond the end.
    int32_t read(void* buffer, int32_t n) override;
    // Writes n bytes at the position, lengthening the text with zeros first
    // when it is too short; a shared text is copied before it changes.
    int32_t write(const void* buffer, int32_t n) override;
    // Text length.
    int32_t length() override;
    // Current position.
    int32_t tell() override;

private:
    String text_;
    int32_t position_ = 0;
};

} // namespace halcyx
