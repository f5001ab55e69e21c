/*
 * Turns a list of records into labelled controls and carries edits back to the owner. setParams
 * rebuilds the rows: addRow stacks a label and the control from makeControl into the current
 * group. A control's notification goes through the relay to onControlChanged, which finds the row
 * by the control's address, stores the value in rows_ and queues a copy of the row;
 * deliverParamChanged later passes that copy on if the build number still matches. makeControl
 * picks a control's class by row kind, and readControl and updateParamValue cast by the same kind,
 * so these switches must agree.
 */
#include "editor/toolbar/WToolBar.h"

#include <algorithm>

#include "common/WSegmentColorPicker.h"
#include "editor/toolbar/FileBrowsers.h"
#include "editor/toolbar/ParameterPickers.h"
#include "editor/toolbar/PickerEvents.h"
#include "editor/toolbar/ToolBarParamChangedEvent.h"
#include "halcyx/font/Font.h"
#include "halcyx/gui/WCheckBox.h"
#include "halcyx/gui/WEditBox.h"
#include "halcyx/gui/WFloatBox.h"
#include "halcyx/gui/WFrameWindow.h"
#include "halcyx/gui/WIntBox.h"
#include "halcyx/gui/WPopupFrame.h"
#include "halcyx/gui/WPullDownList.h"
#include "halcyx/gui/WText.h"
#include "halcyx/gui/WToolbarColorPicker.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/style/Style.h"

