/*
 * Tests the ownership rules of counted objects: a new object carries one reference, retain and
 * release return the new count, and the release that reaches zero destroys the object. RefPtr is
 * checked to keep that count through copies, moves and conversions. Probe counts destructions in
 * the global g_destroyed, which a test must reset first. Two further tests cover shared exception
 * messages and failing allocations.
 */
#include <gtest/gtest.h>

#include "halcyx/string/Exception.h"
#include "halcyx/string/Memory.h"
#include "halcyx/memory/RefCount.h"

using namespace halcyx;

namespace {

int g_destroyed = 0;

class Probe : public Object {
public:
    ~Probe() override { ++g_destroyed; }
    WideString className() const override { return WideString("Probe"); }
};

} // namespace

TEST(RefCount, ReleaseAtOneDestroysAndReturnsZero)
{
    g_destroyed = 0;
    Probe* p = new Probe;
    EXPECT_EQ(p->refCount(), 1);
    EXPECT_EQ(p->release(), 0);
    EXPECT_EQ(g_destroyed, 1);

    Probe* q = new Probe;
    EXPECT_EQ(q->retain(), 2);
    EXPECT_EQ(q->release(), 1);
    EXPECT_EQ(g_destroyed, 1);
    EXPECT_EQ(q->release(), 0);
    EXPECT_EQ(g_destroyed, 2);
}

TEST(RefCount, HolderOwnsOneReference)
{
    g_destroyed = 0;
    {
        RefPtr<Probe> a = makeRef<Probe>();
        EXPECT_EQ(a->refCount(), 1);
        RefPtr<Object> b = a; // retains
        EXPECT_EQ(a->refCount(), 2);
        RefPtr<Probe> c(a.get()); // retains a raw pointer
        EXPECT_EQ(a->refCount(), 3);
        // Source and target are the same holder, so the reference given up must be balanced by the
        // one taken.
        c = c; // self-assignment keeps it alive
        EXPECT_EQ(a->refCount(), 3);
        RefPtr<Probe> d = std::move(c); // moves without counting
        EXPECT_EQ(a->refCount(), 3);
        EXPECT_EQ(b->className(), WideString("Probe"));
    }
    // The four holders had three references between them, c being emptied by the move, and the
    // last one out destroyed the object once.
    EXPECT_EQ(g_destroyed, 1);
}

TEST(RefCount, ObjectDefaults)
{
    RefPtr<Object> o = makeRef<Object>();
    EXPECT_EQ(o->className(), WideString("Object"));
    EXPECT_EQ(o->memorySize(), 0u);
    EXPECT_FALSE(o->boolean());
}

TEST(Exception, CopiesShareTheMessage)
{
    XRuntime x = XRuntime::XRuntimeFromString(WideString("mission_connect"));
    try {
        throw x;
    } catch (const Exception& e) {
        const Exception base(e); // a copy as the base class keeps the message
        EXPECT_EQ(base.message(), WideString("mission_connect"));
    }
    XRuntime copy(x);
    // Comparing the character pointers, not the text, proves that the copy shares the buffer.
    EXPECT_EQ(copy.message().chars(), x.message().chars());
}

TEST(Memory, HugeAllocationThrowsOutOfMemory)
{
    try {
        // Half the address range, 2^63 - 1 bytes on a 64-bit system, is more than can be supplied.
        void* p = allocateMemory(static_cast<std::size_t>(-1) / 2);
        freeMemory(p);
        // FAIL records the failure and returns; it does not throw, so the handler below cannot
        // swallow it.
        FAIL() << "allocation should have failed";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), WideString("Out of memory"));
    }
}
