#pragma once
// The proxy of a named image: loads the name (or the name with ".zar", then
// with ".png" appended) through the file manager and hands it out as an ImageZAR.
#include <cstdint>

#include "halcyx/proxy/Proxy.h"
#include "halcyx/string/WideString.h"

namespace halcyx {

class ZARProxy : public Proxy {
public:
    // The image's name as requested and the ZAR encoding flags, fixed from now on.
    ZARProxy(const WideString& name, uint8_t flags);

    // The image of the first of name, name.zar and name.png that opens, as an
    // ImageZAR encoded with the flags; null when none opens or reads.
    RefPtr<Object> load() override;

    // The name as requested.
    const WideString& name() const { return name_; }
    // The ZAR encoding flags.
    uint8_t flags() const { return flags_; }

private:
    WideString name_;
    uint8_t flags_;
};

} // namespace halcyx
