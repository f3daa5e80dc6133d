#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/format.h"
#include "base/maybe.h"
#include "base/text.h"

namespace Qel::Lumo::Shared {

using Text::EqualsIgnoreCase;

bool IsNullOrWhiteSpace(const Maybe<std::string>& value);

/// The first `length` UTF-16 units. A character that the limit would cut in half is left out.
std::string TakeSymbols(std::string_view value, int length);

/// `fallback` for an absent or empty text.
std::string ValueOr(const Maybe<std::string>& value, std::string fallback);

std::string RemovePrefix(std::string_view value, std::string_view prefix);
std::string RemovePostfix(std::string_view value, std::string_view postfix);

/// Replaces "{0}", "{1}" and so on, one after another. It knows no escapes or styles, so no template can make it fail.
std::string SafeFormat(std::string_view value, const std::vector<std::string>& args);

template <class... TArgs>
std::string SafeFormat(std::string_view value, const TArgs&... args) {
    return SafeFormat(value, std::vector<std::string>{ToText(args)...});
}

} // namespace Qel::Lumo::Shared
