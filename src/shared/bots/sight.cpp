#include "shared/bots/sight.h"

#include <array>
#include <bit>
#include <cstring>

#include "ecs_world/client_entity.h"
#include "platform/scene/scene_object.h"
#include "shared/bots/ai_components.h"
#include "shared/simulation/view_controller.h"

namespace Qel::Lumo::Shared {
namespace {

/// The yaw of a rotation. Several parts of a robot ask it of the same sight in one frame, so the last few answers are
/// kept, by the exact bits of the rotation.
float YawOf(const Quaternion& rotation) {
    struct Entry {
        std::array<std::uint32_t, 4> bits{};
        float yaw = 0;
        bool isSet = false;
    };
    static constexpr std::size_t Size = 16;
    thread_local std::array<Entry, Size> entries;

    std::array<std::uint32_t, 4> bits{};
    std::memcpy(bits.data(), &rotation, sizeof(bits));
    const std::uint32_t hash = (bits[0] * 0x9E3779B1U) ^ std::rotl(bits[1] * 0x85EBCA77U, 7) ^
                               std::rotl(bits[2] * 0xC2B2AE3DU, 13) ^ std::rotl(bits[3] * 0x27D4EB2FU, 19);
    Entry& entry = entries[(hash ^ (hash >> 16)) % Size];
    if (!entry.isSet || entry.bits != bits) {
        entry = {bits, rotation.EulerAngles().y, true};
    }
    return entry.yaw;
}

} // namespace

float SightComponentHelper::GetViewAngle(const ClientEntity& entity) {
    if (entity.hasSight()) {
        return YawOf(entity.sight().transform->Rotation());
    }
    const IViewController* view = ViewControllerCompanion::FindView(entity);
    return view != nullptr ? YawOf(view->Transform().Rotation()) : 0;
}

} // namespace Qel::Lumo::Shared
