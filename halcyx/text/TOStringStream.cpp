#include "halcyx/text/TOStringStream.h"

#include "halcyx/file/StringFile.h"

namespace halcyx {

// The stream holds the only reference of its StringFile.
TOStringStream::TOStringStream(const String& text) : TOStream(makeRef<StringFile>(text).get(), true)
{
}

String TOStringStream::str() const
{
    // The file may have been replaced by attaching another one.
    auto* stringFile = dynamic_cast<StringFile*>(file());
    return stringFile ? stringFile->text() : String();
}

} // namespace halcyx