namespace kyv {

using namespace halcyx;

namespace {

// The segment a segment-colour row edits, by its name.
int32_t segmentOfName(const WideString& name)
{
    // The index plus one is the segment number, so the order matters: "Hair" at index 2 gives 3.
    // Another name gives kPlain.
    static const char* const names[] = {"Base", "Skin", "Hair", "Team"};
    for (int32_t i = 0; i < 4; ++i)
        if (name == WideString(names[i]))
            return i + 1;
    return WSegmentColorPicker::kPlain;
}

// Kinds whose control sits at the client area's left edge.
bool isLeftEdgeKind(int32_t kind)
{
    return kind == WToolBar::kInventory || kind == WToolBar::kItemList ||
        (kind >= WToolBar::kPlayer && kind <= WToolBar::kRandomRange);
}

// The content kind of a file row's browser (-1: not a file row).
int32_t browserKindOf(int32_t kind)
{
    // Callers also use the result as the test for a file row, so a new file kind needs a case here
    // and in filePathOf.
    switch (kind) {
    case WToolBar::kSpriteFile:
        return 0;
    case WToolBar::kEntityFile:
        return 1;
    case WToolBar::kImageFile:
        return 2;
    case WToolBar::kMissionFile:
        return 3;
    case WToolBar::kSoundFile:
        return 4;
    default:
        return -1;
    }
}

// The path a file row edits.
WideString& filePathOf(ToolBarParam& row)
{
    // Any kind not listed ends in the default, so browserKindOf must have confirmed a file row
    // first; otherwise wavFile would be read or overwritten.
    switch (row.kind) {
    case WToolBar::kSpriteFile:
        return row.spriteFile;
    case WToolBar::kEntityFile:
        return row.entityFile;
    case WToolBar::kImageFile:
        return row.zarFile;
    case WToolBar::kMissionFile:
        return row.missionFile;
    default:
        return row.wavFile;
    }
}

ColorVector colorOf(const Vector3& v)
{
    return ColorVector(v.x, v.y, v.z);
}

} // namespace

class WToolBar::Relay : public EventHandler {
public:
    explicit Relay(WToolBar* bar) : bar_(bar) {}
    void onControl(const WindowEvent& event) { bar_->onControlChanged(event); }
    void onParam(const ToolBarParamChangedEvent& event) { bar_->deliverParamChanged(event); }

private:
    WToolBar* bar_;
};

WToolBar::WToolBar(WWindow* parent, const Rect& rect, const EventCallback& changeCallback, bool compact)
    : WToolScroll(parent, rect), changeCallback_(changeCallback), relay_(std::make_unique<Relay>(this)),
      compact_(compact)
{
    // Made before any group so that it is the first child, and spared by setParams. Its top and
    // bottom are both 3, so it has no height.
    placeholder_ = new WWindow(this, Rect{3, 3, width() - 3, 3});
    restack();
}

WToolBar::~WToolBar()
{
    // The way to the owner and the relay go before the base destructors run, so that controls
    // reporting during the teardown do not call into a half-destroyed bar.
    changeCallback_ = EventCallback();
    relay_.reset();
}

void WToolBar::setParams(const std::vector<ToolBarParam>& records, bool collapse)
{
    // Changes still waiting from the previous rows carry the old number: an edit queued in build 5
    // arrives when rebuild_ is 6, and deliverParamChanged drops it.
    ++rebuild_;
    // Replaced before the old controls are closed, so that what they report while closing is not
    // taken for an edit of a row.
    relay_ = std::make_unique<Relay>(this);
    for (WWindow* c = firstChild(); c;) {
        // Read before the close, which may take the window out of the child list.
        WWindow* next = c->nextSibling();
        if (c != placeholder_)
            c->close(0);
        c = next;
    }
    // The frame it pointed to has just been closed; null makes a first row without a title open a
    // group of its own.
    currentGroup_ = nullptr;
    rows_.resize(records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        rows_[i] = records[i];
        const int32_t kind = rows_[i].kind;
        // A group is folded only when the next title arrives and its rows are all in place; the
        // last group has no successor and is folded after the loop.
        if (collapse && currentGroup_ && !currentGroup_->isCaptionOnly() && (kind == kGroup || kind == kHeader))
            currentGroup_->collapse();
        addRow(static_cast<int32_t>(i));
    }
    if (collapse && currentGroup_)
        currentGroup_->collapse();
    restack();
}

WPopupFrame* WToolBar::makeGroup(int32_t left, int32_t right, const WideString& title, bool fixed)
{
    // A 17-pixel title bar over a client area 3 pixels high.
    auto* group = new WPopupFrame(this, Rect{left, 0, right, kTitleHeight + 3 + 2}, title, fixed);
    group->innerFrame()->setHeight(3);
    currentGroup_ = group;
    return group;
}

// The group belongs to no row, so titledGroups does not list it and its folding is neither saved
// nor restored.
void WToolBar::startGroup()
{
    makeGroup(kUntitledIndent, width() - 3, WideString(), false);
}

// The client area's height is the running position: a row starts there and leaves it 2 pixels
// below its lowest part. In a new group that is y 3. A number row with its 14-pixel control beside
// the label ends at 3 + 2 + 14 = 19, where the next row begins; in the compact bar the control
// drops by 15 and the row ends at 34.
void WToolBar::addRow(int32_t index)
{
    ToolBarParam& row = rows_[index];
    // The copied record may bring a control pointer from elsewhere, which findRow must not match.
    row.control = nullptr;
    if (row.kind == kNothing)
        return;
    if (row.kind == kGroup || row.kind == kHeader) {
        row.control = makeGroup(0, width(), row.name, row.kind == kHeader);
        return;
    }
    // Rows before the first title, or right after a header whose frame is only a caption, get an
    // untitled group; the rows that follow join it until the next title.
    if (!currentGroup_ || currentGroup_->isCaptionOnly())
        startGroup();
    WWindow* area = currentGroup_->innerFrame();
    int32_t y = area->height();

    WideString caption = row.name;
    caption += WideString(":");
    // Measured with the font the label draws with.
    auto* label = new WText(area, Rect{4, y, 4 + kLabelMinWidth, y + kRowHeight}, caption, 0);
    int32_t labelWidth = kLabelMinWidth;
    Font* labelFont = label->labelFont();
    if (labelFont == nullptr && label->style() != nullptr)
        labelFont = label->style()->normalFont();
    if (labelFont != nullptr)
        labelWidth = std::max(labelWidth, labelFont->measureString(caption).width);
    // A label too long for its room takes a narrower font of the style when one holds it: beside the control, the
    // 113 pixels left of the control column; above it (the compact bar, the pickers), the client area's width.
    const bool above = compact_ || isLeftEdgeKind(row.kind);
    const int32_t labelRoom = above ? area->width() - 4 - 2 : kLabelMinWidth;
    if (labelFont != nullptr && labelFont->measureString(caption).width > labelRoom && label->style() != nullptr) {
        // The first font that fits wins. Take a caption 140 wide beside its control, where the
        // room is 113: if the lite font brings it to 110, that font is set and labelWidth becomes
        // 113; if neither font fits, the label keeps its own font and the width 140.
        for (Font* narrower : {label->style()->liteFont(), label->style()->tallThinFont()}) {
            if (narrower != nullptr && narrower->measureString(caption).width <= labelRoom) {
                label->setFont(narrower);
                labelWidth = std::max(kLabelMinWidth, narrower->measureString(caption).width);
                break;
            }
        }
    }
    label->setSize(Point{labelWidth, kRowHeight});

    // The label starts at 4 and must end by 118 to have the control beside it: a width of 114
    // still fits, 115 sends the control to x 40 and 15 pixels down. Left-edge kinds are kept out
    // of that test because they are moved down separately and would drop twice.
    int32_t x = kControlColumn;
    if (compact_) {
        x = kCompactColumn;
        y += 15;
    } else if (4 + labelWidth > kControlColumn - 2 && !isLeftEdgeKind(row.kind)) {
        // A label too long for its column keeps its line: the control goes on the line below, as in the
        // compact bar.
        x = kCompactColumn;
        y += 15;
    }
    const int32_t fullWidth = area->width() - x - 3;
    // The pickers and the item list are wider than the control column: they start at the
    // client area's left edge, on the line below the label so that it stays readable.
    if (isLeftEdgeKind(row.kind)) {
        x = 0;
        if (!compact_)
            y += 15;
    }
    WWindow* control = makeControl(row, area, Point{x, y}, fullWidth);
    // Until this is set findRow cannot match the control, so a change reported while it is being
    // built must be delivered later to reach the row.
    row.control = control;
    // The list height is added after the control was placed, so it only keeps room free below it.
    if (row.kind == kChoice)
        y += row.choiceListHeight;
    int32_t bottom = y + 2;
    if (control)
        bottom += control->height();
    else if (!compact_)
        bottom += kRowHeight; // a label alone still takes its line

    // The area grows first, because the frame's height is taken from the area's new bottom.
    area->setHeight(bottom);
    currentGroup_->setHeight(area->rect().bottom + 2);
}

WWindow* WToolBar::makeControl(ToolBarParam& row, WWindow* area, const Point& at, int32_t fullWidth)
{
    const EventCallback changed(relay_.get(), &Relay::onControl);
    const int32_t x = at.x;
    const int32_t y = at.y;
    const int32_t browser = browserKindOf(row.kind);
    if (browser >= 0)
        return new WBrowserWindow(area, Rect{x, y, x + fullWidth, y + kRowHeight}, filePathOf(row), changed, browser);
    switch (row.kind) {
    case kInventory:
    case kItemList:
        // Takes the bar's width, not fullWidth, which addRow worked out before it moved this kind
        // to x 0.
        return new WInventoryWindow(area, at, width(), row.items, changed);
    case kCheck:
        return new WCheckBox(area, Rect{x, y, x + 30, y + kRowHeight}, changed, WideString(), row.boolValue());
    case kFloat:
        return new WFloatBox(area, Rect{x, y, x + 80, y + kRowHeight}, row.floatValue(), changed);
    case kInt:
        return new WIntBox(area, Rect{x, y, x + 80, y + kRowHeight}, row.intValue(), changed);
    case kText:
        return new WEditBox(area, Rect{x, y, x + fullWidth, y + kRowHeight}, row.text, changed);
    case kColor:
        return new WToolbarColorPicker(area, at, colorOf(row.vector), changed);
    case kSegmentColor:
        return new WSegmentColorPicker(area, at, row.tint, changed, segmentOfName(row.name));
    case kChoice: {
        auto* list = new WPullDownList(area, Rect{x, y, x + fullWidth, y + 16}, changed);
        // The entries go in before the selection, which has to be one of them.
        list->setEntries(row.choices);
        // A value the list cannot show makes it show its first entry and
        // report that as its own change (delivered once the row knows its
        // control), so the value stored is always the one shown.
        list->setSelectedText(row.choice);
        return list;
    }
    case kPlayer:
        return new WPlayerSelectWindow(area, at, PlayerSelection::fromPacked(row.player), changed);
    case kQualifiedNumber:
        return new WQualifiedNumberWindow(area, at, row.qualifiedNumber, changed);
    case kUnit:
        return new WUnitSelectWindow(area, at, row.unit, changed);
    case kQuantity:
        return new WQuantityTypeWindow(area, at, row.quantity, changed);
    case kLocation:
        return new WLocationWindow(area, at, row.zone, changed);
    case kModifier:
        return new WSetModifierWindow(area, at, row.modifier, changed);
    case kRandomRange:
        return new WRandomWindow(area, at, row.randomRange, changed);
    default:
        return nullptr;
    }
}

void WToolBar::onControlChanged(const WindowEvent& event)
{
    const int32_t index = findRow(event.source);
    if (index < 0)
        return;
    ToolBarParam& row = rows_[index];
    // Stored first and reported second: the report copies the row, which must already hold the new
    // value.
    readControl(row, event);
    raiseParamChanged(event.source, index);

    // Tab in a number or text row moves on to the next row's edit box.
    const auto* text = dynamic_cast<const TextChangedEvent*>(&event);
    if (!text || text->reason != TextChangedEvent::ReasonTab)
        return;
    if (row.kind != kFloat && row.kind != kInt && row.kind != kText)
        return;
    if (index + 1 >= rowCount())
        return;
    // Only the row directly below is tried; if it has no control, or one that is not an edit box,
    // the editing does not move on.
    if (auto* next = dynamic_cast<WEditBox*>(rows_[index + 1].control))
        next->beginEdit();
}

// Text, file and item list rows take the value out of the event when it carries one, so it is the
// value of that very change; the other kinds ask the control for what it holds now. The static
// casts hold because a row keeps its kind from makeControl until the next setParams.
void WToolBar::readControl(ToolBarParam& row, const WindowEvent& event)
{
    WWindow* control = row.control;
    if (browserKindOf(row.kind) >= 0) {
        if (const auto* text = dynamic_cast<const TextChangedEvent*>(&event))
            filePathOf(row) = text->text;
        return;
    }
    switch (row.kind) {
    case kInventory:
    case kItemList:
        // The list as it stood at this change, not as it stands on delivery.
        if (const auto* items = dynamic_cast<const InventoryChangedEvent*>(&event))
            row.items = items->entries;
        else
            row.items = static_cast<WInventoryWindow*>(control)->entries();
        break;
    case kCheck:
        row.setBool(static_cast<WCheckBox*>(control)->isChecked());
        break;
    case kFloat:
        row.setFloat(static_cast<WFloatBox*>(control)->getValue());
        break;
    case kInt:
        row.setInt(static_cast<WIntBox*>(control)->getValue());
        break;
    case kText:
        if (const auto* text = dynamic_cast<const TextChangedEvent*>(&event))
            row.text = text->text;
        else
            row.text = control->text();
        break;
    case kColor: {
        const ColorVector c = static_cast<WToolbarColorPicker*>(control)->getColor();
        row.vector = Vector3(c.r, c.g, c.b);
        break;
    }
    case kSegmentColor:
        row.tint = static_cast<WSegmentColorPicker*>(control)->getColor();
        break;
    case kChoice:
        row.choice = static_cast<WPullDownList*>(control)->getSelectedText();
        break;
    case kPlayer:
        row.player = static_cast<WPlayerSelectWindow*>(control)->value().packed();
        break;
    case kQualifiedNumber:
        row.qualifiedNumber = static_cast<WQualifiedNumberWindow*>(control)->value();
        break;
    case kUnit:
        row.unit = static_cast<WUnitSelectWindow*>(control)->value();
        break;
    case kQuantity:
        row.quantity = static_cast<WQuantityTypeWindow*>(control)->value();
        break;
    case kLocation:
        row.zone = static_cast<WLocationWindow*>(control)->value();
        break;
    case kModifier:
        row.modifier = static_cast<WSetModifierWindow*>(control)->value();
        break;
    case kRandomRange:
        row.randomRange = static_cast<WRandomWindow*>(control)->value();
        break;
    default:
        break;
    }
}

void WToolBar::raiseParamChanged(WWindow* source, int32_t index)
{
    // The event copies the row and the build number now, so two quick edits arrive as two values
    // although rows_ already holds the later one.
    EventCallback(relay_.get(), &Relay::onParam)
        .fire(ToolBarParamChangedEvent(source, index, rows_[index], rebuild_));
}

void WToolBar::deliverParamChanged(const ToolBarParamChangedEvent& event)
{
    // A change of rows that have been rebuilt since speaks of controls and
    // records that are gone: dropped.
    if (event.rebuild != rebuild_)
        return;
    changeCallback_.invoke(event);
}

void WToolBar::updateParamValue(int32_t index, const ToolBarParam& record)
{
    if (index < 0 || index >= rowCount())
        return;
    ToolBarParam& row = rows_[index];
    // Equal kinds make the casts below valid, and a row without a control, such as a label, has
    // nothing to show.
    if (record.kind != row.kind || !row.control)
        return;
    WWindow* control = row.control;
    if (browserKindOf(row.kind) >= 0) {
        ToolBarParam shown = record;
        control->setText(filePathOf(shown));
        return;
    }
    switch (row.kind) {
    case kInventory: // built as the item list: refreshed the same way
    case kItemList:
        static_cast<WInventoryWindow*>(control)->setEntries(record.items);
        break;
    case kCheck:
        static_cast<WCheckBox*>(control)->setChecked(record.boolValue(), false);
        break;
    case kFloat:
        static_cast<WFloatBox*>(control)->setValue(record.floatValue());
        break;
    case kInt:
        static_cast<WIntBox*>(control)->setValue(record.intValue());
        break;
    case kText:
        control->setText(record.text);
        break;
    case kColor:
        control->setColor(colorOf(record.vector));
        break;
    case kSegmentColor:
        static_cast<WSegmentColorPicker*>(control)->setColor(record.tint);
        break;
    case kChoice:
        // As when the row was built: a value the list cannot show gives way to
        // the first entry, reported as the row's change.
        static_cast<WPullDownList*>(control)->setSelectedText(record.choice);
        break;
    case kPlayer:
        static_cast<WPlayerSelectWindow*>(control)->setValue(PlayerSelection::fromPacked(record.player));
        break;
    case kQualifiedNumber:
        static_cast<WQualifiedNumberWindow*>(control)->setValue(record.qualifiedNumber);
        break;
    case kUnit:
        static_cast<WUnitSelectWindow*>(control)->setValue(record.unit);
        break;
    case kQuantity:
        static_cast<WQuantityTypeWindow*>(control)->setValue(record.quantity);
        break;
    case kLocation:
        static_cast<WLocationWindow*>(control)->setValue(record.zone);
        break;
    case kModifier:
        static_cast<WSetModifierWindow*>(control)->setValue(record.modifier);
        break;
    case kRandomRange:
        static_cast<WRandomWindow*>(control)->setValue(record.randomRange);
        break;
    default:
        break;
    }
}

WWindow* WToolBar::rowControl(int32_t index) const
{
    if (index < 0 || index >= rowCount())
        return nullptr;
    return rows_[index].control;
}

int32_t WToolBar::findRow(const WWindow* control) const
{
    // Label rows store a null control, so without this test a null argument would match the first
    // of them.
    if (!control)
        return -1;
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].control == control)
            return static_cast<int32_t>(i);
    return -1;
}

