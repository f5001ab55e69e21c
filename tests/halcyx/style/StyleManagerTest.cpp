// The style manager: the default style, look-up by name, adding and removing.
#include <gtest/gtest.h>

#include <vector>

#include "halcyx/style/DefaultStyle.h"
#include "halcyx/style/StyleManager.h"
#include "StyleTestSupport.h"

namespace halcyx {
namespace {

using namespace styletest;

// A style that records its name in a list when it goes.
class NamedStyle : public TestStyle {
public:
    // Keeps both pointers as they are, without copying what they point to, so the name and the
    // list must outlive the style. A null list means the style goes unrecorded.
    NamedStyle(const char* name, std::vector<std::string>* gone) : name_(name), gone_(gone) {}
    WideString name() const override { return WideString(name_); }

protected:
    // Runs when the last reference is released, so the order of names in the list is the order in
    // which the styles were destroyed.
    ~NamedStyle() override
    {
        if (gone_)
            gone_->push_back(name_);
    }

private:
    const char* name_;
    std::vector<std::string>* gone_;
};

class StyleManagerTest : public StyleFixture {};

TEST_F(StyleManagerTest, CreatesTheDefaultStyleAndFindsItByNameOrAsTheFirst)
{
    // The fixture empties the font manager before each test, so the eight font names are
    // registered here, all from one image, before the default style is made.
    writeFontImage("fonts/block.tga", 5, 14);
    for (const char* key : {"font_normal", "font_console", "font_consoleOutline", "font_consoleLarge", "font_tallThin",
                            "font_large", "font_medium", "font_lite"})
        fontManager.createFont(WideString(key), 0, WideString("fonts/block.tga"));

    StyleManager manager;
    EXPECT_EQ(manager.className(), WideString("StyleManager"));
    // create() alone adds no style: both look-ups below still find nothing until
    // createDefaultStyle() has run.
    EXPECT_TRUE(manager.create());
    EXPECT_EQ(manager.find(WideString("")), nullptr);
    EXPECT_EQ(manager.find(WideString("defaultStyle")), nullptr);

    ASSERT_TRUE(manager.createDefaultStyle());
    ASSERT_EQ(manager.count(), 1u);
    Style* style = manager.find(WideString(""));
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->refCount(), 1); // the manager holds the only reference
    EXPECT_EQ(manager.find(WideString("defaultStyle")), style);
    // Names are compared with case, so a capital D is enough to miss the style found one line
    // earlier.
    EXPECT_EQ(manager.find(WideString("DefaultStyle")), nullptr);
    EXPECT_EQ(manager.find(WideString("other")), nullptr);

    // destroy() leaves the list alone: the same style is still found afterwards.
    manager.destroy();
    EXPECT_EQ(manager.find(WideString("")), style);
}

TEST_F(StyleManagerTest, WithoutTheImageFormatManagerNoStyleIsMade)
{
    // The image format manager is shared and only set up once for the suite, so its flag is put
    // back before the first expectation; left false, it would carry over into later tests.
    imageFormatManager.setCreated(false);
    StyleManager manager;
    const bool made = manager.createDefaultStyle();
    imageFormatManager.setCreated(true);
    EXPECT_FALSE(made);
    EXPECT_EQ(manager.count(), 0u);
    EXPECT_TRUE(warned("imageFormatManager not created"));
}

TEST_F(StyleManagerTest, AddRemoveAndListKeepTheReferencesRight)
{
    // Declared before the styles because their destructors write to it.
    std::vector<std::string> gone;
    RefPtr<NamedStyle> a = makeRef<NamedStyle>("a", &gone);
    RefPtr<NamedStyle> b = makeRef<NamedStyle>("b", &gone);
    {
        StyleManager manager;
        manager.add(nullptr);
        EXPECT_EQ(manager.count(), 0u);

        manager.add(a.get());
        manager.add(b.get());
        manager.add(a.get());
        // One reference is held by the local pointer and one by each of the two entries: 1 + 2 =
        // 3. Adding a style twice is not refused.
        EXPECT_EQ(a->refCount(), 3);
        // Starts with seven nulls to show that getStyles() replaces the old content instead of
        // appending to it.
        std::vector<Style*> styles(7, nullptr);
        manager.getStyles(styles);
        EXPECT_EQ(styles, (std::vector<Style*>{a.get(), b.get(), a.get()}));
        EXPECT_EQ(b->refCount(), 2);
        EXPECT_EQ(manager.find(WideString("")), a.get());
        EXPECT_EQ(manager.find(WideString("b")), b.get());

        manager.remove(a.get()); // both entries go, each with its reference
        EXPECT_EQ(a->refCount(), 1);
        manager.getStyles(styles);
        EXPECT_EQ(styles, (std::vector<Style*>{b.get()}));
        EXPECT_EQ(manager.find(WideString("")), b.get());
        manager.remove(nullptr);
        EXPECT_EQ(manager.count(), 1u);

        // The list is now b, a. Once both local pointers are cleared, the manager holds the last
        // references, so nothing may go before the block ends.
        manager.add(a.get());
        a = nullptr;
        b = nullptr;
        EXPECT_TRUE(gone.empty());
    }
    // The manager releases its styles, the newest first.
    EXPECT_EQ(gone, (std::vector<std::string>{"a", "b"}));
}

// A style that, as it goes, looks at the manager that held it.
class WatchingStyle : public TestStyle {
public:
    // The manager is read during destruction, so it must still be alive when this style goes.
    WatchingStyle(const StyleManager* manager, size_t* countSeen) : manager_(manager), countSeen_(countSeen) {}

protected:
    ~WatchingStyle() override
    {
        *countSeen_ = manager_->count();
        manager_->find(WideString("absent")); // walks every entry
    }

private:
    const StyleManager* manager_;
    size_t* countSeen_;
};

TEST_F(StyleManagerTest, ARemovedStyleGoesOnlyAfterTheListIsWhole)
{
    StyleManager manager;
    // A count the test never reaches, so reading 2 proves that the destructor ran and saw the list
    // already cut from three entries to two.
    size_t countSeen = 99;
    RefPtr<Style> first = makeRef<TestStyle>();
    manager.add(first.get());
    // The temporary pointer ends with this statement, leaving the manager's reference as the only
    // one. The style sits in the middle, so its removal has to close a gap.
    manager.add(makeRef<WatchingStyle>(&manager, &countSeen).get());
    manager.add(makeRef<TestStyle>().get());
    std::vector<Style*> listed;
    manager.getStyles(listed);
    manager.remove(listed[1]); // the manager held its only reference
    EXPECT_EQ(countSeen, 2u);
    manager.getStyles(listed);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0], first.get());
}

} // namespace
} // namespace halcyx
