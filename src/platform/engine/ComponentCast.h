#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

namespace citadel {

class Component;

// Each concrete component class gets a small integer when it is first asked for one (see CITADEL_COMPONENT).
using ComponentTypeId = uint32_t;
ComponentTypeId NextComponentTypeId();

// The answer of `dynamic_cast<T*>` for every concrete component class, by type id: the first query of a class asks
// `dynamic_cast` once and keeps the pointer adjustment, every later one reads it from the table. Component searches
// run thousands of times a frame, and a cast through the type information compares names up the hierarchy.
template <class T>
class ComponentCast {
public:
    static T* From(Component* component);

private:
    static constexpr std::ptrdiff_t kUnknown = std::numeric_limits<std::ptrdiff_t>::min();
    static constexpr std::ptrdiff_t kNotAT = kUnknown + 1;

    static inline std::vector<std::ptrdiff_t> adjustments;  // by type id
};

}  // namespace citadel
