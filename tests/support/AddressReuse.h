#pragma once
// Helps a test make the allocator hand out again a block that was just freed,
// to show that code does not mistake a new object for an old one found at the
// same address. The plain allocator reuses a freed block of the same size at
// once; under AddressSanitizer freed blocks wait in a quarantine first, and
// draining it puts them back where the next allocation of their size finds them.

#if defined(__SANITIZE_ADDRESS__)
extern "C" void __sanitizer_purge_allocator(void);
#endif

namespace testsupport {

// Returns the blocks freed so far to the allocator (a no-op without the sanitizer).
inline void recycleFreedMemory()
{
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_purge_allocator();
#endif
}

} // namespace testsupport
