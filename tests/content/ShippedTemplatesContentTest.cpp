// Every entity template the content ships, loaded as the game loads a
// template (its file read again by its path): none makes the entity report a
// problem, and every item among them has the name and the description that
// its tool tip and the inventory show.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/Language.h"
#include "game/core/GameData.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/classes/EntityClassList.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/memory/ErrorReport.h"
#include "tests/content/ContentTestSupport.h"
#include "tests/support/TestPaths.h"

namespace {

using halcyx::WideString;
namespace fs = std::filesystem;

const fs::path shippedCore = KYV_DATA_DIR + "/core";

// Every ".ent" file of the core content, as a path below it, in name order.
std::vector<std::string> shippedTemplates()
{
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(shippedCore))
        if (entry.is_regular_file() && entry.path().extension() == ".ent")
            files.push_back(fs::relative(entry.path(), shippedCore).generic_string());
    std::sort(files.begin(), files.end());
    return files;
}

// The warnings reported while one lives.
std::vector<std::string>* heardWarnings = nullptr;
int32_t hearWarning(const char* line)
{
    if (heardWarnings != nullptr)
        heardWarnings->push_back(line);
    return 0;
}
class WarningsHeard {
public:
    WarningsHeard() : previous_(halcyx::warningChannel.handler)
    {
        heardWarnings = &lines;
        halcyx::warningChannel.setHandler(hearWarning);
    }
    ~WarningsHeard()
    {
        halcyx::warningChannel.setHandler(previous_);
        heardWarnings = nullptr;
    }
    std::vector<std::string> lines;

private:
    halcyx::ReportHandler previous_;
};

class ShippedTemplates : public kyvcontenttest::DataFolderTest {
protected:
    // The game data as start-up loads it: an actor takes its race and its AI nature from it.
    void SetUp() override
    {
        DataFolderTest::SetUp();
        kyv::registerEntityClasses();
        ASSERT_TRUE(kyv::gameData.load());
    }
    void TearDown() override
    {
        kyv::gameData.release();
        halcyx::fileManager.setSearchPath(WideString());
    }

    kyvcontenttest::ContentEntityWorld world;
};

TEST_F(ShippedTemplates, EveryTemplateLoadsWithoutAProblemReported)
{
    const std::vector<std::string> files = shippedTemplates();
    ASSERT_GT(files.size(), 50u);
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        WarningsHeard heard;
        kyv::EntityHandle handle = kyv::loadEntityFile(WideString::fromUtf8(path.c_str()), -1);
        ASSERT_TRUE(handle.isValid());
        EXPECT_TRUE(heard.lines.empty()) << heard.lines.front();
        EXPECT_TRUE(handle->errorLog().isEmpty()) << handle->errorLog().toUtf8();
        handle->destroy();
    }
}

TEST_F(ShippedTemplates, EveryItemHasItsNameAndDescriptionTexts)
{
    kyv::language.load(WideString("locale"));
    int32_t items = 0;
    for (const std::string& path : shippedTemplates()) {
        SCOPED_TRACE(path);
        kyv::EntityHandle handle = kyv::loadEntityFile(WideString::fromUtf8(path.c_str()), -1);
        ASSERT_TRUE(handle.isValid());
        kyv::Entity& entity = *handle.get();
        if (entity.isCollectable()) {
            ++items;
            // As the tool tip and the inventory ask: the kind's texts, the entity having no name of its own.
            const WideString display = entity.getDisplayName();
            EXPECT_FALSE(kyv::language.getEntityName(WideString(), display, false, nullptr).isEmpty())
                << "no name_" << display.toUtf8();
            EXPECT_FALSE(kyv::language.getEntityDescription(WideString(), display, false, nullptr).isEmpty())
                << "no desc_" << display.toUtf8();
        }
        handle->destroy();
    }
    EXPECT_GT(items, 50);
}

} // namespace
