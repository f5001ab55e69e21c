/*
 * Moves a text list over a picture by elapsed clock time. buildText creates and fills the list;
 * each onUpdate then turns the milliseconds since the last one into a fractional position, scrolls
 * the list to its whole part and compares it with the scroll bar's range. Before buildText has
 * run, updates advance the position but scroll nothing. The end of the text, a mouse press and a
 * key outside keepKeys_ all end in requestClose with the cancel code.
 */
#include "main_menu/WTextRoller.h"

#include <algorithm>

#include "common/Language.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/gui/WScrollBar.h"
#include "halcyx/gui/WScroller.h"
#include "halcyx/gui/WTextList.h"
#include "halcyx/text/Dictionary.h"
#include "halcyx/time/Clock.h"
#include "halcyx/window/ExitCode.h"
#include "main_menu/ReadTextFile.h"

namespace kyv {

using halcyx::WideString;

WTextRoller::WTextRoller(halcyx::WWindow* parent, const WideString& pictureName, float speed, uint8_t keepKey,
                         uint8_t otherKeepKey)
    : WPicture(parent, halcyx::Point{0, 0}, pictureName),
      lastUpdateTime_(halcyx::currentTimeMs()),
      speed_(speed),
      keepKeys_{keepKey, otherKeepKey}
{
}

WTextRoller::~WTextRoller() = default;

void WTextRoller::buildText(const halcyx::Rect& listRect, halcyx::Font* font, const WideString& textFileName,
                            bool filter)
{
    textList_ = new halcyx::WTextList(this, listRect, font); // a child: the tree owns it
    textList_->scrollBar()->hide();

    // A file that cannot be opened leaves the list without text; the focus and the mouse capture
    // are taken all the same.
    if (halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(textFileName, halcyx::openRead)) {
        WideString text = readTextFile(*file);
        if (filter) {
            // Every key of the bad-word table replaced by its value.
            halcyx::Dictionary filtering;
            filtering.setSubstitutionTable(&language.badWords());
            text = filtering.substitute(text);
        }
        textList_->setText(text);
        textList_->scrollBar()->hide();
    }

    setFocus();
    captureMouse();
}

void WTextRoller::onUpdate()
{
    const uint64_t now = halcyx::currentTimeMs();
    const int32_t elapsed = static_cast<int32_t>(now - lastUpdateTime_);
    lastUpdateTime_ = now;
    // The fraction is kept between updates, or slow speeds would never move: at 0.03 pixels per
    // millisecond a 16 ms update adds 0.48, so the list first moves on the third update, at 1.44.
    scrollPosition_ += static_cast<float>(elapsed) * speed_;
    if (!textList_)
        return;
    textList_->scrollTo(static_cast<int32_t>(scrollPosition_));
    textList_->scrollBar()->hide();

    // The largest position that the scroller accepts.
    const halcyx::WScroller* scroller = textList_->scrollBar()->scroller();
    const int32_t end = std::max(scroller->minimum(), scroller->maximum());
    const int32_t range = end - scroller->minimum();
    // Clamped to 1..range. With minimum 0, maximum 1000 and page 300 the roller closes once the
    // position passes 700. An empty range at 0 gives page 1 and a limit of -1, so position 0
    // already closes it.
    const int32_t page = std::max(std::min(scroller->pageSize(), range), 1);
    if (scrollPosition_ > static_cast<float>(end - page))
        requestClose(halcyx::kExitCancel);
}

uint8_t WTextRoller::onMousePress(const halcyx::Point&, uint8_t, halcyx::KeyModifiers)
{
    requestClose(halcyx::kExitCancel);
    return 1;
}

bool WTextRoller::onKeyPress(uint8_t keyCode, uint8_t, halcyx::KeyModifiers)
{
    if (keyCode != keepKeys_[0] && keyCode != keepKeys_[1])
        requestClose(halcyx::kExitCancel);
    return true;
}

} // namespace kyv
