/*
 * Relinks neighbours in place in constant time; both link calls start with unlink, so they can
 * also move a listed item.
 */
#include "halcyx/proxy/IntrusiveListItem.h"

namespace halcyx {

IntrusiveListItem::~IntrusiveListItem()
{
    unlink();
}

void IntrusiveListItem::unlink()
{
    if (previous_)
        previous_->next_ = next_;
    if (next_)
        next_->previous_ = previous_;
    previous_ = nullptr;
    next_ = nullptr;
}

void IntrusiveListItem::linkAfter(IntrusiveListItem& item)
{
    unlink();
    previous_ = &item;
    // Read after unlink: if this item already stood behind item, the earlier value would be this
    // item itself.
    next_ = item.next_;
    if (next_)
        next_->previous_ = this;
    item.next_ = this;
}

void IntrusiveListItem::linkBefore(IntrusiveListItem& item)
{
    unlink();
    next_ = &item;
    previous_ = item.previous_;
    if (previous_)
        previous_->next_ = this;
    item.previous_ = this;
}

} // namespace halcyx
