#include "halcyx/text/Dictionary.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "halcyx/file/FileManager.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/text/DictionaryTokenizer.h"

namespace halcyx {

namespace {

WideString toWide(const std::u16string& text)
{
    return WideString::fromChars(text.data(), static_cast<uint32_t>(text.size()));
}

// How an include is recognised in the chain of files being loaded: the
// device path, letters folded (the file layer matches names without case).
String includeKey(const WideString& path)
{
    String key = normalisePath(path);
    key.toLower();
    return key;
}

// Keys that the reader takes for something else and so cannot be written:
// the empty key (skipped), "=" and keys that begin with '{' or '#'.
bool isWritableKey(const WideString& key)
{
    return !key.isEmpty() && key.compare(WideString("=")) != 0 && key[0] != u'{' && key[0] != u'#';
}

// Collects the bytes of a dictionary file: 8-bit, or UTF-16 little-endian.
class FileText {
public:
    explicit FileText(bool wide) : wide_(wide)
    {
        if (wide_)
            bytes_ += "\xFF\xFE";
    }

    void put(char16_t c)
    {
        bytes_ += static_cast<char>(c & 0xFF);
        if (wide_)
            bytes_ += static_cast<char>(c >> 8);
    }

    void put(const char* text)
    {
        for (; *text; ++text)
            put(static_cast<char16_t>(static_cast<uint8_t>(*text)));
    }

    // The text between braces, escaped so that the reader gives it back: a
    // backslash before '\', '{' and '}' and before a '/' that would start a
    // comment; line breaks as \n and \r. A 0 character, which would end the
    // file for the reader, is left out.
    void putBraced(const WideString& text)
    {
        std::u16string chars;
        chars.reserve(text.length());
        for (char16_t c : text) {
            if (c != 0)
                chars += c;
        }
        put(u'{');
        for (std::size_t i = 0; i < chars.size(); ++i) {
            const char16_t c = chars[i];
            const char16_t next = i + 1 < chars.size() ? chars[i + 1] : 0;
            if (c == u'\\' || c == u'{' || c == u'}' || (c == u'/' && (next == u'/' || next == u'*'))) {
                put(u'\\');
                put(c);
            } else if (c == u'\n') {
                put("\\n");
            } else if (c == u'\r') {
                put("\\r");
            } else {
                put(c);
            }
        }
        put(u'}');
    }

    const std::string& bytes() const { return bytes_; }

private:
    bool wide_;
    std::string bytes_;
};

// The text of a whole dictionary file: 8-bit (after a UTF-8 byte-order mark if there is one), or UTF-16
// after FF FE; false when the file does not read.
bool readFileText(File* file, std::u16string& text)
{
    if (!file)
        return false;
    const int32_t length = file->length();
    if (length < 0)
        return false;
    std::string bytes(static_cast<std::size_t>(length), '\0');
    if (length > 0 && file->read(bytes.data(), length) != length)
        return false;
    text.clear();
    if (bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0xFF && static_cast<uint8_t>(bytes[1]) == 0xFE) {
        text.reserve(bytes.size() / 2);
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
            text += static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8);
    } else {
        // Many editors start a text file with the UTF-8 byte-order mark; it is
        // no part of the first key.
        const std::size_t start = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
        text.reserve(bytes.size() - start);
        for (std::size_t i = start; i < bytes.size(); ++i)
            text += static_cast<char16_t>(static_cast<uint8_t>(bytes[i]));
    }
    return true;
}

} // namespace

Dictionary::Dictionary() = default;

Dictionary::~Dictionary() = default;

bool Dictionary::load(const WideString& path)
{
    return loadPath(path, nullptr);
}

bool Dictionary::loadSkippingBadLines(const WideString& path, LineFaults& faults)
{
    return loadPath(path, &faults);
}

bool Dictionary::loadFileSkippingBadLines(File* file, const WideString& name, LineFaults& faults)
{
    return readSkippingBadLines(file, name, faults);
}

bool Dictionary::loadPath(const WideString& path, LineFaults* faults)
{
    RefPtr<File> file = fileManager.open(path, openRead);
    if (!file)
        return false;
    // The file stays in the chain while it is read, so that includes can
    // recognise a cycle.
    loading_.push_back(includeKey(path));
    struct Leave {
        std::vector<String>& chain;
        ~Leave() { chain.pop_back(); }
    } leave{loading_};
    if (!faults)
        return loadFile(file.get(), path);
    return readSkippingBadLines(file.get(), path, *faults);
}

