/*
 * Keeps one static pointer to the world that answers the messages and supplies defaults for worlds
 * that override nothing. A world becomes current only by calling makeCurrentMessageWorld, and the
 * latest call wins.
 */
#include "game/core/MessageWorld.h"

#include "halcyx/memory/ErrorReport.h"
#include "halcyx/text/Dictionary.h"

namespace kyv {

MessageWorld* MessageWorld::current_ = nullptr;

namespace {

const halcyx::Dictionary& emptyTable()
{
    static const halcyx::Dictionary table;
    return table;
}

} // namespace

MessageWorld::~MessageWorld()
{
    // Another world may have taken over since, and its registration must survive this destructor.
    if (current_ == this)
        current_ = nullptr;
}

MessageWorld& MessageWorld::current()
{
    static MessageWorld neutral;
    return current_ ? *current_ : neutral;
}

void MessageWorld::makeCurrentMessageWorld()
{
    current_ = this;
}

void MessageWorld::printMessage(const halcyx::WideString& text)
{
    HX_WARNING("%s", text.toUtf8().c_str());
}

const halcyx::Dictionary& MessageWorld::combatTable()
{
    return emptyTable();
}

const halcyx::Dictionary& MessageWorld::reasonTable()
{
    return emptyTable();
}

const halcyx::Dictionary& MessageWorld::rulesTable()
{
    return emptyTable();
}

} // namespace kyv
