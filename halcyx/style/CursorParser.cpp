#include "halcyx/style/CursorParser.h"

#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/text/TIStringStream.h"

namespace halcyx {

namespace {

// Takes the next character (blanks skipped); one that differs is put back and
// the stream fails, so every later step does nothing.
void expect(TIStream& in, char wanted)
{
    char c = 0;
    in.readChar(c);
    if (in.state() != 0)
        return;
    if (c != wanted) {
        in.unget(c);
        in.addState(Stream::Fail);
    }
}

// The letters of a word one at a time, with letter case.
void expectWord(TIStream& in, const char* word)
{
    for (const char* p = word; *p; ++p)
        expect(in, *p);
}

} // namespace

RefPtr<Cursor> parseCursor(const WideString& text)
{
    TIStringStream in(text.toNarrow());
    WideString imageName;
    int32_t x = 0;
    int32_t y = 0;
    expectWord(in, "Cursor");
    expect(in, '(');
    in.readWideString(imageName);
    expect(in, ',');
    expectWord(in, "Point");
    expect(in, '(');
    in.readLong(x);
    expect(in, ',');
    in.readLong(y);
    expect(in, ')');
    expect(in, ')');
    if (in.failed())
        return nullptr;
    RefPtr<Image> image = imageProxyCache.getProxy(imageName, 0);
    if (!image)
        return nullptr;
    return makeRef<Cursor>(image.get(), Color32::black, Point{x, y});
}

} // namespace halcyx
