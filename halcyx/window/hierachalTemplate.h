#pragma once
// The tree links of a node: its parent and its children as a doubly linked
// list from the first (bottom-most) to the last (top-most). A node owns its
// children: destroying it deletes them, then unlinks the node itself.

namespace halcyx {

template <class T> class hierachalTemplate {
public:
    hierachalTemplate() = default;
    hierachalTemplate(const hierachalTemplate&) = delete;
    hierachalTemplate& operator=(const hierachalTemplate&) = delete;
    // Deletes every child, then unlinks the node from its siblings and parent.
    ~hierachalTemplate()
    {
        deleteChildren();
        unlinkSelf();
    }

    // The parent, or null.
    T* parent() const { return parent_; }
    // The bottom-most and top-most child, or null.
    T* firstChild() const { return firstChild_; }
    T* lastChild() const { return lastChild_; }
    // The sibling below and above, or null.
    T* prevSibling() const { return prevSibling_; }
    T* nextSibling() const { return nextSibling_; }

protected:
    // Links a node that has no parent as the top-most child.
    void linkLast(T* child)
    {
        child->parent_ = self();
        child->prevSibling_ = lastChild_;
        child->nextSibling_ = nullptr;
        if (lastChild_)
            lastChild_->nextSibling_ = child;
        else
            firstChild_ = child;
        lastChild_ = child;
    }
    // Links a node that has no parent as the bottom-most child.
    void linkFirst(T* child)
    {
        child->parent_ = self();
        child->nextSibling_ = firstChild_;
        child->prevSibling_ = nullptr;
        if (firstChild_)
            firstChild_->prevSibling_ = child;
        else
            lastChild_ = child;
        firstChild_ = child;
    }
    // Unlinks a child of this node; clears its parent and sibling links.
    void unlinkChild(T* child)
    {
        if (child->prevSibling_)
            child->prevSibling_->nextSibling_ = child->nextSibling_;
        if (child->nextSibling_)
            child->nextSibling_->prevSibling_ = child->prevSibling_;
        if (firstChild_ == child)
            firstChild_ = child->nextSibling_;
        if (lastChild_ == child)
            lastChild_ = child->prevSibling_;
        child->parent_ = nullptr;
        child->prevSibling_ = nullptr;
        child->nextSibling_ = nullptr;
    }
    // Deletes every child, bottom-most first; each child's parent link is
    // cleared first, so that it does not try to remove itself.
    void deleteChildren()
    {
        T* child = firstChild_;
        firstChild_ = nullptr;
        lastChild_ = nullptr;
        while (child) {
            T* next = child->nextSibling_;
            child->parent_ = nullptr;
            child->prevSibling_ = nullptr;
            child->nextSibling_ = nullptr;
            if (next)
                next->prevSibling_ = nullptr;
            delete child;
            child = next;
        }
    }

private:
    T* self() { return static_cast<T*>(this); }
    // Takes the node out of its sibling list and its parent's end links.
    void unlinkSelf()
    {
        if (prevSibling_)
            prevSibling_->nextSibling_ = nextSibling_;
        if (nextSibling_)
            nextSibling_->prevSibling_ = prevSibling_;
        if (parent_) {
            if (parent_->firstChild_ == self())
                parent_->firstChild_ = nextSibling_;
            if (parent_->lastChild_ == self())
                parent_->lastChild_ = prevSibling_;
        }
        parent_ = nullptr;
        prevSibling_ = nullptr;
        nextSibling_ = nullptr;
    }

    T* parent_ = nullptr;
    T* firstChild_ = nullptr;
    T* lastChild_ = nullptr;
    T* prevSibling_ = nullptr;
    T* nextSibling_ = nullptr;
};

} // namespace halcyx
