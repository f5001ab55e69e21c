// Building a campaign from its authored sources: the location, force,
// landscape and prefab sections of a campaign tables file, and the map
// picture cut into the grid's cell pictures with its movement picture.
#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "game/campaign/CampaignData.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/ImageConvert.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/text/Dictionary.h"

namespace kyv {

using halcyx::WideString;

namespace {

constexpr const char* kImportSource = "campaign/campaign";

// The section's entries, split by the dictionary tokenizer; false (reported) when the file does not load.
bool importSection(const WideString& path, const char* key, std::vector<WideString>& entries)
{
    // The table is loaded afresh on each call, so every section import stands alone and one failed
    // load does not affect the next.
    halcyx::Dictionary tables;
    if (!tables.load(path)) {
        halcyx::reportErrorAt(halcyx::warningChannel, kImportSource, __LINE__, "Couldnt find file");
        return false;
    }
    halcyx::tokenize(tables.get(WideString(key)), entries);
    return true;
}

// A file an entry names must lie inside the content folders, as the campaign reader demands: else the entry
// is left out (reported), so that the campaign written afterwards reads back.
bool importablePath(const WideString& path)
{
    // An empty path passes, so an entry may name no file at all. The path is normalised only for
    // the test; callers store the text as it was written.
    if (path.isEmpty() || halcyx::isContentPath(halcyx::normalisePath(path)))
        return true;
    halcyx::reportErrorAt(halcyx::warningChannel, kImportSource, __LINE__,
                          "The entry names a file outside the content folders: %s", path.toUtf8().c_str());
    return false;
}

std::vector<WideString> entryFields(const WideString& entry)
{
    std::vector<WideString> parts;
    entry.split(WideString(";"), parts);
    return parts;
}

// A decimal number at the start of the text (after blanks); false when none reads. Out of range saturates.
bool readImportNumber(const WideString& text, int32_t& value)
{
    // The UTF-8 copy must stay alive as long as begin and end, which point into it.
    const std::string bytes = text.toUtf8();
    const char* begin = bytes.c_str();
    char* end = nullptr;
    errno = 0;
    const long read = std::strtol(begin, &end, 10);
    if (end == begin)
        return false;
    // Text after the digits is ignored, so "12abc" reads as 12. Where long is 64 bits, 3000000000
    // arrives whole and is cut to 2147483647 here; where it is 32 bits, strtol has already
    // saturated it.
    value = static_cast<int32_t>(std::clamp<long>(read, INT32_MIN, INT32_MAX));
    return true;
}

int32_t importNumberOr(const WideString& text, int32_t fallback)
{
    int32_t value = fallback;
    return readImportNumber(text, value) ? value : fallback;
}

// A location radius: text that does not read counts as 0; limited to 5..250.
int32_t locationRadius(const WideString& text)
{
    // "abc" gives 0 and so ends as 5, "120" stays 120 and "400" becomes 250.
    return std::clamp(importNumberOr(text, 0), 5, 250);
}

// Only the exact text "false" clears a flag; other text, an empty field included, sets it.
bool importFlagSet(const WideString& text)
{
    return !(text == WideString("false"));
}

} // namespace

// Each step reads its own section and leaves its old data in place when the file does not load. A
// failing step does not stop the later ones and shows only in the warning channel, since the
// result is that of the quartermaster import alone.
bool CampaignData::importAll(const WideString& path)
{
    importCores(path);
    importSpecials(path);
    importForces(path);
    importLandscapes(path);
    importPrefabs(path);
    importRecruitsPool(path);
    return importQuarterMaster(path);
}

void CampaignData::importCores(const WideString& path)
{
    std::vector<WideString> entries;
    if (!importSection(path, "cores", entries))
        return;
    // Entries carry no coordinates, so the positions of the present missions are saved before the
    // list is cleared and handed out again by index at the end.
    std::vector<std::pair<int32_t, int32_t>> locations;
    for (const CoreMission& mission : coreMissions)
        locations.emplace_back(mission.x, mission.y);
    coreMissions.clear();
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::vector<WideString> parts = entryFields(entries[i]);
        if (parts.size() < 4) {
            halcyx::reportErrorAt(halcyx::warningChannel, kImportSource, __LINE__, "bad core mission format");
            continue;
        }
        if (!importablePath(parts[0]))
            continue;
        CoreMission mission;
        mission.missionFile = parts[0];
        mission.name = parts[1];
        mission.radius = locationRadius(parts[2]);
        // Any other text, misspellings included, falls back to Covered.
        if (parts[3] == WideString("uncovered"))
            mission.state = CoreMission::UnCovered;
        else if (parts[3] == WideString("visited"))
            mission.state = CoreMission::Visited;
        else
            mission.state = CoreMission::Covered;
        // An entry of four fields names no bunker flag: not a bunker.
        mission.isBunker = parts.size() >= 5 && importFlagSet(parts[4]);
        // A bunker shows in its own colour, as a campaign file read back gives it.
        if (mission.isBunker)
            mission.colour = bunkerColour;
        // The pending mission is left alone: a campaign file holding one would start a new campaign in that
        // mission, of no kind, past the world map.
        coreMissions.push_back(mission);
    }
    if (!locations.empty())
        for (size_t k = 0; k < coreMissions.size(); ++k) {
            // Missions beyond the old count share the last old position: with two old and four new
            // missions, the third and fourth both land on the second's spot. With no old missions
            // this loop is skipped and they stay at 0, 0.
            const auto& at = locations[std::min(k, locations.size() - 1)];
            coreMissions[k].x = at.first;
            coreMissions[k].y = at.second;
        }
}

