/*
 * Builds the sprite editor window and connects its controls to one Sprite and one preview box.
 * Edits go into sprite_, after which fillAnimationList or fillSequenceList rebuilds the lists from
 * it and points the preview at the chosen sequence and position. Playback is a timer that advances
 * the preview and moves the frame list along with it. Menus share the map menuCommands_, which
 * ties each item to a command number until one is taken. Loading, starting anew and closing ask
 * about unsaved changes first, and a loaded file replaces the sprite only after it has been read
 * whole.
 */
#include "sprite/WSpriteEditor.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "common/ContentPath.h"
#include "common/WSegmentColorPicker.h"
#include "editor/toolbar/FolderRows.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/gui/WBackground.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WCheckBox.h"
#include "halcyx/gui/WColorPickButton.h"
#include "halcyx/gui/WFPSBox.h"
#include "halcyx/gui/WFileDialog.h"
#include "halcyx/gui/WFloatBox.h"
#include "halcyx/gui/WInputBox.h"
#include "halcyx/gui/WTextList.h"
#include "halcyx/gui/WEditBox.h"
#include "halcyx/gui/WIntBox.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WMessageBox.h"
#include "halcyx/gui/WPullDown.h"
#include "halcyx/gui/WPullDownItem.h"
#include "halcyx/gui/WPullDownSeperator.h"
#include "halcyx/gui/WScroller.h"
#include "halcyx/gui/WStdItem.h"
#include "halcyx/gui/WText.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/style/Style.h"
#include "halcyx/time/TimerTickEvent.h"
#include "halcyx/window/ExitCode.h"
#include "halcyx/window/WindowEvent.h"
#include "sprite/SpriteImport.h"
#include "sprite/WSpriteBox.h"

