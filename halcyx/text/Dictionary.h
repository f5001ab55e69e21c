#pragma once
// The engine's key-to-text table and its text file format: an ordered
// multimap from key to value (keys may repeat; a lookup takes the first
// value, a random pick chooses among a key's values), read from and written
// to dictionary files (settings, text tables, styles, key bindings, data tables).
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "halcyx/file/File.h"
#include "halcyx/string/String.h"
#include "halcyx/string/WideString.h"
#include "halcyx/text/TIStringStream.h"

namespace halcyx {

class DictionaryTokenizer;

class Dictionary {
public:
    // Includes nested deeper than this are skipped with a warning.
    static constexpr std::size_t MaxIncludeDepth = 16;
    // A substituted value grows to at most this many times its length (or to
    // MinSubstitutionLimit characters); the entries that would pass it are left out.
    static constexpr uint32_t MaxSubstitutionGrowth = 16;
    static constexpr uint32_t MinSubstitutionLimit = 1024;

    // What a load that reads past the lines it cannot take met.
    struct LineFaults {
        // The lines passed over: an entry beginning there could not be read, and reading went on at the next line.
        std::vector<int32_t> skipped;
        // Entries read whole whose key or value runs on from one line over later ones, as their first and last
        // lines: the text of the lines after the first was read into that one entry.
        std::vector<std::pair<int32_t, int32_t>> runOn;
    };

    Dictionary();
    ~Dictionary();

    // Adds the entries of a dictionary file opened through the file manager
    // (a content path); false when it does not open, read or parse.
    bool load(const WideString& path);
    // Adds the entries of a whole dictionary file (8-bit, after a UTF-8 byte-order
    // mark if there is one, or UTF-16 after FF FE); name for messages.
    bool loadFile(File* file, const WideString& name);
    // Adds the entries of the text (up to its first 0 character); entries before a failure stay.
    bool parse(const WideString& text, const WideString& name);
    // Adds the entries of a dictionary file as load does, except that where the reader stops on an entry it
    // cannot read, the rest of the line that entry begins on is passed over and reading goes on at the next
    // line; faults gets the lines passed over and the entries whose key or value runs on over several lines
    // (an include's own are not told). False when the file does not open or read.
    bool loadSkippingBadLines(const WideString& path, LineFaults& faults);
    // The same for an open file, named for messages.
    bool loadFileSkippingBadLines(File* file, const WideString& name, LineFaults& faults);
    // Adds an entry after every existing entry of the key; true.
    bool insert(const WideString& key, const WideString& value);
    // The first value of the key (substituted), or "" when the key is absent.
    WideString get(const WideString& key) const;
    // The same lookup as get.
    WideString value(const WideString& key) const;
    // One of the key's values chosen by the seed, which advances; "" for an empty or absent key.
    WideString getRandom(const WideString& key, uint32_t& seed) const;
    // Appends every key in order, a repeated key once per entry.
    void getKeys(std::vector<WideString>& keys) const;
    // Removes every entry.
    void clear();
    // A text stream over the 8-bit form of the key's value.
    TIStringStream valueStream(const WideString& key) const;
    // Writes the dictionary to a file opened (truncated) through the file manager.
    bool save(const WideString& path) const;
    // Writes one "{key} = {value}" line per entry so that loading gives the
    // entries back; false when the file takes fewer bytes than written.
    bool write(File* file) const;
    // The value with every key of the substitution table replaced by its value.
    WideString substitute(const WideString& value) const;
    // Sets (or with null removes) the table whose keys get and getRandom replace.
    void setSubstitutionTable(const Dictionary* table) { substitutions_ = table; }
    // The substitution table, or null.
    const Dictionary* substitutionTable() const { return substitutions_; }

private:
    struct KeyOrder {
        bool operator()(const WideString& a, const WideString& b) const { return a.compare(b) < 0; }
    };
    using Entries = std::multimap<WideString, WideString, KeyOrder>;

    // Loads a file; with faults, reading goes on past the lines the reader cannot take (loadSkippingBadLines).
    bool loadPath(const WideString& path, LineFaults* faults);
    // Reads the text of an open file past the lines the reader cannot take.
    bool readSkippingBadLines(File* file, const WideString& name, LineFaults& faults);
    // Runs the command after a '#' key ("include" with a path); false for an unknown command.
    bool runCommand(DictionaryTokenizer& reader);
    // The value as get hands it out.
    WideString handOut(const WideString& value) const;
    // The entries of the text; where it stops on text it cannot read, stoppedAt and stoppedLine tell where.
    bool parseEntries(const WideString& text, const WideString& name, std::size_t& stoppedAt, int32_t& stoppedLine);

    Entries entries_;
    const Dictionary* substitutions_ = nullptr;
    std::vector<String> loading_; // the files being loaded, outermost first (includes)
    LineFaults* faults_ = nullptr; // where the reading past bad lines tells the entries that run on
    int32_t failedLine_ = 0;
    std::size_t failedAt_ = 0; // the character the last failed parse stopped at
};

// Splits the text into dictionary tokens ("=" and "#" included) into tokens
// (cleared first); returns their count, or 0 when a token read fails, as a
// read after trailing separators does.
uint32_t tokenize(const WideString& text, std::vector<WideString>& tokens);

} // namespace halcyx
