/*
 * Shortens a type's readable name for use in messages.
 */
#include "client/gui/core/gui_exceptions.h"

#include "platform/scene/ref.h"

namespace Qel::Lumo::Client {

std::string ShortTypeName(const std::type_info& type) {
    const std::string name = Platform::ReadableName(type);
    // Searching back from the first `<` turns `A::B<C::D>` into `B<C::D>`.
    const std::size_t scope = name.rfind("::", name.find('<'));
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

} // namespace Qel::Lumo::Client