namespace kyv {

using namespace halcyx;

namespace {

// These key codes are compared with keyCode in onKeyPress, after the Ctrl and Alt combinations
// have been dealt with.
constexpr uint8_t kSpriteKeyLeft = 24;
constexpr uint8_t kSpriteKeyRight = 25;
constexpr uint8_t kSpriteKeyUp = 26;
constexpr uint8_t kSpriteKeyDown = 27;
constexpr uint8_t kSpriteKeyPageUp = 28;
constexpr uint8_t kSpriteKeyPageDown = 29;
constexpr int32_t kSpriteRowHeight = 18;
// Where new and unfinished sprites go (the folder is made on the first save).
constexpr const char* kUserSprites = "user/sprites/.spr";

// SpriteNone goes with the separators of the File menu, and the switch in onMenuCommand has no
// case for it.
enum SpriteCommand : int32_t { SpriteNone, SpriteNew, SpriteOpen, SpriteSave, SpriteSaveAs, SpriteQuit };

// The captions beside the controls, in the order of the label table.
enum SpriteLabel : int32_t {
    LabelAnimation,
    LabelSequence,
    LabelRotation,
    LabelFrames,
    LabelStepSize,
    LabelSegments,
    LabelBox,
    // layout reaches the three box captions as LabelBoxX + i, and the two foot captions as
    // LabelFootX + i. The names of each group must therefore stay consecutive and in this order.
    LabelBoxX,
    LabelBoxY,
    LabelBoxZ,
    LabelPosition,
    LabelFootX,
    LabelFootY,
    LabelBackground,
    labelCount
};
// One caption for each LabelX value, in the same order. The constructor makes a WText from each,
// so the enum value is also the index into labels_.
const char* const labelTexts[labelCount] = {"Current Anim:", "Current Seq:", "Rotation", "Frames", "Step Size",
                                            "Segment Colors", "Bounding Box", "x:", "y:", "z:", "Position", "x:",
                                            "y:", "Background"};
const char* const segmentNames[4] = {"Base", "Skin", "Hair", "TC1"};
// The check boxes from left to right (Release, Loop, Grid, BBox, Extents).
const int32_t flagOrder[5] = {4, 3, 0, 1, 2};

WideString spriteNumberText(int32_t value)
{
    return WideString(std::to_string(value).c_str());
}

// Shows a zero-based index counted from 1: index 0 of 5 with the name walk reads "walk: 1/5".
WideString spriteInfoText(const String& name, int32_t index, int32_t count)
{
    return WideString::fromUtf8(name.c_str()) + WideString(": ") + spriteNumberText(index + 1) + WideString("/") +
        spriteNumberText(count);
}

} // namespace

WSpriteEditor::WSpriteEditor(WWindow* parent, const Rect& rect, std::function<void()> closer)
    : WWindow(parent, rect), openPath_(kUserSprites), currentPath_(kUserSprites),
      animationPath_("user/import/sprites/.png"), configPath_("user/import/sprites/.cfg"), sprite_(makeRef<Sprite>()),
      closer_(std::move(closer))
{
    background_ = new WBackground(this, Rect{});
    for (const char* text : labelTexts)
        labels_.push_back(new WText(this, Rect{}, WideString(text), Style::AlignLeft));
    fileButton_ = new WButton(this, Rect{}, EventCallback(this, &WSpriteEditor::onFileButton), WideString("File"));
    pathLabel_ = new WText(this, Rect{}, currentPath_, Style::AlignLeft);
    modifiedLabel_ = new WText(this, Rect{}, WideString(), Style::AlignLeft);
    animationInfo_ = new WText(this, Rect{}, WideString(), Style::AlignLeft);
    sequenceInfo_ = new WText(this, Rect{}, WideString(), Style::AlignLeft);
    // Loading on demand is off, so the preview shows the animations of the sprite itself, which
    // readFile loads with their images.
    preview_ = new WSpriteBox(this, Rect{}, false);
    rotationScroller_ = new WScroller(this, Rect{}, EventCallback(this, &WSpriteEditor::onRotationScrolled));
    rotationScroller_->setPageSize(11);
    frameList_ = new WListBox(this, Rect{});
    // No member keeps these three buttons, nor Animations, Sequences and All. layout finds them by
    // their captions, so a caption changed here has to be changed there as well.
    new WButton(this, Rect{}, EventCallback(this, &WSpriteEditor::onPlay), WideString("Play"));
    new WButton(this, Rect{}, EventCallback(this, &WSpriteEditor::onSlow), WideString("Slow"));
    new WButton(this, Rect{}, EventCallback(this, &WSpriteEditor::onStop), WideString("Stop"));
    // The order gives the index into flags_ that onFlag and flagOrder use. All but Loop (index 3)
    // start ticked, which matches the preview's own starting values.
    const char* flagNames[5] = {"Grid", "BBox", "Extents", "Loop", "Release"};
    for (int32_t i = 0; i < 5; ++i)
        flags_[i] = new WCheckBox(this, Rect{}, EventCallback(this, &WSpriteEditor::onFlag), WideString(flagNames[i]),
                                  i != 3);
    new WButton(this, Rect{}, EventCallback(this, &WSpriteEditor::onAnimationsButton), WideString("Animations"));
    animationList_ = new WListBox(this, Rect{});
    new WButton(this, Rect{}, EventCallback(this, &WSpriteEditor::onSequencesButton), WideString("Sequences"));
    sequenceList_ = new WListBox(this, Rect{});
    stepBox_ = new WFloatBox(this, Rect{}, 0.0f, EventCallback(this, &WSpriteEditor::onStepSizeChanged));
    new WButton(this, Rect{}, EventCallback(this, &WSpriteEditor::onAll), WideString("All"));
    for (int32_t i = 0; i < 4; ++i)
        segmentButtons_[i] =
            new WButton(this, Rect{}, EventCallback(this, &WSpriteEditor::onSegmentButton), WideString(segmentNames[i]));
    for (auto*& field : boxFields_)
        field = new WIntBox(this, Rect{}, 0, EventCallback(this, &WSpriteEditor::onHeaderFieldChanged));
    for (auto*& field : footFields_)
        field = new WIntBox(this, Rect{}, 0, EventCallback(this, &WSpriteEditor::onHeaderFieldChanged));
    segmentPicker_ = new WSegmentColorPicker(this, Point{}, SpriteTint{ColorVector::white, 0.0f, 0.0f},
                                             EventCallback(this, &WSpriteEditor::onSegmentColorChanged),
                                             WSegmentColorPicker::kPlain);
    resetButton_ = new WButton(this, Rect{}, EventCallback(this, &WSpriteEditor::onReset), WideString("Reset"));
    // newSprite empties this sprite and refills the lists and header fields, and it does so
    // through the preview. The preview must hold the sprite first, and the controls used there
    // must already exist.
    preview_->setSprite(sprite_.get());
    newSprite();
    fpsBox_ = new WFPSBox(this);
    // Comes after the picker and the preview exist, as it copies the preview's tint into the
    // picker.
    selectSegment(0);
    backgroundSwatch_ = new WColorPickButton(this, Rect{}, preview_->backgroundColour,
                                             EventCallback(this, &WSpriteEditor::onBackgroundColorChanged), WideString());
    layout();
}

WSpriteEditor::~WSpriteEditor()
{
    // The timer's callback is bound to this window, so it must not fire once the window is being
    // destroyed.
    frameTimer_.stop();
}

void WSpriteEditor::layout()
{
    // The swatch is the last control the constructor makes. Once it is set, the other controls
    // used below exist too, and an earlier call has nothing to place.
    if (backgroundSwatch_ == nullptr)
        return;
    const int32_t w = width();
    const int32_t h = height();
    const auto label = [this](int32_t which, const Rect& rect) { labels_[static_cast<size_t>(which)]->setRect(rect); };
    background_->setRect(Rect{0, 0, w, h});
    // Along the top: the file button, the path and the modified mark, the two info lines.
    fileButton_->setRect(Rect{4, 2, 54, 20});
    pathLabel_->setRect(Rect{60, 2, w / 2, 20});
    modifiedLabel_->setRect(Rect{w / 2 + 4, 2, w / 2 + 100, 20});
    fpsBox_->moveTo(Point{w - 60, 1});
    label(LabelAnimation, Rect{4, 24, 114, 40});
    animationInfo_->setRect(Rect{116, 24, w / 2, 40});
    label(LabelSequence, Rect{w / 2, 24, w / 2 + 104, 40});
    sequenceInfo_->setRect(Rect{w / 2 + 106, 24, w - 4, 40});
    // Down the left: the header fields, the segment colours and the background.
    label(LabelBox, Rect{4, 44, 104, 58});
    for (int32_t i = 0; i < 3; ++i) {
        label(LabelBoxX + i, Rect{4, 62 + 22 * i, 20, 78 + 22 * i});
        boxFields_[i]->setRect(Rect{22, 60 + 22 * i, 80, 78 + 22 * i});
    }
    label(LabelPosition, Rect{4, 128, 104, 142});
    for (int32_t i = 0; i < 2; ++i) {
        label(LabelFootX + i, Rect{4, 146 + 22 * i, 20, 162 + 22 * i});
        footFields_[i]->setRect(Rect{22, 144 + 22 * i, 80, 162 + 22 * i});
    }
    // Up to the frame list's edge: the caption needs all of it.
    label(LabelSegments, Rect{4, 192, 116, 206});
    // The four buttons form two rows of two: button 3 goes to x = 4 + 50 = 54 and y = 208 + 20 =
    // 228.
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t x = 4 + 50 * (i % 2);
        const int32_t y = 208 + 20 * (i / 2);
        segmentButtons_[i]->setRect(Rect{x, y, x + 48, y + 18});
    }
    segmentPicker_->moveTo(Point{4, 250});
    resetButton_->setRect(Rect{4, 304, 104, 322});
    label(LabelBackground, Rect{4, 330, 104, 344});
    backgroundSwatch_->setRect(Rect{4, 346, 94, 364});
    // The middle: the frame list, the preview with its rotation scroller, playback and the check boxes below.
    label(LabelFrames, Rect{116, 44, 170, 58});
    frameList_->setRect(Rect{116, 60, 170, h - 40});
    preview_->setRect(Rect{176, 44, w - 224, h - 64});
    rotationScroller_->setRect(Rect{w - 220, 44, w - 204, h - 64});
    label(LabelRotation, Rect{w - 280, h - 34, w - 204, h - 14});
    // Buttons without a member are found by walking the children. x moves on only for Play, Slow
    // and Stop, so those three line up in the order the walk meets them.
    int32_t x = 176;
    for (WWindow* c = firstChild(); c; c = c->nextSibling()) {
        auto* button = dynamic_cast<WButton*>(c);
        if (button && (button->text() == WideString("Play") || button->text() == WideString("Slow") ||
                       button->text() == WideString("Stop"))) {
            button->setRect(Rect{x, h - 34, x + 50, h - 14});
            x += 54;
        } else if (button && button->text() == WideString("Animations")) {
            button->setRect(Rect{w - 196, 44, w - 4, 62});
        } else if (button && button->text() == WideString("Sequences")) {
            button->setRect(Rect{w - 196, h / 2, w - 4, h / 2 + 18});
        } else if (button && button->text() == WideString("All")) {
            button->setRect(Rect{w - 60, h - 34, w - 4, h - 14});
        }
    }
    // x starts again at 176 for the check boxes. They are placed by flagOrder, so the order on
    // screen differs from the order of the indices.
    x = 176;
    for (int32_t i : flagOrder) {
        flags_[i]->setRect(Rect{x, h - 58, x + 74, h - 38});
        // The caption was made with the box's first (empty) size; it goes right of the tick.
        flags_[i]->placeCaptionBesideTick();
        x += 78;
    }
    // Down the right: the two lists and the step size.
    animationList_->setRect(Rect{w - 196, 64, w - 4, h / 2 - 4});
    sequenceList_->setRect(Rect{w - 196, h / 2 + 20, w - 4, h - 60});
    label(LabelStepSize, Rect{w - 196, h - 56, w - 100, h - 38});
    stepBox_->setRect(Rect{w - 196, h - 34, w - 64, h - 14});
}

void WSpriteEditor::markModified()
{
    modified_ = true;
    modifiedLabel_->setText(WideString("Modified"));
}

int32_t WSpriteEditor::selectedSequence() const
{
    // No selection reads as 0. In a sprite without sequences 0 is not a valid index either, so
    // callers that need a sequence test the count themselves.
    return std::max(0, sequenceList_->getSelectedIndex());
}

// ---- Lists

