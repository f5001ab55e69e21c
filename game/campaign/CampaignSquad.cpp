// The quarter-master's stock, the recruits pool, the squad members' campaign
// ids and the player's unit groups kept between missions.
#include <algorithm>
#include <string>

#include "game/campaign/CampaignData.h"
#include "game/campaign/CampaignWorld.h"
#include "common/Language.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/EntityWorld.h"
#include "game/gui/SaveHeader.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/text/Dictionary.h"
#include "halcyx/text/TIStringStream.h"

namespace kyv {

using halcyx::WideString;

namespace {

constexpr const char* kSquadImportSource = "campaign/campaign";

// A count of a package line: a whole decimal number within 32 bits, blanks around it allowed; false for
// anything else (no digits, other characters after them, a number out of range).
bool readPackageCount(const WideString& text, int32_t& count)
{
    const std::string bytes = text.toUtf8();
    halcyx::TIStringStream in(halcyx::String::fromBytes(bytes.data(), static_cast<uint32_t>(bytes.size())));
    in.setFlags(in.flags() | halcyx::TextFormatFlags::Decimal);
    int32_t value = 0;
    in.readLong(value);
    if (in.failed())
        return false;
    // Trailing blanks are passed over and the text must then be at its end (-1): "12 " is
    // accepted, "12x" is refused and count stays as it was.
    in.skipWhite();
    if (in.peek() != -1)
        return false;
    count = value;
    return true;
}

// The package lines of a tables file's key, each split at ';' into exactly three parts.
bool readPackages(const WideString& path, const char* key, std::vector<std::array<WideString, 3>>& lines)
{
    halcyx::Dictionary tables;
    if (!tables.load(path))
        return false;
    std::vector<WideString> tokens;
    halcyx::tokenize(tables.get(WideString(key)), tokens);
    for (const WideString& token : tokens) {
        std::vector<WideString> parts;
        // A line such as "kit;5" splits into two parts and is dropped without a report.
        if (token.split(WideString(";"), parts) != 3)
            continue;
        lines.push_back({parts[0], parts[1], parts[2]});
    }
    return true;
}

} // namespace

// Replaces quarterMasterImport with the table's lines: "kit;5;bandage" becomes package "kit",
// count 5, item "bandage". The list is cleared only after the table has loaded, so a failed load
// keeps the old one.
bool CampaignData::importQuarterMaster(const WideString& path)
{
    std::vector<std::array<WideString, 3>> lines;
    if (!readPackages(path, "quarterMaster", lines))
        return false;
    quarterMasterImport.clear();
    for (const auto& line : lines) {
        QuarterMasterRecord record;
        record.package = line[0];
        if (!readPackageCount(line[1], record.count)) {
            // A count that is no number would hand the package a made-up count: the line is left out.
            halcyx::reportErrorAt(halcyx::warningChannel, kSquadImportSource, __LINE__,
                                  "bad count \"%s\" in the quarter-master line \"%s;%s;%s\" of %s: the line is left out",
                                  line[1].toUtf8().c_str(), line[0].toUtf8().c_str(), line[1].toUtf8().c_str(),
                                  line[2].toUtf8().c_str(), path.toUtf8().c_str());
            continue;
        }
        record.item = line[2];
        quarterMasterImport.push_back(record);
    }
    return true;
}

bool CampaignData::importRecruitsPool(const WideString& path)
{
    std::vector<std::array<WideString, 3>> lines;
    if (!readPackages(path, "recruitsPool", lines))
        return false;
    recruitsImport.clear();
    for (const auto& line : lines)
        recruitsImport.push_back({line[0], line[2], line[1]});
    return true;
}

// Changes the stock of one item and keeps it between 0 and INT32_MAX: 5 with a change of -8 gives
// 0. An item not listed yet is appended, with 0 when the change is negative.
void CampaignData::addQuarterMasterItem(const WideString& item, int32_t change)
{
    // Items and counts are parallel lists matched by index; the resize gives an item without a
    // count a 0 before the loop reads it.
    quarterMasterCounts.resize(quarterMasterItems.size(), 0);
    for (size_t i = 0; i < quarterMasterItems.size(); ++i)
        if (quarterMasterItems[i] == item) {
            // Summed in 64 bits, because INT32_MAX + 1 would overflow 32 bits before the clamp
            // could act.
            const int64_t count = int64_t{quarterMasterCounts[i]} + change;
            quarterMasterCounts[i] = static_cast<int32_t>(std::clamp<int64_t>(count, 0, INT32_MAX));
            return;
        }
    quarterMasterItems.push_back(item);
    quarterMasterCounts.push_back(std::max(change, 0));
}

// The position in the table is the state's number, so reordering the texts would change what the
// number kept in a recruit means. An unknown text gives -1, which the callers test for.
int32_t CampaignData::recruitStateOf(const WideString& stateText)
{
    static const char* const texts[4] = {"add", "disabled", "remove", "dead"};
    for (int32_t i = 0; i < 4; ++i)
        if (stateText == WideString(texts[i]))
            return i;
    return -1;
}

// Looks for the name in the pool first, then, for an available recruit outside multiplayer, among
// the squad's units, and loads the entity's file only when neither has it.
void CampaignData::setRecruitState(const WideString& name, const WideString& stateText)
{
    const int32_t state = recruitStateOf(stateText);
    for (Recruit& recruit : recruitsPool)
        if (recruit.name == name) {
            if (state >= 0)
                recruit.state = state;
            // Returns even when the state text is unknown, so a name already in the pool gets no
            // second entry here.
            return;
        }
    CampaignWorld* world = CampaignWorld::current();
    if (state == RecruitAvailable && world != nullptr && !world->isCampaignMultiplayer()) {
        // A character already in the squad is recorded as taken; the squad keeps it.
        for (EntityHandle unit : world->humanSquadUnits())
            if (unit.isValid() && unit.get()->entPath() == name) {
                addRecruit(unit, WideString("remove"));
                return;
            }
    }
    EntityHandle loaded = loadEntityFile(name, -1);
    if (!loaded.isValid())
        return;
    addRecruit(loaded, stateText);
    // The pool keeps the entity's written record, not the entity, so the loaded one is no longer
    // needed.
    loaded.get()->destroy();
}

namespace {

// The entity's record in a new in-memory file; null when it cannot be written.
halcyx::RefPtr<halcyx::StringFile> recordOf(EntityHandle handle)
{
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(file.get(), true);
        if (!writeEntity(out, handle))
            return nullptr;
        out.clearLookahead();
        if (out.failed())
            return nullptr;
    }
    file->seek(0);
    return file;
}

} // namespace

