#pragma once

#include <string>
#include <string_view>

#include "client/analytics/analytics_client.h"
#include "platform/services/mobile_services.h"

/// How the marketing SDKs are given the names and values of analytics events.
namespace Qel::Lumo::Client::SdkValues {

/// Each run of characters other than ASCII letters, digits and '_' becomes one '_'.
std::string NormalizeName(std::string_view name);

/// As the value would print: "True" and "False", and a time in `dateStyle` (ISO 8601 when empty).
std::string ToText(const Analytics::Client::AnalyticsEvent::Value& value, std::string_view dateStyle = {});

/// Numbers and flags as 32-bit integers, and a time as its ticks.
Platform::SdkValue ToSdkValue(const Analytics::Client::AnalyticsEvent::Value& value);

/// Numbers and flags as 64-bit integers, and a time as its ticks.
Platform::SdkValue ToWideSdkValue(const Analytics::Client::AnalyticsEvent::Value& value);

} // namespace Qel::Lumo::Client::SdkValues
