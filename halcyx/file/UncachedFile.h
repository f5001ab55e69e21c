#pragma once
// A native file read, or written from its start, once from start to end, past
// the system's file cache where the file system allows: whole blocks move
// between the disk and one window of this file, so none of its bytes stays
// cached. Fits large files written once and synced (saved games) or read once.
#include <cstdint>
#include <memory>

#include "halcyx/file/File.h"

namespace halcyx {

class UncachedFile : public File {
public:
    // Takes over the descriptor: for reading from its start, or (writing) for
    // writing an empty file from its start.
    UncachedFile(int descriptor, bool writing);
    // Writes out pending bytes (unsynced) and closes the descriptor.
    ~UncachedFile() override;

    // Class name ("UncachedFile").
    WideString className() const override;
    // Reading: any position up to the length. Writing: only the end. The position or -1.
    int32_t seek(int32_t position) override;
    // Reads up to n bytes through the window; the count (0 at the end) or -1.
    int32_t read(void* buffer, int32_t n) override;
    // Appends n bytes; a full window goes to the disk. The count or -1.
    int32_t write(const void* buffer, int32_t n) override;
    // Reading: the length at the open. Writing: the bytes written.
    int32_t length() override;
    // Current position.
    int32_t tell() override;
    // Writing: puts the window's bytes on the disk and gives the file its exact length; 0 or -1.
    int32_t flush() override;
    // Writing: the file ends at the position anyway (flush); -1 when reading.
    int32_t truncate() override;
    // flush, then commits the file to the disk; 0 or -1.
    int32_t sync() override;
    // The window's bytes from the position on (reading).
    const uint8_t* heldBytes(int32_t n, int32_t& count) override;
    // The window's room at the position (writing).
    uint8_t* writeRoom(int32_t n, int32_t& count) override;
    // The position moved on by n bytes taken from heldBytes or put into writeRoom.
    void movedDirectly(int32_t n) override;

private:
    // Reading: fills the window with the blocks that hold the position; false on a failure or at the end.
    bool windowAtPosition();
    // Writing: a full window goes to the disk and the window moves on; false on a failure.
    bool writeOutFullWindow();

    struct Release {
        void operator()(uint8_t* memory) const;
    };
    int descriptor_;
    bool writing_;
    std::unique_ptr<uint8_t, Release> window_;
    int64_t windowStart_ = 0; // file position of window byte 0, on a block boundary
    int32_t windowBytes_ = 0; // bytes held (reading) or written (writing) in the window
    int64_t position_ = 0;
    int64_t length_ = 0;   // reading: the length at the open
    bool pending_ = false; // writing: window bytes not yet on the disk
};

} // namespace halcyx
