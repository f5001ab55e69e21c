#pragma once
// Network failure, thrown by value: the message is a key of the network or
// generic error table ("net_CnotConnected", "gen_Cparams" ...).
#include "halcyx/string/Exception.h"

namespace halcyx {

class XNetwork : public XRuntime {
public:
    // A failure with the text key.
    explicit XNetwork(const WideString& key) : XRuntime(key) {}
    // A failure with the text key given as 8-bit text.
    explicit XNetwork(const char* key) : XRuntime(WideString(key)) {}
};

} // namespace halcyx
