#include "halcyx/undo/UndoStack.h"

#include "halcyx/undo/DirtyChangedEvent.h"

namespace halcyx {

// How the saved state is kept: the saved position names the operation that was
// last performed when the document was saved, -1 the state before the first
// operation. When the saved state leaves the history (the operations after it
// are dropped, or the operation that led away from it is trimmed), the saved
// position becomes -1 and the forced-modified flag is set, so the document
// reads as modified everywhere until it is saved again.

UndoStack::UndoStack(const EventCallback& owner, int32_t sizeLimit, int32_t levelLimit)
    : sizeLimit_(sizeLimit), levelLimit_(levelLimit), owner_(owner)
{
}

UndoStack::~UndoStack()
{
    // No notification here: a deferred event would carry the address of a
    // stack that no longer exists.
    operations_.clear();
}

bool UndoStack::anyChangesDocument(int32_t first, int32_t last) const
{
    for (int32_t i = first; i <= last; ++i)
        if (operations_[static_cast<std::size_t>(i)]->changesDocument())
            return true;
    return false;
}

bool UndoStack::isModified() const
{
    if (forcedModified_ && (current_ == -1 || current_ != saved_))
        return true;
    if (operations_.empty() || current_ == saved_)
        return false;
    if (current_ > saved_)
        return anyChangesDocument(saved_ + 1, current_);
    return anyChangesDocument(current_ + 1, saved_);
}

void UndoStack::notifyChange(bool before)
{
    const bool after = isModified();
    if (after != before)
        owner_.fire(DirtyChangedEvent(this, after));
}

void UndoStack::truncate(int32_t keep)
{
    if (saved_ >= keep) {
        // The saved state is about to leave the history. If nothing between
        // the state kept and the saved one changed the document, the two are
        // the same document; otherwise it is out of reach.
        if (anyChangesDocument(keep, saved_)) {
            saved_ = -1;
            forcedModified_ = true;
        } else {
            saved_ = keep - 1;
        }
    }
    while (count() > keep) {
        byteTotal_ -= operations_.back()->sizeInBytes();
        operations_.pop_back();
    }
    if (current_ > keep - 1)
        current_ = keep - 1;
}

void UndoStack::dropOldest()
{
    if (current_ < 0) {
        // The oldest operation is not performed: none after it could be
        // redone without it, so the whole redo part goes.
        truncate(0);
        return;
    }
    const UndoOperation& oldest = *operations_.front();
    byteTotal_ -= oldest.sizeInBytes();
    if (saved_ == -1 && oldest.changesDocument())
        forcedModified_ = true; // the saved state lay before it
    operations_.pop_front();
    --current_;
    if (saved_ >= 0)
        --saved_;
}

void UndoStack::trim()
{
    if (sizeLimit_ >= 0)
        while (byteTotal_ > sizeLimit_ && !operations_.empty())
            dropOldest();
    if (levelLimit_ >= 0)
        while (count() > levelLimit_)
            dropOldest();
}

void UndoStack::execute(std::unique_ptr<UndoOperation> operation)
{
    if (!operation)
        return;
    const bool before = isModified();
    operation->redo();
    truncate(current_ + 1);
    byteTotal_ += operation->sizeInBytes();
    operations_.push_back(std::move(operation));
    current_ = count() - 1;
    trim();
    notifyChange(before);
}

void UndoStack::undo()
{
    if (operations_.empty() || current_ == -1)
        return;
    const bool before = isModified();
    operations_[static_cast<std::size_t>(current_)]->undo();
    --current_;
    notifyChange(before);
}

void UndoStack::redo()
{
    if (current_ + 1 >= count())
        return;
    const bool before = isModified();
    ++current_;
    operations_[static_cast<std::size_t>(current_)]->redo();
    notifyChange(before);
}

void UndoStack::undoGroup()
{
    if (operations_.empty() || current_ == -1)
        return;
    const bool before = isModified();
    const WideString d = operations_[static_cast<std::size_t>(current_)]->description();
    while (current_ >= 0 && operations_[static_cast<std::size_t>(current_)]->description() == d) {
        operations_[static_cast<std::size_t>(current_)]->undo();
        --current_;
    }
    notifyChange(before);
}

void UndoStack::redoGroup()
{
    if (current_ + 1 >= count())
        return;
    const bool before = isModified();
    const WideString d = operations_[static_cast<std::size_t>(current_ + 1)]->description();
    while (current_ + 1 < count() && operations_[static_cast<std::size_t>(current_ + 1)]->description() == d) {
        ++current_;
        operations_[static_cast<std::size_t>(current_)]->redo();
    }
    notifyChange(before);
}

WideString UndoStack::undoDescription() const
{
    if (operations_.empty() || current_ == -1)
        return WideString();
    return operations_[static_cast<std::size_t>(current_)]->description();
}

WideString UndoStack::redoDescription() const
{
    if (current_ + 1 >= count())
        return WideString();
    return operations_[static_cast<std::size_t>(current_ + 1)]->description();
}

void UndoStack::markSaved()
{
    const bool before = isModified();
    saved_ = current_;
    // The saved state is now a recorded position; the positions alone tell
    // whether the document differs from it.
    forcedModified_ = false;
    notifyChange(before);
}

void UndoStack::reset(bool modified)
{
    const bool before = isModified();
    operations_.clear();
    byteTotal_ = 0;
    current_ = -1;
    saved_ = -1;
    forcedModified_ = modified;
    notifyChange(before);
}

void UndoStack::markChanged()
{
    // With no recorded saved state and the flag set, every position reads as
    // modified until markSaved records one.
    const bool before = isModified();
    saved_ = -1;
    forcedModified_ = true;
    notifyChange(before);
}

void UndoStack::setSizeLimit(int32_t bytes)
{
    sizeLimit_ = bytes;
    trim();
}

void UndoStack::setLevelLimit(int32_t levels)
{
    levelLimit_ = levels;
    trim();
}

} // namespace halcyx
