#pragma once
// One recorded editing operation, supplied by the editors.
#include <cstdint>

#include "halcyx/string/WideString.h"

namespace halcyx {

class UndoOperation {
public:
    virtual ~UndoOperation() = default;

    // The text shown after "Undo " and "Redo " in the menus.
    virtual WideString description() const = 0;
    // Bytes the operation keeps, counted against the stack's size limit.
    virtual int32_t sizeInBytes() const = 0;
    // False for operations that leave the document as it is (selection, view).
    virtual bool changesDocument() const = 0;
    // Performs the operation (the first time and on every redo).
    virtual void redo() = 0;
    // Reverts the operation.
    virtual void undo() = 0;
};

} // namespace halcyx
