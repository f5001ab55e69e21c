#pragma once
// The front end over the built-in content (its entity files, characters and
// texts behind the scratch folder) with the campaign's three ready-made
// characters as its prefabs: the character selection's candidates.
#include "tests/main_menu/MenuTestSupport.h"
#include "tests/support/window/TextFit.h"

#include "game/core/GameData.h"
#include "game/entity/classes/EntityClassList.h"
#include "tests/support/TestPaths.h"

namespace menutest {

class BuiltCampaignTest : public FrontEndTest {
protected:
    static constexpr const char* kPrefabs[] = {"characters/campaign/ashgrove.chr", "characters/campaign/brandt.chr",
                                               "characters/campaign/kestrel.chr"};

    BuiltCampaignTest()
    {
        // The built content behind the scratch folder, with its own texts; the
        // scratch folder's user folder keeps what the run writes out of the build.
        fileManager.setSearchPath(wide(windowtest::scratchUserFolder(folder).string() + ";" + KYV_DATA_DIR + "/core"));
        registerEntityClasses();
        fs::remove_all(folder / "locale"); // the built texts, not the fixture's own
        language.load(WideString("locale"));
        loaded = gameData.load();
        startFrontEnd(); // the menu manager resets the campaign
        for (const char* prefab : kPrefabs)
            campaignData->prefabs.emplace_back(prefab);
    }
    ~BuiltCampaignTest() override { gameData.release(); }

    bool loaded = false;
};

} // namespace menutest
