#pragma once
// Writes a zip archive the engine's archive device reads: members deflated
// (raw deflate, default level) unless that does not make them smaller, then
// stored; a fixed date, so the same folder always packs to the same bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "halcyx/file/File.h"

namespace kyvpack {

class ArchiveWriter {
public:
    // Members written over the file (held until finish).
    explicit ArchiveWriter(halcyx::File* file, bool storeOnly);

    // Appends one member; false (with a message) when it cannot be written.
    bool add(const std::string& name, const std::string& bytes, std::string& error);
    // Writes the central directory and the end record; false on failure.
    bool finish(std::string& error);

    // Members written so far, and how many of them were deflated.
    size_t memberCount() const { return members_.size(); }
    size_t deflatedCount() const { return deflated_; }

private:
    struct Member {
        std::string name;
        uint16_t flags;
        uint16_t method;
        uint32_t crc;
        uint32_t compressedSize;
        uint32_t uncompressedSize;
        uint32_t localOffset;
    };
    bool put(const std::string& bytes, std::string& error);

    halcyx::RefPtr<halcyx::File> file_;
    bool storeOnly_;
    std::vector<Member> members_;
    size_t deflated_ = 0;
    uint64_t offset_ = 0;
};

} // namespace kyvpack
