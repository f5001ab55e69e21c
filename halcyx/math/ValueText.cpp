/*
 * Parses tuples of 32-bit integers through a cursor that skips blanks before each token.
 * readTuple() drives the cursor and fills a local array, which the two public readers copy to the
 * result only after the closing bracket is found.
 */
#include "halcyx/math/ValueText.h"

#include <array>
#include <limits>

namespace halcyx {

namespace {

class ValueCursor {
public:
    // Holds a view only, so the characters must outlive the cursor.
    explicit ValueCursor(std::string_view text) : text_(text) {}

    // The next character after blanks, or 0 at the end.
    char peek()
    {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\r' || text_[at_] == '\n'))
            ++at_;
        return at_ < text_.size() ? text_[at_] : '\0';
    }
    bool take(char c)
    {
        if (peek() != c)
            return false;
        ++at_;
        return true;
    }
    // A decimal integer with an optional sign that fits 32 bits.
    bool integer(int32_t& out)
    {
        // Called only to skip blanks. The scan then uses its own index, so a failed read does not
        // consume the sign or digits; a blank after the sign fails.
        peek();
        size_t i = at_;
        bool negative = false;
        if (i < text_.size() && (text_[i] == '-' || text_[i] == '+'))
            negative = text_[i++] == '-';
        const size_t digits = i;
        int64_t value = 0;
        while (i < text_.size() && text_[i] >= '0' && text_[i] <= '9') {
            value = value * 10 + (text_[i++] - '0');
            // One past the maximum is let through until the sign is applied: "-2147483648" is
            // accepted, "2147483648" fails below. Stopping here also keeps long digit runs from
            // overflowing value.
            if (value > int64_t(std::numeric_limits<int32_t>::max()) + 1)
                return false;
        }
        if (i == digits)
            return false;
        value = negative ? -value : value;
        if (value > std::numeric_limits<int32_t>::max())
            return false;
        out = static_cast<int32_t>(value);
        at_ = i;
        return true;
    }

private:
    std::string_view text_;
    size_t at_ = 0;
};

// The word, then "(", then the integers separated by ",", then ")".
template <size_t N>
bool readTuple(std::string_view text, const char* word, bool bare, std::array<int32_t, N>& values)
{
    ValueCursor in(text);
    // In bare mode the first character decides: "Point(3,4)" must match the whole word, while
    // "(3,4)" and "3,4)" go straight to the numbers.
    if (!bare || in.peek() == word[0]) {
        for (const char* k = word; *k != 0; ++k)
            if (!in.take(*k))
                return false;
        if (!in.take('('))
            return false;
    } else {
        in.take('(');
    }
    for (size_t i = 0; i < N; ++i)
        if ((i > 0 && !in.take(',')) || !in.integer(values[i]))
            return false;
    return in.take(')');
}

} // namespace

bool readInteger3Text(std::string_view text, bool bare, Integer3& out)
{
    std::array<int32_t, 3> v{};
    if (!readTuple(text, "Integer3", bare, v))
        return false;
    out = Integer3(v[0], v[1], v[2]);
    return true;
}

bool readPointText(std::string_view text, bool bare, Point& out)
{
    std::array<int32_t, 2> v{};
    if (!readTuple(text, "Point", bare, v))
        return false;
    out = Point{v[0], v[1]};
    return true;
}

} // namespace halcyx
