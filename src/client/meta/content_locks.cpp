/*
 * Decides whether content is open to the player. The tutorial lock reads completed steps and can
 * also unlock content, the leagues lock concerns squads alone, and the combined lock needs the
 * consent of each lock it holds.
 */
#include "client/meta/content_locks.h"

#include "client/meta/meta_api.h"
#include "meta_model/commands/player_commands.h"
#include "meta_model/economy/lumo_player.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.Meta.TutorialLockedContentManager");

}

void TutorialLockedContentManager::Unlock(LockableContent content) {
    if (IsUnlocked(content)) {
        return;
    }
    _metaApi.ExecuteCommand(Model::TutorialStepMarkAsCompletedCommand{{}, {EnumName(content)}});
    // Noted before the event goes out, so a listener that asks IsUnlocked gets true even if the
    // player state does not show the step yet.
    _unlockedInThisRun.insert(content);
    _onUnlock.Dispatch(this, content);
    Log.Debug("Meta feature `{0}` unlocked!", content);
}

void TutorialLockedContentManager::UnlockAll() {
    for (const LockableContent content : _lockedContent) {
        Unlock(content);
    }
}

bool TutorialLockedContentManager::IsUnlocked(LockableContent content) const {
    return _playerManager.PlayerState().Tutorial.IsTutorialStepCompleted(EnumName(content)) ||
           _unlockedInThisRun.contains(content);
}

bool LeaguesLockedContentManager::IsUnlocked(LockableContent content) const {
    const Model::LeaguesPlayerTrait& leagues = _playerManager.PlayerState().Leagues;
    // Squads are closed only while leagues are enabled and the player has no division.
    return content != LockableContent::Squads || !leagues.IsEnabled() || leagues.Division().HasValue();
}

bool LockedContentManager::IsUnlocked(LockableContent content) const {
    // An empty list of locks leaves everything open.
    return std::ranges::all_of(_locks, [content](const auto& lock) { return lock->IsUnlocked(content); });
}

} // namespace Qel::Lumo::Client