void WSpriteEditor::fillAnimationList(int32_t index)
{
    // Rows are built from the sprite as it is now, so this has to run again after animations are
    // added or removed.
    std::vector<WListItem*> rows;
    for (int32_t i = 0; i < sprite_->getAnimationCount(); ++i)
        rows.push_back(new WStdItem(Point{0, kSpriteRowHeight}, nullptr, WideString::fromUtf8(sprite_->getAnimationName(i).c_str()),
                                    EventCallback(this, &WSpriteEditor::onAnimationSelected), EventCallback()));
    animationList_->setItems(rows);
    animationList_->selectIndex(index, true);
    if (index >= 0 && index < sprite_->getAnimationCount())
        animationInfo_->setText(spriteInfoText(sprite_->getAnimationName(index), index, sprite_->getAnimationCount()));
}

// Brings the sequence list, the frame list and the preview to one sequence and position. The
// editing commands end with it, because their changes make the rows out of date.
void WSpriteEditor::fillSequenceList(int32_t sequence, int32_t position)
{
    const int32_t count = sprite_->getSequenceCount();
    // An index out of range falls back to 0. Page Down relies on this to go from the last sequence
    // to the first, and Page Up stays at 0 when it asks for -1.
    if (sequence < 0 || sequence >= count)
        sequence = 0;
    std::vector<WListItem*> rows;
    for (int32_t i = 0; i < count; ++i)
        rows.push_back(new WStdItem(Point{0, kSpriteRowHeight}, nullptr, WideString::fromUtf8(sprite_->getSequenceName(i).c_str()),
                                    EventCallback(this, &WSpriteEditor::onSequenceSelected),
                                    EventCallback(this, &WSpriteEditor::onSequenceActivated)));
    sequenceList_->setItems(rows);
    sequenceList_->selectIndex(sequence, true);
    if (count > 0)
        sequenceInfo_->setText(spriteInfoText(sprite_->getSequenceName(sequence), sequence, count));
    std::vector<WListItem*> entries;
    // The count is held at 0 or above, since the sequence may not exist in an empty sprite. Rows
    // show raw entries, so key-frame codes appear as negative numbers.
    for (int32_t i = 0; i < std::max(0, sprite_->getFrameCount(sequence)); ++i)
        entries.push_back(new WStdItem(Point{0, kSpriteRowHeight}, nullptr, spriteNumberText(sprite_->getFrame(sequence, i)),
                                       EventCallback(this, &WSpriteEditor::onFrameSelected), EventCallback()));
    frameList_->setItems(entries);
    frameList_->selectIndex(position, true);
    // The sequence goes first, because setFrame looks the entry up in the sequence the preview
    // currently has.
    preview_->setSequence(sequence);
    preview_->setFrame(position);
    preview_->invalidate();
    markModified();
}

// Copies from the sprite to the fields and then from the fields to the preview. applyHeaderFields
// goes the other way.
void WSpriteEditor::showHeaderFields()
{
    const auto& box = sprite_->boundingBox();
    for (int32_t i = 0; i < 3; ++i)
        boxFields_[i]->setValue(box[static_cast<size_t>(i)]);
    footFields_[0]->setValue(sprite_->footPosition().x);
    footFields_[1]->setValue(sprite_->footPosition().y);
    preview_->setBoundingBox(static_cast<uint8_t>(boxFields_[0]->getValue()), static_cast<uint8_t>(boxFields_[1]->getValue()),
                             static_cast<uint8_t>(boxFields_[2]->getValue()));
    preview_->setFootPosition(footFields_[0]->getValue(), footFields_[1]->getValue());
}

void WSpriteEditor::onHeaderFieldChanged(const Event&)
{
    applyHeaderFields();
}

// Writes all five fields at once, whichever of them changed. The preview gets the same masked
// values as the sprite, so what is shown agrees with what is saved.
void WSpriteEditor::applyHeaderFields()
{
    // A value keeps its low 8 bits (300 becomes 44).
    const std::array<uint8_t, 3> box{static_cast<uint8_t>(boxFields_[0]->getValue() & 0xFF),
                                     static_cast<uint8_t>(boxFields_[1]->getValue() & 0xFF),
                                     static_cast<uint8_t>(boxFields_[2]->getValue() & 0xFF)};
    sprite_->setBoundingBox(box);
    sprite_->setFootPosition(Point{footFields_[0]->getValue(), footFields_[1]->getValue()});
    preview_->setBoundingBox(box[0], box[1], box[2]);
    preview_->setFootPosition(footFields_[0]->getValue(), footFields_[1]->getValue());
    markModified();
}

// Reads the step at the preview's sequence and position, so it belongs after the calls that set
// these. Called earlier, it would show the step of the entry left behind.
void WSpriteEditor::showStep()
{
    stepBox_->setValue(sprite_->getFrameValue(preview_->sequence(), preview_->position()));
}

void WSpriteEditor::onStepSizeChanged(const Event&)
{
    // The preview's position says which entry is changed, and not the row of the frame list.
    sprite_->setFrameValue(preview_->sequence(), preview_->position(), stepBox_->getValue());
    markModified();
}

void WSpriteEditor::onAll(const ButtonPressEvent&)
{
    if (sprite_->getSequenceCount() == 0)
        return;
    // Gives the size in the step box to the whole sequence, where onStepSizeChanged changes one
    // entry.
    sprite_->setSequenceValues(preview_->sequence(), stepBox_->getValue());
    markModified();
}

void WSpriteEditor::onAnimationSelected(const WindowEvent&)
{
    fillAnimationList(animationList_->getSelectedIndex());
}

void WSpriteEditor::onSequenceSelected(const WindowEvent&)
{
    const int32_t sequence = selectedSequence();
    // The preview switches first, so that animationIndex() below is that of the new sequence when
    // the rotation range is set.
    preview_->setSequence(sequence);
    // Starts on the first position that leads to a real frame, since a sequence may open with
    // codes. With entries -3, 40, 7 that is position 2.
    fillSequenceList(sequence, preview_->firstFramePosition(sequence));
    setRotationRange(preview_->animationIndex());
    showStep();
}

void WSpriteEditor::onSequenceActivated(const WindowEvent&)
{
    // Activating a sequence selects the animation it uses in the animation list. The preview is
    // already on it from the selection.
    fillAnimationList(sprite_->getSequenceAnimation(selectedSequence()));
}

void WSpriteEditor::onFrameSelected(const WindowEvent&)
{
    preview_->setFrame(frameList_->getSelectedIndex());
    // A direct jump skips the steps between, so the ground offset is summed afresh from the start
    // of the sequence up to the chosen entry.
    preview_->recomputeGroundOffset();
    showStep();
    preview_->invalidate();
}

void WSpriteEditor::onFlag(const Event&)
{
    // One handler serves all five boxes and copies each state, so it need not find out which box
    // was clicked. The indices follow flagNames in the constructor.
    preview_->showGrid = flags_[0]->isChecked();
    preview_->showBoundingBox = flags_[1]->isChecked();
    preview_->showExtents = flags_[2]->isChecked();
    preview_->loop = flags_[3]->isChecked();
    preview_->showRelease = flags_[4]->isChecked();
    preview_->invalidate();
}

void WSpriteEditor::onRotationScrolled(const ScrollEvent& event)
{
    // Sets the public field, which does not repaint by itself, so invalidate has to follow.
    preview_->rotation = event.position;
    preview_->invalidate();
}

void WSpriteEditor::setRotationRange(int32_t animation)
{
    rotationScroller_->setMaximum(sprite_->getAnimationFrameCount(animation) + 10);
    rotationScroller_->invalidate();
}