bool Dictionary::readSkippingBadLines(File* file, const WideString& name, LineFaults& faults)
{
    std::u16string text;
    if (!readFileText(file, text))
        return false;
    // The text ends at its first 0 character, as the reader takes it.
    text.resize(std::min(text.size(), text.find(u'\0')));
    struct Telling {
        LineFaults*& slot;
        LineFaults* before;
        ~Telling() { slot = before; }
    } telling{faults_, std::exchange(faults_, &faults)};
    // Each pass reads on from the line after the one the failed entry began on: what came before is blanked,
    // its line feeds kept so that the lines keep their numbers, and the entries read before the stop stay.
    for (;;) {
        if (parse(toWide(text), name) || failedLine_ == 0)
            return true;
        faults.skipped.push_back(failedLine_);
        const std::size_t end = text.find(u'\n', failedAt_);
        if (end == std::u16string::npos)
            return true;
        for (std::size_t i = 0; i < end; ++i)
            if (text[i] != u'\n')
                text[i] = u' ';
    }
}

bool Dictionary::loadFile(File* file, const WideString& name)
{
    std::u16string text;
    if (!readFileText(file, text))
        return false;
    return parse(toWide(text), name);
}

bool Dictionary::parse(const WideString& text, const WideString& name)
{
    std::size_t stoppedAt = 0;
    int32_t stoppedLine = 0;
    const bool read = parseEntries(text, name, stoppedAt, stoppedLine);
    failedAt_ = read ? 0 : stoppedAt;
    failedLine_ = read ? 0 : stoppedLine;
    return read;
}

bool Dictionary::parseEntries(const WideString& text, const WideString& name, std::size_t& stoppedAt,
                              int32_t& stoppedLine)
{
    DictionaryTokenizer reader(text, name.toNarrow(), 1);
    // Where the entry being read began: a failure is laid to the line it began on, since its key or its
    // value may have run on over the lines after it.
    int32_t entryLine = 0;
    std::size_t entryStart = 0;
    const auto stop = [&] {
        stoppedAt = entryStart;
        stoppedLine = entryLine;
        return false;
    };
    if (reader.atEnd())
        return true;
    std::u16string key;
    std::u16string value;
    key.reserve(128);
    value.reserve(4096);
    for (;;) {
        const bool keyRead = reader.readToken(key);
        entryLine = reader.tokenLine();
        entryStart = reader.tokenStart();
        if (!keyRead) {
            // Nothing but separators and comments: no line to blame.
            if (reader.atEnd() && !reader.malformed()) {
                stoppedAt = reader.position();
                stoppedLine = 0;
                return false;
            }
            return stop();
        }
        int32_t lastLine = reader.line();
        if (key.empty()) {
            reportErrorAt(warningChannel, kDictionarySource, 311, "%s:%d: encountered empty token",
                          reader.name().c_str(), reader.line());
            reader.skipChar();
        } else if (key == u"=") {
            reportErrorAt(warningChannel, kDictionarySource, 317, "%s:%d: expected token not =", reader.name().c_str(),
                          reader.line());
            return stop();
        } else if (key[0] == u'{') {
            reportErrorAt(warningChannel, kDictionarySource, 323, "%s:%d: expected token not {", reader.name().c_str(),
                          reader.line());
            return stop();
        } else if (key[0] == u'#') {
            if (!runCommand(reader))
                return stop();
        } else {
            if (!reader.readToken(value))
                return stop();
            int32_t valueLine = reader.tokenLine();
            if (value == u"=") {
                // "key = value": the value is the token after "=", even when
                // the text ends there.
                value.clear();
                reader.readToken(value);
                if (reader.malformed())
                    return stop();
                valueLine = reader.tokenLine();
            }
            // A key or a value that runs on over lines: told when asked.
            if (faults_ != nullptr && (lastLine > entryLine || reader.line() > valueLine))
                faults_->runOn.emplace_back(entryLine, reader.line());
            insert(toWide(key), toWide(value));
        }
        reader.skipSeparators();
        if (reader.atEnd())
            return true;
    }
}

bool Dictionary::runCommand(DictionaryTokenizer& reader)
{
    std::u16string command;
    if (!reader.readToken(command))
        return false;
    const WideString name = toWide(command);
    if (name.compare(WideString("include")) != 0) {
        reportErrorAt(warningChannel, kDictionarySource, 277, "%s:%d: invalid #command: %s", reader.name().c_str(),
                      reader.line(), name.toNarrow().c_str());
        return false;
    }
    std::u16string pathToken;
    if (!reader.readToken(pathToken))
        return false;
    const WideString path = toWide(pathToken);
    const String key = includeKey(path);
    if (std::find(loading_.begin(), loading_.end(), key) != loading_.end()) {
        HX_WARNING("%s:%d: #include of %s skipped: the file is already being read", reader.name().c_str(),
                   reader.line(), key.c_str());
        return true;
    }
    if (loading_.size() >= MaxIncludeDepth) {
        HX_WARNING("%s:%d: #include of %s skipped: includes nested deeper than %d", reader.name().c_str(),
                   reader.line(), key.c_str(), static_cast<int>(MaxIncludeDepth));
        return true;
    }
    // A missing or broken include is skipped; the including text goes on. What runs on in the included
    // file is no fault of the lines of this one.
    LineFaults* const faults = std::exchange(faults_, nullptr);
    load(path);
    faults_ = faults;
    return true;
}

