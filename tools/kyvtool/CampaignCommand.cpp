// kyvtool campaign: what a campaign file holds, and the file written back.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/campaign/CampaignData.h"
#include "game/campaign/GameTime.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/core/Attributes.h"
#include "game/core/GameData.h"
#include "game/core/Skills.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityRecords.h"
#include "game/gui/SaveHeader.h"
#include "game/world/World.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/file/RamFile.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "halcyx/image/Image32.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "tools/kyvtool/Commands.h"
#include "tools/kyvtool/ToolEnvironment.h"

namespace kyvtool {

namespace {

// Shown through fail() by campaign() and build(), which both answer 2 for a wrong command line.
const char* const kUsage =
    "campaign info <file.cam | saved game.sav> | campaign roundtrip <in.cam> <out.cam> | "
    "campaign build <table> <map picture> <out.cam> [--cell N] | campaign unpack <saved game.sav> <folder>";

// Gives printf a std::string whose c_str() can be passed directly: the temporary lives until the
// end of the whole call.
std::string utf8(const halcyx::WideString& text)
{
    return text.toUtf8();
}

// True when the campaign file is written in the reference form (it names its campaign file).
bool isReferenceForm(const std::string& bytes)
{
    // Reads through a memory file and stream of its own, so the caller can start again at the
    // first byte.
    auto memory = halcyx::RefPtr<halcyx::RamFile>::adopt(new halcyx::RamFile);
    memory->open(const_cast<char*>(bytes.data()), static_cast<int32_t>(bytes.size()));
    halcyx::BIStream in(memory.get(), true);
    halcyx::TaggedHeader header;
    halcyx::readTaggedHeader(header, in);
    // The byte after the header is looked at only for versions above 3; older ones count as the
    // full form. failed() is asked after the read, so a file cut off at this point does not count
    // as the reference form.
    return header.version > 3 && in.readByte() != 0 && !in.failed();
}

// Reads the campaign file's bytes in its own form: the full form with its map taken as it stands.
bool readCampaign(const std::string& bytes, kyv::CampaignData& campaign, bool& referenceForm)
{
    // Set before the campaign itself is read, so the caller has the form even when the answer is
    // false.
    referenceForm = isReferenceForm(bytes);
    auto memory = halcyx::RefPtr<halcyx::RamFile>::adopt(new halcyx::RamFile);
    memory->open(const_cast<char*>(bytes.data()), static_cast<int32_t>(bytes.size()));
    halcyx::BIStream in(memory.get(), true);
    // The fourth argument follows the form found above: true for the full form, false for the
    // reference form.
    return campaign.read(in, nullptr, false, !referenceForm, false);
}

// The sum of one weight list over every cell.
template <class Pick> int64_t weightTotal(const kyv::CampaignData& campaign, size_t index, Pick pick)
{
    // Summed in 64 bits, because 32-bit weights added over a whole grid may pass the range of one
    // weight.
    int64_t total = 0;
    for (const auto& column : campaign.grid)
        for (const kyv::CampaignTile& tile : column) {
            // pick answers a reference to one of the tile's lists. The lambdas passed in spell out
            // that return type; without it they would return a copy of the list for each cell.
            const std::vector<int32_t>& weights = pick(tile);
            // A cell's list may be shorter than the campaign's list of entries. With two weights
            // in it, index 2 adds nothing for that cell.
            if (index < weights.size())
                total += weights[index];
        }
    return total;
}

// The pending mission, the party and view positions and the date.
void printProgress(const kyv::CampaignData& campaign)
{
    std::printf("pending mission \"%s\" kind %d\n", utf8(campaign.pendingMission).c_str(), campaign.pendingKind);
    std::printf("party %.1f,%.1f view %.1f,%.1f\n", campaign.partyX, campaign.partyY, campaign.viewX, campaign.viewY);
    kyv::GameTime time;
    time.setFromMilliseconds(campaign.gameTime, true);
    // The calendar fields are worked out from the milliseconds before they are printed; days is
    // cast to a whole number for the date.
    time.toCalendar();
    std::printf("date %04d-%02d-%02d %02d:%02d\n", time.year, time.month, static_cast<int32_t>(time.days), time.hours,
                time.minutes);
}

// One line per core mission: its name, place, state and flags, and its file.
void printCores(const kyv::CampaignData& campaign)
{
    // Indexed by CoreMission::state, 0 to 2. A state outside that range prints "?" and does not
    // index the array.
    static const char* const states[] = {"Covered", "UnCovered", "Visited"};
    for (const kyv::CoreMission& core : campaign.coreMissions)
        std::printf("core %s at %d,%d state %s%s%s%s file %s\n", utf8(core.name).c_str(), core.x, core.y,
                    core.state >= 0 && core.state <= 2 ? states[core.state] : "?", core.isBunker ? " bunker" : "",
                    core.vehicleMission ? " vehicle" : "", core.specialMission ? " special" : "",
                    utf8(core.missionFile).c_str());
}

// Lists the campaign in the order it is held, one line per item, so that two files can be compared
// by their output. The caller flushes stdout and turns a failure into the exit code.
void printInfo(const kyv::CampaignData& campaign, bool referenceForm)
{
    std::printf("form %s\n", referenceForm ? "reference" : "full");
    if (referenceForm)
        std::printf("campaign file %s\n", utf8(campaign.campaignFileName).c_str());
    // The size text is a temporary that lives until this statement ends, so its c_str() holds for
    // the length of the call.
    std::printf("grid %ux%u cells of %u pixels, map picture %s\n", campaign.gridColumns, campaign.gridRows,
                campaign.cellSize,
                campaign.mapImage ? (std::to_string(campaign.mapImage->size().width) + "x" +
                                     std::to_string(campaign.mapImage->size().height)).c_str()
                                  : "none");
    printCores(campaign);
    // i serves twice: it picks the mission and, in each cell, that mission's entry in
    // specialWeights. The printed weight is therefore the mission's total over the whole map, and
    // 0 means that no cell gives it any weight, provided none is negative.
    for (size_t i = 0; i < campaign.specialMissions.size(); ++i) {
        const kyv::SpecialMission& special = campaign.specialMissions[i];
        std::printf("special %s at %d,%d%s%s weight %lld file %s\n", utf8(special.name).c_str(), special.x,
                    special.y, special.shouldMorph ? " should-morph" : "", special.onceOnly ? " once-only" : "",
                    static_cast<long long>(
                        weightTotal(campaign, i, [](const kyv::CampaignTile& t) -> const std::vector<int32_t>& {
                            return t.specialWeights;
                        })),
                    utf8(special.missionFile).c_str());
    }
    // Same pairing as above, here with forceWeights. The count range prints as "2-5", and only a
    // force that is switched off gets an extra word.
    for (size_t i = 0; i < campaign.randomForces.size(); ++i) {
        const kyv::RandomForce& force = campaign.randomForces[i];
        std::printf("force %s %s %d-%d%s members %zu weight %lld\n", utf8(force.name).c_str(),
                    utf8(force.alignment).c_str(), force.minimumCount, force.maximumCount,
                    force.enabled ? "" : " disabled", force.critterFiles.size(),
                    static_cast<long long>(
                        weightTotal(campaign, i, [](const kyv::CampaignTile& t) -> const std::vector<int32_t>& {
                            return t.forceWeights;
                        })));
        // levels and weights run parallel to critterFiles but may be shorter. With three members
        // and two levels, the third member prints level 0.
        for (size_t m = 0; m < force.critterFiles.size(); ++m)
            std::printf("  member %s level %d weight %d\n", utf8(force.critterFiles[m]).c_str(),
                        m < force.levels.size() ? force.levels[m] : 0, m < force.weights.size() ? force.weights[m] : 0);
    }
    // The landscape's place in the list is also its index into each cell's landscapeWeights.
    for (size_t i = 0; i < campaign.landscapes.size(); ++i)
        std::printf("landscape %s weight %lld\n", utf8(campaign.landscapes[i]).c_str(),
                    static_cast<long long>(
                        weightTotal(campaign, i, [](const kyv::CampaignTile& t) -> const std::vector<int32_t>& {
                            return t.landscapeWeights;
                        })));
    for (const halcyx::WideString& prefab : campaign.prefabs)
        std::printf("prefab %s\n", utf8(prefab).c_str());
    printProgress(campaign);
    std::printf("squad %zu stored, level %d\n", campaign.squadStore.size(), campaign.squadLevel);
}

// Gives "64x48" for a picture of that size and "none" for a null one, so the caller needs no test
// of its own.
std::string pictureSize(const halcyx::RefPtr<halcyx::ImageZAR>& image)
{
    return image ? std::to_string(image->width()) + "x" + std::to_string(image->height()) : std::string("none");
}

// The number of colours the picture shows (0 for none), so that a flat or empty picture stands out.
size_t pictureColours(const halcyx::RefPtr<halcyx::ImageZAR>& image)
{
    // Turns away a null picture and one without area before the decoding.
    if (!image || image->width() < 1 || image->height() < 1)
        return 0;
    halcyx::RefPtr<halcyx::Image32> full = image->decodeToImage32(halcyx::Rect{0, 0, image->width(), image->height()});
    if (!full)
        return 0;
    // The set keeps each pixel value once, so its size is the count: a picture of a single colour
    // answers 1. A picture that cannot be decoded has answered 0 above, like a missing one.
    std::set<uint32_t> colours;
    for (int32_t y = 0; y < full->height(); ++y)
        for (int32_t x = 0; x < full->width(); ++x)
            colours.insert(full->getPixel(halcyx::Point{x, y}).value());
    return colours.size();
}

// One file a campaign save packs: the path it was stored under and its bytes.
struct PackedFile {
    // Kept as it was stored, folders included. printSavedGame splits it to find the campaign data,
    // and unpack cuts it down to a plain file name.
    halcyx::WideString path;
    std::string bytes;
};

// Reads the "<campaign_save>" block the stream stands at: its packed files in stored order.
// Answers the error, or empty.
std::string readPackedFiles(halcyx::BIStream& in, std::vector<PackedFile>& files)
{
    // The stream has to stand behind the save header, if there is one. After an error, files still
    // holds the entries read before it, so a caller must look at the answer before using the list.
    halcyx::TaggedHeader tagged;
    halcyx::readTaggedHeader(tagged, in);
    if (in.failed() || tagged.tag != halcyx::String("<campaign_save>"))
        return "no \"<campaign_save>\" block";
    const uint32_t count = in.readUInt();
    // The count is held against its limit before the loop, so a damaged number is refused at once.
    if (in.failed() || count > kyv::CampaignData::MaxPackedFiles)
        return "bad packed file count";
    for (uint32_t i = 0; i < count; ++i) {
        PackedFile file;
        in.readWideString(file.path);
        const uint32_t size = in.readUInt();
        // The size is checked before the buffer is made, so a damaged length does not lead to a
        // huge allocation.
        if (in.failed() || size > kyv::CampaignData::MaxPackedFileSize || !in.fits(size))
            return "packed file " + std::to_string(i) + " is cut or too large";
        // The string needs its full length first, because the read writes straight into its
        // storage.
        file.bytes.assign(size, '\0');
        in.read(file.bytes.data(), static_cast<int32_t>(size));
        if (in.failed())
            return "packed file " + std::to_string(i) + " is cut";
        files.push_back(std::move(file));
    }
    return std::string();
}

// One squad member's line: its name, hit points, experience and tagged skills.
void printMember(kyv::Entity& member)
{
    // The unit's own name is printed when it has one, and the display name otherwise.
    const halcyx::WideString own = member.getCustomName();
    const kyv::Attributes* attributes = member.getAttributes();
    std::string tags;
    // The test for null attributes stands in the loop condition: without attributes the loop does
    // not run, the tags print as "-" and the experience as 0.
    for (int32_t k = 0; attributes != nullptr && k < kyv::Skills::Count; ++k)
        if (attributes->skills.tags[k] != 0) {
            // Puts a comma before each tag but the first, so two tags join as "first,second".
            tags += tags.empty() ? "" : ",";
            tags += kyv::Skills::names.name(k);
        }
    // The maximum is left out: it follows from the race tables, which a save does not carry.
    const int32_t experience =
        attributes != nullptr ? attributes->traits.valueByName(halcyx::WideString("experience")) : 0;
    std::printf("member \"%s\" hit points %d experience %d tags %s\n",
                utf8(own.isEmpty() ? member.getDisplayName() : own).c_str(), member.getHitPoints(), experience,
                tags.empty() ? "-" : tags.c_str());
}

// The squad the campaign stores: one line per member (a vehicle's crew after it).
void printSquad(const kyv::CampaignData& campaign)
{
    // The members are read into a world made for this listing. Assigning it destroys a world that
    // was current before, so this must not be called while one is still needed.
    kyv::World::current = std::make_unique<kyv::World>();
    kyv::World::current->reset();
    for (const halcyx::RefPtr<halcyx::StringFile>& stored : campaign.squadStore) {
        // A copy, because the memory file is opened on a writable buffer. It is declared before
        // the file and the stream and so outlives both.
        std::string bytes(stored->text().c_str(), stored->text().length());
        auto memory = halcyx::RefPtr<halcyx::RamFile>::adopt(new halcyx::RamFile);
        memory->open(bytes.data(), static_cast<int32_t>(bytes.size()));
        halcyx::BIStream in(memory.get(), true);
        kyv::EntityHandle handle = kyv::readEntity(in, false);
        // Each member is stored in a file of its own, so one that does not read takes a line and
        // the rest are still listed.
        if (!handle.isValid()) {
            std::printf("member (unreadable)\n");
            continue;
        }
        // A stored vehicle carries its crew: each of them is a member too.
        printMember(*handle.get());
        // The crew gets lines of the same form right after the vehicle, so there may be more lines
        // than the stored count printed before them.
        std::vector<kyv::EntityHandle> crew;
        handle.get()->listCrew(crew);
        for (kyv::EntityHandle one : crew)
            printMember(*one.get());
    }
    // The handles are local to the loop and are gone by the time the world is dropped.
    kyv::World::current.reset();
}

// A saved game: its header and, for a campaign save, the packed files, the packed campaign's
// party, view and date, and its squad. Answers the exit code.
int printSavedGame(const std::string& bytes)
{
    // The one stream serves both parts: the header's read leaves it at the packed files, where
    // readPackedFiles goes on.
    auto memory = halcyx::RefPtr<halcyx::RamFile>::adopt(new halcyx::RamFile);
    memory->open(const_cast<char*>(bytes.data()), static_cast<int32_t>(bytes.size()));
    halcyx::BIStream in(memory.get(), true);
    kyv::SaveHeader header;
    header.read(in);
    if (in.failed())
        return fail("campaign: the save header does not read");
    std::printf("save header flags %u (%s)\n", header.flags, header.flags == 1 ? "campaign" : "mission");
    std::printf("name \"%s\"\nleader \"%s\"\nlocation \"%s\"\ndate \"%s\"\nspeech \"%s\"\n",
                utf8(header.name).c_str(), utf8(header.leaderName).c_str(), utf8(header.location).c_str(),
                utf8(header.date).c_str(), utf8(header.speechFile).c_str());
    std::printf("preview %s thumbnail %s\n", pictureSize(header.preview).c_str(),
                pictureSize(header.thumbnail).c_str());
    // portraitHitPoints is read with the same index as portraits, so both lists must run in step.
    for (size_t i = 0; i < header.portraits.size(); ++i)
        std::printf("portrait %zu %s hit points %.1f\n", i, pictureSize(header.portraits[i]).c_str(),
                    static_cast<double>(header.portraitHitPoints[i]));
    std::printf("colours preview %zu thumbnail %zu portraits", pictureColours(header.preview),
                pictureColours(header.thumbnail));
    for (const halcyx::RefPtr<halcyx::ImageZAR>& portrait : header.portraits)
        std::printf(" %zu", pictureColours(portrait));
    std::printf("\n");
    // Flags other than 1 print as a mission save and end here with success; the packed files are
    // read for a campaign save only.
    if (header.flags != 1)
        return 0;
    std::vector<PackedFile> files;
    if (const std::string error = readPackedFiles(in, files); !error.empty())
        return fail("campaign: " + error);
    std::string campaignBytes;
    for (const PackedFile& file : files) {
        std::printf("packed %s %zu bytes\n", utf8(file.path).c_str(), file.bytes.size());
        halcyx::WideString name;
        halcyx::WideString extension;
        halcyx::splitPath(file.path, nullptr, &name, &extension);
        // The campaign is the packed file named save.cam, whatever folder it was stored under. The
        // comparison is exact, and if there were several, the last one would be taken.
        if (utf8(name) == "save" && utf8(extension) == "cam")
            campaignBytes = file.bytes;
    }
    // A packed save.cam without any bytes is reported in the same way as a missing one.
    if (campaignBytes.empty())
        return fail("campaign: no campaign data packed");
    // The entity classes are registered before the campaign and its squad are read; build() and
    // campaign() keep the same order.
    kyv::registerEntityClasses();
    // The tables the game reads at start-up, as mission-dump reads them: the squad's units bind their races,
    // natures and unarmed attacks from them as they are read.
    kyv::gameData.load();
    kyv::CampaignData campaign;
    bool referenceForm = false;
    if (!readCampaign(campaignBytes, campaign, referenceForm))
        return fail("campaign: the packed campaign data does not read");
    // These are the same progress and core lines as printInfo gives, so a save can be compared
    // with a plain campaign file.
    printProgress(campaign);
    printCores(campaign);
    std::printf("squad %zu stored, leader \"%s\"\n", campaign.squadStore.size(), utf8(campaign.leaderName).c_str());
    printSquad(campaign);
    return 0;
}

// kyvtool campaign unpack: writes the files a campaign save packs into the folder, each under its
// own file name only (its stored folders dropped), so that no stored path leads outside the folder.
// A save with or without its header is taken; a member whose name is no plain file name, or a name
// met twice, is refused before anything is written.
int unpack(const Arguments& arguments)
{
    // Works in two passes over the packed files: the first settles all names, the second writes. A
    // refused name therefore leaves the folder without a partial set.
    std::string bytes;
    if (!readNative(arguments[1], bytes))
        return fail("campaign: cannot read " + arguments[1]);
    auto memory = halcyx::RefPtr<halcyx::RamFile>::adopt(new halcyx::RamFile);
    memory->open(bytes.data(), static_cast<int32_t>(bytes.size()));
    halcyx::BIStream in(memory.get(), true);
    // The explicit length 8 takes in the zero after the seven characters of "<saveh>"; a plain
    // literal would end before it. rfind from position 0 looks at the start of the data only.
    // Without this mark the stream stays at the first byte, where the packed block is then
    // expected.
    if (bytes.rfind(std::string("<saveh>\0", 8), 0) == 0) {
        kyv::SaveHeader header;
        header.read(in);
        if (in.failed())
            return fail("campaign: the save header does not read");
        if (header.flags != 1)
            return fail("campaign: " + arguments[1] + " is not a campaign save");
    }
    std::vector<PackedFile> files;
    if (const std::string error = readPackedFiles(in, files); !error.empty())
        return fail("campaign: " + error);
    std::vector<std::string> names;
    for (const PackedFile& file : files) {
        halcyx::WideString name;
        if (!kyv::CampaignData::packedMemberName(file.path, name))
            return fail("campaign: the packed name \"" + utf8(file.path) + "\" is no file name");
        if (std::find(names.begin(), names.end(), utf8(name)) != names.end())
            return fail("campaign: the file name " + utf8(name) + " is packed twice");
        // One name is added per file, so names[i] belongs to files[i] in the writing loop.
        names.push_back(utf8(name));
    }
    namespace fs = std::filesystem;
    const fs::path folder(arguments[2]);
    std::error_code made;
    // The form with an error code does not throw, and an existing folder is no error. The code is
    // not looked at: if the folder cannot be made, the first write into it fails and is reported.
    fs::create_directories(folder, made);
    for (size_t i = 0; i < files.size(); ++i) {
        if (!writeNative((folder / fs::path(names[i])).string(), files[i].bytes))
            return fail("campaign: cannot write " + names[i] + " into " + arguments[2]);
        std::printf("unpacked %s %zu bytes\n", names[i].c_str(), files[i].bytes.size());
    }
    // Output to a pipe or a full disk may fail only when the buffer is emptied, so the flush
    // decides the exit code.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// Writes the campaign in the form asked for; false when it cannot be written.
bool writeCampaign(kyv::CampaignData& campaign, const std::string& path, bool referenceForm)
{
    // The campaign is written to memory first and goes to disk only when that succeeded, so a
    // failure in the writing leaves the file at path as it was.
    auto file = halcyx::RefPtr<halcyx::StringFile>::adopt(new halcyx::StringFile(halcyx::String()));
    bool written = false;
    {
        // The scope ends the stream before the text is taken from the memory file.
        halcyx::BOStream out(file.get(), true);
        written = campaign.write(out, nullptr, referenceForm);
        out.clearLookahead();
        written = written && out.good();
    }
    return written && writeNative(path, std::string(file->text().c_str(), file->text().length()));
}

// A campaign built from its tables file and map picture (with "<name>_move.png" beside it), in full form.
int build(const Arguments& arguments)
{
    // The cell size in pixels when --cell is not given. arguments[0] is the word "build", so the
    // three paths alone make four arguments, and --cell with its number makes six.
    uint32_t cell = 75;
    if (arguments.size() == 6) {
        char* end = nullptr;
        const long value = std::strtol(arguments[5].c_str(), &end, 10);
        // strtol leaves end at the start when there is no digit and at the first character it
        // cannot use otherwise: "80" is taken, while "px" and "80px" are refused.
        if (arguments[4] != "--cell" || end == arguments[5].c_str() || *end != '\0')
            return fail(kUsage), 2;
        // A number out of range is moved to the nearest limit, not refused. The clamping is done
        // on the signed value before the cast, so a negative number cannot wrap round to a large
        // one.
        cell = static_cast<uint32_t>(std::clamp<long>(value, kyv::CampaignData::MinCellSize,
                                                      kyv::CampaignData::MaxCellSize));
    } else if (arguments.size() != 4) {
        return fail(kUsage), 2;
    }
    namespace fs = std::filesystem;
    kyv::registerEntityClasses();
    kyv::CampaignData campaign;
    const fs::path table(arguments[1]);
    // The tables are loaded by bare name through the search folder. A path without a folder has an
    // empty parent, so "." stands in for it.
    searchFolder(table.has_parent_path() ? table.parent_path().string() : std::string("."));
    if (!campaign.importAll(nativePath(table.filename().string())))
        return fail("campaign: the tables file " + arguments[1] + " cannot be read");
    const fs::path picture(arguments[2]);
    // From here the picture's folder is searched. The movement picture below is found by name
    // alone, so it has to lie beside the map picture.
    searchFolder(picture.has_parent_path() ? picture.parent_path().string() : std::string("."));
    halcyx::RefPtr<halcyx::Image> map = halcyx::imageFormatManager.loadImage(nativePath(picture.filename().string()));
    if (!map)
        return fail("campaign: the map picture " + arguments[2] + " cannot be read");
    // Has to be set before the cutting, because the number of columns and rows follows from the
    // cell size.
    campaign.cellSize = cell;
    campaign.cutMapPicture(*map);
    if (campaign.gridColumns == 0 || campaign.gridRows == 0)
        return fail("campaign: the map picture is smaller than one cell");
    // stem() drops the folder and the extension: "maps/world.bmp" looks for "world_move.png", a
    // PNG whatever the format of the map.
    const std::string moveName = picture.stem().string() + "_move.png";
    if (halcyx::RefPtr<halcyx::Image> movement = halcyx::imageFormatManager.loadImage(nativePath(moveName)))
        campaign.setMovementPicture(*movement);
    else
        return fail("campaign: the movement picture " + moveName + " cannot be read");
    // False asks for the full form, which does not refer to another campaign file.
    if (!writeCampaign(campaign, arguments[3], false))
        return fail("campaign: cannot write " + arguments[3]);
    std::printf("built %ux%u cells of %u pixels, %zu cores, %zu forces\n", campaign.gridColumns, campaign.gridRows,
                campaign.cellSize, campaign.coreMissions.size(), campaign.randomForces.size());
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

// Sends each subcommand on its way. build checks its own argument count and so is called with any
// number of them; unpack, info and roundtrip must match exactly or the usage text is shown with
// exit code 2.
int campaign(const Arguments& arguments)
{
    if (!arguments.empty() && arguments[0] == "build")
        return build(arguments);
    if (arguments.size() == 3 && arguments[0] == "unpack")
        return unpack(arguments);
    const bool info = arguments.size() == 2 && arguments[0] == "info";
    const bool roundtrip = arguments.size() == 3 && arguments[0] == "roundtrip";
    if (!info && !roundtrip) {
        fail(kUsage);
        return 2;
    }
    std::string bytes;
    if (!readNative(arguments[1], bytes))
        return fail("campaign: cannot read " + arguments[1]);
    // Only info looks for the mark of a saved game. It is tested before the campaign reader gets
    // the bytes, because a save starts with its own header and holds the campaign as a packed
    // file.
    if (info && bytes.rfind(std::string("<saveh>\0", 8), 0) == 0) {
        const int code = printSavedGame(bytes);
        // A failed flush turns a success into 1 but does not hide an error code that is already
        // set.
        return code == 0 && std::fflush(stdout) != 0 ? 1 : code;
    }
    kyv::registerEntityClasses();
    kyv::CampaignData campaign;
    bool referenceForm = false;
    if (!readCampaign(bytes, campaign, referenceForm))
        return fail("campaign: " + arguments[1] + " is not a campaign file that can be read");
    if (info) {
        printInfo(campaign, referenceForm);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // Written in the form it was read in, so a roundtrip does not turn a reference file into a
    // full one or the other way round.
    if (!writeCampaign(campaign, arguments[2], referenceForm))
        return fail("campaign: cannot write " + arguments[2]);
    return 0;
}

} // namespace kyvtool
