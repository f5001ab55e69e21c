// The world editor's Tools and View menu commands: the whole-map picture,
// the mission's sound file and sound zones, render flags, the actor dump,
// the tile list tools and the view switches.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "common/Options.h"
#include "common/RenderSwitches.h"
#include "common/WKYVStatus.h"
#include "editor/EditorState.h"
#include "editor/TileOperations.h"
#include "editor/WEditorMain.h"
#include "editor/WEditorMap.h"
#include "editor/WEditorZoneWindow.h"
#include "editor/WMinimapDlg.h"
#include "game/core/Attributes.h"
#include "game/core/Traits.h"
#include "game/entity/Entity.h"
#include "game/world/SoundZoneFile.h"
#include "game/world/World.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/gui/WFileDialog.h"
#include "halcyx/gui/WMessageBox.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapViewOptions.h"
#include "halcyx/text/TOStream.h"
#include "halcyx/window/ExitCode.h"

namespace kyv {

using halcyx::String;
using halcyx::WideString;

namespace {

// The switches' captions, in menu order.
constexpr const char* kViewCaptions[WEditorMain::ViewSwitchCount] = {
    "Origin",
    "Region",
    "Camera Boundary",
    "Place Height Guide",
    "Show Floor Tile Grid",
    "Placement Bounding Box",
    "Selection Bounding Box",
    "Show Tile Graphic",
    "Show Tile Bounding Box",
    "Show Tile Poly",
    "Show Level Zones",
    "Show Invisible Objects",
    "Show Invisible Tiles",
    "Level Ghosting",
    "Level Color Ghosting",
    "Flag Coloring",
    "Only show tiles on current level",
    "Reveal Cursor Position",
    "Stipple Reveal",
    "Enable Roof Popping",
    "Floor Hiding",
    "Enable Occlusion",
    "Antialiased Sprites",
    "Antialiased Tiles",
    "Dynamic Lighting",
    "Smooth Shading",
    "Dynamic Shadows",
    "Show Tile Info Pop Up",
};

// The settings field of a switch; null for Stipple Reveal (the map's view mode).
bool* viewField(int32_t which)
{
    // The three lists, this table, kViewCaptions and the ViewSwitch enum, are matched by position
    // alone, so a new switch needs an entry at the same index in each. Most entries point into the
    // editor settings, but the five from aaSprites to dynamicShadow point into the render
    // settings. The pointers lead to the live options, so writing through one changes the setting
    // itself.
    Options::Editor& e = options.editor;
    Options::Render& r = options.render;
    bool* const fields[WEditorMain::ViewSwitchCount] = {
        &e.viewOrigin,
        &e.viewRegion,
        &e.viewCameraBoundary,
        &e.viewPlaceHeight,
        &e.viewTileGrid,
        &e.viewPlacementBB,
        &e.viewSelectedTileBB,
        &e.viewGraphic,
        &e.viewBBox,
        &e.viewPoly,
        &e.viewZones,
        &e.viewInvisibleEntities,
        &e.viewInvisibleTiles,
        &e.viewLevelGhosting,
        &e.viewUnsaved,
        &e.viewFlags,
        &e.viewLevelHiding,
        &e.viewReveal,
        nullptr,
        &e.viewRoofPopping,
        &e.viewFloorHiding,
        &e.viewOcclusion,
        &r.aaSprites,
        &r.aaTiles,
        &r.dynamicLight,
        &r.smoothShade,
        &r.dynamicShadow,
        &e.viewTileInfo,
    };
    // An index outside the table gives null, the same answer as Stipple Reveal, so callers test
    // the pointer before using it.
    return which >= 0 && which < WEditorMain::ViewSwitchCount ? fields[which] : nullptr;
}

// The whole file's bytes; false when it does not open or read.
bool readBytes(const WideString& nativePath, std::vector<uint8_t>& bytes)
{
    halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.openNative(nativePath, halcyx::openRead);
    if (!file)
        return false;
    const int32_t length = file->length();
    // A negative length counts as a failed read, and must be caught before the cast below turns it
    // into a huge size.
    if (length < 0)
        return false;
    bytes.resize(static_cast<size_t>(length));
    // An empty file succeeds without a read. A short read fails, and bytes then keeps its full
    // size with contents that must not be used.
    return length == 0 || file->read(bytes.data(), length) == length;
}

// Copies a file between native paths. Without replace an existing target fails the copy, whatever it
// holds; with it the target is replaced (one holding the same bytes already is left as it is).
bool copyNative(const WideString& source, const WideString& target, bool replace)
{
    // Checked before the source is read, so a refused copy costs no reading. The answer is used
    // again below to decide whether a comparison is worthwhile.
    const bool exists = halcyx::fileManager.existsNative(target);
    if (exists && !replace)
        return false;
    std::vector<uint8_t> bytes;
    if (!readBytes(source, bytes))
        return false;
    if (exists) {
        std::vector<uint8_t> existing;
        // When the old target cannot be read, or differs in length or content, control falls
        // through and the file is written anew.
        if (readBytes(target, existing) && existing == bytes)
            return true;
    }
    halcyx::RefPtr<halcyx::File> out = halcyx::fileManager.openNative(target, halcyx::openWrite);
    if (!out)
        return false;
    const int32_t n = static_cast<int32_t>(bytes.size());
    // The copy counts as done only when every byte was taken and the flush returned 0. An empty
    // source skips the write, but its target is still opened and flushed.
    return (n == 0 || out->write(bytes.data(), n) == n) && out->flush() == 0;
}

// Makes every missing folder along a content path, outermost first; false when one cannot be made.
bool makeFolders(const WideString& folder)
{
    if (folder.isEmpty())
        return false;
    if (halcyx::fileManager.exists(folder))
        return true;
    // The added slash lets the loop treat the last folder like the others. For
    // "min_tile_set/tiles" the prefixes are "min_tile_set/" and then "min_tile_set/tiles/", each
    // made only if it does not exist, so a parent is there before its child.
    const std::string path = folder.toUtf8() + "/";
    for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const WideString prefix = WideString::fromUtf8(path.substr(0, slash + 1).c_str());
        if (!halcyx::fileManager.exists(prefix) && !halcyx::fileManager.makeFolder(prefix))
            return false;
    }
    return true;
}

// The format must hold exactly one %s, which receives the path as UTF-8. A message longer than
// 1023 bytes is cut to fit the buffer.
void showError(halcyx::WWindow* over, const char* format, const WideString& path)
{
    char text[1024];
    std::snprintf(text, sizeof text, format, path.toUtf8().c_str());
    halcyx::WMessageBox::showError(over, WideString::fromUtf8(text));
}

// A tile name a mission may list for copying: a content path under "tiles/".
bool isCopyableTileName(const String& name)
{
    const std::string text(name.c_str());
    // The length test demands at least one character after the prefix, so "tiles/" alone is
    // refused. Case does not matter: "Tiles/a.til" passes the prefix test.
    return halcyx::isContentPath(name) && text.size() > 6 &&
        halcyx::compareIgnoringCase(text.substr(0, 6).c_str(), "tiles/") == 0;
}

} // namespace

