/*
 * Gives the title screen's texts their one definition, shared program-wide.
 */
#include "common/ApplicationTexts.h"

namespace kyv {

halcyx::WideString applicationTitle;
halcyx::WideString applicationNotice;
halcyx::WideString applicationVersion;
halcyx::WideString applicationDate;

} // namespace kyv
