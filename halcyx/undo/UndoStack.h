#pragma once
// The undo history of a document: records operations, undoes and redoes them
// singly or in blocks of like operations, limits the history by bytes and by
// levels, and tells its owner when the document's modified state flips.
#include <cstdint>
#include <deque>
#include <memory>

#include "halcyx/event/EventCallback.h"
#include "halcyx/undo/UndoOperation.h"

namespace halcyx {

class UndoStack {
public:
    // An empty history; a limit of -1 means no limit.
    UndoStack(const EventCallback& owner, int32_t sizeLimit, int32_t levelLimit);
    UndoStack(const UndoStack&) = delete;
    UndoStack& operator=(const UndoStack&) = delete;
    // Destroys every operation (without telling the owner).
    ~UndoStack();

    // Performs the operation and records it, dropping the redo part (null does nothing).
    void execute(std::unique_ptr<UndoOperation> operation);
    // Undoes the operation at the current position.
    void undo();
    // Redoes the operation after the current position.
    void redo();
    // Undoes the run of operations with the current one's description.
    void undoGroup();
    // Redoes the run of operations with the next one's description.
    void redoGroup();

    // Description of the operation that undo would revert ("" when none).
    WideString undoDescription() const;
    // Description of the operation that redo would perform ("" when none).
    WideString redoDescription() const;

    // True when the document differs from its saved state.
    bool isModified() const;
    // Records the current state as the saved one.
    void markSaved();
    // Drops every operation; the flag says whether the document now counts as modified.
    void reset(bool modified);
    // Drops every operation after a change that cannot be undone: modified.
    void resetModified() { reset(true); }
    // Keeps the history but counts the document as modified until it is next
    // saved: a change outside the history that the history does not contradict.
    void markChanged();

    // Sets the byte limit (-1: none) and trims at once.
    void setSizeLimit(int32_t bytes);
    // Sets the level limit (-1: none) and trims at once.
    void setLevelLimit(int32_t levels);

    int32_t sizeLimit() const { return sizeLimit_; }
    int32_t levelLimit() const { return levelLimit_; }
    // Sum of the recorded operations' sizes.
    int32_t byteTotal() const { return byteTotal_; }
    // Number of recorded operations.
    int32_t count() const { return static_cast<int32_t>(operations_.size()); }
    // Index of the last performed operation (-1: none).
    int32_t currentPosition() const { return current_; }
    // Index of the operation last performed when the document was saved (-1: before the first).
    int32_t savedPosition() const { return saved_; }

private:
    // Drops the operations from index `keep` on; the saved state goes with them.
    void truncate(int32_t keep);
    // Drops the oldest operations until the limits hold.
    void trim();
    // Drops the oldest operation, moving the positions down.
    void dropOldest();
    // Tells the owner when the modified state differs from `before`.
    void notifyChange(bool before);
    // True when an operation at index first..last (inclusive) changes the document.
    bool anyChangesDocument(int32_t first, int32_t last) const;

    int32_t sizeLimit_;
    int32_t byteTotal_ = 0;
    int32_t levelLimit_;
    int32_t current_ = -1;
    int32_t saved_ = -1;
    bool forcedModified_ = false;
    EventCallback owner_;
    std::deque<std::unique_ptr<UndoOperation>> operations_;
};

} // namespace halcyx
