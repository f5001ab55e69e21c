#pragma once
// What the world editor tests share: the themed test bed with a scratch
// content folder, the entity classes registered, a current world, and the
// editor's main window over the screen (its constructor makes a fresh empty
// 2560 x 2560 level). Tile files are written into the folder and added to
// the map's tile list; entities are made from registered classes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "editor/EditorState.h"
#include "editor/TileOperations.h"
#include "editor/WEditorMain.h"
#include "editor/WEditorMap.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityClassRegistry.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/world/World.h"
#include "halcyx/event/KeyCodes.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WEditBox.h"
#include "halcyx/gui/WFileDialog.h"
#include "halcyx/gui/WMessageBox.h"
#include "halcyx/gui/WTextList.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/Tile.h"
#include "halcyx/map/TileData.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/map/MapViewOptions.h"
#include "tests/game/widgets/GameWidgetsKit.h"
#include "tests/halcyx/map/MapFileTestSupport.h"
#include "tests/main_menu/MenuTestSupport.h"

namespace editortest {

using namespace gamewidgetstest;
using kyv::EntityHandle;
using kyv::World;

class EditorFixture : public GameWidgetsFixture {
protected:
    EditorFixture()
    {
        reports().clear();
        halcyx::setReportSink([](const char* text) { reports().push_back(text); });
        kyv::registerEntityClasses();
        World::clearMessageQueue();
        World::current = std::make_unique<World>();
        World::current->reset();
        kyv::selectedEntities.clear();
        kyv::entityClipboardFiles.clear();
        kyv::entityClipboardIds.clear();
        kyv::WEditorMap::lastPicked = EntityHandle();
        kyv::WEditorMap::lastCursor = halcyx::Integer3(-99999, 0, 0);
        editor = new kyv::WEditorMain(screen, nullptr);
    }
    ~EditorFixture() override
    {
        if (editor != nullptr && editor->isClosing())
            bed.manager().deleteClosedWindows();
        else
            delete editor;
        kyv::selectedEntities.clear();
        kyv::entityClipboardFiles.clear();
        kyv::entityClipboardIds.clear();
        kyv::palettePreview = EntityHandle();
        kyv::paletteEntityFile = WideString();
        kyv::WEditorMain::registerWithClient(nullptr);
        World::current.reset();
        halcyx::setReportSink(nullptr);
    }

    static World& world() { return *World::current; }
    static halcyx::MapManager& map() { return World::current->map(); }
    halcyx::UndoStack& stack() { return editor->undoStack(); }
    kyv::WEditorMap& view() { return *editor->mapView(); }

    // The bytes of a tile file of the sizes with one small picture.
    static std::string tileFileBytes(uint8_t x, uint8_t y, uint8_t z, uint8_t type = 0)
    {
        RefPtr<halcyx::Tile> tile = makeRef<halcyx::Tile>(x, y, z, Point{3, 4}, Point{12, 10}, 2);
        tile->type = type;
        RefPtr<halcyx::ImageZAR> picture = halcyx::ImageZAR::constructFromImage(solid(12, 10, Color32::red).get(), 0);
        RefPtr<halcyx::TileData> data = makeRef<halcyx::TileData>(picture.get(), 0, 0);
        return maptest::bytesOf([&](halcyx::BOStream& out) {
            tile->write(out);
            data->write(out);
        });
    }
    // Writes a tile file under the content folder ("tiles/<name>.til"); its path.
    std::string writeTile(const std::string& name, uint8_t x = 6, uint8_t y = 1, uint8_t z = 6, uint8_t type = 1)
    {
        const std::string path = "tiles/" + name + ".til";
        halcyx::test::writeBytes(folder_ / path, tileFileBytes(x, y, z, type));
        return path;
    }
    // A tile file added to the map's tile list; its index.
    uint16_t addTile(const std::string& name, uint8_t x = 6, uint8_t y = 1, uint8_t z = 6, uint8_t type = 1)
    {
        return map().addTileName(halcyx::String(writeTile(name, x, y, z, type).c_str()));
    }
    // Places a tile through the undo stack; its id.
    int32_t place(uint16_t tile, halcyx::Integer3 at)
    {
        auto op = std::make_unique<kyv::OperationPlaceTiles>(tile, at);
        const int32_t id = op->placed().front().serial;
        stack().execute(std::move(op));
        return id;
    }
    // Floor tiles (6 x 1 x 6, top at ground level) over a ground rectangle, straight onto the map.
    void layFloor(int32_t x0, int32_t z0, int32_t x1, int32_t z1)
    {
        const uint16_t floor = addTile("ground_floor");
        kyv::TileRecords records;
        for (int32_t x = x0; x < x1; x += 6)
            for (int32_t z = z0; z < z1; z += 6) {
                halcyx::MapObjectCore r;
                r.tileIndex = floor;
                r.box.minimum = halcyx::Integer3(x, 127, z);
                r.serial = halcyx::MapObjectCore::newSerial();
                records.push_back(r);
            }
        map().forEachRecordCall(records, halcyx::Integer3(), false);
    }
    // Every placed tile as (id, position, selected), sorted by id.
    struct Placed {
        int32_t id;
        halcyx::Integer3 at;
        bool selected;
        bool operator==(const Placed& o) const { return id == o.id && at == o.at && selected == o.selected; }
    };
    static std::vector<Placed> tiles()
    {
        std::vector<Placed> out;
        map().forEachTile([&](halcyx::MapObjectCore& t) { out.push_back({t.serial, t.box.minimum, t.isSelected()}); });
        std::sort(out.begin(), out.end(), [](const Placed& a, const Placed& b) { return a.id < b.id; });
        return out;
    }
    // A way point (a class whose records write and read) at a world position.
    static EntityHandle addWayPoint(const halcyx::Vector3& at)
    {
        const kyv::Entity::ClassType* type =
            kyv::EntityClassRegistry::global().classAt(kyv::findEntityClass(WideString("WayPoint")));
        kyv::Entity* entity = type->create(true);
        entity->serial = halcyx::MapObjectCore::newSerial(); // as an entity read from a file
        entity->position = at;
        entity->box.maximum = halcyx::Integer3(4, 8, 4); // a body to stand with
        entity->updateMapPlacement();
        return entity->handle();
    }
    static std::vector<int32_t> selectedIds()
    {
        std::vector<int32_t> ids;
        kyv::captureSelection(ids);
        return ids;
    }

