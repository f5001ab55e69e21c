#pragma once
// The sprite editor: one sprite file in memory, shown as its animations, its
// sequences and the entries of the selected sequence, with a preview that
// plays the sequence, the header fields (bounding box and foot position) and
// the step size of each entry. Closing it runs what its starter handed it.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

#include "halcyx/memory/RefCount.h"
#include "halcyx/sprite/Sprite.h"
#include "halcyx/string/WideString.h"
#include "halcyx/time/Timer.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {
class ButtonPressEvent;
class Event;
class ScrollEvent;
class Status;
class TimerTickEvent;
class WBackground;
class WButton;
class WCheckBox;
class WColorPickButton;
class WFPSBox;
class WScroller;
class WFloatBox;
class WIntBox;
class WListBox;
class WText;
class WindowEvent;
} // namespace halcyx

namespace kyv {

class WSegmentColorPicker;
class WSpriteBox;

class WSpriteEditor : public halcyx::WWindow {
public:
    // The first period of "Slow", in ms.
    static constexpr int32_t slowPeriod = 400;

    // The controls and a new, empty sprite; closer runs on a granted close.
    WSpriteEditor(halcyx::WWindow* parent, const halcyx::Rect& rect, std::function<void()> closer);
    ~WSpriteEditor() override;

    // True when not modified, else the save question's answer.
    bool canClose() override;
    // When it may close: the closer runs.
    void requestClose(int32_t code) override;
    bool onKeyPress(uint8_t keyCode, uint8_t character, halcyx::KeyModifiers modifiers) override;
    void layout() override;

    // File commands.
    void onNew();
    void newSprite();
    void open();
    // Reads the open path into a new sprite, taken only when read whole; true then.
    bool readFile();
    // Save (askPath false) or Save As; true when written or when nothing needed writing.
    bool saveCommand(bool askPath);
    bool writeFile();
    // "Save Changes?": true when the caller may go on.
    bool promptSaveChanges();

    // Lists.
    void fillAnimationList(int32_t index);
    // Rebuilds the sequence and frame lists, moves the preview and marks the document modified.
    void fillSequenceList(int32_t sequence, int32_t position);
    void showHeaderFields();
    // The five header boxes into the sprite (bounding-box values keep their low 8 bits) and the preview.
    void applyHeaderFields();
    void markModified();

    // Segment tints and background (the preview's only; never written to the file).
    // Makes segment i (0 Base, 1 Skin, 2 Hair, 3 TC1) the picker's and shows its tint there.
    void selectSegment(int32_t segment);
    // The selected segment's tint becomes white with no amount and no desaturation.
    void resetSegmentColor();
    // The picker changed: its tint becomes the preview's tint of the selected segment.
    void onSegmentColorChanged(const halcyx::Event& event);
    // The swatch changed: its colour becomes the preview's background.
    void onBackgroundColorChanged(const halcyx::Event& event);

    // Playback.
    void play();
    void playSlow();
    void stop();

    // Sequences menu.
    enum KeyFrameKind : int32_t {
        KeyLeftFootstep,
        KeyRightFootstep,
        KeySoundStart,
        KeyWeaponFire,
        KeyWeaponRelease,
        KeyAnimRepeat,
        KeyAnimGoto,
        KeyAnimDelay,
        KeyAnimRate,
        KeyStartOverlay,
        KeyPickup,
        KeySpecial,
        keyFrameKindCount
    };
    void addSequence();
    void deleteSequence();
    // Replaces the entries by the typed list, only when the box closes with Ok.
    void editSequence();
    void appendToSequence();
    void renameSequence();
    void findSequenceByName();
    void sortSequences();
    // Inserts a key frame at the selected frame row (Anim Repeat at the end), with its prompted values.
    void insertKeyFrame(int32_t kind);
    // StandDodgeOne and the others from the getup sequences; getups of fewer than three frames are reported.
    void addDodgeSequences();
    // Two boxes: the standard names no sequence has, and the sequence names not among them.
    void checkSequenceNames();
    void showKeyFrameMenu();
    // The standard sequence names, in order.
    static const std::vector<const char*>& standardSequenceNames();
    // Text to integer: blanks, a sign, the digits up to the first other character; else 0.
    static int32_t textToInt(const halcyx::WideString& text);
    // A comma-separated list, empty parts kept (as 0).
    static std::vector<int32_t> parseList(const halcyx::WideString& text);

    // Animations menu.
    void showAnimationsMenu();
    void onImportAnimation();
    void onImportSingleFrame();
    void onImportConfig();
    void onReplaceAnimation();
    void onDeleteAnimation();
    void onDeleteUnusedAnimations();
    void onRenameAnimation();
    void onImportDirectory();
    // Builds an animation of the PNG (or of every frame of its folder) and appends it; true when done.
    bool loadAnimation(const halcyx::WideString& path, bool singleFrame);
    // Builds an animation of every frame of the PNG's folder in place of the one at the index.
    bool reloadAnimation(const halcyx::WideString& path, int32_t index);
    // Bounding box, foot position and material of a configuration into the header; true when read.
    bool readSpriteConfig(const halcyx::WideString& path);
    // One sprite file per configuration of the path's folder; true when every one was converted.
    bool importDirectory(const halcyx::WideString& path, halcyx::Status& status);
    const halcyx::WideString& animationPath() const { return animationPath_; }
    void setAnimationPath(const halcyx::WideString& path) { animationPath_ = path; }
    const halcyx::WideString& configPath() const { return configPath_; }
    void setConfigPath(const halcyx::WideString& path) { configPath_ = path; }

