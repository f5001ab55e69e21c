/*
 * Turns window hooks into text lines and paint records in a Journal, so that a test can check what
 * happened and in which order. Hooks write through note, which drops the line when there is no
 * journal. Paints go to a list of their own, so the order between a paint and a line is not kept.
 * The window holds the journal by raw pointer and writes to it even from its destructor, so the
 * journal must outlive the window.
 */
#include "tests/support/window/ProbeWindow.h"

#include "halcyx/render/DrawContext.h"

namespace windowtest {

namespace {

std::string at(const Point& p)
{
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

} // namespace

int32_t Journal::indexOf(const std::string& line) const
{
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == line)
            return static_cast<int32_t>(i);
    }
    return -1;
}

std::vector<std::string> Journal::startingWith(const std::string& prefix) const
{
    std::vector<std::string> out;
    for (const std::string& l : lines) {
        // A line shorter than the prefix does not match, and an empty prefix matches every line.
        // "press ok" also finds "press ok2 5,6 b1"; a trailing space in the prefix keeps such
        // names apart.
        if (l.compare(0, prefix.size(), prefix) == 0)
            out.push_back(l);
    }
    return out;
}

std::vector<std::string> Journal::paintOrder() const
{
    std::vector<std::string> out;
    for (const Paint& p : paints)
        out.push_back(p.name);
    return out;
}

std::vector<Rect> Journal::clipOf(const std::string& name) const
{
    // Later paints of the same name are ignored, so clear the journal before checking a repaint.
    for (const Paint& p : paints) {
        if (p.name == name)
            return p.clip;
    }
    return {};
}

ProbeWindow::ProbeWindow(WWindow* parent, const Rect& rect, std::string name_, Journal* journal)
    : WWindow(parent, rect), name(std::move(name_)), journal_(journal)
{
}

ProbeWindow::~ProbeWindow()
{
    note("delete " + name);
}

void ProbeWindow::note(const std::string& line)
{
    if (journal_)
        journal_->lines.push_back(line);
}

void ProbeWindow::draw(DrawContext& context)
{
    if (journal_) {
        Journal::Paint paint{name, {}};
        // Adding the origin moves the clip from the context's coordinates to the screen: with
        // origin 100,50 the rectangle 0,0,20,10 is kept as 100,50,120,60.
        for (const Rect& r : context.region())
            paint.clip.push_back(Rect{r.left + context.origin().x, r.top + context.origin().y,
                                      r.right + context.origin().x, r.bottom + context.origin().y});
        journal_->paints.push_back(std::move(paint));
    }
    // The paint is recorded above even when nothing is filled here.
    if (fill.a != 0)
        context.rect(Rect{0, 0, width(), height()}, fill, true);
}

uint8_t ProbeWindow::onMouseMove(const Point& p, KeyModifiers)
{
    if (journalMoves)
        note("move " + name + " " + at(p));
    return consumeMouse;
}

uint8_t ProbeWindow::onMousePress(const Point& p, uint8_t button, KeyModifiers)
{
    // Noted before the callback runs, so lines caused by onPress come after the press.
    // consumeMouse is read after it, so the callback may still change the answer but must not
    // delete this window.
    note("press " + name + " " + at(p) + " b" + std::to_string(button));
    if (onPress)
        onPress();
    return consumeMouse;
}

uint8_t ProbeWindow::onMouseRelease(const Point& p, uint8_t button, KeyModifiers)
{
    note("release " + name + " " + at(p) + " b" + std::to_string(button));
    return consumeMouse;
}

uint8_t ProbeWindow::onMouseDouble(const Point& p, uint8_t button, KeyModifiers)
{
    note("double " + name + " " + at(p) + " b" + std::to_string(button));
    return consumeMouse;
}

uint8_t ProbeWindow::onMouseWheel(const Point& p, float delta, KeyModifiers)
{
    // The cast drops the fraction, so a delta of 0.5 is written as 0 and -1.5 as -1.
    note("wheel " + name + " " + at(p) + " " + std::to_string(static_cast<int>(delta)));
    return consumeMouse;
}

bool ProbeWindow::onKeyPress(uint8_t keyCode, uint8_t, KeyModifiers)
{
    note("key " + name + " " + std::to_string(keyCode));
    return consumeKeys;
}

bool ProbeWindow::onKeyRelease(uint8_t keyCode, uint8_t, KeyModifiers)
{
    note("keyup " + name + " " + std::to_string(keyCode));
    return consumeKeys;
}

void ProbeWindow::onMouseEnter(const Point& p)
{
    note("enter " + name + " " + at(p));
}

void ProbeWindow::onMouseLeave()
{
    note("leave " + name);
}

void ProbeWindow::onCaptureGained()
{
    note("capture+ " + name);
}

void ProbeWindow::onCaptureLost()
{
    note("capture- " + name);
}

void ProbeWindow::onFocusGained()
{
    note("focus+ " + name);
}

void ProbeWindow::onFocusLost()
{
    note("focus- " + name);
}

void ProbeWindow::onTextChanged()
{
    note("text " + name);
}

void ProbeWindow::onClose()
{
    note("close " + name + " " + std::to_string(exitCode()));
}

void ProbeWindow::onModalStart()
{
    note("modal " + name);
}

void ProbeWindow::onShow()
{
    note("show " + name);
}

void ProbeWindow::onHide()
{
    note("hide " + name);
}

void ProbeWindow::onResize(const Point& size)
{
    note("resize " + name + " " + at(size));
}

void ProbeWindow::onMove(const Point& delta)
{
    // The word is "moved" because onMouseMove writes "move"; a search for the prefix "move"
    // without a space finds both.
    note("moved " + name + " " + at(delta));
}

} // namespace windowtest
