#pragma once

#include <set>
#include <vector>

#include "client/core/locked_content.h"
#include "client/meta/player_facade.h"

namespace Qel::Lumo::Client {

class IMetaApi;

/// Open once the player's tutorial has reached the content, or this run has unlocked it.
class TutorialLockedContentManager final : public ITutorialLockedContentManager {
public:
    /// `lockedContent` is what `UnlockAll` goes through.
    TutorialLockedContentManager(IPlayerManagerHighLevel& playerManager, IMetaApi& metaApi,
                                 std::vector<LockableContent> lockedContent)
        : _playerManager(playerManager), _metaApi(metaApi), _lockedContent(std::move(lockedContent)) {}

    GameEvent<GameEventSimpleArg<LockableContent>>& OnUnlock() override { return _onUnlock; }
    /// Tells the server without waiting for it.
    void Unlock(LockableContent content) override;
    void UnlockAll() override;
    bool IsUnlocked(LockableContent content) const override;

private:
    IPlayerManagerHighLevel& _playerManager;
    IMetaApi& _metaApi;
    std::vector<LockableContent> _lockedContent;
    std::set<LockableContent> _unlockedInThisRun;
    GameEvent<GameEventSimpleArg<LockableContent>> _onUnlock;
};

/// Squads wait for the player's first division.
class LeaguesLockedContentManager final : public ILockedContentManager {
public:
    explicit LeaguesLockedContentManager(IPlayerManagerHighLevel& playerManager) : _playerManager(playerManager) {}

    bool IsUnlocked(LockableContent content) const override;

private:
    IPlayerManagerHighLevel& _playerManager;
};

/// Open when all of its locks are.
class LockedContentManager final : public ILockedContentManager {
public:
    explicit LockedContentManager(std::vector<std::shared_ptr<const ILockedContentManager>> locks)
        : _locks(std::move(locks)) {}

    bool IsUnlocked(LockableContent content) const override;

private:
    std::vector<std::shared_ptr<const ILockedContentManager>> _locks;
};

} // namespace Qel::Lumo::Client