// Appends without looking for an entry of the same name: setRecruitState and updateRecruit search
// the pool before they call it. An invalid handle, an empty path, an unknown state or a record
// that cannot be written adds nothing.
void CampaignData::addRecruit(EntityHandle handle, const WideString& stateText)
{
    const int32_t state = recruitStateOf(stateText);
    if (!handle.isValid() || handle.get()->entPath().isEmpty() || state < 0)
        return;
    halcyx::RefPtr<halcyx::StringFile> file = recordOf(handle);
    if (!file)
        return;
    Recruit recruit;
    recruit.file = file;
    recruit.state = state;
    recruit.name = handle.get()->entPath();
    recruitsPool.push_back(recruit);
}

// Writes a fresh record for a unit already in the pool, or adds the unit as new. With an unknown
// state text an existing entry keeps its state, while addRecruit refuses a new one.
void CampaignData::updateRecruit(EntityHandle handle, const WideString& stateText)
{
    if (!handle.isValid())
        return;
    const WideString name = handle.get()->entPath();
    for (Recruit& recruit : recruitsPool)
        if (recruit.name == name) {
            const int32_t state = recruitStateOf(stateText);
            if (state >= 0)
                recruit.state = state;
            recruit.file = recordOf(handle);
            return;
        }
    addRecruit(handle, stateText);
}

// Only a unit whose gsid is 0 or less gets a number, so one numbered earlier keeps the id that
// stored groups refer to. With nextMemberId at 7, the next two new units get 7 and 8.
void CampaignData::assignSquadId(EntityHandle handle)
{
    if (!handle.isValid())
        return;
    Entity* entity = handle.get();
    if (entity->gsid() <= 0)
        entity->setGsid(nextMemberId++);
}

// Keeps ids instead of handles, so that restoreSquadGroups can match them to new handles.
// squadGroups fixes the number of groups: further input groups are ignored, and stored groups
// without input are emptied.
void CampaignData::storeSquadGroups(const std::vector<std::vector<EntityHandle>>& groups)
{
    for (size_t k = 0; k < squadGroups.size(); ++k) {
        squadGroups[k].clear();
        if (k >= groups.size())
            continue;
        for (EntityHandle handle : groups[k])
            if (handle.isValid() && handle.get()->isAlive())
                squadGroups[k].push_back(handle.get()->gsid());
    }
}

// Rebuilds each stored group in the order of its ids; an id that none of the given units carries
// is left out.
void CampaignData::restoreSquadGroups(const std::vector<EntityHandle>& units,
                                      std::vector<std::vector<EntityHandle>>& groups) const
{
    // The caller's list may grow but never shrinks; groups beyond the stored ones keep their
    // content.
    groups.resize(std::max(groups.size(), squadGroups.size()));
    for (size_t k = 0; k < squadGroups.size(); ++k) {
        groups[k].clear();
        for (int32_t id : squadGroups[k])
            for (EntityHandle unit : units)
                if (unit.isValid() && unit.get()->gsid() == id) {
                    groups[k].push_back(unit);
                    break;
                }
    }
}

} // namespace kyv
