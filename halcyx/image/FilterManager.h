#pragma once
// The registry of resampling filters, keyed by name, in registration order.
// One global instance; the application fills it once at start-up with the
// standard filters.
#include <cstdint>
#include <optional>
#include <vector>

#include "halcyx/image/Filter.h"

namespace halcyx {

class FilterManager {
public:
    // Registers copies of the fourteen standard filters, then sets the
    // parameters of mitchell (1/3, 1/3) and kaiser (6.5).
    void registerDefaults();
    // Appends a copy; false (with a warning, registry unchanged) when the name is taken.
    bool insert(const Filter& filter);
    // The first registered filter of that name, or null.
    const Filter* find(const WideString& name) const;
    // Calls the named filter's initproc (when it has one) with a and b.
    void setFilterParameters(const WideString& name, float a, float b);
    // The descriptions of every registered filter, in order, joined.
    WideString catalog() const;
    // The filter multiplied by a registered window stretched to the filter's
    // radius; the filter itself for "box"; nothing for an unknown window.
    std::optional<Filter> windowFilter(const Filter& filter, const WideString& windowName) const;

    // Number of registered filters.
    int32_t count() const { return static_cast<int32_t>(filters_.size()); }
    // The registered filters, in registration order.
    const std::vector<Filter>& filters() const { return filters_; }

private:
    Filter* findMutable(const WideString& name);

    std::vector<Filter> filters_;
};

extern FilterManager filterManager;

} // namespace halcyx
