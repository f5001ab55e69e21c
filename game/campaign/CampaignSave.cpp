// The current-game folder and the campaign saved game: the running mission
// and the campaign data stored into the folder, and the folder's campaign
// files packed behind a save header ("<campaign_save>") and unpacked again.
#include <algorithm>
#include <vector>

#include "game/campaign/CampaignData.h"
#include "game/campaign/CampaignGameWindow.h"
#include "game/campaign/CampaignWorld.h"
#include "common/StartupFlags.h"
#include "game/gui/SaveHeader.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/imageformat/Status.h"

namespace kyv {

using halcyx::WideString;

namespace {

const char* const kSaveSource = "campaign/campaign";
const char* const kSaveTag = "<campaign_save>";
constexpr int32_t kSaveVersion = 1;

// The format needs exactly one %s for the text; callers pass their own line number so the report
// points at the failing step.
void warnSave(long line, const char* format, const WideString& text)
{
    halcyx::reportErrorAt(halcyx::warningChannel, kSaveSource, line, format, text.toUtf8().c_str());
}

WideString loweredName(WideString text)
{
    text.toLower();
    return text;
}

bool sameIgnoringCase(const WideString& a, const WideString& b)
{
    return loweredName(a) == loweredName(b);
}

// Three methods have to agree on this name: storeCurrentGame writes the file, isCurrentGameFile
// picks it for packing and loadGame reads it once it is unpacked.
WideString campaignDataPath()
{
    return halcyx::makePath(currentGameFolder(), WideString("save"), WideString("cam"));
}

} // namespace

// Reduces a stored path to its last part, so that loadGame unpacks into the current folder
// wherever the save was made: "C:\game\cur\town.sav" gives "town.sav".
bool CampaignData::packedMemberName(const WideString& stored, WideString& fileName)
{
    // Both separators count: a name stored on any system keeps only its last part.
    uint32_t start = 0;
    for (uint32_t i = 0; i < stored.length(); ++i)
        if (stored[i] == u'/' || stored[i] == u'\\' || stored[i] == u':')
            start = i + 1;
    fileName = stored.substr(start);
    // A path ending in a separator leaves an empty name; that, "." and ".." name no file to
    // create, and loadGame stops on them.
    return !fileName.isEmpty() && fileName != WideString(".") && fileName != WideString("..");
}

WideString currentGameFolder()
{
    // saveGame and loadGame append a bare file name directly to this text, so it has to end with a
    // separator.
    return WideString(currentFolder);
}

// Decides what saveGame packs; other files in the folder stay out. It relies on storeCurrentGame
// having pointed the mission path into the folder first, and ignores case so that a differently
// spelled listing entry still matches.
bool CampaignData::isCurrentGameFile(const WideString& path) const
{
    if (sameIgnoringCase(path, campaignDataPath()) || sameIgnoringCase(path, pendingMission))
        return true;
    for (const CoreMission& mission : coreMissions)
        if (sameIgnoringCase(path, mission.missionFile))
            return true;
    return false;
}

// Saves the mission first and the campaign data last, because the mission part changes
// pendingMission and the core mission's path, and the data has to be written with the new paths in
// place. With no pending mission only the campaign data is written.
bool CampaignData::storeCurrentGame(halcyx::Status* progress, SaveStateLink* extra)
{
    if (!pendingMission.isEmpty()) {
        CampaignWorld* world = CampaignWorld::current();
        if (world != nullptr)
            world->purgeCampaignDestroyed();
        WideString path;
        // These three kinds have a core mission entry and get a file named after the mission; the
        // other kinds share the one file "random", each store writing over the last.
        if (pendingKind == MissionCore || pendingKind == MissionRevisit || pendingKind == MissionVehicle) {
            CoreMission* core = nullptr;
            // The entry is found by its present path, so the search must come before either path
            // is changed; a miss returns with both untouched.
            for (CoreMission& mission : coreMissions)
                if (mission.missionFile == pendingMission) {
                    core = &mission;
                    break;
                }
            if (core == nullptr) {
                halcyx::reportErrorAt(halcyx::warningChannel, kSaveSource, __LINE__,
                                      "campaign save - could not find core mission");
                return false;
            }
            path = halcyx::makePath(currentGameFolder(), bareFileName(pendingMission), WideString("sav"));
            core->missionFile = path;
        } else {
            path = halcyx::makePath(currentGameFolder(), WideString("random"), WideString("sav"));
        }
        // In the core branch pendingMission and the entry's missionFile are now equal again, which
        // the next store needs to find the entry.
        pendingMission = path;
        if (world == nullptr || !world->saveCampaignMission(path, progress, extra)) {
            warnSave(__LINE__, "campaign save - could not save mission to '%s'", path);
            return false;
        }
    }
    const WideString dataPath = campaignDataPath();
    if (!writeToFile(dataPath, progress, true)) {
        warnSave(__LINE__, "campaign save - could not save campaign data to '%s'", dataPath);
        return false;
    }
    return true;
}

// Brings the current-game folder up to date, then packs its campaign files into the target: save
// header, tag and version, file count, then for each file its path, size and bytes. loadGame
// depends on this order.
bool CampaignData::saveGame(const WideString& target, halcyx::Status* progress, SaveHeader& header,
                            SaveStateLink* extra, bool withProgress)
{
    // Done before storeCurrentGame, which writes the campaign data. Without a window, or when it
    // gives no groups, the groups stored earlier stay.
    if (CampaignGameWindow* window = CampaignGameWindow::current()) {
        std::vector<std::vector<EntityHandle>> groups;
        if (window->localGroups(groups))
            storeSquadGroups(groups);
    }
    if (!storeCurrentGame(progress, extra))
        return false;

    const WideString folder = currentGameFolder();
    halcyx::FolderListing listing;
    // Listed after the store, so that files it has just created are included.
    if (!halcyx::fileManager.getFolder(folder, listing)) {
        warnSave(__LINE__, "save campaign - could not get folder '%s", folder);
        return false;
    }
    std::vector<WideString> packed;
    for (size_t i = 0; i < listing.names.size(); ++i) {
        if (listing.infos[i].flags & halcyx::fileInfoFolder)
            continue;
        const WideString path = folder + listing.names[i];
        if (isCurrentGameFile(path))
            packed.push_back(path);
    }

    // Written under a temporary name and renamed into place only when every
    // write went through, so a failed save keeps the old file.
    const WideString temporary = target + WideString(".tmp");
    bool ok = false;
    {
        // Written once and synced, then not read until a load: kept out of the file cache.
        halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(temporary, halcyx::openWrite | halcyx::openUncached);
        if (!file) {
            warnSave(__LINE__, "campaign save - could not open file %s", target);
            return false;
        }
        halcyx::BOStream out(file.get(), true);
        header.flags = 1;
        header.write(out);
        halcyx::writeTaggedHeader(halcyx::TaggedHeader{halcyx::String(kSaveTag), kSaveVersion}, out);
        out.writeUInt(static_cast<uint32_t>(packed.size()));
        ok = out.good();
        size_t handled = 0;
        // Walks the whole listing instead of the packed paths so that progress covers skipped
        // entries too: with 10 names and 3 packed files it still runs to 10.
        for (size_t i = 0; ok && i < listing.names.size(); ++i) {
            const WideString path = folder + listing.names[i];
            if (std::find(packed.begin(), packed.end(), path) != packed.end()) {
                halcyx::RefPtr<halcyx::File> member = halcyx::fileManager.open(path, halcyx::openRead);
                if (!member) {
                    warnSave(__LINE__, "campaign read - could not open file %s", path);
                    ok = false;
                    break;
                }
                const int32_t length = member->length();
                // loadGame applies the same limit to each size, so an oversized file fails here
                // rather than when the save is loaded.
                if (length < 0 || static_cast<uint32_t>(length) > MaxPackedFileSize) {
                    warnSave(__LINE__, "campaign save - file too large to pack %s", path);
                    ok = false;
                    break;
                }
                out.writeWideString(path);
                out.writeUInt(static_cast<uint32_t>(length));
                // A copy shorter than the size just written fails the save, as loadGame would
                // otherwise start the next entry at the wrong byte.
                ok = out.good() && member->copyBytesTo(*file, length) == length;
            }
            ++handled;
            if (withProgress && progress != nullptr)
                progress->setProgress(static_cast<int32_t>(handled), static_cast<int32_t>(listing.names.size()));
        }
        out.clearLookahead();
        // Synced through the open file, then renamed into place.
        ok = ok && out.good() && halcyx::fileManager.commitFile(*file, temporary, target);
    }
    if (!ok)
        halcyx::fileManager.removeFile(temporary);
    return ok;
}

// Unpacks the saved files into the current-game folder and then reads the campaign data from
// there; the first bad entry ends the load with false.
bool CampaignData::loadGame(const WideString& path, halcyx::Status* /*progress*/)
{
    // Read once from start to end: kept out of the file cache.
    halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(path, halcyx::openRead | halcyx::openUncached);
    if (!file) {
        warnSave(__LINE__, "Failed to open file (%s) for read", path);
        return false;
    }
    halcyx::TaggedHeader tagged;
    {
        // The first tag tells whether a save header leads the file, so it is read through a stream
        // of its own and the file is rewound before the real pass.
        halcyx::BIStream peek(file.get(), true);
        halcyx::readTaggedHeader(tagged, peek);
    }
    file->seek(0);
    halcyx::BIStream in(file.get(), true);
    if (tagged.tag == halcyx::String("<saveh>")) {
        SaveHeader skipped;
        skipped.read(in);
    }
    // After a skipped save header this is the next tag; without one it is the first tag read
    // again.
    halcyx::readTaggedHeader(tagged, in);
    if (in.failed() || tagged.tag != halcyx::String(kSaveTag))
        return false;

    const uint32_t count = in.readUInt();
    if (in.failed() || count > MaxPackedFiles) {
        warnSave(__LINE__, "campaign read - bad file count in %s", path);
        return false;
    }
    const WideString folder = currentGameFolder();
    for (uint32_t i = 0; i < count; ++i) {
        WideString stored;
        in.readWideString(stored);
        const uint32_t size = in.readUInt();
        WideString fileName;
        if (in.failed() || !packedMemberName(stored, fileName)) {
            warnSave(__LINE__, "campaign read - bad packed file name %s", stored);
            return false;
        }
        // A size that the file cannot hold would read on from the wrong place: the load stops.
        if (size > MaxPackedFileSize || !in.fits(size)) {
            warnSave(__LINE__, "campaign read - packed file too large %s", stored);
            return false;
        }
        // A member left from the running game is written over and cut to its new size:
        // its blocks are reused instead of freed and taken again.
        const WideString unpacked = folder + fileName;
        halcyx::RefPtr<halcyx::File> member = halcyx::fileManager.open(unpacked, halcyx::openWrite | halcyx::openKeep);
        if (!member) {
            warnSave(__LINE__, "campaign read - could not create file %s", stored);
            return false;
        }
        // A member as long as before needs no cut.
        if (in.file()->copyBytesTo(*member, static_cast<int32_t>(size)) != static_cast<int32_t>(size) ||
            (member->length() != static_cast<int32_t>(size) && member->truncate() != 0)) {
            warnSave(__LINE__, "campaign read - could not unpack file %s", stored);
            return false;
        }
    }

    // The data file is itself one of the unpacked members, so it can be read only now.
    if (!readFromFile(campaignDataPath(), nullptr, false, false, false))
        return false;
    // The stored path may name the folder of another installation: its name and extension are kept
    // and the current folder is put in front.
    if (!pendingMission.isEmpty()) {
        WideString name;
        WideString extension;
        halcyx::splitPath(pendingMission, nullptr, &name, &extension);
        pendingMission = halcyx::makePath(folder, name, extension);
    }
    return in.good();
}

} // namespace kyv
