#pragma once
// The world editor's tile palette: the tile files under "tiles/" as rows of
// thumbnails (folders first), filtered by direction tag, from which the
// user picks one tile or (with Shift or Ctrl) several into the placement
// slots; the picks are saved to and loaded from tile-set files (".tse":
// the header line "SavedTileSetV1.0", then one tile path per line, each
// ended by a line feed).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "halcyx/image/Image.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/string/String.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {
class ButtonPressEvent;
class WButton;
class CheckBoxChangeEvent;
class MapManager;
class TextChangedEvent;
class WCheckBox;
class WFloatBox;
class WListBox;
class WText;
class WindowEvent;
} // namespace halcyx

namespace kyv {

class WEditorTileWindow : public halcyx::WWindow {
public:
    // The header line of a tile-set file.
    static const char* const TileSetHeader;
    // The message shown when a pick or a tile-set file would need more slots than there are.
    static const char* const FullMessage;

    WEditorTileWindow(halcyx::WWindow* parent, const halcyx::Rect& rect);
    ~WEditorTileWindow() override;

    void draw(halcyx::DrawContext& context) override;
    void layout() override;
    // Paints no background of its own: the window under it paints there.
    bool isTransparent() const override { return true; }

    // Lists the current folder's sub-folders and the tile files the filter lets through.
    void refreshList();
    // Picks the tile of a path (added to the picks with add); false when the slots are full.
    bool pickTile(const halcyx::String& path, bool add);
    // Goes into a sub-folder, or back up one (never above "tiles/").
    void enterFolder(const halcyx::WideString& name);
    void goUp();
    // Sets the direction filter ("ALL", "_NE", "_SE", "_SW", "_NW", "NONE") and lists again.
    void setFilter(const halcyx::WideString& filter);
    // Sets the thumbnail scale (kept within 0.1 to 2.0) and lists again.
    void setScale(float scale);
    // Asks for a file and saves the picks (more than one) to it; "Failed write!" on failure.
    void saveTileSet();
    // Asks for a file and loads picks from it; "Failed read!" on failure.
    void loadTileSet();
    // Writes the picks to a tile-set file; false when it cannot be written.
    static bool writeTileSet(const halcyx::WideString& path, halcyx::MapManager& map);
    // Reads picks from a tile-set file into the slots; false (picks unchanged) when the
    // file cannot be opened or its header is wrong. Tiles whose files are missing or whose
    // names are no content paths are skipped; reading stops at the last slot.
    static bool readTileSet(const halcyx::WideString& path, halcyx::MapManager& map, int32_t* count = nullptr,
                            bool* full = nullptr);
    // Reads picks from the text of a tile-set file (as readTileSet).
    static bool readTileSetText(const std::string& text, halcyx::MapManager& map, int32_t* count = nullptr,
                                bool* full = nullptr);
    // The picture of a tile file (its first frame), or null when it cannot be read.
    static halcyx::RefPtr<halcyx::Image> loadTilePicture(const halcyx::WideString& path);
    // True when the file name passes the direction filter.
    static bool passesFilter(const halcyx::WideString& name, const halcyx::WideString& filter);
    // Clears the list's selection and scrolls it to the top.
    void clearListSelection();

    // Handlers.
    void onRowSelected(const halcyx::WindowEvent& event);
    void onRowActivated(const halcyx::WindowEvent& event);
    void onDirection(const halcyx::CheckBoxChangeEvent& event);
    void onScale(const halcyx::TextChangedEvent& event);
    void onUp(const halcyx::ButtonPressEvent& event);
    void onSave(const halcyx::ButtonPressEvent& event);
    void onLoad(const halcyx::ButtonPressEvent& event);

    const halcyx::WideString& tileFolder() const { return tileFolder_; }
    const halcyx::WideString& tileSetPath() const { return tileSetPath_; }
    void setTileSetPath(const halcyx::WideString& path) { tileSetPath_ = path; }
    const halcyx::WideString& filter() const { return filter_; }
    float scale() const { return scale_; }
    halcyx::WText* statusText() const { return status_; }
    halcyx::WListBox* list() const { return list_; }

    // The direction filter's radio box of a position (0 "All" .. 5 "None").
    halcyx::WCheckBox* directionBox(int32_t i) const { return directionBoxes_[i]; }

private:
    void showCount(int32_t count);
    // Sizes the six direction boxes by their captions, each caption right of its tick.
    void fitDirectionBoxes();
    halcyx::RefPtr<halcyx::Image> thumbnail(const halcyx::WideString& path);

    halcyx::WideString tileFolder_;
    halcyx::WideString tileSetPath_;
    halcyx::WideString filter_;
    float scale_ = 0.5f;
    halcyx::RefPtr<halcyx::Image> folderIcon_;
    halcyx::WText* status_ = nullptr;
    halcyx::WButton* saveButton_ = nullptr;
    halcyx::WButton* loadButton_ = nullptr;
    halcyx::WWindow* directions_ = nullptr;
    halcyx::WCheckBox* directionBoxes_[6] = {};
    halcyx::WButton* upButton_ = nullptr;
    halcyx::WText* scaleLabel_ = nullptr;
    halcyx::WFloatBox* scaleBox_ = nullptr;
    halcyx::WListBox* list_ = nullptr;
    // Rows: true for a folder row.
    std::map<const halcyx::WWindow*, bool> folderRows_;
};

} // namespace kyv
