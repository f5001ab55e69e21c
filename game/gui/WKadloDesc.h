#pragma once
// The description panel of the wrist computer, the character screens and the
// pick lists: a 288 x 180 window with a title, a note line, a picture and a
// description. An entry is a game-data key ("name_", "desc_" and "mod_"
// texts, the picture under "gui/kadlo/"), or an entity (its name and
// description, no picture).
#include <functional>

#include "halcyx/math/Point.h"
#include "halcyx/string/WideString.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {
class WPicture;
class WTextList;
} // namespace halcyx

namespace kyv {

class Entity;
class WKYVSelectText;
class WKYVText;

class WKadloDesc : public halcyx::WWindow {
public:
    // The panel's width; the picture box lies against its right edge.
    static constexpr int32_t PanelWidth = 288;
    // The picture box of a picture w pixels wide: w + 10 within 120..170; 50 without a picture.
    static int32_t pictureBoxWidth(int32_t pictureWidth);
    // The description's width beside a picture box of the width (243 without a picture).
    static int32_t descriptionWidth(int32_t boxWidth) { return PanelWidth - boxWidth + 5; }

    // An empty panel with its top-left corner at the point.
    WKadloDesc(halcyx::WWindow* parent, const halcyx::Point& topLeft);
    ~WKadloDesc() override;

    // The rule under the title; the picture's palette loses any colour adjustment.
    void draw(halcyx::DrawContext& context) override;
    // True: the screen's art shows through.
    bool isTransparent() const override;

    // Shows the entry of a game-data key ("name_", "desc_" and "mod_" texts, the picture).
    void showKey(const halcyx::WideString& key);
    // Shows the entity's name and description; no note, no picture.
    void showItem(Entity& entity);
    // Nothing for the key shown by the last call; else highlights the label of the key and shows the key.
    void setEntry(const halcyx::WideString& key);
    // How the owner finds the label of a key (none: nothing is highlighted).
    void setLabelFinder(std::function<WKYVSelectText*(const halcyx::WideString&)> finder);
    // Title, description, note and picture name (empty: no picture); the picture box sized by the picture and
    // the description in the room left of it.
    void fill(const halcyx::WideString& title, const halcyx::WideString& description, const halcyx::WideString& note,
              const halcyx::WideString& picture);

    const halcyx::WideString& shownKey() const { return shownKey_; }
    const halcyx::WideString& entryKey() const { return entryKey_; }
    const halcyx::WideString& name() const { return name_; }
    const halcyx::WideString& description() const { return description_; }
    const halcyx::WideString& modifier() const { return modifier_; }
    const halcyx::WideString& pictureName() const { return pictureName_; }
    halcyx::WPicture* picture() const { return picture_; }
    halcyx::WTextList* descriptionList() const { return descriptionList_; }

private:
    halcyx::WideString shownKey_;
    halcyx::WideString entryKey_;
    halcyx::WideString name_;
    halcyx::WideString description_;
    halcyx::WideString modifier_;
    halcyx::WideString pictureName_;
    WKYVText* title_ = nullptr;
    WKYVText* note_ = nullptr;
    halcyx::WPicture* picture_ = nullptr;
    halcyx::WTextList* descriptionList_ = nullptr;
    WKYVSelectText* highlighted_ = nullptr;
    std::function<WKYVSelectText*(const halcyx::WideString&)> findLabel_;
};

} // namespace kyv
