#pragma once
// The rolling texts of the front end, in our own words: the credits
// (core/locale/gui/credits.txt, 16-bit little-endian with its byte-order
// mark), the quotes (core/tables/quotes.txt) and the captions of the two
// picture rolls (core/gui/back/*_captions.txt), 8-bit Latin-1; all of them
// marked-up text.
#include "content/Generator.h"

namespace kyvcontent {

// The credits, quotes and caption texts.
int generateFrontEndTexts(const GeneratorContext& context);

} // namespace kyvcontent
