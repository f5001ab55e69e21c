/*
 * Stores texture slots by key in buckets of singly linked nodes that own their values. init must
 * come before add; flush empties the chains but keeps the buckets ready for use, while release
 * drops the buckets too, so init is needed again.
 */
#include "halcyx/display/directx7/HashPool.h"

#include "halcyx/memory/ErrorReport.h"
#include "halcyx/memory/Trace.h"

namespace halcyx {

namespace {
const char* const kPoolSource = "halcyx/display/directx7/dd7_texture";
}

int32_t TextureSlots::releaseAll()
{
    int32_t released = 0;
    // The slots themselves stay in the vector as nulls, so slot indices remain valid.
    for (RefPtr<DD7Texture>& t : textures) {
        if (t) {
            t = nullptr;
            ++released;
        }
    }
    return released;
}

HashPool::~HashPool()
{
    release();
}

void HashPool::freeChain(std::unique_ptr<Node>& head)
{
    // Each step detaches the rest of the chain before its node is destroyed.
    while (head)
        head = std::move(head->next);
}

void HashPool::init(int32_t n)
{
    release();
    if (n > 0)
        buckets_.resize(static_cast<size_t>(n));
}

int32_t HashPool::add(uint32_t key, std::unique_ptr<TextureSlots> value)
{
    if (buckets_.empty()) {
        reportErrorAt(warningChannel, kPoolSource, 81, "Attempt to put into uninitialised HashPool");
        return -1;
    }
    std::unique_ptr<Node>& head = buckets_[key % static_cast<uint32_t>(buckets_.size())];
    // The whole chain is checked first, so a key occurs at most once and find can stop at its
    // first match.
    for (Node* n = head.get(); n; n = n->next.get()) {
        if (n->key == key) {
            reportErrorAt(warningChannel, kPoolSource, 95, "Key already present on add");
            return 0;
        }
    }
    auto node = std::make_unique<Node>();
    node->key = key;
    node->value = std::move(value);
    node->next = std::move(head);
    head = std::move(node);
    ++entryCount_;
    return 1;
}

TextureSlots* HashPool::find(uint32_t key) const
{
    // Without this test the modulo below would divide by zero.
    if (buckets_.empty())
        return nullptr;
    for (const Node* n = buckets_[key % static_cast<uint32_t>(buckets_.size())].get(); n; n = n->next.get()) {
        if (n->key == key)
            return n->value.get();
    }
    return nullptr;
}

int32_t HashPool::flush()
{
    traceMessage("    HashPool::flush\n");
    if (buckets_.empty()) {
        traceMessage("HashPool not initialised\n");
        return 0;
    }
    for (std::unique_ptr<Node>& head : buckets_)
        freeChain(head);
    // This counts buckets, not the entries freed.
    return bucketCount();
}

void HashPool::release()
{
    // Clearing the vector alone would destroy long chains recursively through next.
    for (std::unique_ptr<Node>& head : buckets_)
        freeChain(head);
    buckets_.clear();
    buckets_.shrink_to_fit();
}

} // namespace halcyx
