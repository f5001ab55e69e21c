#pragma once
// A node of a doubly linked list that lives inside the listed object itself,
// so linking, moving and unlinking never allocate.

namespace halcyx {

class IntrusiveListItem {
public:
    // Not linked.
    IntrusiveListItem() = default;
    IntrusiveListItem(const IntrusiveListItem&) = delete;
    IntrusiveListItem& operator=(const IntrusiveListItem&) = delete;
    // Unlinks.
    virtual ~IntrusiveListItem();

    // Joins the neighbours to each other and clears both links.
    void unlink();
    // Links this item right behind `item` (unlinking it first from where it was).
    void linkAfter(IntrusiveListItem& item);
    // Links this item right in front of `item` (unlinking it first from where it was).
    void linkBefore(IntrusiveListItem& item);
    // True while the item has a neighbour.
    bool isLinked() const { return previous_ != nullptr || next_ != nullptr; }
    // The neighbours (null when not linked).
    IntrusiveListItem* previous() const { return previous_; }
    IntrusiveListItem* next() const { return next_; }

private:
    IntrusiveListItem* previous_ = nullptr;
    IntrusiveListItem* next_ = nullptr;
};

} // namespace halcyx
