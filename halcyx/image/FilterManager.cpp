/*
 * Keeps the filter records by name and combines a filter with a window into a new record. Lookups
 * scan the list in registration order, and insert refuses a name already present, so names stay
 * unique. Combined filters are handed to the caller and are not registered.
 */
#include "halcyx/image/FilterManager.h"

#include "halcyx/memory/ErrorReport.h"

namespace halcyx {

FilterManager filterManager;

namespace {

// The filter and the window a windowed filter combines.
struct WindowedPair {
    Filter filter;
    Filter window;
};

// The division maps the filter's radius onto the window's range of -1 to 1: with a radius of 4, x
// = 2 reads the window at 0.5.
float windowedFunction(float x, const void* data)
{
    const auto* pair = static_cast<const WindowedPair*>(data);
    return pair->filter(x) * pair->window(x / pair->filter.supp);
}

// A half without a describer is left out, so sinc with hanning gives an empty text.
WideString windowedPrint(const void* data)
{
    const auto* pair = static_cast<const WindowedPair*>(data);
    WideString text;
    if (pair->filter.printproc != nullptr) {
        text += Filter::describe(pair->filter);
    }
    if (pair->window.printproc != nullptr) {
        text += Filter::describe(pair->window);
    }
    return text;
}

} // namespace

// Filter::insert stores into the global filterManager while the parameters are set on this object,
// so the two steps meet when this is the global instance. Inserting comes first because setting
// parameters ignores unknown names.
void FilterManager::registerDefaults()
{
    for (const Filter& filter : standardFilters()) {
        Filter::insert(filter);
    }
    setFilterParameters(WideString("mitchell"), 1.0f / 3.0f, 1.0f / 3.0f);
    setFilterParameters(WideString("kaiser"), 6.5f, 0.0f);
}

bool FilterManager::insert(const Filter& filter)
{
    if (find(filter.name) != nullptr) {
        reportErrorAt(warningChannel, "halcyx/image/FilterManager", __LINE__,
                      "Filter::insert - there's already a filter called %s", filter.name.toUtf8().c_str());
        return false;
    }
    // Growing the vector may move the records, so pointers from find do not outlast an insert.
    filters_.push_back(filter);
    return true;
}

const Filter* FilterManager::find(const WideString& name) const
{
    for (const Filter& filter : filters_) {
        if (filter.name.compare(name) == 0) {
            return &filter;
        }
    }
    return nullptr;
}

Filter* FilterManager::findMutable(const WideString& name)
{
    return const_cast<Filter*>(find(name));
}

// An unknown name or a filter without an initialiser is passed over silently.
void FilterManager::setFilterParameters(const WideString& name, float a, float b)
{
    Filter* filter = findMutable(name);
    if (filter != nullptr && filter->initproc != nullptr) {
        filter->initproc(a, b, *filter);
    }
}

WideString FilterManager::catalog() const
{
    WideString text;
    for (const Filter& filter : filters_) {
        text += Filter::describe(filter);
    }
    return text;
}

std::optional<Filter> FilterManager::windowFilter(const Filter& filter, const WideString& windowName) const
{
    // Tested before the lookup, so "box" works even with an empty registry.
    if (windowName.compare(WideString("box")) == 0) {
        return filter;
    }
    const Filter* window = find(windowName);
    if (window == nullptr) {
        return std::nullopt;
    }
    Filter combined;
    combined.name = filter.name + WideString(" * ") + window->name;
    combined.supp = 1.0f;
    combined.blur = 1.0f;
    combined.func = windowedFunction;
    combined.printproc = windowedPrint;
    // The pair holds copies, so the result outlives registry changes and keeps the parameters it
    // was made with.
    combined.clientdata = std::make_shared<WindowedPair>(WindowedPair{filter, *window});
    return combined;
}

} // namespace halcyx