    // Every report written while the case ran.
    static std::vector<std::string>& reports()
    {
        static std::vector<std::string> lines;
        return lines;
    }
    static bool reported(const std::string& part)
    {
        return std::any_of(reports().begin(), reports().end(),
                           [&](const std::string& r) { return r.find(part) != std::string::npos; });
    }

    // The screen point over a map point.
    Point screenPoint(const halcyx::Integer3& at) const
    {
        const Point local = editor->mapView()->worldToScreen(at);
        const Rect r = editor->mapView()->rect();
        return Point{r.left + local.x, r.top + local.y};
    }
    // The File menu's rows (the menu opens at y 22; rows of 18, separators of 8).
    static constexpr int32_t kOpenRow = 61;
    static constexpr int32_t kSaveAsRow = 115;
    static constexpr int32_t kQuitRow = 141;
    // Clicks a File menu entry: the button, then the entry's row.
    void fileMenu(int32_t y)
    {
        bed.input().click(Point{35, 10}).idle(2).move(Point{60, y}).click(Point{60, y}).idle(2);
    }
    // At one of the next polls with a modal window up, hands the window to the action.
    void onNextModal(std::function<void(WWindow*)> action, int32_t tries = 20)
    {
        bed.input().idle(1).then([this, action, tries] {
            WWindow* top = bed.manager().modalTop();
            if (top == nullptr && tries > 1) {
                onNextModal(action, tries - 1);
                return;
            }
            if (top != nullptr)
                action(top);
        });
    }
    // Answers the next message box with the button whose caption holds the text; notes the box's
    // title, or with noteMessage its message (laid out only when the style has a normal font).
    void answerBox(const std::string& button, bool noteMessage = false)
    {
        onNextModal([this, button, noteMessage](WWindow* top) {
            auto* box = dynamic_cast<halcyx::WMessageBox*>(top);
            if (box == nullptr) {
                boxes.push_back("<no box>");
                return;
            }
            boxes.push_back(noteMessage ? menutest::listText(box->textList()) : narrow(box->text()));
            for (size_t i = 0; i < box->buttons().size(); ++i)
                if (narrow(box->buttons()[i]->text()).find(button) != std::string::npos) {
                    box->requestClose(static_cast<int32_t>(i + 1));
                    return;
                }
            box->requestClose(0);
        });
    }
    // Types a path into the next file dialog (a content path is made native), or cancels it with an empty one.
    void typeIntoFileDialog(const std::string& path)
    {
        onNextModal([this, path](WWindow* top) {
            auto* dialog = dynamic_cast<halcyx::WFileDialog*>(top);
            if (dialog == nullptr) {
                boxes.push_back("<no dialog>");
                return;
            }
            boxes.push_back("dialog: " + narrow(dialog->text()));
            if (path.empty())
                dialog->requestClose(halcyx::kExitCancel);
            else
                acceptFileDialog(*dialog, path.front() == '/' ? path : (folder_ / path).string());
        });
    }
    // Types the path into the dialog's name box and presses its Open or Save button.
    static void acceptFileDialog(halcyx::WFileDialog& dialog, const std::string& path)
    {
        dialog.nameBox()->setText(WideString::fromUtf8(path.c_str()));
        for (WWindow* c = dialog.firstChild(); c; c = c->nextSibling())
            if (auto* button = dynamic_cast<halcyx::WButton*>(c);
                button && (narrow(button->text()) == "Open" || narrow(button->text()) == "Save")) {
                button->onMousePress(Point{2, 2}, 1, 0);
                button->onMouseRelease(Point{2, 2}, 1, 0);
                return;
            }
    }
    // The lines of a box's text, joined.
    static std::string boxText(const halcyx::WTextList* list)
    {
        return list ? narrow(list->text()) : std::string();
    }
    // The key code of a key name.
    static uint8_t keyCode(const char* name)
    {
        for (int32_t i = 0; i < halcyx::kKeyCodeCount; ++i)
            if (std::string(halcyx::keyNameTable[i]) == name)
                return static_cast<uint8_t>(i);
        return 0;
    }

    std::vector<std::string> boxes;
    kyv::WEditorMain* editor = nullptr;
};

} // namespace editortest