// ---- View

const char* WEditorMain::viewCaption(int32_t which)
{
    // An unknown switch gets an empty caption, not null, so the result can be used as text without
    // a test.
    return which >= 0 && which < ViewSwitchCount ? kViewCaptions[which] : "";
}

bool WEditorMain::viewSwitch(int32_t which)
{
    // This switch has no settings field: its state belongs to the current map, so it reads as off
    // while no world is loaded and can change when another world becomes current.
    if (which == ViewStippleReveal)
        return World::current && World::current->map().viewMode == 1;
    const bool* field = viewField(which);
    return field != nullptr && *field;
}

void WEditorMain::toggleView(int32_t which)
{
    if (which == ViewStippleReveal) {
        if (World::current) {
            int32_t& mode = World::current->map().viewMode;
            // Every mode other than 1 turns into 1, and 1 turns into 0. A map in mode 2 therefore
            // goes to 1 and then to 0, and does not get its 2 back.
            mode = mode != 1 ? 1 : 0;
        }
    } else if (bool* field = viewField(which)) {
        *field = !*field;
    }
    // The drawing reads its own copy of the options, so a flipped setting has no effect there
    // until it is copied over.
    applyViewOptions();
    if (which != ViewTileInfo && mapView_ != nullptr)
        mapView_->invalidate();
}