bool Dictionary::insert(const WideString& key, const WideString& value)
{
    entries_.emplace(key, value); // after the entries of an equal key
    return true;
}

WideString Dictionary::handOut(const WideString& value) const
{
    return substitutions_ ? substitute(value) : value;
}

WideString Dictionary::get(const WideString& key) const
{
    // The first entry of the key answers.
    auto it = entries_.lower_bound(key);
    if (it == entries_.end() || entries_.key_comp()(key, it->first))
        return WideString();
    return handOut(it->second);
}

WideString Dictionary::value(const WideString& key) const
{
    return get(key);
}

WideString Dictionary::getRandom(const WideString& key, uint32_t& seed) const
{
    if (key.isEmpty())
        return WideString();
    auto [first, last] = entries_.equal_range(key);
    const auto n = static_cast<uint32_t>(std::distance(first, last));
    if (n == 0)
        return WideString();
    seed = seed * 214013u + 2531011u;
    std::advance(first, ((seed >> 16) & 0x7FFF) % n);
    return handOut(first->second);
}

void Dictionary::getKeys(std::vector<WideString>& keys) const
{
    for (const auto& entry : entries_)
        keys.push_back(entry.first);
}

void Dictionary::clear()
{
    entries_.clear();
}

TIStringStream Dictionary::valueStream(const WideString& key) const
{
    return TIStringStream(get(key).toNarrow());
}

bool Dictionary::save(const WideString& path) const
{
    RefPtr<File> file = fileManager.open(path, openWrite);
    if (!file)
        return false;
    bool ok = write(file.get());
    if (file->flush() < 0)
        ok = false;
    return ok;
}

bool Dictionary::write(File* file) const
{
    if (!file)
        return false;
    // Characters above 0xFF need the 16-bit form of the file.
    bool wide = false;
    for (const auto& [key, value] : entries_) {
        auto above = [](const WideString& s) {
            return std::any_of(s.begin(), s.end(), [](char16_t c) { return c > 0xFF; });
        };
        if (isWritableKey(key) && (above(key) || above(value))) {
            wide = true;
            break;
        }
    }
    FileText text(wide);
    for (const auto& [key, value] : entries_) {
        if (!isWritableKey(key)) {
            HX_WARNING("Dictionary key \"%s\" left out: it would not read back", key.toNarrow().c_str());
            continue;
        }
        text.putBraced(key);
        text.put(" = ");
        text.putBraced(value);
        text.put("\r\n");
    }
    const std::string& bytes = text.bytes();
    if (bytes.empty())
        return true;
    return file->write(bytes.data(), static_cast<int32_t>(bytes.size())) == static_cast<int32_t>(bytes.size());
}

WideString Dictionary::substitute(const WideString& value) const
{
    if (value.isEmpty())
        return WideString();
    WideString result(value);
    if (!substitutions_)
        return result;
    // A table whose value holds its own key, listed several times, would
    // multiply the text with every entry: the text may grow to a fixed
    // multiple of the value (with room for short values), no further.
    const uint64_t limit = std::max<uint64_t>(uint64_t(value.length()) * MaxSubstitutionGrowth, MinSubstitutionLimit);
    for (const auto& entry : substitutions_->entries_) {
        const WideString& key = entry.first;
        const uint32_t keyLength = key.length();
        if (keyLength == 0)
            continue;
        uint64_t matches = 0;
        for (int32_t pos = result.find(key, 0); pos >= 0; pos = result.find(key, uint32_t(pos) + keyLength))
            ++matches;
        if (matches == 0)
            continue;
        const uint64_t grown = uint64_t(result.length()) - matches * keyLength + matches * entry.second.length();
        if (grown > limit) {
            HX_WARNING("substitution of \"%s\" stopped: the text would grow from %u to %llu characters",
                       key.toNarrow().c_str(), value.length(), static_cast<unsigned long long>(grown));
            break;
        }
        result.replaceAll(key, entry.second);
    }
    return result;
}

uint32_t tokenize(const WideString& text, std::vector<WideString>& tokens)
{
    tokens.clear();
    DictionaryTokenizer reader(text, String(), 0);
    std::u16string token;
    // Separators after the last token leave a read that finds no token: the
    // text counts as failed, its tokens kept.
    while (!reader.atEnd()) {
        reader.skipSeparators();
        const std::size_t before = reader.position();
        if (!reader.readToken(token))
            return 0;
        tokens.push_back(toWide(token));
        // A stray '}' reads as an empty token without moving on: step over it.
        if (reader.position() == before)
            reader.skipChar();
    }
    return static_cast<uint32_t>(tokens.size());
}

} // namespace halcyx
