#pragma once
// Engine exceptions: thrown by value, caught by value; copies share the message.
#include "halcyx/string/WideString.h"

namespace halcyx {

// Base of the engine's exceptions; holds a message.
class Exception {
public:
    explicit Exception(const WideString& message) : message_(message) {}
    virtual ~Exception() = default;
    // A copy of the message.
    virtual WideString message() const { return message_; }

protected:
    WideString message_;
};

// Run-time failure of the engine and the game; the message is a text key.
class XRuntime : public Exception {
public:
    explicit XRuntime(const WideString& message) : Exception(message) {}
    // Makes one that shares the given message.
    static XRuntime XRuntimeFromString(const WideString& message) { return XRuntime(message); }
};

} // namespace halcyx
