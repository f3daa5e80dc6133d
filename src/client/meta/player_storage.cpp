/*
 * Logs a message with the exception in flight, which std::current_exception finds only while it is
 * being handled.
 */
#include "client/meta/player_storage.h"

#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.Persistence.PlayerLocalDataStorage");

}

void LogUnreadableRecord(std::string_view message) {
    Log.Error(std::current_exception(), message);
}

} // namespace Qel::Lumo::Client
