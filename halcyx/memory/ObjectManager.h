#pragma once
// Base of the engine's single-instance managers: a list of the objects the
// manager holds (one reference each) and the created flag that the
// application sets before create and clears after destroy.
#include "halcyx/memory/DeviceList.h"
#include "halcyx/memory/RefCount.h"

namespace halcyx {

class ObjectManager {
public:
    ObjectManager() = default;
    ObjectManager(const ObjectManager&) = delete;
    ObjectManager& operator=(const ObjectManager&) = delete;
    // Releases every object of the list.
    virtual ~ObjectManager();

    // Class name ("ObjectManager").
    virtual WideString className() const;
    // Brings the manager up; true on success.
    virtual bool create();
    // Takes the manager down.
    virtual void destroy();

    // True between the application's create and destroy.
    bool isCreated() const { return created_; }
    // Set by the application just before create, cleared right after destroy.
    void setCreated(bool created) { created_ = created; }

protected:
    DeviceList<Object> objects_; // in order of addition
    bool created_ = false;
};

} // namespace halcyx
