#pragma once
// One-dimensional filters of the resampler: a record with the filter's
// radius, blur and properties, its function and, for the parameterised
// ones, an initialiser, a describer and the parameters. The fourteen
// standard filters (point, box, triangle, quadratic, cubic, catrom,
// mitchell, gaussian, sinc, bessel and the windows hanning, hamming,
// blackman, kaiser) are built here and registered by FilterManager.
#include <array>
#include <cstdint>
#include <memory>

#include "halcyx/string/WideString.h"

namespace halcyx {

struct Filter;

// The filter's value at x, given the record's parameters (may be null).
using FilterFunction = float (*)(float x, const void* clientData);
// Sets a filter's parameters from two values.
using FilterInit = void (*)(float a, float b, Filter& filter);
// Describes the parameters.
using FilterPrint = WideString (*)(const void* clientData);

struct Filter {
    WideString name;       // the key of the registry
    float supp = 0.0f;     // radius of the non-zero part, in filter units
    float blur = 1.0f;     // multiplies the filter's width
    uint8_t windowme = 0;  // meant to be used with a window
    uint8_t cardinal = 0;  // 1 at 0 and 0 at the other integers
    uint8_t unitrange = 0; // values stay within 0..1
    FilterFunction func = nullptr;
    FilterInit initproc = nullptr;    // none for unparameterised filters
    FilterPrint printproc = nullptr;  // none for unparameterised filters
    std::shared_ptr<void> clientdata; // the parameters, owned by the record (and its copies)

    // The filter's value at x.
    float operator()(float x) const { return func ? func(x, clientdata.get()) : 0.0f; }

    // Appends a copy to the registry; false (with a warning) when the name is taken.
    static bool insert(const Filter& filter);
    // "%-9s  %4.2f%s\n" of name, radius and "(always windowed)", then the parameters' line.
    static WideString describe(const Filter& filter);
};

// The fourteen standard records, without parameters, in registration order.
const std::array<Filter, 14>& standardFilters();

// Modified Bessel function of the first kind, order 0, by its series.
double besselI0(double x);
// Sets the seven coefficients of the Mitchell-Netravali cubic from B and C.
void mitchellInit(float b, float c, Filter& filter);
// Sets the Kaiser window's a and 1 / I0(a); the second value is not used.
void kaiserInit(float a, float unused, Filter& filter);

} // namespace halcyx
