// The entity editor's two batch commands over folder trees of entity files:
// Print writes a table of chosen properties, Update saves every file again
// with template paths relative to the content folder.
#include <memory>
#include <vector>

#include "common/FileProcessor.h"
#include "common/WKYVStatus.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityRecords.h"
#include "game/world/World.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/gui/WFileDialog.h"
#include "halcyx/gui/WMessageBox.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/text/TOStream.h"
#include "halcyx/window/ExitCode.h"
#include "sprite/WEntityBool.h"
#include "sprite/WEntityEditor.h"

namespace kyv {

using halcyx::WideString;

namespace {

constexpr const char* kBatchSource = "sprite/wentity_editor";

// What Print's per-file step shares with the command: the template's class, the chosen columns and the
// stream of the running Print.
WideString printName; // the template's class
std::vector<uint8_t> printSelection;
halcyx::TOStream* printStream = nullptr;

// Runs the batch over the folder's entity files under a wait window (a plain status without a screen).
void runOverFolder(halcyx::WWindow* owner, const WideString& chosen, const FileProcessor::Operation& operation)
{
    WideString folder;
    halcyx::splitPath(chosen, &folder, nullptr, nullptr);
    FileProcessor files(folder, WideString("ent"), true);
    std::unique_ptr<WKYVStatus> wait = owner->manager() ? std::make_unique<WKYVStatus>(owner) : nullptr;
    halcyx::Status quiet;
    files.run(operation, wait ? static_cast<halcyx::Status&>(*wait) : quiet);
}

// Destroys an entity the batch read and frees its slot at once: a large tree would otherwise fill the
// entity table before the editor's next update sweeps it.
void destroyLoaded(EntityHandle handle)
{
    if (Entity* e = handle.get())
        e->destroy();
    if (World::current)
        World::current->entities().purgeDestroyedEntities();
}

} // namespace

void WEntityEditor::printEntities()
{
    WideString chosen("entities/.ent");
    if (!askPath(false, chosen, WideString("entity to print")))
        return;
    EntityHandle sample = loadEntityFile(chosen, -1);
    Entity* entity = sample.get();
    if (entity == nullptr || sample.index() == 0)
        return;
    printName = entity->className();
    printSelection.clear();
    const int32_t answer = (new WEntityBool(this, halcyx::Point{10, 10}, sample, printSelection))->runModal();
    if (answer == halcyx::kExitCancel) {
        destroyLoaded(sample);
        return;
    }
    WideString target("entities/.txt");
    halcyx::RefPtr<halcyx::File> file;
    if (askPath(true, target, WideString("Save As")))
        file = halcyx::fileManager.open(target, halcyx::openWrite);
    if (!file) {
        destroyLoaded(sample);
        return;
    }
    halcyx::TOStream out(file.get(), true);
    file.reset();
    printStream = &out;
    entity->printProperties(out, true, printSelection);
    destroyLoaded(sample);
    runOverFolder(this, chosen, [this](const WideString& path) { return printEntityFile(path); });
    printStream = nullptr;
}

bool WEntityEditor::printEntityFile(const WideString& path)
{
    EntityHandle handle = loadEntityFile(path, -1);
    Entity* entity = handle.get();
    if (entity == nullptr || handle.index() == 0)
        return true;
    if (entity->className().compare(printName) == 0 && printStream != nullptr)
        entity->printProperties(*printStream, false, printSelection);
    destroyLoaded(handle);
    return true;
}

void WEntityEditor::updateEntities()
{
    if (halcyx::WMessageBox::ask(this, WideString("Wait!"),
                                 WideString("Have you made a backup of all entities you are updating?"),
                                 halcyx::kExitYes | halcyx::kExitNo) != halcyx::kExitYes)
        return;
    WideString chosen("entities/.ent");
    if (!halcyx::WFileDialog::askOpen(this, chosen, WideString("Select dir to convert")))
        return;
    runOverFolder(this, chosen, [this](const WideString& path) { return updateEntityFile(path); });
}

bool WEntityEditor::updateEntityFile(const WideString& found)
{
    WideString path = found;
    Entity::stripCorePrefix(path);
    // A folder chosen in the dialog lists native paths: the content folder's part goes too.
    path = halcyx::fileManager.makeRelativePath(path);
    EntityHandle handle = loadEntityFile(path, -1);
    Entity* entity = handle.get();
    if (entity == nullptr || handle.index() == 0) {
        halcyx::reportErrorAt(halcyx::warningChannel, kBatchSource, __LINE__, "Failed to open entity file: %s",
                              path.toUtf8().c_str());
        return true;
    }
    entity->setEntPath(path);
    fixEntityPaths(handle, path);
    if (!saveEntityFile(path, handle))
        halcyx::reportErrorAt(halcyx::warningChannel, kBatchSource, __LINE__, "Failed to save entity file: %s",
                              path.toUtf8().c_str());
    destroyLoaded(handle);
    return true;
}

void WEntityEditor::fixEntityPaths(EntityHandle handle, const WideString& path)
{
    Entity* entity = handle.get();
    if (entity == nullptr)
        return;
    if (!entity->entPath().isEmpty()) {
        WideString entPath = entity->entPath();
        Entity::stripCorePrefix(entPath);
        entity->setEntPath(entPath);
        WideString head = entPath.substr(0, 8);
        head.toLower();
        if (head.compare(WideString("entities")) != 0) {
            halcyx::reportErrorAt(halcyx::warningChannel, kBatchSource, __LINE__, "Failed to update entity: %s",
                                  path.toUtf8().c_str());
            halcyx::reportErrorAt(halcyx::warningChannel, kBatchSource, __LINE__, "Failure caused by: %s",
                                  entPath.toUtf8().c_str());
        }
    }
    std::vector<EntityHandle> owned;
    entity->collectOwnedEntities(owned);
    for (EntityHandle child : owned)
        fixEntityPaths(child, path);
}

} // namespace kyv
