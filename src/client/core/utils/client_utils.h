#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/exceptions.h"
#include "base/signal.h"
#include "shared/namespaces.h"

namespace Qel::Platform {
class Preferences;
}

namespace Qel::Lumo::Client {

/// Tells whoever holds a connection that the application is ending: `world.Get<ApplicationQuitEventProvider>()`.
struct ApplicationQuitEventProvider {
    Signal<> AppQuit;
};

/// Booleans in the preference store, as the integers 1 and 0.
namespace PrefsUtils {
bool GetBool(const Preferences& preferences, std::string_view key, bool defaultValue = false);
void SetBool(Preferences& preferences, const std::string& key, bool value);
} // namespace PrefsUtils

namespace TextUtils {
/// Separates groups of characters, counted from the end: "1,234,567".
std::string ToSpaceStep(std::string_view text, int charCountSpace, std::string_view spaceSeparator);
} // namespace TextUtils

namespace NumbersFormatter {
/// "1 234 567". Digits beyond the ninth stay in the first group.
std::string ToStringWithSpaces(int number);
} // namespace NumbersFormatter

namespace UrlUtils {
/// Percent-encodes all but letters, digits and "-_.~".
std::string EscapeURL(std::string_view text);
} // namespace UrlUtils

namespace ListExtensions {
/// Takes an item out in constant time; the last one takes its place.
template <class T>
T FastRemoveReorder(std::vector<T>& list, int index) {
    std::swap(At(list, index), list.back());
    T removed = std::move(list.back());
    list.pop_back();
    return removed;
}
} // namespace ListExtensions

} // namespace Qel::Lumo::Client
