#pragma once
// The exit codes of the standard buttons: one bit each, in the order the
// standard message box lists its buttons. A dialog's button set is the OR of
// these bits; the code of the button pressed becomes its exit code.
#include <cstdint>

namespace halcyx {

enum ExitCode : int32_t {
    kExitYes = 1,
    kExitNo = 2,
    kExitOk = 4,
    kExitAccept = 8,
    kExitCancel = 16,
    kExitClose = 32,
    kExitRetry = 64,
    kExitApply = 128,
    kExitIgnore = 256,
    kExitAbort = 512,
    kExitOpen = 1024,
    kExitSave = 2048,
};

} // namespace halcyx