void WEditorMain::applyViewOptions()
{
    // Only part of the switches are copied here. Origin, region, camera boundary, place height,
    // tile grid, the placement and selection boxes, zones and tile info have no assignment below,
    // so flipping one of them changes just the settings field.
    const Options::Editor& view = options.editor;
    halcyx::MapViewOptions& map = halcyx::mapViewOptions;
    map.revealCursor = view.viewReveal;
    map.roofPopping = view.viewRoofPopping;
    map.showTileGraphic = view.viewGraphic;
    map.showTileBoundingBox = view.viewBBox;
    map.showTilePoly = view.viewPoly;
    map.flagColoring = view.viewFlags;
    map.showInvisibleObjects = view.viewInvisibleEntities;
    map.showInvisibleTiles = view.viewInvisibleTiles;
    map.levelGhosting = view.viewLevelGhosting;
    // The level colour ghosting switch is stored in the field viewUnsaved. viewField uses the same
    // field for that menu entry, and the two places must stay in step.
    map.levelColorGhosting = view.viewUnsaved;
    map.onlyCurrentLevel = view.viewLevelHiding;
    map.floorHiding = view.viewFloorHiding;
    map.occlusion = view.viewOcclusion;
    // The selection's colour and weight are no switches of the menu, but they travel with them, so
    // a changed tint also needs a call of this method to reach the map drawing.
    map.selectionColour = view.tintHL;
    map.selectionWeight = view.alphaHL;
    map.dynamicLighting = options.render.dynamicLight;
    map.dynamicShadows = options.render.dynamicShadow;
    applyRenderSwitches();
}

WMinimapDlg* WEditorMain::showMiniMap()
{
    // Each call builds another dialog, 400 by 400 units in size; one opened earlier is neither
    // looked up nor reused.
    return new WMinimapDlg(this, halcyx::Rect{0, 0, 400, 400}, mapView_);
}

// ---- Tools

void WEditorMain::makePicture()
{
    // The progress window exists only when this window has a manager. Without one a null pointer
    // is passed on and the picture is drawn with no progress shown. The window goes away when the
    // method returns.
    std::unique_ptr<WKYVStatus> wait = manager() ? std::make_unique<WKYVStatus>(this) : nullptr;
    World& world = *World::current;
    world.map().renderWholeMap(halcyx::fileManager.getRealPath(documentPath_), &world, wait.get());
}

void WEditorMain::importSoundsFile()
{
    WideString path;
    if (!halcyx::WFileDialog::askOpen(dialogParent(this), path, WideString("Open")))
        return;
    WideString content;
    // toContentPath has already shown its error box when it refuses a path, so nothing more is
    // reported here.
    if (!toContentPath(path, content))
        return;
    World& world = *World::current;
    // The mission's sound file comes first because the ambient sounds and the music are rebuilt
    // from what it loaded.
    world.loadMissionSoundFile(content);
    world.loadAmbientSoundTable();
    world.loadAmbientMusicSettings();
    undoStack_->resetModified();
}

void WEditorMain::importSoundZones()
{
    WideString path;
    if (!halcyx::WFileDialog::askOpen(dialogParent(this), path, WideString("Open")))
        return;
    halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.openNative(path, halcyx::openRead);
    if (!file)
        return;
    halcyx::BIStream in(file.get(), true);
    // From here on the file is reached through the stream alone; the local reference is empty.
    file.reset();
    // The whole file is read before any zone changes: a short or foreign file keeps the zones.
    if (!importSoundZoneFile(in, *World::current))
        return;
    // The panel is told to read the zones again, since the import replaced the ones it was
    // showing.
    if (zonePanel_ != nullptr)
        zonePanel_->refresh();
    // The zones are no step of the history, which stays; the mission counts as changed.
    undoStack_->markChanged();
}

void WEditorMain::exportSoundZones()
{
    // The target is derived from the browse path and not from the document path, so without one
    // there is no name to write under and nothing happens.
    if (browsePath_.isEmpty())
        return;
    WideString folder;
    WideString name;
    halcyx::splitPath(browsePath_, &folder, &name, nullptr);
    // The old extension is dropped, not kept: a browse path "maps/town.abc" gives "maps/town.szn".
    // This is a content path, hence open below and not openNative.
    const WideString path = halcyx::makePath(folder, name, WideString("szn"));
    halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(path, halcyx::openWrite);
    if (!file)
        return;
    halcyx::BOStream out(file.get(), true);
    file.reset();
    writeSoundZoneFile(out, *World::current);
}

