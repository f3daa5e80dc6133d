#pragma once

#include "client/battle/hud/bars/hp_bar_controllers.h"

namespace Qel::Lumo::Client {

/// The entity whose bars are shown, and who looks at them.
struct HpBarSubject {
    const Contexts& contexts;
    const ClientEntity& client;
    const ServerEntity& server;
    /// The watched robot, when the entity is another one.
    const ClientEntity* observer = nullptr;
};

/// Each fills one of the bars, or hides it when the entity has no such bar. Another entity's bars show only while it is
/// aimed at.
namespace HpBarProcessors {

/// Deployed items show it all the time.
void SegmentedHpBarProcessor(HpBars& bars, const HpBarSubject& subject);
void SegmentedPassiveShieldWithHpBarProcessor(HpBars& bars, const HpBarSubject& subject);
/// Another robot's shield shows only while it is up.
void SegmentedActiveShieldBarProcessor(HpBars& bars, const HpBarSubject& subject);

void ShowAll(HpBars& bars, const HpBarSubject& subject);
void HideAll(HpBars& bars);

} // namespace HpBarProcessors

} // namespace Qel::Lumo::Client
