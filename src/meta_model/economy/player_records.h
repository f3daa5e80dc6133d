#pragma once

#include "meta_engine/model/player.h"
#include "meta_model/config/lazy_bundle.h"

namespace Qel::Lumo::Meta::Model {

struct RateUsSettings;

/// How often, and when, the player was asked to rate the game.
class RateUs {
public:
    explicit RateUs(const Player& player) : _data(player.Items(), ItemId("rate_us")) {}

    int ShowCount() const;
    Maybe<DateTime> ShowLastTime() const;
    Maybe<int> ShowLastBattlesCount() const;
    bool Completed() const;

    void IncShowsCount(int battlesCount, DateTime now) const;
    void Complete(const RateUsSettings& settings) const;
    /// Starts afresh when a newer campaign is configured and the last showing lies far enough back.
    void TryReactivate(const RateUsSettings& settings, DateTime now) const;

private:
    LazyBundle _data;
};

/// Which migrations a player's state has been through, and what they left behind.
namespace MigrationsData {

LazyBundle GetMigrationsData(const Player& player);
int GetLastVersion(const Player& player);
void SetLastVersion(const Player& player, int version);

} // namespace MigrationsData

/// What version 0.98 paid for the tokens it abolished, kept until the player has seen it.
namespace V098Compensation {

using Amounts = OrderedMap<Currency, int>;

Maybe<Amounts> Get(const Player& player);
void Set(const Player& player, const Maybe<Amounts>& value);

} // namespace V098Compensation

} // namespace Qel::Lumo::Meta::Model