// ---- Segment tints and background

void WSpriteEditor::selectSegment(int32_t segment)
{
    // Out of range is ignored, since the number indexes both the preview's tints and, later,
    // selectedSegment_.
    if (segment < 0 || segment >= 4)
        return;
    selectedSegment_ = segment;
    const auto i = static_cast<size_t>(segment);
    // Loads the picker from the preview, where the tints are kept. They are never written into the
    // sprite, so changing them does not mark it as modified.
    segmentPicker_->setColor(SpriteTint{preview_->tintColours[i], preview_->tintAmounts[i], preview_->tintDesaturations[i]});
}

void WSpriteEditor::onSegmentButton(const ButtonPressEvent& event)
{
    // One handler serves the four buttons, and the button that sent the event gives the segment
    // number.
    for (int32_t i = 0; i < 4; ++i)
        if (event.source == segmentButtons_[i])
            selectSegment(i);
}

void WSpriteEditor::onSegmentColorChanged(const Event&)
{
    // The picker always edits the segment chosen last, so selectedSegment_ has to stay within 0 to
    // 3, which selectSegment ensures.
    const SpriteTint tint = segmentPicker_->getColor();
    const auto i = static_cast<size_t>(selectedSegment_);
    preview_->tintColours[i] = tint.colour;
    preview_->tintAmounts[i] = tint.amount;
    preview_->tintDesaturations[i] = tint.desaturation;
    preview_->invalidate();
}

void WSpriteEditor::resetSegmentColor()
{
    const auto i = static_cast<size_t>(selectedSegment_);
    preview_->tintColours[i] = ColorVector::white;
    preview_->tintAmounts[i] = 0.0f;
    preview_->tintDesaturations[i] = 0.0f;
    // Selecting the same segment again puts the reset values into the picker, which would
    // otherwise still show the old tint.
    selectSegment(selectedSegment_);
    preview_->invalidate();
}

void WSpriteEditor::onReset(const ButtonPressEvent&)
{
    resetSegmentColor();
}

void WSpriteEditor::onBackgroundColorChanged(const Event&)
{
    preview_->backgroundColour = backgroundSwatch_->color();
    preview_->invalidate();
}

// ---- Playback

void WSpriteEditor::startPlayback(int32_t firstPeriod)
{
    if (sprite_->getSequenceCount() == 0)
        return;
    // The old timer is stopped before the lists are rebuilt and the position goes back to 0, so
    // that no earlier run goes on beside the new one.
    frameTimer_.stop();
    fillSequenceList(selectedSequence(), 0);
    // A period of 0 or less, which a rate code may hold, becomes 1.
    frameTimer_.start(EventCallback(this, &WSpriteEditor::onFrameTimer), firstPeriod > 0 ? firstPeriod : 1, false);
}

void WSpriteEditor::play()
{
    if (sprite_->getSequenceCount() == 0)
        return;
    // The interval is read here, before startPlayback selects the sequence again and so sets it
    // back to the default.
    startPlayback(preview_->frameInterval());
}

void WSpriteEditor::playSlow()
{
    startPlayback(slowPeriod);
}

void WSpriteEditor::stop()
{
    frameTimer_.stop();
}

void WSpriteEditor::onFrameTimer(const TimerTickEvent&)
{
    // The step comes before the interval is read. A rate code passed in this step, say one of 40,
    // therefore sets the very next period.
    preview_->advanceFrame();
    const int32_t period = preview_->frameInterval();
    frameTimer_.start(EventCallback(this, &WSpriteEditor::onFrameTimer), period > 0 ? period : 1, false);
    // The list follows the preview: codes may have moved the position several rows, or back to an
    // earlier one.
    frameList_->selectIndex(preview_->position(), true);
    preview_->invalidate();
}

void WSpriteEditor::onPlay(const ButtonPressEvent&)
{
    play();
}

void WSpriteEditor::onSlow(const ButtonPressEvent&)
{
    playSlow();
}

void WSpriteEditor::onStop(const ButtonPressEvent&)
{
    stop();
}

// ---- Files

void WSpriteEditor::onNew()
{
    // The question is asked only when there is something to lose. Cancel, or a save that fails,
    // leaves the sprite as it was.
    if (modified_ && !promptSaveChanges())
        return;
    newSprite();
}

void WSpriteEditor::newSprite()
{
    WideString folder;
    WideString extension;
    // Keeps the folder and the extension and drops the name, so that a later save starts in the
    // same folder and the old file is not taken as its target.
    splitPath(currentPath_, &folder, nullptr, &extension);
    currentPath_ = makePath(folder, WideString(), extension);
    pathLabel_->setText(currentPath_);
    sprite_->setBoundingBox({1, 1, 1});
    sprite_->setFootPosition(Point{0, 0});
    showHeaderFields();
    modified_ = false;
    modifiedLabel_->setText(WideString());
    // The sprite is emptied in place and not replaced, so the preview's pointer to it stays right.
    // Index 0 is removed each time, as the rest move down.
    while (sprite_->getAnimationCount() > 0)
        sprite_->removeAnimation(0);
    while (sprite_->getSequenceCount() > 0)
        sprite_->removeSequence(0);
    fillAnimationList(0);
    fillSequenceList(0, 0);
    preview_->invalidate();
}

bool WSpriteEditor::askFilePath(bool save, WideString& path, const WideString& caption)
{
    // The folder of new and unfinished sprites is made on first use, so the dialogs start in it.
    WideString folder;
    splitPath(path, &folder, nullptr, nullptr);
    WideString userFolder;
    splitPath(WideString(kUserSprites), &userFolder, nullptr, nullptr);
    if (folder == userFolder && !fileManager.exists(folder))
        fileManager.makeFolder(folder);
    // The dialog works on a copy, so cancelling it leaves the caller's path as it was.
    WideString chosen = path;
    if (!(save ? WFileDialog::askSave(this, chosen, caption) : WFileDialog::askOpen(this, chosen, caption)))
        return false;
    return contentPathOfChoice(this, chosen, path);
}

void WSpriteEditor::open()
{
    // Asked before the dialog opens, since reading the chosen file replaces the sprite.
    if (modified_ && !promptSaveChanges())
        return;
    WideString path = openPath_;
    if (!askFilePath(false, path, WideString("Open a sprite file")))
        return;
    // readFile takes its path from openPath_, so this has to be set first. currentPath_, the
    // target of a save, changes only once the file has been read.
    openPath_ = path;
    readFile();
    pathLabel_->setText(currentPath_);
}

bool WSpriteEditor::readFile()
{
    // The sprite is read into a new object and taken only when read whole: a half-read
    // sprite would be saved over the file it came from.
    auto read = makeRef<Sprite>(openPath_);
    bool ok = false;
    if (RefPtr<File> file = fileManager.open(openPath_, openRead)) {
        BIStream in(file.detach(), false);
        // Both tests count: the reader has to report success and the stream must not have failed
        // on the way.
        ok = read->readWithImages(in) && !in.failed();
    }
    if (!ok) {
        WMessageBox::showError(this, WideString("Could not open File!"));
        return false;
    }
    // Playback ends only once the new sprite is ready, so a failed open does not disturb it. It
    // must end before the sprite changes, or a tick would advance through the new data.
    stop();
    sprite_ = read;
    // The preview gets the new sprite before the lists are filled, because fillSequenceList sets
    // the sequence and the frame in the preview.
    preview_->setSprite(sprite_.get());
    currentPath_ = openPath_;
    pathLabel_->setText(currentPath_);
    showHeaderFields();
    modified_ = false;
    modifiedLabel_->setText(WideString());
    fillAnimationList(0);
    fillSequenceList(0, 0);
    setRotationRange(0);
    preview_->setSequence(0);
    showStep();
    preview_->invalidate();
    return true;
}

