/*
 * Reduces a runtime type to its bare class name.
 */
#include "base/type_name.h"

#include <cstdlib>
#include <memory>

#include <cxxabi.h>

namespace Qel::inline Base {

std::string ShortTypeName(const std::type_info& type) {
    const std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr), std::free);
    std::string_view name = readable ? readable.get() : type.name();
    // Arguments go first, as they may hold colons: `A::B<C::D>` becomes `A::B`, then `B`.
    name = name.substr(0, name.find('<'));
    return std::string(name.substr(name.rfind(':') + 1));
}

} // namespace Qel::inline Base
