#pragma once
// The table the hardware render files tile textures in: a fixed number of
// buckets of chained nodes keyed by tile number, each holding the tile's
// texture slots.
#include <cstdint>
#include <memory>
#include <vector>

#include "halcyx/display/directx7/DD7Texture.h"

namespace halcyx {

// The textures of one key: one slot per image (an empty slot holds null).
struct TextureSlots {
    std::vector<RefPtr<DD7Texture>> textures;

    // Releases every texture and empties the slots; the number released.
    int32_t releaseAll();
};

class HashPool {
public:
    // No buckets, both counts 0.
    HashPool() = default;
    HashPool(const HashPool&) = delete;
    HashPool& operator=(const HashPool&) = delete;
    // Frees the nodes and their values.
    ~HashPool();

    // Allocates n empty buckets (freeing any earlier ones).
    void init(int32_t n);
    // Files the value under the key: 1 added, 0 key already present (the
    // first value stays, this one is dropped), -1 no buckets; warns on 0 and -1.
    int32_t add(uint32_t key, std::unique_ptr<TextureSlots> value);
    // The value of the key, or null.
    TextureSlots* find(uint32_t key) const;
    // Frees every node (and its value) and empties every bucket; the bucket
    // count, or 0 without buckets.
    int32_t flush();
    // Frees the bucket array (and the nodes still in it).
    void release();
    // Calls f(key, value) for every node, bucket by bucket, each chain from its first node.
    template <class F> void forEach(F&& f) const
    {
        for (const std::unique_ptr<Node>& head : buckets_) {
            for (Node* n = head.get(); n; n = n->next.get())
                f(n->key, n->value.get());
        }
    }

    // Number of buckets.
    int32_t bucketCount() const { return static_cast<int32_t>(buckets_.size()); }
    // Successful adds since construction (flush does not reset it).
    int32_t entryCount() const { return entryCount_; }

private:
    struct Node {
        uint32_t key = 0;
        std::unique_ptr<TextureSlots> value;
        std::unique_ptr<Node> next;
    };
    // Frees a chain node by node (no deep recursion).
    static void freeChain(std::unique_ptr<Node>& head);

    std::vector<std::unique_ptr<Node>> buckets_;
    int32_t entryCount_ = 0;
};

} // namespace halcyx