void WEditorMain::dumpActors()
{
    World& world = *World::current;
    halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(WideString("user/dump_actors.txt"), halcyx::openWrite);
    if (!file)
        return;
    halcyx::TOStream out(file.get(), true);
    file.reset();

    // The team and player are worked out once per actor and kept beside it, so the sort and the
    // headings use the same values.
    struct Row {
        Entity* actor;
        int32_t team;
        int32_t player;
    };
    std::vector<Row> rows;
    const EntityTable& table = world.entities();
    // Slot 0 is passed over. A handle is built from each slot's number and its present serial, and
    // a slot whose handle gives no entity, or one that is no actor, is left out.
    for (uint32_t i = 1; i < table.slotCount(); ++i) {
        Entity* entity = EntityHandle(static_cast<uint16_t>(i), table.slot(i).serial).get();
        if (entity == nullptr || !entity->isActor())
            continue;
        const int32_t player = entity->playerIndex();
        // An actor whose player index is out of range is filed under team 0 but keeps its raw
        // index. With index -1 it sorts ahead of player 0 in that team.
        const bool valid = player >= 0 && static_cast<size_t>(player) < world.players.size();
        rows.push_back({entity, valid ? world.players[static_cast<size_t>(player)].info.team : 0, player});
    }
    // The headings below are written only when a value changes, so rows of one team, and of one
    // player within it, must lie together. The stable sort keeps actors of the same player in slot
    // order.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return a.team != b.team ? a.team < b.team : a.player < b.player;
    });

    char line[2048];
    int32_t lastTeam = -1;
    int32_t lastPlayer = -1;
    int64_t total = 0;
    for (const Row& row : rows) {
        if (row.team != lastTeam) {
            lastTeam = row.team;
            // A team number without an entry in the world's list gets no heading, but its actors
            // are still written. The player heading below follows the same rule.
            if (row.team >= 0 && static_cast<size_t>(row.team) < world.teams.size()) {
                std::snprintf(line, sizeof line, "\nTEAM(%s)\n=============================\n",
                              world.teams[static_cast<size_t>(row.team)].name.toUtf8().c_str());
                out.writeText(line);
            }
        }
        if (row.player != lastPlayer) {
            lastPlayer = row.player;
            if (row.player >= 0 && static_cast<size_t>(row.player) < world.players.size()) {
                std::snprintf(line, sizeof line, "\tPLAYER(%s)\n\t-----------------------------\n",
                              world.players[static_cast<size_t>(row.player)].name.toUtf8().c_str());
                out.writeText(line);
            }
        }
        const Attributes* attributes = row.actor->getBaseAttributes();
        // An actor without base attributes is listed with 0 experience.
        const int32_t xp = attributes != nullptr ? attributes->traits.value(Traits::Experience) : 0;
        const bool bound = row.actor->isPlacedOnMap();
        std::snprintf(line, sizeof line, "\t\t%sName(%s)\t\tLevel(%d)\tXP(%d)\n", bound ? "" : "**UNBOUND** ",
                      row.actor->getName().toUtf8().c_str(), row.actor->getLevel(), xp);
        out.writeText(line);
        // Unplaced actors are listed with a mark and counted as actors, but their experience stays
        // out of the sum. Two actors with 100 and 50 points, the second unplaced, end as 2 actors
        // and 100 XP.
        if (bound)
            total += xp;
    }
    std::snprintf(line, sizeof line, "\n\n=====Total Actors: %d, Total XP: %d=====\n",
                  static_cast<int32_t>(rows.size()), static_cast<int32_t>(total));
    out.writeText(line);
}

void WEditorMain::setRenderFlag(uint16_t flag, bool on)
{
    // The change runs as an operation of the undo stack, so Undo can take it back; setting the
    // flag on the tiles directly would bypass the history.
    undoStack_->execute(std::make_unique<OperationSetRenderObjectFlag>(flag, on));
    redrawMap();
}

// ---- Tile list tools

void WEditorMain::resortTiles()
{
    std::unique_ptr<WKYVStatus> wait = manager() ? std::make_unique<WKYVStatus>(this) : nullptr;
    World::current->map().sortTiles(wait.get());
}

