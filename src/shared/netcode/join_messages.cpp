#include "shared/netcode/join_messages.h"

#include "ecs_world/contexts.h"

namespace Qel::Lumo::Shared {

std::string JoinRequestCheckSum::Calc(const JoinRequest& request) {
    std::string text;
    const auto append = [&text](const auto&... fields) { ((text += ToText(fields)), ...); };
    JoinRequest covered = request;
    covered.MsgCheckSum.clear();
    // The token came later, and proves rather than describes: the sum stays what it was.
    covered.AuthToken.clear();
    covered.Transfer(append);
    return FoldCheckSum(text);
}

} // namespace Qel::Lumo::Shared