// True means that nothing is left unsaved, and this includes the case without changes, where
// nothing is written. False means that the dialog was cancelled or the write failed.
bool WSpriteEditor::saveCommand(bool askPath)
{
    if (!askPath && !modified_)
        return true;
    // A plain save writes straight to a file that exists. For a path where none exists, such as
    // that of a new sprite, it goes on to ask.
    if (!askPath && fileManager.exists(currentPath_))
        return writeFile();
    WideString path = currentPath_;
    if (!askFilePath(true, path, WideString("Save As")))
        return false;
    currentPath_ = path;
    return writeFile();
}

bool WSpriteEditor::writeFile()
{
    // A sprite opened from an archive is saved as a loose file at its place (which the game
    // reads before the archive); the folders of that place may not exist on the disk yet.
    makeFoldersOf(currentPath_);
    // A failure returns before modified_ is cleared, so the changes still count as unsaved and
    // closing asks again.
    if (!writeSpriteFile(*sprite_, currentPath_)) {
        WMessageBox::showError(this, WideString("Could not save File!"));
        return false;
    }
    // The next Open starts from the place of this save.
    openPath_ = currentPath_;
    showHeaderFields();
    modified_ = false;
    modifiedLabel_->setText(WideString());
    pathLabel_->setText(currentPath_);
    return true;
}

bool WSpriteEditor::promptSaveChanges()
{
    const int32_t answer =
        WMessageBox::ask(this, WideString("Sprite Editor"), WideString("Save Changes?"), kExitYes | kExitNo | kExitCancel);
    // No lets the caller go on and drop the changes. Yes does so only if the save worked, and any
    // other answer, Cancel included, holds the caller back.
    if (answer == kExitNo)
        return true;
    return answer == kExitYes && saveCommand(false);
}

bool WSpriteEditor::canClose()
{
    return !modified_ || promptSaveChanges();
}

void WSpriteEditor::requestClose(int32_t code)
{
    // When the user holds on to the changes, nothing has happened yet, and playback goes on too.
    if (!canClose())
        return;
    stop();
    // With a closer the owner decides how the window goes away, and the exit code is not passed
    // on.
    if (closer_)
        closer_();
    else
        close(code);
}

// ---- Sequences

const std::vector<const char*>& WSpriteEditor::standardSequenceNames()
{
    // The reference for checkSequenceNames, built once on the first call. Its spelling and letter
    // case matter, because the sprite's names are compared with it exactly.
    static const std::vector<const char*> names = {
    "default", "Crouch", "CrouchAttackClubSwing", "CrouchAttackHeavyBurst", "CrouchAttackHeavySingle",
    "CrouchAttackKnifeSlash", "CrouchAttackMinigunBurst", "CrouchAttackPistolSingle", "CrouchAttackRifleBurst",
    "CrouchAttackRifleSingle", "CrouchAttackRocketSingle", "CrouchAttackRocketSingleOverlay",
    "CrouchAttackSMGBurst", "CrouchAttackSMGSingle", "CrouchAttackSpearThrow", "CrouchAttackSpearThrust",
    "CrouchAttackThrow", "CrouchAttackUnarmedOne", "CrouchBreathe", "CrouchBreatheClub", "CrouchBreatheHeavy",
    "CrouchBreatheKnife", "CrouchBreatheMinigun", "CrouchBreathePistol", "CrouchBreatheRifle",
    "CrouchBreatheRocket", "CrouchBreatheSMG", "CrouchBreatheSpear", "CrouchClub", "CrouchDodgeOne",
    "CrouchDodgeTwo", "CrouchFallback", "CrouchFallenback", "CrouchFallenforward", "CrouchFallforward",
    "CrouchGetupback", "CrouchGetupforward", "CrouchHeavy", "CrouchKnife", "CrouchMagic", "CrouchMinigun",
    "CrouchPickup", "CrouchPistol", "CrouchProne", "CrouchRecoil", "CrouchRifle", "CrouchRocket", "CrouchSMG",
    "CrouchSpear", "CrouchStand", "CrouchWalk", "Death", "DeathBighole", "DeathCutinhalf", "DeathElectrify",
    "DeathElectrifyOverlay", "DeathExplode", "DeathFire", "DeathFireOverlay", "DeathMelt", "DeathMeltOverlay",
    "DeathRiddled", "Prone", "ProneAttackHeavyBurst", "ProneAttackHeavySingle", "ProneAttackPistolSingle",
    "ProneAttackRifleBurst", "ProneAttackRifleSingle", "ProneAttackRocketSingle", "ProneAttackRocketSingleOverlay",
    "ProneAttackSMGBurst", "ProneAttackSMGSingle", "ProneAttackThrow", "ProneBreathe", "ProneBreatheHeavy",
    "ProneBreathePistol", "ProneBreatheRifle", "ProneBreatheRocket", "ProneBreatheSMG", "ProneCrouch",
    "ProneDodgeOne", "ProneDodgeTwo", "ProneFallback", "ProneFallenback", "ProneFallenforward", "ProneFallforward",
    "ProneGetupback", "ProneGetupforward", "ProneHeavy", "ProneMagic", "PronePickup", "PronePistol", "ProneRecoil",
    "ProneRifle", "ProneRocket", "ProneSMG", "ProneWalk", "Stand", "StandAttackClubSwing", "StandAttackHeavyBurst",
    "StandAttackHeavySingle", "StandAttackKnifeSlash", "StandAttackMinigunBurst", "StandAttackPistolSingle",
    "StandAttackRifleBurst", "StandAttackRifleSingle", "StandAttackRocketSingle", "StandAttackRocketSingleOverlay",
    "StandAttackSMGBurst", "StandAttackSMGSingle", "StandAttackSpearThrow", "StandAttackSpearThrust",
    "StandAttackThrow", "StandAttackUnarmedOne", "StandAttackUnarmedTwo", "StandBreathe", "StandBreatheClub",
    "StandBreatheHeavy", "StandBreatheKnife", "StandBreatheMinigun", "StandBreathePistol", "StandBreatheRifle",
    "StandBreatheRocket", "StandBreatheSMG", "StandBreatheSpear", "StandClimb", "StandClimbdown", "StandClimbup",
    "StandClub", "StandCrouch", "StandDodgeOne", "StandDodgeTwo", "StandFallback", "StandFallenback",
    "StandFallenforward", "StandFallforward", "StandGetupback", "StandGetupforward", "StandHeavy", "StandKnife",
    "StandMagichigh", "StandMagiclow", "StandMinigun", "StandPickup", "StandPistol", "StandRecoil", "StandRifle",
    "StandRocket", "StandRun", "StandSMG", "StandSpear", "StandWalk", "StandWalkClub", "StandWalkHeavy",
    "StandWalkKnife", "StandWalkMinigun", "StandWalkPistol", "StandWalkRifle", "StandWalkRocket", "StandWalkSMG",
    "StandWalkSpear"
    };
    return names;
}

