#pragma once
// Intrusive reference counting: RefCount, Object and the RefPtr holder.
#include <cstdint>
#include <utility>

#include "halcyx/string/WideString.h"

namespace halcyx {

// Base of every shared engine object. A new object holds one reference for
// its creator; the last release destroys it.
class RefCount {
public:
    RefCount() = default;
    RefCount(const RefCount&) : count_(1) {}
    RefCount& operator=(const RefCount&) { return *this; }

    // Adds one reference; returns the new count.
    virtual int32_t retain();
    // Drops one reference; destroys the object when the count was 1 and returns 0.
    virtual int32_t release();
    // Current reference count.
    int32_t refCount() const { return count_; }

protected:
    virtual ~RefCount() = default;
    // Sets the count directly (static instances that must never die).
    void setRefCount(int32_t count) { count_ = count; }

private:
    int32_t count_ = 1;
};

// Reference-counted object with a class name and a memory size.
class Object : public RefCount {
public:
    // The class name ("Object" here; each subclass answers its own).
    virtual WideString className() const;
    // Bytes held in large buffers (0 here).
    virtual uint32_t memorySize() const;
    // Yes/no query; false for every class of the engine.
    virtual bool boolean() const;
};

// Holder of one reference of a RefCount object.
template <class T> class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    // Retains the object (the holder takes a reference of its own).
    explicit RefPtr(T* object) : p_(object)
    {
        if (p_)
            p_->retain();
    }
    RefPtr(const RefPtr& other) : p_(other.p_)
    {
        if (p_)
            p_->retain();
    }
    RefPtr(RefPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    template <class U> RefPtr(const RefPtr<U>& other) : p_(other.get())
    {
        if (p_)
            p_->retain();
    }
    template <class U> RefPtr(RefPtr<U>&& other) noexcept : p_(other.detach()) {}
    ~RefPtr()
    {
        if (p_)
            p_->release();
    }

    RefPtr& operator=(const RefPtr& other)
    {
        reset(other.p_);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept
    {
        if (this != &other) {
            T* old = std::exchange(p_, std::exchange(other.p_, nullptr));
            if (old)
                old->release();
        }
        return *this;
    }

    // Takes over the caller's reference of the object (no retain).
    static RefPtr adopt(T* object)
    {
        RefPtr r;
        r.p_ = object;
        return r;
    }
    // Retains the new object, then releases the old one.
    void reset(T* object = nullptr)
    {
        if (object)
            object->retain();
        T* old = std::exchange(p_, object);
        if (old)
            old->release();
    }
    // Gives up the reference without releasing it.
    T* detach() { return std::exchange(p_, nullptr); }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const RefPtr& other) const { return p_ == other.p_; }

private:
    T* p_ = nullptr;
};

// Creates a reference-counted object and adopts its creator's reference.
template <class T, class... Args> RefPtr<T> makeRef(Args&&... args)
{
    return RefPtr<T>::adopt(new T(std::forward<Args>(args)...));
}

} // namespace halcyx
