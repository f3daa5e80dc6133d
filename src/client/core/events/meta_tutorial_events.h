/*
 * Relays on-screen moments from the code that causes them to whoever has subscribed. A Notify call
 * only raises a signal, and the class itself keeps no record of what was raised. Some moments have
 * a signal of their own, while the rest share one general signal and are told apart by a string.
 */
#pragma once

#include <string>

#include "base/enum_names.h"
#include "base/signal.h"

namespace Qel::Lumo::Client {

enum class MetaTutorialEventsKeys { None, RewardsScreenAnimationFinished, NarratorFinished, PostCombatTabSwitched };
QEL_ENUM_NAMES(MetaTutorialEventsKeys, None, RewardsScreenAnimationFinished, NarratorFinished, PostCombatTabSwitched);

/// The happenings on screen that the meta tutorial can wait for.
class MetaTutorialEventsAggregator {
public:
    void NotifyGoToBattle() const { OnGoToBattle.Raise(); }
    void NotifyMainScreenOpen() const { OnMainScreenOpen.Raise(); }
    void NotifyHangarScreenOpen() const { OnHangarScreenOpen.Raise(); }
    void NotifyUpgradeWeaponOpened() const { OnUpgradeWindowOpen.Raise(); }
    void NotifyRewardsScreensShowed() const { OnRewardsScreensShowed.Raise(); }
    void NotifyLootBoxOpened(const std::string& slotId) const { OnLootBoxOpened.Raise(slotId); }
    void NotifyGeneralEvent(const std::string& name) const { OnGeneralEventHappened.Raise(name); }
    // The enumerator's name becomes the event name: `NarratorFinished` arrives as
    // "NarratorFinished", so renaming an enumerator changes the string that listeners receive.
    void NotifyGeneralEvent(MetaTutorialEventsKeys key) const { NotifyGeneralEvent(EnumName(key)); }

    Signal<> OnGoToBattle;
    Signal<> OnMainScreenOpen;
    Signal<> OnHangarScreenOpen;
    Signal<> OnUpgradeWindowOpen;
    Signal<> OnRewardsScreensShowed;
    Signal<const std::string&> OnLootBoxOpened;
    Signal<const std::string&> OnGeneralEventHappened;
};

} // namespace Qel::Lumo::Client
