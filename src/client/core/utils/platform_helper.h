#pragma once

#include "base/enum_names.h"

namespace Qel::Lumo::Client {

/// The kinds of device that content can tell apart.
enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };
QEL_ENUM_NAMES(RuntimePlatform, LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer);

namespace PlatformHelper {

inline constexpr RuntimePlatform CurrentPlatform = RuntimePlatform::LinuxPlayer;

constexpr bool IsMobilePlatform(RuntimePlatform platform = CurrentPlatform) {
    return platform == RuntimePlatform::Android || platform == RuntimePlatform::IPhonePlayer;
}

} // namespace PlatformHelper

} // namespace Qel::Lumo::Client
