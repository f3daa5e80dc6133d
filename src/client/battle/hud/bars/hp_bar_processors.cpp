/*
 * Chooses which of an entity's bars get numbers and which are hidden. Each processor gathers its
 * data through the helpers above it and ends in either a setter, which also shows the bar, or
 * `ChangeActive(false)`, so repeated calls leave no bar from an earlier state. Nothing is
 * remembered here between calls; what is on screen lives in the `HpBars` passed in.
 */
#include "client/battle/hud/bars/hp_bar_processors.h"

#include "client/scene/hud_queries.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/abilities/shield_components.h"
#include "shared/entities/core_components.h"

namespace Qel::Lumo::Client {
namespace {

// Without an observer the subject is the watched robot itself, which needs no aiming at.
bool IsLookedAt(const HpBarSubject& subject) {
    return !subject.observer || HudQueries::AimsAt(*subject.observer, subject.server.entityIdentity().value);
}

HpBarUiData DataOf(const ServerEntity& entity, const HpBarSubject& subject) {
    return HpBarUiData::BuildFromEntity(
        subject.contexts, entity, subject.observer ? Some(subject.observer->entityIdentity().value) : std::nullopt);
}

// Null covers a missing flag, a missing reference and a shield entity that is not found; the
// caller hides the bar for all three.
const ServerEntity* FindPassiveShield(const HpBarSubject& subject) {
    if (!subject.client.isHudHpWithShieldBar() || !subject.server.hasSelfEnergyShieldRef()) {
        return nullptr;
    }
    return subject.contexts.server().FindEntity(RukEntityId::ValueOf(subject.server.selfEnergyShieldRef().id));
}

const ServerEntity* FindActiveShield(const HpBarSubject& subject) {
    if (!subject.client.isHudShieldHpBar()) {
        return nullptr;
    }
    for (const ServerEntity& child :
         subject.contexts.server().GetEntitiesWithParent(subject.server.entityIdentity().value)) {
        // The first child with a shield wins; further ones are ignored.
        if (child.hasShield()) {
            return &child;
        }
    }
    return nullptr;
}

} // namespace

void HpBarProcessors::SegmentedHpBarProcessor(HpBars& bars, const HpBarSubject& subject) {
    // `isAlwaysShowHpBar` stands in for the aiming only; an entity without the common bar's flag
    // still gets none.
    if (subject.client.isHudCommonHpBar() && (IsLookedAt(subject) || subject.client.isAlwaysShowHpBar())) {
        bars.CommonHpBar.SetHealthBarData(DataOf(subject.server, subject));
    } else {
        bars.CommonHpBar.ChangeActive(false);
    }
}

void HpBarProcessors::SegmentedPassiveShieldWithHpBarProcessor(HpBars& bars, const HpBarSubject& subject) {
    const ServerEntity* shield = IsLookedAt(subject) ? FindPassiveShield(subject) : nullptr;
    if (!shield) {
        bars.EnergyShieldAndHpBar.ChangeActive(false);
        return;
    }
    HpBarUiData health = DataOf(subject.server, subject);
    // Only the band is dropped for another entity; the points in `ExtraHealth` stay in the data.
    if (subject.observer) {
        health.ExtraHealthProgress = 0;
    }
    bars.EnergyShieldAndHpBar.SetData(health, DataOf(*shield, subject));
}

void HpBarProcessors::SegmentedActiveShieldBarProcessor(HpBars& bars, const HpBarSubject& subject) {
    if (const ServerEntity* shield = IsLookedAt(subject) ? FindActiveShield(subject) : nullptr) {
        const HpBarUiData data = DataOf(*shield, subject);
        // One of the three is enough to count as down. The watched robot's own shield is then
        // still shown, marked as disabled, while another's falls through to the hiding below.
        const bool isDown = shield->isUseHealthRegenerationActivateBorder() || !shield->isActive() || data.Health == 0;
        if (!isDown || !subject.observer) {
            bars.EnergyShieldHpBar.SetEnergyShieldBarData(data, isDown);
            return;
        }
    }
    bars.EnergyShieldHpBar.ChangeActive(false);
}

void HpBarProcessors::ShowAll(HpBars& bars, const HpBarSubject& subject) {
    SegmentedHpBarProcessor(bars, subject);
    SegmentedPassiveShieldWithHpBarProcessor(bars, subject);
    SegmentedActiveShieldBarProcessor(bars, subject);
}

void HpBarProcessors::HideAll(HpBars& bars) {
    bars.CommonHpBar.ChangeActive(false);
    bars.EnergyShieldAndHpBar.ChangeActive(false);
    bars.EnergyShieldHpBar.ChangeActive(false);
}

} // namespace Qel::Lumo::Client