void WEditorMain::outputTileList()
{
    WideString path;
    // The same parent window serves the file dialog and the error box.
    halcyx::WWindow* over = dialogParent(this);
    if (!halcyx::WFileDialog::askSave(over, path, WideString("Save As")))
        return;
    halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.openNative(path, halcyx::openWrite);
    if (!file) {
        halcyx::WMessageBox::showError(over, WideString("Failed write!"));
        return;
    }
    halcyx::TOStream out(file.get(), true);
    file.reset();
    const halcyx::MapManager& map = World::current->map();
    // The list is written from index 0, so the count in the last line equals the number of name
    // lines above it.
    const size_t n = map.tileSetSize();
    for (size_t i = 0; i < n; ++i) {
        out.writeText(map.getTileName(static_cast<uint16_t>(i)).c_str());
        out.writeText("\r\n");
    }
    char total[96];
    std::snprintf(total, sizeof total, "The total number of tiles listed is: %d\r\n", static_cast<int32_t>(n));
    out.writeText(total);
}

void WEditorMain::updateTilesUsed()
{
    World::current->map().compactTileSet();
    undoStack_->resetModified();
}

void WEditorMain::refreshBorderGrids()
{
    World::current->map().markOutsideCamera();
    undoStack_->resetModified();
}

void WEditorMain::copyMinTileSet()
{
    halcyx::WWindow* over = dialogParent(this);
    // The question comes before any change, because the steps after it alter the open document's
    // tile list and not just the copied files.
    if (halcyx::WMessageBox::ask(over, WideString("Copy Min Tile Set - Warning!!!"),
                                 WideString("This operation is slow, continue?"),
                                 halcyx::kExitYes | halcyx::kExitNo) == halcyx::kExitNo)
        return;
    halcyx::MapManager& map = World::current->map();
    // Compacting first leaves only tiles in use, so the loop copies no others. It works on the map
    // being edited, and a copy that fails later does not bring the dropped entries back.
    map.compactTileSet();
    undoStack_->resetModified();

    std::unique_ptr<WKYVStatus> wait = manager() ? std::make_unique<WKYVStatus>(this) : nullptr;
    if (wait)
        wait->setTitle(WideString("Copying min tile set"));
    // The closing slash matters, as the target path is made by plain joining: "tiles/a.til"
    // becomes "min_tile_set/tiles/a.til", which keeps the source's folder layout.
    const WideString target("min_tile_set/");
    const size_t n = map.tileSetSize();
    for (size_t i = 1; i < n; ++i) {
        const String name = map.getTileName(static_cast<uint16_t>(i));
        // The names come from a mission that may have been shared: only tiles of the content folder are copied.
        if (name.isEmpty() || !isCopyableTileName(name))
            continue;
        const WideString source = halcyx::pathText(name);
        const WideString destination = target + source;
        WideString folder;
        halcyx::splitPath(destination, &folder, nullptr, nullptr);
        // Done for each tile, since names may lie in different subfolders. makeFolders returns at
        // once when the folder is already there.
        if (!makeFolders(folder)) {
            // The progress window is taken down before the error box opens. Tiles copied up to
            // this point stay on disk.
            wait.reset();
            showError(over, "Failed to create directory %s", folder);
            return;
        }
        const WideString real = halcyx::fileManager.getRealPath(source);
        // Replacing is allowed, so a repeated run brings changed tiles up to date and leaves
        // identical ones unwritten.
        if (!copyNative(real, halcyx::fileManager.getRealPath(destination), true)) {
            wait.reset();
            showError(over, "Failed to copy file %s", real);
            return;
        }
        // Progress counts list positions, not copied files: with 4 entries it reports 1, 2 and 3
        // of 4, and a skipped name reports nothing.
        if (wait)
            wait->setProgress(static_cast<int32_t>(i), static_cast<int32_t>(n));
    }
    // These two files are copied by name, whether or not the map's tile list mentions them.
    for (const char* special : {"tiles/SPECIAL_corrupt_tile.til", "tiles/SPECIAL_no_tile.til"}) {
        const WideString source(special);
        const WideString real = halcyx::fileManager.getRealPath(source);
        if (!makeFolders(WideString("min_tile_set/tiles")) ||
            !copyNative(real, halcyx::fileManager.getRealPath(target + source), false)) {
            wait.reset();
            showError(over, "Failed to copy file %s", real);
            return;
        }
    }
}

} // namespace kyv