void CampaignData::importSpecials(const WideString& path)
{
    std::vector<WideString> entries;
    if (!importSection(path, "specials", entries))
        return;
    specialMissions.clear();
    for (const WideString& entry : entries) {
        const std::vector<WideString> parts = entryFields(entry);
        if (parts.size() < 5) {
            halcyx::reportErrorAt(halcyx::warningChannel, kImportSource, __LINE__, "bad special mission format");
            continue;
        }
        // A skipped entry takes no slot, so the missions after it move down one index.
        if (!importablePath(parts[0]))
            continue;
        SpecialMission mission;
        mission.missionFile = parts[0];
        mission.name = parts[1];
        mission.radius = locationRadius(parts[2]);
        mission.shouldMorph = importFlagSet(parts[3]);
        mission.onceOnly = importFlagSet(parts[4]);
        specialMissions.push_back(mission);
    }
    // Each tile holds one weight per special mission, matched by index. A changed count resets the
    // weights to 0; with an equal count they stay, and now apply to whichever mission holds that
    // index.
    for (auto& column : grid)
        for (CampaignTile& tile : column)
            if (tile.specialWeights.size() != specialMissions.size())
                tile.specialWeights.assign(specialMissions.size(), 0);
}

void CampaignData::importForces(const WideString& path)
{
    std::vector<WideString> entries;
    if (!importSection(path, "forces", entries))
        return;
    // Every entry gets a slot, even one rejected below, so a force's index equals its entry's
    // position and the tiles' forceWeights keep pointing at the right record.
    randomForces.assign(entries.size(), RandomForce());
    for (size_t i = 0; i < entries.size(); ++i) {
        RandomForce& force = randomForces[i];
        // A record that stays empty brings nobody and is not enabled.
        force.minimumCount = 0;
        force.maximumCount = 0;
        force.enabled = 0;
        std::vector<WideString> lines;
        // An entry is itself a token list: the first token is the force's head, the others its
        // members.
        halcyx::tokenize(entries[i], lines);
        if (lines.empty())
            continue;
        const std::vector<WideString> head = entryFields(lines[0]);
        // The head is name;alignment;minimum;maximum;enabled;mission file, and any other field
        // count leaves the record empty.
        if (head.size() != 6)
            continue;
        int32_t minimum = -1;
        if (!readImportNumber(head[2], minimum))
            continue;
        const int32_t maximum = importNumberOr(head[3], -1);
        // An unreadable maximum became -1 above and is refused here, while a minimum of 0 is
        // allowed. The path is tested last, so a bad one is reported only when the counts are
        // good.
        if (minimum < 0 || maximum < 1 || !importablePath(head[5]))
            continue;
        force.name = head[0];
        force.alignment = head[1];
        // An unknown alignment is only reported; the force is still kept with that text.
        if (!(head[1] == WideString("bad") || head[1] == WideString("good") || head[1] == WideString("critter")))
            halcyx::reportErrorAt(halcyx::warningChannel, kImportSource, __LINE__,
                                  "random.txt: do not recognise %s as an alignment type", head[1].toUtf8().c_str());
        force.minimumCount = minimum;
        force.maximumCount = maximum;
        force.enabled = importFlagSet(head[4]) ? 1 : 0;
        force.missionFile = head[5];
        for (size_t l = 1; l < lines.size(); ++l) {
            const std::vector<WideString> member = entryFields(lines[l]);
            if (member.size() != 3)
                continue;
            // A weight that does not read becomes -1 and drops the member, as 0 does.
            const int32_t weight = importNumberOr(member[2], -1);
            if (weight <= 0)
                continue;
            // The three lists grow together, so one index describes one member: its file, level
            // and weight. An unreadable level counts as 1.
            force.critterFiles.push_back(member[0]);
            force.levels.push_back(importNumberOr(member[1], 1));
            force.weights.push_back(weight);
        }
    }
    for (auto& column : grid)
        for (CampaignTile& tile : column)
            if (tile.forceWeights.size() != randomForces.size())
                tile.forceWeights.assign(randomForces.size(), 0);
}

