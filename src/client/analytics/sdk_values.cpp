/*
 * Turns the names and values of analytics events into forms that an SDK accepts. Each value
 * conversion visits the variant with one lambda for each kind of value, so a new kind that no
 * lambda accepts stops the build.
 */
#include "client/analytics/sdk_values.h"

#include <regex>

#include "base/format.h"
#include "base/overloaded.h"

namespace Qel::Lumo::Client::SdkValues {

std::string NormalizeName(std::string_view name) {
    // Static, so the expression is compiled once, on the first call. An underscore already in the
    // name is not part of a run: "level-up! (2)" becomes "level_up_2_", but "a_-b" becomes "a__b".
    static const std::regex NormalizeNameRegex("([^a-zA-Z0-9_])+");
    return std::regex_replace(std::string(name), NormalizeNameRegex, "_");
}

std::string ToText(const Analytics::Client::AnalyticsEvent::Value& value, std::string_view dateStyle) {
    // The date style matters only to a time; the other kinds ignore it.
    return std::visit(Overloaded{
                          [](int number) { return std::to_string(number); },
                          [](bool flag) { return std::string(flag ? "True" : "False"); },
                          [](double number) { return Format("{0}", number); },
                          [](const std::string& text) { return text; },
                          [dateStyle](DateTime time) { return time.ToString(dateStyle); },
                      },
                      value);
}

Platform::SdkValue ToSdkValue(const Analytics::Client::AnalyticsEvent::Value& value) {
    // A visit needs one result type from all its lambdas, hence the spelled-out return types. The
    // braces fix the integer width before the value is wrapped.
    return std::visit(Overloaded{
                          [](int number) -> Platform::SdkValue { return std::int32_t{number}; },
                          [](bool flag) -> Platform::SdkValue { return std::int32_t{flag ? 1 : 0}; },
                          [](double number) -> Platform::SdkValue { return number; },
                          [](const std::string& text) -> Platform::SdkValue { return text; },
                          [](DateTime time) -> Platform::SdkValue { return time.Ticks(); },
                      },
                      value);
}

Platform::SdkValue ToWideSdkValue(const Analytics::Client::AnalyticsEvent::Value& value) {
    // Differs from ToSdkValue only for integers and flags: true becomes a 64-bit 1 here and a
    // 32-bit 1 there.
    return std::visit(Overloaded{
                          [](int number) -> Platform::SdkValue { return std::int64_t{number}; },
                          [](bool flag) -> Platform::SdkValue { return std::int64_t{flag ? 1 : 0}; },
                          [](double number) -> Platform::SdkValue { return number; },
                          [](const std::string& text) -> Platform::SdkValue { return text; },
                          [](DateTime time) -> Platform::SdkValue { return time.Ticks(); },
                      },
                      value);
}

} // namespace Qel::Lumo::Client::SdkValues
