#pragma once
// The entity editor over a scratch content folder with an "entities" folder,
// the entity classes registered and a current world; the editor's closer
// counts its calls. The bar's row of a property is found by its name.
#include <gtest/gtest.h>

#include <memory>

#include "editor/toolbar/WToolBar.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/world/World.h"
#include "sprite/WEntityEditor.h"
#include "tests/common/ThemedControlsKit.h"

namespace entityeditortest {

using namespace themedtest;

class EntityEditorFixture : public ThemedFixture {
protected:
    EntityEditorFixture()
    {
        kyv::registerEntityClasses();
        kyv::World::current = std::make_unique<kyv::World>();
        kyv::World::current->reset();
        fs::create_directories(folder_ / "entities");
        editor = new kyv::WEntityEditor(screen, Rect{0, 0, 800, 600}, [this] { ++closed; });
    }
    ~EntityEditorFixture() override
    {
        delete editor;
        kyv::World::current.reset();
    }
    // The bar's row of a name; -1 when none.
    int32_t row(const char* name) const
    {
        const auto& rows = editor->bar()->rows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].name == WideString(name))
                return static_cast<int32_t>(i);
        return -1;
    }

    kyv::WEntityEditor* editor = nullptr;
    int32_t closed = 0;
};

} // namespace entityeditortest
