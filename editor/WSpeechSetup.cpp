/*
 * Edits the speech entries of the current World directly, without a working copy. The list's
 * selection drives everything: refresh() rebuilds the rows, derives current_ from the selection
 * and loads that entry into the controls, and the handlers write back through currentEntry().
 * Adding, removing and loading change the vector itself, so entry pointers are fetched anew for
 * each operation and not kept. Saving and loading are split between static functions that take a
 * path and return an error text, and handlers that ask for the path and show the error.
 */
#include "editor/WSpeechSetup.h"

#include <cstdio>

#include "editor/EditorState.h"
#include "editor/WEditorMain.h"
#include "game/world/World.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WCheckBox.h"
#include "halcyx/gui/WEditBox.h"
#include "halcyx/gui/WFileDialog.h"
#include "halcyx/gui/WGroupBox.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WMessageBox.h"
#include "halcyx/gui/WPullDownList.h"
#include "halcyx/gui/WStdItem.h"
#include "halcyx/gui/WText.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/WindowEvent.h"
#include "editor/trigger/WTriggerMenu.h"

namespace kyv {

using halcyx::Rect;
using halcyx::WideString;

const char* const WSpeechSetup::StartPath = "editor/triggers/.spe";

namespace {

constexpr int32_t kWidth = 780;
constexpr int32_t kHeight = 420;
const char* const kNone = "None";

// Looked up at each use rather than stored, so the dialog follows World::current and copes with
// there being none.
std::vector<SpeechNode>* speechList()
{
    return World::current ? &World::current->speechNodes : nullptr;
}

} // namespace

WSpeechSetup::WSpeechSetup(halcyx::WWindow* parent)
    : WDialog(parent, Rect{0, 0, kWidth, kHeight}, WideString("Speech Editor"))
{
    const int32_t h = height();
    const int32_t left = halcyx::Style::AlignLeft;
    list_ = new halcyx::WListBox(this, Rect{10, 30, 200, h - 10});
    new halcyx::WButton(this, Rect{210, 30, 290, 50}, halcyx::EventCallback(this, &WSpeechSetup::onAdd),
                        WideString("Add"));
    remove_ = new halcyx::WButton(this, Rect{295, 30, 375, 50}, halcyx::EventCallback(this, &WSpeechSetup::onRemove),
                                  WideString("Remove"));
    name_ = new halcyx::WEditBox(this, Rect{210, 60, 375, 78}, WideString(),
                                 halcyx::EventCallback(this, &WSpeechSetup::onName));
    kindGroup_ = new halcyx::WGroupBox(this, Rect{210, 85, 375, 130});
    floating_ = new halcyx::WCheckBox(kindGroup_, Rect{5, 2, 160, 20}, halcyx::EventCallback(this, &WSpeechSetup::onKind),
                                      WideString("Floating"), false);
    windowed_ = new halcyx::WCheckBox(kindGroup_, Rect{5, 22, 160, 40}, halcyx::EventCallback(this, &WSpeechSetup::onKind),
                                      WideString("Windowed"), false);
    auto* defaultLabel = new halcyx::WText(this, Rect{210, 138, 375, 156}, WideString("Default Event:"), left);
    defaultEvent_ = new halcyx::WEditBox(this, Rect{210, 156, 375, 174}, WideString(),
                                         halcyx::EventCallback(this, &WSpeechSetup::onDefaultEvent));
    new halcyx::WButton(this, Rect{210, h - 90, 375, h - 70}, halcyx::EventCallback(this, &WSpeechSetup::onSave),
                        WideString("Save"));
    new halcyx::WButton(this, Rect{210, h - 65, 375, h - 45}, halcyx::EventCallback(this, &WSpeechSetup::onLoad),
                        WideString("Load"));
    addDialogOk(this);
    // These controls make sense only with an entry shown, so refresh() hides them together when
    // there is none. The list and the Add, Save and Load buttons are left out on purpose: they
    // must stay usable while the list is empty. The loop below adds each line's two captions, key
    // list and event box.
    entryControls_ = {remove_, name_, kindGroup_, defaultLabel, defaultEvent_};

    // The choices are gathered once, when the dialog is built, and each key list gets the same
    // set. refresh() compares against these entries and doesn't gather them again.
    std::vector<WideString> choices{WideString(kNone)};
    if (World::current)
        World::current->speechText.getKeys(choices);
    for (int32_t i = 0; i < SpeechNode::LineCount; ++i) {
        // Three lines to a column, filled downwards. For i = 4 the column is 1 and the row 1, so x
        // = 580, y = 120 and the caption is "Random 5".
        const int32_t x = 385 + (i / 3) * 195;
        const int32_t y = 30 + (i % 3) * 90;
        char caption[24];
        std::snprintf(caption, sizeof caption, "Random %d", i + 1);
        auto* title = new halcyx::WText(this, Rect{x, y, x + 185, y + 18}, WideString(caption), left);
        // Position i in keys_ and events_ is the same line as position i in an entry's lines and
        // events; refresh() and the line handlers rely on this.
        keys_[static_cast<size_t>(i)] = new halcyx::WPullDownList(this, Rect{x, y + 18, x + 185, y + 38},
                                                                  halcyx::EventCallback(this, &WSpeechSetup::onLineKey));
        keys_[static_cast<size_t>(i)]->setEntries(choices);
        auto* eventTitle = new halcyx::WText(this, Rect{x, y + 40, x + 185, y + 58}, WideString("Event"), left);
        events_[static_cast<size_t>(i)] = new halcyx::WEditBox(this, Rect{x, y + 58, x + 185, y + 76}, WideString(),
                                                               halcyx::EventCallback(this, &WSpeechSetup::onLineEvent));
        entryControls_.insert(entryControls_.end(),
                              {title, keys_[static_cast<size_t>(i)], eventTitle, events_[static_cast<size_t>(i)]});
    }
    centerInParent();
    // Has to follow the loop, since refresh() fills each key list and event box through its
    // pointer.
    refresh();
}

WSpeechSetup::~WSpeechSetup() = default;

void WSpeechSetup::draw(halcyx::DrawContext& context)
{
    WDialog::draw(context);
    drawFrameAround(*this, context, list_);
}

SpeechNode* WSpeechSetup::currentEntry() const
{
    std::vector<SpeechNode>* nodes = speechList();
    if (nodes == nullptr || current_ < 0 || current_ >= static_cast<int32_t>(nodes->size()))
        return nullptr;
    // Points into the World's vector, so it holds only until entries are added, removed or loaded.
    return &(*nodes)[static_cast<size_t>(current_)];
}

void WSpeechSetup::refresh()
{
    const int32_t top = list_->getScrollOffset();
    // The selection comes from the list and not from current_, so a row click needs nothing more
    // than a refresh. It is read before setItems() replaces the rows.
    int32_t index = list_->getSelectedIndex();
    std::vector<halcyx::WListItem*> rows;
    const std::vector<SpeechNode>* nodes = speechList();
    if (nodes != nullptr)
        for (const SpeechNode& node : *nodes)
            rows.push_back(new halcyx::WStdItem(halcyx::Point{0, 18}, nullptr, node.name,
                                                halcyx::EventCallback(this, &WSpeechSetup::onRowSelected),
                                                halcyx::EventCallback()));
    const int32_t count = static_cast<int32_t>(rows.size());
    list_->setItems(rows);
    // An index that no longer fits falls back to the first row. Removing the last of five entries
    // leaves index 4 with a count of 4, so row 0 is selected; removing the middle one keeps index
    // 2, which now shows the entry that moved up.
    if (index < 0 || index >= count)
        index = 0;
    list_->selectIndex(index, true);
    list_->scrollTo(top);
    // With an empty list index is 0 and count is 0, so current_ becomes -1 and currentEntry()
    // returns null.
    current_ = index < count ? index : -1;

    SpeechNode* entry = currentEntry();
    for (halcyx::WWindow* control : entryControls_) {
        if (entry)
            control->show();
        else
            control->hide();
    }
    if (entry == nullptr)
        return;
    name_->setText(entry->name);
    // Two boxes stand for the kind: KindList ticks the floating one, and any other value ticks the
    // windowed one.
    kindGroup_->selectCheckBox(entry->kind == SpeechNode::KindList ? floating_ : windowed_);
    for (size_t i = 0; i < keys_.size(); ++i) {
        // Index 0 is the fallback for a line whose key isn't among the choices, for instance one
        // loaded from a file made with other speech text. The search then looks for an exact
        // match, and if a text occurs twice the later one wins.
        keys_[i]->setSelectedIndex(0);
        const std::vector<WideString>& choices = keys_[i]->entries();
        for (size_t c = 0; c < choices.size(); ++c)
            if (choices[c] == entry->lines[i])
                keys_[i]->setSelectedIndex(static_cast<int32_t>(c));
        events_[i]->setText(entry->events[i]);
    }
    defaultEvent_->setText(entry->defaultEvent);
}

void WSpeechSetup::addEntry()
{
    std::vector<SpeechNode>* nodes = speechList();
    if (nodes == nullptr)
        return;
    SpeechNode node;
    node.kind = SpeechNode::KindList;
    node.name = WideString("New Node");
    // The lines start with the same text as the first choice given to the key lists, so a new
    // entry shows "None" on each line rather than an unmatched empty key.
    node.lines.fill(WideString(kNone));
    nodes->push_back(node);
    refresh();
}

void WSpeechSetup::removeEntry()
{
    std::vector<SpeechNode>* nodes = speechList();
    // The null test on currentEntry() also proves that current_ is a valid position for the erase
    // below.
    if (nodes == nullptr || currentEntry() == nullptr)
        return;
    nodes->erase(nodes->begin() + current_);
    current_ = -1;
    refresh();
}

WideString WSpeechSetup::saveTo(const WideString& path)
{
    // Tested before the file is opened, so that a missing World doesn't lead to opening a file for
    // writing with nothing to put in it.
    if (!World::current)
        return WideString("Could Not Write File!");
    halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(path, halcyx::openWrite);
    if (!file)
        return WideString("Could Not Open File!");
    // The stream works on the raw pointer while the RefPtr holds the file. Declared later, the
    // stream is destroyed first, so the file outlives it.
    halcyx::BOStream out(file.get(), true);
    return World::current->writeSpeechLists(out) ? WideString() : WideString("Could Not Write File!");
}

WideString WSpeechSetup::loadFrom(const WideString& path)
{
    if (!World::current)
        return WideString("Could Not Read File!");
    halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(path, halcyx::openRead);
    if (!file)
        return WideString("Could Not Open File!");
    halcyx::BIStream in(file.get(), true);
    World& world = *World::current;
    // A file that does not read to its end leaves the mission's own list as it was.
    std::vector<SpeechNode> kept = world.speechNodes;
    if (world.readSpeechLists(in))
        return WideString();
    // Puts back the copy taken before reading, which drops whatever entries were read before the
    // failure.
    world.speechNodes = std::move(kept);
    return WideString("Could Not Read File!");
}

// ---- Handlers

void WSpeechSetup::onAdd(const halcyx::ButtonPressEvent&)
{
    addEntry();
}

void WSpeechSetup::onRemove(const halcyx::ButtonPressEvent&)
{
    removeEntry();
}

void WSpeechSetup::onSave(const halcyx::ButtonPressEvent&)
{
    WideString chosen(StartPath);
    if (!halcyx::WFileDialog::askSave(dialogParent(this), chosen, WideString("Save")))
        return;
    // With an editor window the chosen path is turned into a content path, and a failed conversion
    // ends the save without a message from here. Without one the chosen path is used unchanged.
    WideString path = chosen;
    if (editorMain != nullptr && !editorMain->toContentPath(chosen, path))
        return;
    const WideString error = saveTo(path);
    if (!error.isEmpty())
        halcyx::WMessageBox::showError(this, error);
}

void WSpeechSetup::onLoad(const halcyx::ButtonPressEvent&)
{
    WideString chosen(StartPath);
    if (!halcyx::WFileDialog::askOpen(dialogParent(this), chosen, WideString("Open")))
        return;
    WideString path = chosen;
    if (editorMain != nullptr && !editorMain->toContentPath(chosen, path))
        return;
    const WideString error = loadFrom(path);
    // Recognised by its text, so the wording must match the one in loadFrom() exactly. A file that
    // didn't open changed nothing, so no refresh is needed; after a failed read the message is
    // shown and the controls are still reloaded.
    if (error == WideString("Could Not Open File!")) {
        halcyx::WMessageBox::showError(this, error);
        return;
    }
    if (!error.isEmpty())
        halcyx::WMessageBox::showError(this, error);
    refresh();
}

void WSpeechSetup::onName(const halcyx::TextChangedEvent& event)
{
    if (SpeechNode* entry = currentEntry()) {
        entry->name = event.text;
        // The list row shows the name too, so it has to be rebuilt. The default event appears only
        // in its own box, so its handler does without a refresh.
        refresh();
    }
}

void WSpeechSetup::onKind(const halcyx::CheckBoxChangeEvent&)
{
    if (SpeechNode* entry = currentEntry()) {
        // Both boxes report here, yet only the floating one is read: windowed is simply its
        // opposite. The refresh then sets the ticks from the stored kind.
        entry->kind = floating_->isChecked() ? SpeechNode::KindList : SpeechNode::KindNode;
        refresh();
    }
}

void WSpeechSetup::onDefaultEvent(const halcyx::TextChangedEvent& event)
{
    if (SpeechNode* entry = currentEntry())
        entry->defaultEvent = event.text;
}

void WSpeechSetup::onLineKey(const halcyx::WindowEvent& event)
{
    SpeechNode* entry = currentEntry();
    // One handler serves all the key lists and finds the line by comparing the event's source. The
    // key's text is stored rather than its index, so an entry doesn't depend on the order of the
    // choices.
    for (size_t i = 0; entry != nullptr && i < keys_.size(); ++i)
        if (event.source == keys_[i])
            entry->lines[i] = keys_[i]->getSelectedText();
}

void WSpeechSetup::onLineEvent(const halcyx::TextChangedEvent& event)
{
    SpeechNode* entry = currentEntry();
    for (size_t i = 0; entry != nullptr && i < events_.size(); ++i)
        if (event.source == events_[i])
            entry->events[i] = event.text;
}

void WSpeechSetup::onRowSelected(const halcyx::WindowEvent&)
{
    refresh();
}

} // namespace kyv