std::vector<WPopupFrame*> WToolBar::titledGroups() const
{
    std::vector<WPopupFrame*> groups;
    // Headers and untitled groups are left out, so position j means the j-th kGroup row for both
    // getGroupStates and setGroupStates.
    for (const ToolBarParam& row : rows_)
        if (row.kind == kGroup && row.control)
            groups.push_back(static_cast<WPopupFrame*>(row.control));
    return groups;
}

// Groups are identified by name, so the list can be applied after setParams even if rows moved. It
// must be taken before the rebuild, which closes the frames read here.
void WToolBar::getExpandedGroups(std::vector<WideString>& names) const
{
    names.clear();
    for (const ToolBarParam& row : rows_)
        if (row.kind == kGroup && row.control && !static_cast<WPopupFrame*>(row.control)->isCollapsed())
            names.push_back(row.name);
}

// Groups not named keep their state; if several share a name, all of them unfold.
void WToolBar::expandGroups(const std::vector<WideString>& names)
{
    for (const ToolBarParam& row : rows_)
        if (row.kind == kGroup && row.control && std::find(names.begin(), names.end(), row.name) != names.end())
            static_cast<WPopupFrame*>(row.control)->expand();
    restack();
}

void WToolBar::getGroupStates(std::vector<uint8_t>& states) const
{
    states.clear();
    for (WPopupFrame* group : titledGroups())
        states.push_back(group->isCollapsed() ? 0 : 1);
}

void WToolBar::setGroupStates(const std::vector<uint8_t>& states)
{
    const std::vector<WPopupFrame*> groups = titledGroups();
    // Stops at the shorter list: flags {1, 0} on three groups unfold the first, fold the second
    // and leave the third as it is. Flags go by position, so they suit only rows with the same
    // titled groups in the same order.
    for (size_t j = 0; j < states.size() && j < groups.size(); ++j) {
        if (states[j])
            groups[j]->expand();
        else
            groups[j]->collapse();
    }
    restack();
}

} // namespace kyv
