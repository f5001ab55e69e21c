// What the archives hold under a folder, listed beside the loose files: each
// sub-folder and member once, in the letters of its earliest member, reached
// from a content folder or from a native folder inside a search-path folder,
// while the ordinary folder listings still show no archived folder.
#include <gtest/gtest.h>

#include "FileManagerFixture.h"

namespace halcyx {
namespace {

using namespace halcyx::test;

using ArchivedFolderTest = FileManagerFixture;

// The listing as "name" per member and "name/" per folder, joined by blanks;
// the folders list must name the same folders.
std::string describe(const FolderListing& listing)
{
    std::string text;
    std::vector<WideString> folders;
    for (size_t i = 0; i < listing.names.size(); ++i) {
        const bool folder = (listing.infos.at(i).flags & fileInfoFolder) != 0;
        text += (text.empty() ? "" : " ") + listing.names[i].toUtf8() + (folder ? "/" : "");
        if (folder)
            folders.push_back(listing.names[i]);
    }
    EXPECT_EQ(folders, listing.folders) << text;
    return text;
}

TEST_F(ArchivedFolderTest, TheArchivesShowTheirFoldersAndMembersBesideTheLooseFiles)
{
    writeBytes(folder / "core" / "sprites" / "units" / "soldier.spr", "loose");
    writeBytes(folder / "core" / "a.kyv",
               buildZip({{"Sprites/Units/Soldier.spr", "packed", true},
                         {"sprites/units/Medic.spr", "m", false},
                         {"sprites/Items/gun.spr", "g", true},
                         {"sprites/empty/", "", false},
                         {"gui/x.zar", "x", false}})
                   .bytes);
    writeBytes(folder / "core" / "b.kyv",
               buildZip({{"SPRITES/ITEMS/Knife.spr", "k", false}, {"sprites/units/medic.spr", "m2", false}}).bytes);
    writeBytes(folder / "mods" / "m.kyv", buildZip({{"sprites/vehicles/jeep.spr", "j", false}}).bytes);
    manager.setSearchPath(WideString("mods;core"));

    struct Case {
        const char* folder;
        bool native; // a native folder below the scratch folder, else a content folder
        bool held;
        const char* listed;
    };
    const Case cases[] = {
        // Every archive of the search path, in device order; the earliest member names a folder.
        {"", false, true, "sprites/ gui/"},
        {"sprites", false, true, "vehicles/ empty/ Items/ Units/"},
        {"SPRITES\\units/", false, true, "Medic.spr Soldier.spr"},
        {"sprites/items", false, true, "gun.spr Knife.spr"},
        {"sprites/empty", false, true, ""},
        {"sprites/nothing", false, false, ""},
        {"sprites/units/medic.spr", false, false, ""},
        // A native folder: the archives of the search-path folder it lies in, and only those.
        {"core", true, true, "gui/ Sprites/"},
        {"core/sprites", true, true, "empty/ Items/ Units/"},
        {"mods/x/../sprites", true, true, "vehicles/"},
        {"CORE/sprites/items/", true, true, "gun.spr Knife.spr"},
        {"", true, false, ""},
        {"core2/sprites", true, false, ""},
    };
    for (const Case& c : cases) {
        FolderListing listing;
        const std::string native = here() + c.folder;
        const bool held = c.native ? manager.getArchivedFolderNative(WideString(native.c_str()), listing)
                                   : manager.getArchivedFolder(WideString(c.folder), listing);
        EXPECT_EQ(held, c.held) << c.folder;
        EXPECT_EQ(describe(listing), c.listed) << c.folder;
    }
    FolderListing root;
    EXPECT_FALSE(manager.getArchivedFolderNative(WideString("/"), root));

    // Beside the loose files: a name listed already is skipped, whatever its letters.
    FolderListing units;
    ASSERT_TRUE(manager.getFolder(WideString("sprites/units"), units));
    EXPECT_TRUE(manager.getArchivedFolder(WideString("sprites/units"), units));
    EXPECT_EQ(describe(units), "soldier.spr Medic.spr");
    FolderListing sprites;
    ASSERT_TRUE(manager.getFolderNative(WideString((here() + "core/sprites").c_str()), sprites));
    EXPECT_TRUE(manager.getArchivedFolderNative(WideString((here() + "core/sprites").c_str()), sprites));
    EXPECT_EQ(describe(sprites), "units/ empty/ Items/");
    // A listed member opens by the name it is listed under.
    EXPECT_EQ(read("sprites/Items/Knife.spr"), "k");

    // The ordinary listings are as they were: archives list no folders.
    FolderListing items;
    EXPECT_FALSE(manager.getFolder(WideString("sprites/items"), items));
    EXPECT_FALSE(manager.getFolder(WideString("gui"), items));
    EXPECT_TRUE(items.names.empty());
    std::vector<FileDevice*> devices;
    manager.getDevices(devices);
    for (FileDevice* device : devices) {
        if (auto* zip = dynamic_cast<ZipFileDevice*>(device)) {
            EXPECT_FALSE(zip->getFolder(String("sprites"), items, String()));
        }
    }
}

} // namespace
} // namespace halcyx
