/*
 * Declares the one call that registers the client's settings types.
 */
#pragma once

#include "platform/assets/content_types.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

void AddSettingsContent(ContentTypes& types);

}
