#pragma once
// Building sprites from rendered frames outside any window: the sprite
// configuration file (bounding box, foot position, material) and the
// conversion of a folder of single-frame renders into one sprite file each.
// The sprite editor and kyvtool call these; what differs between them (how a
// question is asked, how an error is shown, how an animation is built) comes
// through SpriteFolderHooks.
#include <array>
#include <cstdint>

#include "halcyx/math/Point.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/sprite/Sprite.h"
#include "halcyx/string/WideString.h"

namespace halcyx {
class Dictionary;
class Status;
class WWindow;
} // namespace halcyx

namespace kyv {

// The header values a sprite configuration gives.
struct SpriteConfig {
    std::array<uint8_t, 3> box{}; // bounding box, each value's low 8 bits
    halcyx::Point foot;           // foot position
    uint16_t material = 3;        // index into the material table
};

// The material names, in index order.
const std::array<const char*, 19>& spriteMaterialNames();
// The index of a material name, compared whole and with regard to case; 0 when none matches.
uint16_t spriteMaterialIndex(const halcyx::WideString& name);

// Reads "bounding_box_size", "foot_position" and "material"; false (config
// untouched) when the box or the foot cannot be read. Reports as the editor does.
bool readSpriteConfig(const halcyx::Dictionary& dictionary, SpriteConfig& config);
// Loads the file (a missing one holds no keys, so the box fails) and reads it.
bool loadSpriteConfig(const halcyx::WideString& path, SpriteConfig& config);
// Material, header byte 100, bounding box and foot position into the sprite.
void applySpriteConfig(halcyx::Sprite& sprite, const SpriteConfig& config);

// Answers of the overwrite question, as the four buttons number them.
enum OverwriteAnswer : int32_t { OverwriteYes = 1, OverwriteYesToAll = 2, OverwriteNo = 3, OverwriteNoToAll = 4 };

// "<name> exists, overwrite?" with Yes, Yes to All, No and No to All, 400 x 100
// centred on the window: one of OverwriteAnswer (0 when closed otherwise).
int32_t askOverwriteBox(halcyx::WWindow* window, const halcyx::WideString& name);

// What the folder conversion asks of its caller.
class SpriteFolderHooks {
public:
    virtual ~SpriteFolderHooks() = default;
    // "<name> exists, overwrite?": one of OverwriteAnswer (any other value writes).
    virtual int32_t askOverwrite(const halcyx::WideString& name) = 0;
    // An error box.
    virtual void showError(const halcyx::WideString& message) = 0;
    // The document was replaced by a new, empty sprite.
    virtual void onNewDocument(halcyx::Sprite& sprite) { (void)sprite; }
    // Builds the animation of one PNG file and appends it to the sprite; true when done.
    virtual bool appendSingleFrame(halcyx::Sprite& sprite, const halcyx::WideString& png);
    // Writes the sprite to the path; true when written.
    virtual bool writeSprite(halcyx::Sprite& sprite, const halcyx::WideString& path);
    // Called after a sprite file was written.
    virtual void onWritten(const halcyx::WideString& path) { (void)path; }
};

// Converts every ".cfg" of the path's folder, with its "<name>_BASE_0_0000.png",
// into "<name>.spr" beside it. `document` becomes each new sprite in turn (the
// last one stays); it is left alone when the folder holds no configuration.
// False at the first failure or on cancel; files written so far stay.
bool convertSpriteFolder(const halcyx::WideString& configPath, halcyx::Status& status, SpriteFolderHooks& hooks,
                         halcyx::RefPtr<halcyx::Sprite>& document);

// Makes each missing folder of the path's folder part, outermost first (the import folders are made on first use).
void makeFoldersOf(const halcyx::WideString& path);

// Writes a sprite through a temporary file; true when it replaced the target.
bool writeSpriteFile(halcyx::Sprite& sprite, const halcyx::WideString& path);

} // namespace kyv
