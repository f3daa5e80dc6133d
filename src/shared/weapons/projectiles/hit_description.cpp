/*
 * Reads the rules for what a projectile's casts meet, and derives from them one mask that covers
 * every rule.
 */
#include "shared/weapons/projectiles/hit_description.h"

#include "base/fields.h"
#include "platform/scene/scene_object.h"
#include "shared/views/game_layers.h"

namespace Qel::Lumo::Shared {

void RuleHitMaskDescription::Describe(Fields& fields) {
    fields.Required("type", type);
    fields.Required("mask", mask);
}

void HitDescription::Describe(Fields& fields) {
    fields("rules", rules);
    if (fields.IsReading()) {
        // Rebuilt from zero, so that a second reading keeps no old bits: masks 0101 and 0010 give
        // 0111.
        commonMask = 0;
        for (const RuleHitMaskDescription& rule : rules) {
            commonMask = commonMask | rule.mask;
        }
    }
}

HitDescription HitDescription::WithTeamObstacles() const {
    // Works on a copy, in which commonMask is widened but rules of type Destroy keep their own
    // mask.
    HitDescription widened{rules, ProjectileUtils::GetAdditionalObstacleMask(commonMask)};
    for (RuleHitMaskDescription& rule : widened.rules) {
        if (rule.type != HitActionType::Destroy) {
            rule.mask = ProjectileUtils::GetAdditionalObstacleMask(rule.mask);
        }
    }
    return widened;
}

} // namespace Qel::Lumo::Shared
