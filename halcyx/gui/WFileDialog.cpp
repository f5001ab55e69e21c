/*
 * Lets the user pick a file to open or save by browsing folders or typing a path. folderPath_ is
 * the folder shown, and refresh rebuilds the label and the rows from it, so a change of folder is
 * followed by refresh. Typed text goes through processText and enterSegment, one path part at a
 * time, while an activated file row goes straight to accept. accept builds the result path and
 * closes the dialog with the code that askOpen or askSave waits for.
 */
#include "halcyx/gui/WFileDialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "halcyx/file/FileManager.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WEditBox.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WMessageBox.h"
#include "halcyx/gui/WStdItem.h"
#include "halcyx/gui/WText.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/ExitCode.h"
#include "halcyx/window/WindowEvent.h"

namespace halcyx {

namespace {

constexpr uint8_t kKeyReturn = 10;
constexpr uint8_t kKeyNumpadEnter = 155;

std::u16string wide(const WideString& w)
{
    return std::u16string(w.begin(), w.end());
}

WideString fromWide(const std::u16string& s)
{
    WideString out;
    out.appendText(s.c_str(), static_cast<uint32_t>(s.size()));
    return out;
}

std::u16string lower(std::u16string s)
{
    // Folds the letters A to Z; other letters compare as they stand.
    for (char16_t& c : s)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    return s;
}

bool sameNoCase(const WideString& a, const WideString& b)
{
    return lower(wide(a)) == lower(wide(b));
}

void sortNoCase(std::vector<WideString>& names)
{
    std::stable_sort(names.begin(), names.end(),
                     [](const WideString& a, const WideString& b) { return lower(wide(a)) < lower(wide(b)); });
}

// The folders and plain files of a native folder, and inside a content folder
// what its archives hold there; false when it cannot be listed.
bool listFolder(const WideString& folder, std::vector<WideString>& folders, std::vector<WideString>& files)
{
    FolderListing listing;
    const bool onDisk = fileManager.getFolderNative(folder, listing);
    // The archive call stands first so that it runs even when the disk listing worked; swapped,
    // the short circuit would skip it and lose the archived names.
    if (!fileManager.getArchivedFolderNative(folder, listing) && !onDisk) {
        reportError("getFolder failed");
        return false;
    }
    folders = listing.folders;
    // Folders are taken from their own list, so entries flagged as folders are left out here; the
    // two arrays are read as far as the shorter one goes.
    for (size_t i = 0; i < listing.names.size() && i < listing.infos.size(); ++i)
        if ((listing.infos[i].flags & fileInfoFolder) == 0)
            files.push_back(listing.names[i]);
    return true;
}

} // namespace

WFileDialog::WFileDialog(WWindow* parent, const WideString& title, const WideString& path, bool saveMode)
    : WDialog(parent, Rect{0, 0, 400, 500}, title), saveMode_(saveMode)
{
    centerInParent();
    fileIcon_ = imageProxyCache.getProxy(WideString("gui/misc/file"), 0);
    folderIcon_ = imageProxyCache.getProxy(WideString("gui/misc/folder"), 0);
    folderUpIcon_ = imageProxyCache.getProxy(WideString("gui/misc/folder_up"), 0);
    new WText(this, Rect{5, 25, 85, 45}, WideString("Look in:"), Style::AlignLeft);
    folderLabel_ = new WText(this, Rect{90, 25, 320, 45}, WideString(), Style::AlignLeft);
    new WButton(this, Rect{325, 25, 345, 45}, EventCallback(this, &WFileDialog::onUp), WideString("up"));
    new WButton(this, Rect{350, 25, 395, 45}, EventCallback(this, &WFileDialog::onRoot), WideString("root"));
    fileList_ = new WListBox(this, Rect{7, 52, 393, 443});
    new WButton(this, Rect{300, 450, 395, 470}, EventCallback(this, &WFileDialog::onAcceptButton),
                WideString(saveMode ? "Save" : "Open"));
    new WButton(this, Rect{300, 475, 395, 495}, EventCallback(this, &WWindow::closeCancel), WideString("Cancel"));
    nameBox_ =
        new WEditBox(this, Rect{90, 450, 295, 470}, WideString(), EventCallback(this, &WFileDialog::onNameChanged));
    new WText(this, Rect{5, 450, 85, 470}, WideString("File name:"), Style::AlignLeft);

    // The start folder, name and extension, from the file's native path.
    std::u16string real = wide(fileManager.getRealPath(path));
    // The path is brought to forward slashes with one in front: data\maps\a.map becomes
    // /data/maps/a.map. The folder then loses its closing slashes, but a lone "/" stays as the
    // root.
    std::replace(real.begin(), real.end(), u'\\', u'/');
    if (real.empty() || real.front() != u'/')
        real.insert(real.begin(), u'/');
    WideString folder, name, extension;
    splitPath(fromWide(real), &folder, &name, &extension);
    std::u16string f = wide(folder);
    while (f.size() > 1 && f.back() == u'/')
        f.pop_back();
    folderPath_ = fromWide(f.empty() ? u"/" : f);
    std::u16string ext = wide(extension);
    if (!ext.empty() && ext.front() == u'.')
        ext.erase(ext.begin());
    typeFilter_ = fromWide(ext);
    FolderListing archived;
    // A folder that exists just inside an archive is accepted too; anything else falls back to the
    // root.
    if (!fileManager.existsNative(folderPath_) && !fileManager.getArchivedFolderNative(folderPath_, archived)) {
        folderPath_ = WideString("/");
        reportError("Invalid path");
    }
    // Needs the label, the list, the folder and the filter, so it comes after these are set.
    refresh();
    nameBox_->setText(name);
    typeLabel_ = new WText(this, Rect{90, 475, 295, 495}, typeFilter_.isEmpty() ? WideString("All files") : typeFilter_,
                           Style::AlignLeft);
    new WText(this, Rect{5, 475, 85, 495}, WideString("Files of type:"), Style::AlignLeft);
    // The keyboard comes to the dialog before the windows under it: a key typed here must not work the editor behind.
    setFocus();
}

WFileDialog::~WFileDialog() = default;

bool WFileDialog::askOpen(WWindow* parent, WideString& path, const WideString& title)
{
    auto* dialog = new WFileDialog(parent, title, path, false);
    // Closing in another way leaves the caller's path as it was.
    if (dialog->runModal() != kExitOpen)
        return false;
    path = dialog->resultPath();
    return true;
}

bool WFileDialog::onKeyPress(uint8_t keyCode, uint8_t, KeyModifiers)
{
    // Return takes the name the box shows, as the box's own Return does while it is edited:
    // the name offered at the start opens or saves without a click into the box first.
    if (keyCode == kKeyReturn || keyCode == kKeyNumpadEnter) {
        processText(nameBox_->text());
        return true;
    }
    return false;
}

bool WFileDialog::askSave(WWindow* parent, WideString& path, const WideString& title)
{
    auto* dialog = new WFileDialog(parent, title, path, true);
    if (dialog->runModal() != kExitSave)
        return false;
    path = dialog->resultPath();
    return true;
}

void WFileDialog::draw(DrawContext& context)
{
    WDialog::draw(context);
    if (Style* s = style()) {
        // The frame lies two pixels outside the list: (7, 52)-(393, 443) gives (5, 50)-(395, 445).
        const Rect& r = fileList_->rect();
        s->drawSunkenPanel(context, Rect{r.left - 2, r.top - 2, r.right + 2, r.bottom + 2}, false);
    }
}

void WFileDialog::refresh()
{
    std::u16string path = wide(folderPath_);
    if (path == u"/") {
        folderLabel_->setText(WideString("root"));
    } else {
        // Finds the last part of the path; the search starts before the final character, so a
        // closing slash does not count. "/data/maps" is cut at 5 and gives "maps".
        const size_t cut = path.size() >= 2 ? path.rfind(u'/', path.size() - 2) : std::u16string::npos;
        folderLabel_->setText(fromWide(cut == std::u16string::npos ? path : path.substr(cut + 1)));
    }
    std::vector<WideString> folders, files;
    // When the folder cannot be listed both vectors stay empty, and the list shows no rows.
    listFolder(folderPath_, folders, files);
    sortNoCase(folders);
    sortNoCase(files);
    std::vector<WListItem*> rows;
    for (const WideString& name : folders) {
        // The program's own working folders ("$$...$$") are nothing to open or save in.
        if (name.length() >= 2 && name[0] == u'$' && name[1] == u'$')
            continue;
        const bool up = name == WideString("..");
        Image* icon = up ? folderUpIcon_.get() : folderIcon_.get();
        // A folder row has no select callback, so picking one leaves the typed name alone;
        // activating it opens the folder.
        rows.push_back(new WStdItem(Point{0, up ? 25 : 20}, icon, name, EventCallback(),
                                    EventCallback(this, &WFileDialog::onFolderActivated)));
    }
    for (const WideString& name : files) {
        // With a filter set, a file without an extension is hidden as well; case does not matter.
        if (!typeFilter_.isEmpty()) {
            WideString extension;
            splitPath(name, nullptr, nullptr, &extension);
            std::u16string ext = wide(extension);
            if (!ext.empty() && ext.front() == u'.')
                ext.erase(ext.begin());
            if (!sameNoCase(fromWide(ext), typeFilter_))
                continue;
        }
        rows.push_back(new WStdItem(Point{0, 20}, fileIcon_.get(), name,
                                    EventCallback(this, &WFileDialog::onFileSelected),
                                    EventCallback(this, &WFileDialog::onFileActivated)));
    }
    fileList_->setItems(rows);
}

void WFileDialog::goUp()
{
    std::u16string path = wide(folderPath_);
    if (path != u"/") {
        // "/data/maps" is cut at 5 and becomes "/data"; "/data" is cut at 0, leaving an empty text
        // that turns into "/".
        const size_t cut = path.size() >= 2 ? path.rfind(u'/', path.size() - 2) : std::u16string::npos;
        path = cut == std::u16string::npos ? std::u16string() : path.substr(0, cut);
        folderPath_ = fromWide(path.empty() ? u"/" : path);
    }
    refresh();
}

void WFileDialog::processText(const WideString& text)
{
    std::u16string rest = wide(text);
    std::replace(rest.begin(), rest.end(), u'\\', u'/');
    // A leading slash restarts from the root; other text is followed from the folder shown.
    if (!rest.empty() && rest.front() == u'/')
        folderPath_ = WideString("/");
    for (;;) {
        if (!rest.empty() && rest.front() == u'/')
            rest.erase(rest.begin());
        // Takes one part per round: "maps/a.map" gives "maps" with more to come, then "a.map" as
        // the last. An empty part ends the loop, so "maps/" just opens the folder.
        const size_t slash = rest.find(u'/');
        std::u16string segment = rest.substr(0, slash);
        rest = slash == std::u16string::npos ? std::u16string() : rest.substr(slash + 1);
        if (segment.empty())
            break;
        if (!enterSegment(fromWide(segment), rest.empty()))
            break;
    }
    // Folders entered before a failing part stay entered, and the list shows the last of them.
    refresh();
}

bool WFileDialog::enterSegment(const WideString& segment, bool last)
{
    if (segment == WideString("..")) {
        goUp();
        return true;
    }
    std::vector<WideString> folders, files;
    listFolder(folderPath_, folders, files);
    for (const WideString& folder : folders) {
        // Folders are tried before files, and the path takes the listing's spelling instead of the
        // typed one.
        if (sameNoCase(folder, segment)) {
            folderLabel_->setText(segment);
            std::u16string path = wide(folderPath_);
            if (path.empty() || path.back() != u'/')
                path += u'/';
            path += wide(folder);
            folderPath_ = fromWide(path);
            refresh();
            return true;
        }
    }
    if (!saveMode_) {
        // Searches the whole listing, not the filtered rows, so a file hidden by the type filter
        // can still be opened by its name.
        auto found =
            std::find_if(files.begin(), files.end(), [&](const WideString& file) { return sameNoCase(file, segment); });
        if (found != files.end() && last) {
            accept(*found);
            return false;
        }
        WMessageBox::showError(this, WideString(found == files.end() ? "Could not locate file!" : "invalid filename"));
    } else if (last) {
        // A new file has nothing to match, so the last part is accepted as the name; a missing
        // folder earlier in the path is an error.
        accept(segment);
    } else {
        WMessageBox::showError(this, WideString("invalid filname"));
    }
    return false;
}

void WFileDialog::accept(const WideString& name)
{
    WideString own;
    splitPath(name, nullptr, nullptr, &own);
    // The filter is added to a name that has no extension: with filter "map", "a" gets it and
    // "a.txt" keeps its own.
    const WideString extension = !typeFilter_.isEmpty() && own.isEmpty() ? typeFilter_ : WideString();
    resultPath_ = makePath(folderPath_, name, extension);
    if (!saveMode_) {
        requestClose(kExitOpen);
        return;
    }
    // An answer other than Yes returns with the dialog still open, so another name can be chosen.
    if (fileManager.existsNative(resultPath_)) {
        const WideString message = WideString("Are you sure you wish to overwrite\n") + resultPath_ + WideString("?");
        if (WMessageBox::ask(this, WideString("Caution!"), message, kExitYes | kExitNo) != kExitYes)
            return;
    }
    requestClose(kExitSave);
}

void WFileDialog::onUp(const ButtonPressEvent&)
{
    goUp();
}

void WFileDialog::onRoot(const ButtonPressEvent&)
{
    folderPath_ = WideString("/");
    refresh();
}

void WFileDialog::onAcceptButton(const ButtonPressEvent&)
{
    processText(nameBox_->text());
}

void WFileDialog::onNameChanged(const TextChangedEvent& event)
{
    // Leaving the box by Tab or a press outside also commits its text, and that must not open or
    // save a file.
    if (event.reason == TextChangedEvent::ReasonReturn)
        processText(event.text);
}

void WFileDialog::onFolderActivated(const WindowEvent& event)
{
    const WideString name = event.source->text();
    folderPath_ = makePath(folderPath_, name, WideString());
    refresh();
}

void WFileDialog::onFileSelected(const WindowEvent& event)
{
    nameBox_->setText(event.source->text());
}

void WFileDialog::onFileActivated(const WindowEvent& event)
{
    // The name comes from a row and needs no search; in save mode accept still asks before it
    // overwrites.
    accept(event.source->text());
}

} // namespace halcyx
