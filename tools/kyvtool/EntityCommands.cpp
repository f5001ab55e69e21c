// kyvtool entity-make and entity-dump: entity files (".ent") made from a
// short description through the entity record writer, and the text dump of
// the entity an entity file holds.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "game/entity/Entity.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/EntityTemplate.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/entity/stream/ToolBarParam.h"
#include "game/world/World.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/RamFile.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/text/TOStream.h"
#include "tools/kyvtool/Commands.h"
#include "tools/kyvtool/ToolEnvironment.h"

namespace kyvtool {

namespace {

// The text dump of the entity: its class, then the header and value rows of every property.
std::string dumpText(kyv::Entity& entity)
{
    std::vector<uint8_t> columns;
    std::vector<kyv::ToolBarParam> params;
    entity.listColumns(columns, params);
    // Every column is switched on whatever listColumns chose, so the dump leaves none out. The
    // params are filled by the same call but not used here.
    std::fill(columns.begin(), columns.end(), 1);
    auto file = halcyx::RefPtr<halcyx::StringFile>::adopt(new halcyx::StringFile(halcyx::String()));
    {
        // The stream is synced and gone before the file's text is read below, so no buffered row
        // is missing from the result.
        halcyx::TOStream text(file.get(), true);
        // Both calls get the same columns, which keeps the header entries matched to the values.
        entity.printProperties(text, true, columns);
        entity.printProperties(text, false, columns);
        text.sync();
    }
    return "class " + entity.getClassType().name().toUtf8() + "\n" +
        std::string(file->text().c_str(), file->text().length());
}

} // namespace

int entityMake(const Arguments& arguments)
{
    std::string entPath;
    // Only two forms pass: two words, which leave entPath empty, or four with "--path" third.
    // Three words, or the option in another place, give the usage text.
    if (arguments.size() == 4 && arguments[2] == "--path")
        entPath = arguments[3];
    else if (arguments.size() != 2)
        return fail("entity-make <description> <out.ent> [--path <content path>]");
    kyv::registerEntityClasses();
    std::string bytes;
    std::string error;
    // The finished file comes back in bytes and is stored only after success, so a refused
    // description never reaches the output path.
    if (!kyv::EntityTemplate::writeFile(arguments[0], entPath, bytes, error))
        return fail("entity-make: " + error);
    if (!writeNative(arguments[1], bytes))
        return fail("entity-make: cannot write " + arguments[1]);
    return 0;
}

int entityDump(const Arguments& arguments)
{
    std::string savePath;
    if (arguments.size() == 3 && arguments[1] == "--save")
        savePath = arguments[2];
    else if (arguments.size() != 1)
        return fail("entity-dump <file.ent> [--save <out.ent>]");
    std::string bytes;
    // The file is read before the world is set up, so this failure can return with nothing to tear
    // down.
    if (!readNative(arguments[0], bytes))
        return fail("entity-dump: cannot read " + arguments[0]);

    kyv::registerEntityClasses();
    // The entity is read into the current world and reached through a handle, so the world has to
    // stay until the dump and the save are done.
    kyv::World::current = std::make_unique<kyv::World>();
    kyv::World::current->reset();
    auto memory = halcyx::RefPtr<halcyx::RamFile>::adopt(new halcyx::RamFile);
    memory->open(bytes.data(), static_cast<int32_t>(bytes.size()));
    halcyx::BIStream in(memory.get(), true);
    kyv::EntityHandle entity = kyv::readEntity(in, false);
    // From here a failure sets result instead of returning, so the world is always ended below.
    int result = 0;
    if (!entity.isValid()) {
        result = fail("entity-dump: " + arguments[0] + " holds no entity record that can be read");
    } else {
        std::fputs(dumpText(*entity.get()).c_str(), stdout);
        // The dump is already printed by now, so a failed save changes the exit status but not the
        // listing.
        if (!savePath.empty()) {
            auto file = halcyx::RefPtr<halcyx::StringFile>::adopt(new halcyx::StringFile(halcyx::String()));
            halcyx::BOStream out(file.get(), true);
            // The file is written only if the record was made in memory first, so a failed
            // writeEntity leaves savePath untouched.
            if (!kyv::writeEntity(out, entity) ||
                !writeNative(savePath, std::string(file->text().c_str(), file->text().length())))
                result = fail("entity-dump: cannot save " + savePath);
        }
    }
    kyv::World::current.reset();
    // Output that cannot be flushed, as on a full disk, turns even a good result into 1.
    return std::fflush(stdout) == 0 ? result : 1;
}

} // namespace kyvtool
