// The sprite editor's Animations menu: animations built from rendered
// frames, replaced, deleted and renamed, a sprite configuration applied, and
// a folder of single-frame renders converted into sprite files.
#include <memory>

#include "common/WKYVStatus.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/gui/WInputBox.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WMessageBox.h"
#include "halcyx/gui/WPullDown.h"
#include "halcyx/gui/WPullDownItem.h"
#include "halcyx/sprite/AnimationImporter.h"
#include "halcyx/window/ExitCode.h"
#include "halcyx/window/WindowEvent.h"
#include "sprite/SpriteImport.h"
#include "sprite/WSpriteBox.h"
#include "sprite/WSpriteEditor.h"

namespace kyv {

using namespace halcyx;

namespace {

// The values start at 0, so the -1 that takeMenuCommand gives for a menu closed without a choice
// matches no command and ends in the default case of onAnimationMenu.
enum AnimationCommand : int32_t {
    AnimImport,
    AnimImportSingle,
    AnimImportConfig,
    AnimReplace,
    AnimDelete,
    AnimDeleteUnused,
    AnimRename,
    AnimImportDirectory
};

const char* const kDeleteWarning = "Are you sure? Deleting an animation will delete sprite sequences that use this animation.";

// A progress window over the editor while it is on a screen; otherwise a silent one.
std::unique_ptr<Status> progressOver(WWindow* editor)
{
    if (editor->manager())
        return std::make_unique<WKYVStatus>(editor);
    return std::make_unique<Status>();
}

// Only the Yes exit code counts as consent; any other way of closing the box reads as a refusal.
bool confirm(WWindow* parent, const char* caption, const char* text)
{
    return WMessageBox::ask(parent, WideString(caption), WideString(text), kExitYes | kExitNo) == kExitYes;
}

// The folder conversion's questions and boxes over the editor; animations and
// files go through the editor's own operations.
class EditorFolderHooks : public SpriteFolderHooks {
public:
    // The editor is held by reference and must outlive the hooks; importDirectory keeps them on
    // its stack for one conversion.
    explicit EditorFolderHooks(WSpriteEditor& editor) : editor_(editor) {}
    int32_t askOverwrite(const WideString& name) override { return askOverwriteBox(&editor_, name); }
    void showError(const WideString& message) override { WMessageBox::showError(&editor_, message); }
    // Each converted sprite becomes the document, shown as soon as it is made.
    void onNewDocument(Sprite& sprite) override { editor_.preview()->setSprite(&sprite); }
    // The sprite argument is ignored: loadAnimation appends to the editor's own sprite_, so the
    // sprite being converted must be that one when this is called. A failed load also shows the
    // editor's own error box.
    bool appendSingleFrame(Sprite&, const WideString& png) override { return editor_.loadAnimation(png, true); }
    bool writeSprite(Sprite&, const WideString& path) override
    {
        // writeFile takes no path, so the target is set first. The conversion therefore moves the
        // editor's current path from file to file.
        editor_.setCurrentPath(path);
        return editor_.writeFile();
    }

private:
    WSpriteEditor& editor_;
};

} // namespace

// Asks with four buttons and returns the exit code of the modal run. The box is 400 by 100 and
// centred in the window: in one of 1000 by 700 it covers 300,300 to 700,400. In a window narrower
// than 400 the left edge goes negative.
int32_t askOverwriteBox(WWindow* window, const WideString& name)
{
    const int32_t left = (window->width() - 400) / 2;
    const int32_t top = (window->height() - 100) / 2;
    auto* box = new WMessageBox(window, Rect{left, top, left + 400, top + 100}, WideString("Warning"),
                                name + WideString(" exists, overwrite?"),
                                {WideString("Yes"), WideString("Yes to All"), WideString("No"), WideString("No to All")});
    return box->runModal();
}

void WSpriteEditor::showAnimationsMenu()
{
    // Each caption is paired with the command that comes back through onAnimationMenu, so a new
    // entry needs a value in the enum, a pair here and a case there.
    openCommandMenu(Rect{width() - 196, 62, width() - 4, 72},
                    {{"Import Animation", AnimImport}, {"Import Single Frame", AnimImportSingle},
                     {"Import Sprite Cfg", AnimImportConfig}, {"Replace Animation", AnimReplace},
                     {"Delete Animation", AnimDelete}, {"Delete Unused Animations", AnimDeleteUnused},
                     {"Rename Animation", AnimRename}, {"Dir of Single frame sprites", AnimImportDirectory}},
                    &WSpriteEditor::onAnimationMenu);
}

void WSpriteEditor::onAnimationMenu(const WindowEvent& event)
{
    // Taking the command also forgets the menu, so it is done once per event and the result is
    // switched on directly.
    switch (takeMenuCommand(event)) {
    case AnimImport: onImportAnimation(); break;
    case AnimImportSingle: onImportSingleFrame(); break;
    case AnimImportConfig: onImportConfig(); break;
    case AnimReplace: onReplaceAnimation(); break;
    case AnimDelete: onDeleteAnimation(); break;
    case AnimDeleteUnused: onDeleteUnusedAnimations(); break;
    case AnimRename: onRenameAnimation(); break;
    case AnimImportDirectory: onImportDirectory(); break;
    default: break;
    }
}

// The path is both the starting point and the answer. Callers pass animationPath_ or configPath_
// itself, so a chosen file is where the next dialog starts.
bool WSpriteEditor::askImportPath(WideString& path, const WideString& caption)
{
    // The import folders are made on first use, so that the dialog opens in them.
    makeFoldersOf(path);
    return askFilePath(false, path, caption);
}

// Appends to the current sprite but leaves the modified mark to the menu handlers, because the
// folder conversion uses this method too.
bool WSpriteEditor::loadAnimation(const WideString& path, bool singleFrame)
{
    AnimationImporter importer;
    bool ok = false;
    {
        // The inner block destroys the progress window before an error box can open over the
        // editor.
        std::unique_ptr<Status> progress = progressOver(this);
        ok = importer.import(path, *progress, singleFrame);
    }
    // A failed import returns before the sprite or the lists are touched.
    if (!ok) {
        WMessageBox::showError(this, WideString("failed load"));
        return false;
    }
    sprite_->addAnimation(importer.result());
    importer.reset();
    // The new animation is the last one, so with three present before, the count is now 4 and row
    // 3 is asked for.
    fillAnimationList(sprite_->getAnimationCount() - 1);
    setRotationRange(0);
    return true;
}

// Puts the new animation at the same index, so the others keep theirs. The index must be a valid,
// non-negative one, as it is narrowed to 16 bits below. Refilling the list and marking the
// document are left to onReplaceAnimation.
bool WSpriteEditor::reloadAnimation(const WideString& path, int32_t index)
{
    AnimationImporter importer;
    bool ok = false;
    {
        std::unique_ptr<Status> progress = progressOver(this);
        ok = importer.import(path, *progress, false);
    }
    if (!ok) {
        WMessageBox::showError(this, WideString("failed load"));
        return false;
    }
    sprite_->setAnimation(importer.result(), static_cast<uint16_t>(index));
    return true;
}

bool WSpriteEditor::readSpriteConfig(const WideString& path)
{
    // The file is read into a local configuration first, so a failed read leaves the sprite, the
    // preview and the modified mark as they were.
    SpriteConfig config;
    if (!loadSpriteConfig(path, config))
        return false;
    applySpriteConfig(*sprite_, config);
    preview_->setBoundingBox(config.box[0], config.box[1], config.box[2]);
    preview_->setFootPosition(config.foot.x, config.foot.y);
    markModified();
    return true;
}

bool WSpriteEditor::importDirectory(const WideString& path, Status& status)
{
    EditorFolderHooks hooks(*this);
    const bool ok = convertSpriteFolder(path, status, hooks, sprite_);
    // Done whatever the result, because onNewDocument may have pointed the preview at another
    // sprite during the conversion.
    preview_->setSprite(sprite_.get());
    if (ok) {
        fillAnimationList(0);
        fillSequenceList(0, 0);
    }
    return ok;
}

void WSpriteEditor::onImportAnimation()
{
    if (!askImportPath(animationPath_, WideString("Import an animation")))
        return;
    // A cancelled dialog or a failed load leaves the document unmarked.
    if (loadAnimation(animationPath_, false)) {
        markModified();
        showHeaderFields();
    }
}

void WSpriteEditor::onImportSingleFrame()
{
    if (!askImportPath(animationPath_, WideString("Import an animation")))
        return;
    if (loadAnimation(animationPath_, true)) {
        markModified();
        showHeaderFields();
    }
}

void WSpriteEditor::onImportConfig()
{
    if (askImportPath(configPath_, WideString("Import a sprite config")))
        readSpriteConfig(configPath_);
    // Runs after a cancel or a failed read as well; the modified mark is set inside
    // readSpriteConfig, only on success.
    showHeaderFields();
}

void WSpriteEditor::onReplaceAnimation()
{
    const int32_t index = animationList_->getSelectedIndex();
    if (sprite_->getAnimationCount() == 0 || index < 0) {
        WMessageBox::showError(this, WideString("You must have an animation selected to replace"));
        return;
    }
    if (!confirm(this, "Replace Animation?",
                 "Are you sure? Replace an animation could break sequences that use this animation."))
        return;
    // Playback stops before the dialog opens, so it stays stopped even when the import is then
    // cancelled.
    stop();
    // The short circuit keeps the old animation when no file is chosen; the lists are refilled
    // only after a successful exchange.
    if (!askImportPath(animationPath_, WideString("Import an animation")) || !reloadAnimation(animationPath_, index))
        return;
    fillAnimationList(index);
    markModified();
}

void WSpriteEditor::onDeleteAnimation()
{
    const int32_t index = animationList_->getSelectedIndex();
    // The last remaining animation can't be deleted. An empty sprite needs no test of its own:
    // with a count of 0, every index from 0 up fails the range check.
    if (sprite_->getAnimationCount() == 1 || index < 0 || index >= sprite_->getAnimationCount())
        return;
    if (!confirm(this, "Delete Animation?", kDeleteWarning))
        return;
    stop();
    // Read before the removal, which can delete sequences and so shift the rows.
    const int32_t sequence = selectedSequence();
    sprite_->removeAnimation(static_cast<uint16_t>(index));
    fillAnimationList(index - 1);
    // Selects the sequence before the old one, held at the first row: 3 gives 2, and 0 stays 0.
    fillSequenceList(std::max(0, sequence - 1), 0);
    preview_->invalidate();
    markModified();
}

void WSpriteEditor::onDeleteUnusedAnimations()
{
    if (!confirm(this, "Delete Unused Animations?", kDeleteWarning))
        return;
    sprite_->removeUnusedAnimations();
    fillAnimationList(0);
    // Refilling the sequence list also marks the document modified, so no separate call follows.
    fillSequenceList(0, 0);
}

void WSpriteEditor::onRenameAnimation()
{
    if (sprite_->getAnimationCount() == 0)
        return;
    // With no row selected the first animation is renamed; the count check above guarantees that
    // it exists.
    const int32_t index = std::max(0, animationList_->getSelectedIndex());
    const WideString name =
        WInputBox::ask(this, WideString("Rename Animation?"), WideString::fromUtf8(sprite_->getAnimationName(index).c_str()));
    sprite_->renameAnimationAt(index, name);
    fillAnimationList(index);
    markModified();
}

void WSpriteEditor::onImportDirectory()
{
    if (!askImportPath(configPath_, WideString("Import an directory")))
        return;
    bool ok = false;
    {
        std::unique_ptr<Status> progress = progressOver(this);
        ok = importDirectory(configPath_, *progress);
    }
    if (ok) {
        markModified();
        showHeaderFields();
    }
}

} // namespace kyv
