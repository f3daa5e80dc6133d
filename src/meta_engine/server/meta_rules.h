#pragma once

#include <memory>

#include "meta_engine/model/public_profile.h"
#include "meta_engine/server/executors.h"
#include "meta_engine/server/scripts.h"

namespace Qel::Meta::Engine {

/// What a game brings to a meta server. Filled at start-up, and only read afterwards.
struct MetaRules {
    CommandsExecutor Commands;
    HooksExecutor Hooks;
    std::shared_ptr<IScriptEngineFactory> ScriptEngines = std::make_shared<UnConfiguredScriptEngineFactory>();
    std::shared_ptr<IPlayerPublicProfileBuilderFactory> PublicProfiles =
        std::make_shared<DefaultPlayerPublicProfileBuilderFactory>();
};

} // namespace Qel::Meta::Engine