    halcyx::Sprite* sprite() const { return sprite_.get(); }
    WSpriteBox* preview() const { return preview_; }
    bool modified() const { return modified_; }
    const halcyx::WideString& currentPath() const { return currentPath_; }
    void setCurrentPath(const halcyx::WideString& path) { currentPath_ = path; }
    const halcyx::WideString& openPath() const { return openPath_; }
    void setOpenPath(const halcyx::WideString& path) { openPath_ = path; }
    halcyx::WListBox* sequenceList() const { return sequenceList_; }
    halcyx::WListBox* frameList() const { return frameList_; }
    halcyx::WListBox* animationList() const { return animationList_; }
    halcyx::WIntBox* boxField(int32_t i) const { return boxFields_[i]; }
    const halcyx::Timer& frameTimer() const { return frameTimer_; }
    // The selected sequence row (0 when none).
    int32_t selectedSequence() const;
    halcyx::WScroller* rotationScroller() const { return rotationScroller_; }
    WSegmentColorPicker* segmentPicker() const { return segmentPicker_; }
    int32_t selectedSegment() const { return selectedSegment_; }
    halcyx::WColorPickButton* backgroundSwatch() const { return backgroundSwatch_; }

private:
    // The text of an input box with the prompt (its exit code into exitCode).
    halcyx::WideString askText(const halcyx::WideString& prompt, const halcyx::WideString& initial,
                               int32_t* exitCode = nullptr);
    int32_t selectedFrameRow() const;
    void onSequenceMenu(const halcyx::WindowEvent& event);
    void onKeyFrameMenu(const halcyx::WindowEvent& event);
    bool askFilePath(bool save, halcyx::WideString& path, const halcyx::WideString& caption);
    void startPlayback(int32_t firstPeriod);
    void showStep();
    void onFrameTimer(const halcyx::TimerTickEvent& event);
    void onAnimationSelected(const halcyx::WindowEvent& event);
    void onSequenceSelected(const halcyx::WindowEvent& event);
    void onSequenceActivated(const halcyx::WindowEvent& event);
    void onFrameSelected(const halcyx::WindowEvent& event);
    void onHeaderFieldChanged(const halcyx::Event& event);
    void onStepSizeChanged(const halcyx::Event& event);
    void onAll(const halcyx::ButtonPressEvent& event);
    void onPlay(const halcyx::ButtonPressEvent& event);
    void onSlow(const halcyx::ButtonPressEvent& event);
    void onStop(const halcyx::ButtonPressEvent& event);
    void onFlag(const halcyx::Event& event);
    void onRotationScrolled(const halcyx::ScrollEvent& event);
    // The scroller reaches the rotation count of the animation + 10.
    void setRotationRange(int32_t animation);
    void onSegmentButton(const halcyx::ButtonPressEvent& event);
    void onReset(const halcyx::ButtonPressEvent& event);
    void onFileButton(const halcyx::ButtonPressEvent& event);
    void onAnimationsButton(const halcyx::ButtonPressEvent& event);
    void onSequencesButton(const halcyx::ButtonPressEvent& event);
    void onMenuCommand(const halcyx::WindowEvent& event);
    void onAnimationMenu(const halcyx::WindowEvent& event);
    // A pull-down at the rectangle whose entries run the handler; an entry
    // with an empty caption is a separator. takeMenuCommand gives the chosen
    // entry's command (-1 for none) and forgets the menu.
    using MenuHandler = void (WSpriteEditor::*)(const halcyx::WindowEvent&);
    void openCommandMenu(const halcyx::Rect& at, std::initializer_list<std::pair<const char*, int32_t>> entries,
                         MenuHandler handler);
    int32_t takeMenuCommand(const halcyx::WindowEvent& event);
    // The import dialog on the path (its folder made first); true when a file was chosen.
    bool askImportPath(halcyx::WideString& path, const halcyx::WideString& caption);

    halcyx::WideString openPath_;
    halcyx::WideString currentPath_;
    halcyx::WideString animationPath_;
    halcyx::WideString configPath_;
    bool modified_ = false;
    halcyx::WText* pathLabel_ = nullptr;
    halcyx::WText* modifiedLabel_ = nullptr;
    halcyx::WText* animationInfo_ = nullptr;
    halcyx::WText* sequenceInfo_ = nullptr;
    halcyx::WCheckBox* flags_[5] = {};
    halcyx::Timer frameTimer_;
    halcyx::WListBox* animationList_ = nullptr;
    halcyx::WListBox* sequenceList_ = nullptr;
    WSpriteBox* preview_ = nullptr;
    halcyx::WListBox* frameList_ = nullptr;
    halcyx::WFloatBox* stepBox_ = nullptr;
    halcyx::WIntBox* boxFields_[3] = {};
    halcyx::WIntBox* footFields_[2] = {};
    halcyx::WBackground* background_ = nullptr;
    halcyx::WButton* fileButton_ = nullptr;
    halcyx::WScroller* rotationScroller_ = nullptr;
    halcyx::WButton* segmentButtons_[4] = {};
    WSegmentColorPicker* segmentPicker_ = nullptr;
    int32_t selectedSegment_ = 0;
    halcyx::WButton* resetButton_ = nullptr;
    halcyx::WColorPickButton* backgroundSwatch_ = nullptr;
    halcyx::WFPSBox* fpsBox_ = nullptr;
    // The captions beside the controls, laid out by their place in the label table.
    std::vector<halcyx::WText*> labels_;
    halcyx::RefPtr<halcyx::Sprite> sprite_;
    std::map<halcyx::WWindow*, int32_t> menuCommands_;
    std::function<void()> closer_;
};

} // namespace kyv
