#include "halcyx/text/TIStringStream.h"

#include "halcyx/file/StringFile.h"

namespace halcyx {

// The stream holds the only reference of its StringFile.
TIStringStream::TIStringStream(const String& text) : TIStream(makeRef<StringFile>(text).get(), true)
{
}

} // namespace halcyx
