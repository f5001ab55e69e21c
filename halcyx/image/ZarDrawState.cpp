#include "halcyx/image/ZarDrawState.h"

namespace halcyx {

ZarDrawState zarDrawState;

} // namespace halcyx