int32_t WSpriteEditor::textToInt(const WideString& text)
{
    // Leading blanks, an optional sign, the digits up to the first other character; otherwise 0.
    uint32_t i = 0;
    // Blanks are spaces and tabs. As an example, "  -12abc" gives -12, while "abc" and an empty
    // text give 0.
    while (i < text.length() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.length() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    int64_t value = 0;
    // Reading stops once the value reaches 2^31, so the 64-bit sum cannot overflow however many
    // digits follow. The clamp below then brings it into range: "99999999999" gives INT32_MAX.
    while (i < text.length() && text[i] >= u'0' && text[i] <= u'9' && value < 0x80000000LL)
        value = value * 10 + (text[i++] - u'0');
    value = negative ? -value : value;
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

std::vector<int32_t> WSpriteEditor::parseList(const WideString& text)
{
    std::vector<WideString> parts;
    text.split(WideString(","), parts);
    std::vector<int32_t> values;
    // Parts that are not numbers are kept as 0 and not dropped, so the later values hold their
    // places: "3,x,5" gives 3, 0, 5.
    for (const WideString& part : parts)
        values.push_back(textToInt(part));
    return values;
}

// Runs a modal input box and returns its text whichever way the box was closed. A caller that must
// tell Ok from Cancel passes exitCode and checks it.
WideString WSpriteEditor::askText(const WideString& prompt, const WideString& initial, int32_t* exitCode)
{
    auto* box = new WInputBox(this, Rect{width() / 2 - 100, height() / 2 - 50, width() / 2 + 100, height() / 2 + 50},
                              WideString("Input:"), prompt, initial);
    // The prompt stands clear of the dialog's frame, as the entry box below it does.
    if (WTextList* list = box->promptList())
        list->setRect(Rect{5, 20, box->width() - 5, box->entryBox()->rect().top - 2});
    const int32_t code = box->runModal();
    if (exitCode)
        *exitCode = code;
    return box->entryBox()->text();
}

int32_t WSpriteEditor::selectedFrameRow() const
{
    // No selected row reads as row 0, so insertKeyFrame then inserts at the start.
    return std::max(0, frameList_->getSelectedIndex());
}

void WSpriteEditor::addSequence()
{
    const int32_t animation = animationList_->getSelectedIndex();
    if (sprite_->getAnimationCount() == 0 || animation < 0) {
        WMessageBox::showError(this, WideString("You must have at least one animation selected\nto make a sequence"));
        return;
    }
    const WideString name = askText(WideString("Sequence Name"), WideString());
    // The name is tested before anything is written, because setSequenceFrame addresses a sequence
    // by name and would change the existing one.
    if (sprite_->hasSequence(name)) {
        WMessageBox::showError(this, WideString("Sequence already exists!"));
        return;
    }
    if (name.isEmpty())
        return;
    // Makes one entry for each frame of the animation, in order: a length of 4 gives 0, 1, 2, 3.
    // The user edits it from there.
    for (int32_t i = 0; i < sprite_->getAnimationLength(animation); ++i)
        sprite_->setSequenceFrame(i, static_cast<int16_t>(i), static_cast<uint16_t>(animation), name);
    fillSequenceList(sprite_->getSequenceCount() - 1, 0);
}

void WSpriteEditor::deleteSequence()
{
    // Uses the raw selection and not selectedSequence(), which would turn no selection into
    // sequence 0 and delete that.
    const int32_t sequence = sequenceList_->getSelectedIndex();
    if (sprite_->getSequenceCount() == 0 || sequence < 0)
        return;
    if (WMessageBox::ask(this, WideString("Are you sure?"), WideString("Delete Sequence?"), kExitYes | kExitNo) !=
        kExitYes)
        return;
    markModified();
    sprite_->removeSequence(sequence);
    // Selects the one before: deleting 3 shows 2, and deleting 0 shows the new 0.
    fillSequenceList(std::max(0, sequence - 1), 0);
}

void WSpriteEditor::editSequence()
{
    const int32_t sequence = sequenceList_->getSelectedIndex();
    if (sequence < 0)
        return;
    std::string text;
    // Joins the raw entries with commas, codes included, in the form that parseList reads back.
    for (int32_t i = 0; i < sprite_->getFrameCount(sequence); ++i)
        text += (i ? "," : "") + std::to_string(sprite_->getFrame(sequence, i));
    int32_t code = 0;
    const WideString answer = askText(WideString("Edit Sequence"), WideString(text.c_str()), &code);
    // Only an answer given with Ok changes the sequence.
    if (code != kExitOk)
        return;
    // Steps and entries are copied out before the sequence is emptied, because the loops below
    // compare the new list with them. With old entries 0, 1, 2 and the answer "0,1,5,2", the first
    // two keep their steps; the 2 has moved to position 3 and does not.
    const std::vector<int32_t> values = parseList(answer);
    std::vector<float> steps;
    for (int32_t i = 0; i < sprite_->getFrameCount(sequence); ++i)
        steps.push_back(sprite_->getFrameValue(sequence, i));
    std::vector<int16_t> old;
    for (int32_t i = 0; i < sprite_->getFrameCount(sequence); ++i)
        old.push_back(static_cast<int16_t>(sprite_->getFrame(sequence, i)));
    // Index 0 is removed until the count is 0, since the remaining entries move down.
    while (sprite_->getFrameCount(sequence) > 0)
        sprite_->removeSequenceFrame(sequence, 0);
    for (size_t i = 0; i < values.size(); ++i) {
        const auto entry = static_cast<int16_t>(values[i]);
        sprite_->insertSequenceFrame(sequence, static_cast<int32_t>(i), entry);
        // An entry unchanged at its position keeps its step size.
        if (i < old.size() && old[i] == entry)
            sprite_->setFrameValue(sequence, static_cast<int32_t>(i), steps[i]);
    }
    fillSequenceList(sequence, 0);
}

void WSpriteEditor::appendToSequence()
{
    const int32_t sequence = sequenceList_->getSelectedIndex();
    if (sequence < 0)
        return;
    // The frame count is asked again for each value, so every one goes behind the last and the
    // typed order is kept.
    for (int32_t value : parseList(askText(WideString("Add to Sequence"), WideString())))
        sprite_->insertSequenceFrame(sequence, sprite_->getFrameCount(sequence), static_cast<int16_t>(value));
    fillSequenceList(sequence, 0);
}

void WSpriteEditor::renameSequence()
{
    if (sprite_->getSequenceCount() == 0)
        return;
    const int32_t sequence = selectedSequence();
    // The current name stands in the box at the start. An emptied box changes nothing.
    const WideString name =
        askText(WideString("Rename Sequence?"), WideString::fromUtf8(sprite_->getSequenceName(sequence).c_str()));
    if (name.isEmpty())
        return;
    sprite_->renameSequenceAt(sequence, name);
    fillSequenceList(sequence, 0);
}

void WSpriteEditor::findSequenceByName()
{
    const WideString name = askText(WideString("Enter Sequence"), WideString());
    // Takes the first sequence whose name matches exactly. Without a match the selection stays
    // where it is.
    for (int32_t i = 0; i < sprite_->getSequenceCount(); ++i)
        if (WideString::fromUtf8(sprite_->getSequenceName(i).c_str()) == name) {
            fillSequenceList(i, 0);
            return;
        }
}

void WSpriteEditor::sortSequences()
{
    // Sorting gives the sequences new indices, so the old selection may point at another one and
    // the list starts again at 0.
    sprite_->sortSequences();
    fillSequenceList(0, 0);
}

void WSpriteEditor::insertKeyFrame(int32_t kind)
{
    const int32_t sequence = sequenceList_->getSelectedIndex();
    // kind indexes the two tables below, so it is checked against their size first.
    if (sprite_->getSequenceCount() == 0 || sequence < 0 || kind < 0 || kind >= keyFrameKindCount)
        return;
    // Both tables run parallel and are indexed by kind, so a new kind needs a place in each at the
    // same index. A null prompt marks a code that takes no value.
    static const int16_t codes[keyFrameKindCount] = {-40, -41, -44, -42, -43, -4, -5, -2, -3, -6, -45, 0};
    static const char* const prompts[keyFrameKindCount] = {
        nullptr, nullptr, nullptr, nullptr, "Type in Release Point", nullptr, "Type in frame to jump to",
        "Type in ms to delay", "Type in ms rate for animation to play", nullptr, nullptr, "Type in Special Key List"};
    // The entry goes in before the selected row, or at the end if the row lies beyond it.
    const int32_t at = std::min(selectedFrameRow(), sprite_->getFrameCount(sequence));
    if (kind == KeyAnimRepeat) {
        // Goes to the end whatever row is selected, because playback jumps back to 0 there and
        // entries behind it would be reached only by a jump.
        sprite_->insertSequenceFrame(sequence, sprite_->getFrameCount(sequence), codes[kind]);
    } else if (kind == KeySpecial) {
        int32_t position = at;
        // Typed values go in just as they are, one behind the other, with no code put before them.
        // The 0 in the table is not used for this kind.
        for (int32_t value : parseList(askText(WideString(prompts[kind]), WideString())))
            sprite_->insertSequenceFrame(sequence, position++, static_cast<int16_t>(value));
    } else {
        sprite_->insertSequenceFrame(sequence, at, codes[kind]);
        if (prompts[kind] != nullptr) {
            const WideString answer = askText(WideString(prompts[kind]), WideString());
            if (kind == KeyWeaponRelease) {
                // The values have to stand right behind the code. At row 3 the answer "2,8,0"
                // gives -43, 2, 8, 0 in rows 3 to 6. Playback steps over exactly four entries, so
                // three values are expected.
                int32_t position = at + 1;
                for (int32_t value : parseList(answer))
                    sprite_->insertSequenceFrame(sequence, position++, static_cast<int16_t>(value));
            } else {
                // The single value follows its code: jumping to 5 is stored as -5, 5. For a jump
                // the number is a position in the sequence, not a frame.
                sprite_->insertSequenceFrame(sequence, at + 1, static_cast<int16_t>(textToInt(answer)));
            }
        }
    }
    fillSequenceList(sequence, 0);
}

void WSpriteEditor::addDodgeSequences()
{
    if (sprite_->getSequenceCount() == 0)
        return;
    const struct {
        const char* posture;
        const char* direction;
        const char* number;
    } combinations[] = {{"Stand", "forward", "One"},  {"Stand", "back", "Two"}, {"Crouch", "forward", "One"},
                        {"Crouch", "back", "Two"},    {"Prone", "forward", "One"}, {"Prone", "back", "Two"}};
    for (const auto& c : combinations) {
        // The parts must join into names as they stand in the sprite: Stand and forward give
        // StandGetupforward, from which StandDodgeOne is made.
        const std::string source = std::string(c.posture) + "Getup" + c.direction;
        int32_t found = -1;
        // The loop ends at the first match, as found is then no longer negative.
        for (int32_t i = 0; i < sprite_->getSequenceCount() && found < 0; ++i)
            if (std::string(sprite_->getSequenceName(i).c_str()) == source)
                found = i;
        if (found < 0) {
            WMessageBox::showError(this, WideString(("Could not find sequence: " + source).c_str()));
            // One missing source does not stop the others, so each posture and direction is tried
            // in turn.
            continue;
        }
        const int32_t animation = sprite_->getSequenceAnimation(found);
        if (animation < 0) {
            WMessageBox::showError(this, WideString("Could not find animation"));
            return;
        }
        const int32_t n = sprite_->getAnimationLength(animation);
        if (n < 3) {
            // n - 3 below 0 would read as a key-frame code.
            WMessageBox::showError(
                this, WideString(("Getup sequence too short for a dodge (fewer than three frames): " + source).c_str()));
            continue;
        }
        const WideString target((std::string(c.posture) + "Dodge" + c.number).c_str());
        // Plays the last three frames of the getup animation backwards and then forwards again.
        // With n = 10 the entries are -44, 9, 8, 7, 7, 8, 8, 9, 9. The -44 is a key-frame code
        // that the preview steps over as a single entry.
        const int16_t entries[9] = {-44,
                                    static_cast<int16_t>(n - 1),
                                    static_cast<int16_t>(n - 2),
                                    static_cast<int16_t>(n - 3),
                                    static_cast<int16_t>(n - 3),
                                    static_cast<int16_t>(n - 2),
                                    static_cast<int16_t>(n - 2),
                                    static_cast<int16_t>(n - 1),
                                    static_cast<int16_t>(n - 1)};
        for (int32_t i = 0; i < 9; ++i)
            sprite_->setSequenceFrame(i, entries[i], static_cast<uint16_t>(animation), target);
    }
    fillSequenceList(sprite_->getSequenceCount() - 1, 0);
}

void WSpriteEditor::checkSequenceNames()
{
    if (sprite_->getSequenceCount() == 0)
        return;
    std::string missing = "Missing Names\n\n";
    // Two passes in opposite directions: first the standard names the sprite lacks, then the
    // sprite's names that are not standard ones. A misspelt name thus shows up in both lists.
    for (const char* name : standardSequenceNames())
        if (!sprite_->hasSequence(WideString(name)))
            missing += std::string(name) + "\n";
    std::string unknown = "UnknownNames\n\n";
    const auto& names = standardSequenceNames();
    for (int32_t i = 0; i < sprite_->getSequenceCount(); ++i) {
        const std::string name = sprite_->getSequenceName(i).c_str();
        // Compares std::string with the text, since comparing two char pointers would only compare
        // addresses.
        if (std::find_if(names.begin(), names.end(), [&](const char* n) { return name == n; }) == names.end())
            unknown += name + "\n";
    }
    WMessageBox::showError(this, WideString(missing.c_str()));
    WMessageBox::showError(this, WideString(unknown.c_str()));
}

void WSpriteEditor::onKeyFrameMenu(const WindowEvent& event)
{
    // Gives -1 when the event does not come from an item of the latest menu, and nothing is
    // inserted then.
    const int32_t kind = takeMenuCommand(event);
    if (kind >= 0)
        insertKeyFrame(kind);
}

void WSpriteEditor::showKeyFrameMenu()
{
    // The numbers beside the captions are the kinds insertKeyFrame takes, so the order shown here
    // may differ from the order of its tables.
    openCommandMenu(Rect{width() - 400, height() / 2, width() - 200, height() / 2 + 10},
                    {{"Left Footstep", KeyLeftFootstep}, {"Right Footstep", KeyRightFootstep},
                     {"Sound start", KeySoundStart}, {"Weapon Fire", KeyWeaponFire},
                     {"Weapon Release", KeyWeaponRelease}, {"Anim Repeat", KeyAnimRepeat}, {"Anim Goto", KeyAnimGoto},
                     {"Anim Delay", KeyAnimDelay}, {"Anim Rate", KeyAnimRate}, {"Start Overlay", KeyStartOverlay},
                     {"Pickup", KeyPickup}, {"Special Key", KeySpecial}},
                    &WSpriteEditor::onKeyFrameMenu);
}

void WSpriteEditor::openCommandMenu(const Rect& at, std::initializer_list<std::pair<const char*, int32_t>> entries,
                                    MenuHandler handler)
{
    // The map serves one menu at a time. Clearing it drops the items of a menu that was closed
    // without a choice, whose pointers may no longer be good.
    menuCommands_.clear();
    auto* menu = new WPullDown(this, at);
    for (const auto& [caption, command] : entries) {
        // An empty caption makes a separator. It gets no entry in the map, so the number beside it
        // is ignored.
        if (*caption == 0) {
            menu->addItem(new WPullDownSeperator(Point{0, 8}));
            continue;
        }
        auto* item = new WPullDownItem(Point{0, 18}, nullptr, WideString(caption), EventCallback(),
                                       EventCallback(this, handler), true);
        // The item itself is the key, because the event that comes back names its source and not
        // the command.
        menuCommands_[item] = command;
        menu->addItem(item);
    }
}

int32_t WSpriteEditor::takeMenuCommand(const WindowEvent& event)
{
    const auto found = menuCommands_.find(event.source);
    if (found == menuCommands_.end())
        return -1;
    // The command is copied out before the map is cleared, as found points into it. Clearing has
    // to happen here and not after the command has run: Insert Key Frame opens a second menu,
    // which fills the map again.
    const int32_t command = found->second;
    menuCommands_.clear();
    return command;
}

// ---- Menus and keys

void WSpriteEditor::onFileButton(const ButtonPressEvent&)
{
    const Rect& under = fileButton_->rect();
    // The menu opens right below the button, so it follows wherever layout has put it.
    openCommandMenu(Rect{under.left, under.bottom, under.left + 120, under.bottom + 10},
                    {{"New", SpriteNew}, {"", SpriteNone}, {"Open", SpriteOpen}, {"Save", SpriteSave},
                     {"Save As", SpriteSaveAs}, {"", SpriteNone}, {"Quit", SpriteQuit}},
                    &WSpriteEditor::onMenuCommand);
}

void WSpriteEditor::onMenuCommand(const WindowEvent& event)
{
    // A result of -1 or SpriteNone falls to the default and does nothing.
    switch (takeMenuCommand(event)) {
    case SpriteNew: onNew(); break;
    case SpriteOpen: open(); break;
    case SpriteSave: saveCommand(false); break;
    case SpriteSaveAs: saveCommand(true); break;
    case SpriteQuit: requestClose(kExitCancel); break;
    default: break;
    }
}

void WSpriteEditor::onAnimationsButton(const ButtonPressEvent&)
{
    showAnimationsMenu();
}

void WSpriteEditor::onSequencesButton(const ButtonPressEvent&)
{
    // The numbers 0 to 9 are matched by the cases of onSequenceMenu, so an entry added or
    // renumbered here needs the same change there.
    openCommandMenu(Rect{width() - 196, height() / 2 + 18, width() - 4, height() / 2 + 28},
                    {{"Add Sequence", 0}, {"Delete Sequence", 1}, {"Edit Sequence", 2}, {"Add to Sequence", 3},
                     {"Rename Sequence", 4}, {"Find Sequence", 5}, {"Sort Sequences", 6}, {"Add Dodge Sequences", 7},
                     {"Check Sequence Names", 8}, {"Insert Key Frame", 9}},
                    &WSpriteEditor::onSequenceMenu);
}

void WSpriteEditor::onSequenceMenu(const WindowEvent& event)
{
    switch (takeMenuCommand(event)) {
    case 0: addSequence(); break;
    case 1: deleteSequence(); break;
    case 2: editSequence(); break;
    case 3: appendToSequence(); break;
    case 4: renameSequence(); break;
    case 5: findSequenceByName(); break;
    case 6: sortSequences(); break;
    case 7: addDodgeSequences(); break;
    case 8: checkSequenceNames(); break;
    // Opens the second menu from within the handler of the first, after takeMenuCommand has
    // already emptied the map.
    case 9: showKeyFrameMenu(); break;
    default: break;
    }
}

bool WSpriteEditor::onKeyPress(uint8_t keyCode, uint8_t character, KeyModifiers modifiers)
{
    const bool ctrl = (modifiers & kModCtrl) != 0;
    const bool hasAnimations = sprite_->getAnimationCount() > 0;
    // Ctrl is tested before Alt, so Ctrl+Alt+R renames and does not insert a repeat. With either
    // key held, the plain keys further down are never reached.
    if (ctrl) {
        switch (keyCode) {
        case 'O': open(); break;
        case 'S': saveCommand(false); break;
        case 'A': onImportAnimation(); break;
        case 'D': addDodgeSequences(); break;
        case 'E': editSequence(); break;
        case 'R': renameSequence(); break;
        case 'Z': addSequence(); break;
        default: break;
        }
        return true;
    }
    if ((modifiers & kModAlt) != 0) {
        if (keyCode == 'R')
            insertKeyFrame(KeyAnimRepeat);
        return true;
    }
    switch (keyCode) {
    case kSpriteKeyLeft:
    case kSpriteKeyRight:
        if (hasAnimations) {
            const int32_t last = std::max(0, sprite_->getAnimationFrameCount(0) - 1);
            // Stops at both ends and does not go round: at 0, Left stays at 0. The scroller is
            // then moved to match, so both show the same rotation.
            preview_->rotation = std::clamp(preview_->rotation + (keyCode == kSpriteKeyLeft ? -1 : 1), 0, last);
            rotationScroller_->setPosition(preview_->rotation, false);
            preview_->invalidate();
        }
        return true;
    case kSpriteKeyUp:
        if (hasAnimations) {
            // Goes up one raw row without following codes, so the row may hold a code and the
            // preview then shows no figure.
            fillSequenceList(selectedSequence(), std::max(0, frameList_->getSelectedIndex() - 1));
            preview_->recomputeGroundOffset();
            showStep();
        }
        return true;
    case kSpriteKeyDown:
        if (hasAnimations) {
            // Uses the playback step, so codes are followed and the position can jump. The offset
            // is then summed anew for the position reached, as for an entry picked in the list.
            preview_->advanceFrame();
            preview_->recomputeGroundOffset();
            fillSequenceList(selectedSequence(), preview_->position());
            showStep();
        }
        return true;
    // The neighbour's index may be out of range here, as fillSequenceList turns that into 0. The
    // position is carried over, and one past the new sequence's end shows no figure.
    case kSpriteKeyPageUp: fillSequenceList(selectedSequence() - 1, preview_->position()); return true;
    case kSpriteKeyPageDown: fillSequenceList(selectedSequence() + 1, preview_->position()); return true;
    default: break;
    }
    // The plain characters come last, once the codes for the arrow and page keys have been ruled
    // out.
    if (character == ' ' && hasAnimations)
        play();
    else if (character == 'b' || character == 'B')
        stop();
    return true;
}

} // namespace kyv
