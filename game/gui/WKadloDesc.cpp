/*
 * Shows one title, description, note and picture at a time and divides the panel's width between
 * text and picture. Keys and entities are both resolved to plain texts and end in fill, which
 * writes them to the child widgets. An owner that offers a list of entries calls setEntry, which
 * moves the highlight from label to label and then shows the key; the remembered keys let it skip
 * a repeated request.
 */
#include "game/gui/WKadloDesc.h"

#include <algorithm>
#include <utility>

#include "common/Language.h"
#include "common/WKYVSelectText.h"
#include "common/WKYVText.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityWorld.h"
#include "halcyx/gui/WPicture.h"
#include "halcyx/gui/WTextList.h"
#include "halcyx/image/Image.h"
#include "halcyx/image/Palette.h"
#include "halcyx/math/Color32.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"

namespace kyv {

using namespace halcyx;

WKadloDesc::WKadloDesc(WWindow* parent, const Point& topLeft)
    : WWindow(parent, Rect{topLeft.x, topLeft.y, topLeft.x + 288, topLeft.y + 180})
{
    title_ = new WKYVText(this, Rect{12, 9, 287, 39}, WideString(), Style::AlignLeft);
    note_ = new WKYVText(this, Rect{8, 25, 283, 35}, WideString(), Style::AlignRight);
    picture_ = new WPicture(this, Rect{146, 47, 284, 172}, WideString());
    Style* s = style();
    descriptionList_ = new WTextList(this, Rect{10, 47, 158, 172}, s ? s->consoleFont() : nullptr);
    // A short description starts under the title, not in the middle of the box.
    descriptionList_->setOption(false);
    // This near-black holds only until the first fill, which sets plain black.
    descriptionList_->setTextColor(ColorVector(20.0f / 255, 20.0f / 255, 0.0f), false);
}

int32_t WKadloDesc::pictureBoxWidth(int32_t pictureWidth)
{
    if (pictureWidth <= 0)
        return 50;
    // The margin of 10 is added before clamping: a picture 60 wide gives 70 and so 120, one of 140
    // gives 150, and one of 300 gives 310 and so 170.
    return std::max(std::min(pictureWidth + 10, 170), 120);
}

WKadloDesc::~WKadloDesc() = default;

bool WKadloDesc::isTransparent() const
{
    return true;
}

void WKadloDesc::fill(const WideString& title, const WideString& description, const WideString& note,
                      const WideString& picture)
{
    name_ = title;
    description_ = description;
    modifier_ = note;
    pictureName_ = picture;
    // A picture that does not load leaves its room to the text, as no picture does.
    picture_->setImage(picture, false);
    // Stays 0 when there is no image, which selects the 50 pixel box and leaves the description
    // 243 pixels.
    int32_t pictureWidth = 0;
    if (picture_->image() == nullptr) {
        picture_->hide();
    } else {
        picture_->show();
        pictureWidth = picture_->image()->width();
    }
    const int32_t box = pictureBoxWidth(pictureWidth);
    // Only the left edge moves; top and bottom are kept from the constructor. A picture 140 wide
    // gives a box of 150 from x 138 to 288, and the description becomes 143 wide.
    picture_->setRect(Rect{PanelWidth - box, picture_->rect().top, PanelWidth, picture_->rect().bottom});

    // Dark letters on the pale paper the built-in art lays under the panel.
    const ColorVector black(0.0f, 0.0f, 0.0f);
    Style* s = style();
    if (s != nullptr)
        title_->setFont(s->tallThinFont());
    title_->setColor(black);
    title_->setText(title);
    descriptionList_->setWidth(descriptionWidth(box));
    descriptionList_->setTextColor(black, false);
    descriptionList_->setText(description);
    if (s != nullptr)
        note_->setFont(s->consoleFont());
    note_->setColor(black);
    note_->setText(note);
    invalidate();
}

void WKadloDesc::showKey(const WideString& key)
{
    shownKey_ = key;
    fill(language.rules().value(WideString("name_") + key), language.rules().value(WideString("desc_") + key),
         language.rules().value(WideString("mod_") + key), WideString("gui/kadlo/") + key);
}

void WKadloDesc::showItem(Entity& entity)
{
    // Without a current world the lookups below get a null mission dictionary.
    const EntityWorld* world = EntityWorld::current();
    const Dictionary* mission = world != nullptr ? world->missionText() : nullptr;
    // Clearing the shown key makes setEntry show its entry again after an item, even when the key
    // is the one it had before.
    shownKey_ = WideString();
    entryKey_ = WideString();
    fill(language.getEntityName(entity.getCustomName(), entity.getDisplayName(), entity.isActor(), mission),
         language.getEntityDescription(entity.getCustomName(), entity.getDisplayName(), entity.isActor(), mission),
         WideString(), WideString());
}

void WKadloDesc::setLabelFinder(std::function<WKYVSelectText*(const WideString&)> finder)
{
    findLabel_ = std::move(finder);
}

void WKadloDesc::setEntry(const WideString& key)
{
    // Both tests are needed: the entry key alone would also match an empty key on a fresh panel,
    // where nothing has been shown yet.
    if (key == entryKey_ && !shownKey_.isEmpty())
        return;
    WKYVSelectText* label = findLabel_ ? findLabel_(key) : nullptr;
    // The old label is switched off only if it differs from the new one. The pointer is kept
    // between calls without ownership, so a highlighted label must stay alive until the next
    // change of entry.
    if (highlighted_ != nullptr && highlighted_ != label)
        highlighted_->setHighlighted(false);
    highlighted_ = label;
    if (label != nullptr)
        label->setHighlighted(true);
    entryKey_ = key;
    showKey(key);
}

void WKadloDesc::draw(DrawContext& context)
{
    // A rule under the title.
    context.rect(Rect{10, 36, 285, 38}, Color32::rgb(0, 0, 0, 180), true);
    // The picture is shared through the image cache: another screen may have left its palette tinted.
    if (Image* image = picture_->image())
        if (Palette* palette = image->palette())
            palette->resetColorAdjust();
}

} // namespace kyv