void CampaignData::importLandscapes(const WideString& path)
{
    std::vector<WideString> entries;
    if (!importSection(path, "landscapes", entries))
        return;
    landscapes.clear();
    for (const WideString& landscape : entries)
        if (importablePath(landscape))
            landscapes.push_back(landscape);
    // Runs after the filtering above, so the weights are counted against the landscapes kept, not
    // the entries read.
    for (auto& column : grid)
        for (CampaignTile& tile : column)
            if (tile.landscapeWeights.size() != landscapes.size())
                tile.landscapeWeights.assign(landscapes.size(), 0);
}

void CampaignData::importPrefabs(const WideString& path)
{
    std::vector<WideString> entries;
    if (!importSection(path, "prefabs", entries))
        return;
    prefabs = entries;
}

// ---- The map picture

void CampaignData::cutMapPicture(halcyx::Image& picture)
{
    const uint32_t size = std::clamp<uint32_t>(cellSize, MinCellSize, MaxCellSize);
    // The clamped size is written back so that the stored cell size matches the pictures cut
    // below.
    cellSize = size;
    // A negative width counts as 0 before the unsigned cast. The division drops a partial cell:
    // 1000 pixels at a cell size of 64 give 15 columns, before the cap, and the last 40 pixels are
    // not used.
    const uint32_t columns = std::min<uint32_t>(static_cast<uint32_t>(std::max(picture.width(), 0)) / size, MaxGridEdge);
    const uint32_t rows = std::min<uint32_t>(static_cast<uint32_t>(std::max(picture.height(), 0)) / size, MaxGridEdge);
    // The grid is rebuilt only when its shape changes, so cutting a new picture of the same shape
    // replaces the tile images and leaves the other tile data alone.
    if (columns != gridColumns || rows != gridRows || grid.size() != columns) {
        gridColumns = columns;
        gridRows = rows;
        // Holding a reference across resizeGrid and putting it back keeps the movement picture
        // whatever the resize does to mapImage.
        halcyx::RefPtr<halcyx::Image> movement = mapImage;
        resizeGrid();
        mapImage = movement;
    }
    const int32_t edge = static_cast<int32_t>(size);
    const halcyx::Color32 line = halcyx::Color32::rgb(0, 255, 255, 48);
    for (uint32_t c = 0; c < columns; ++c)
        for (uint32_t r = 0; r < rows; ++r) {
            auto block = halcyx::makeRef<halcyx::Image32>(halcyx::Size{edge, edge});
            const int32_t x = static_cast<int32_t>(c) * edge;
            const int32_t y = static_cast<int32_t>(r) * edge;
            const halcyx::Rect from{x, y, x + edge, y + edge};
            halcyx::copyTo(picture, *block, halcyx::Point{0, 0}, &from, nullptr);
            // Only the left column and top row are drawn, since the next cell's own lines close
            // the right and bottom sides. This gives lines one pixel wide between cells.
            for (int32_t i = 0; i < edge; ++i) {
                block->setPixel(halcyx::Point{0, i}, line);
                block->setPixel(halcyx::Point{i, 0}, line);
            }
            // The grid is indexed by column first, then row.
            grid[c][r].image = halcyx::ImageZAR::constructFromImage(block.get(), 1);
        }
}

// Halves the picture on both axes, then reduces it to a palette image; 1000 by 600 becomes 500 by
// 300. mapImage is replaced only when both steps succeed, otherwise the earlier picture stays.
void CampaignData::setMovementPicture(halcyx::Image& movement)
{
    halcyx::RefPtr<halcyx::Image32> half = halcyx::createScaled(movement, 0.5f, 0.5f);
    if (!half)
        return;
    halcyx::RefPtr<halcyx::Image8Pal> palettised = halcyx::createPalettized(*half, true);
    if (palettised)
        mapImage = palettised;
}

} // namespace kyv
