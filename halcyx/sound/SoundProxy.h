#pragma once
// The proxy of one sound file of the sound cache: loads the file by name.
#include "halcyx/proxy/Proxy.h"
#include "halcyx/string/WideString.h"

namespace halcyx {

class SoundProxy : public Proxy {
public:
    // The file name; no sound loaded yet.
    explicit SoundProxy(const WideString& name);

    // A new sound loaded from the file, or null when it cannot be read.
    RefPtr<Object> load() override;

    // The file name.
    const WideString& name() const { return name_; }

private:
    WideString name_;
};

} // namespace halcyx
