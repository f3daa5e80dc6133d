#pragma once

#include <string>
#include <vector>

#include "client/core/localization/localization_manager.h"
#include "platform/assets/assets.h"

namespace Qel::Lumo::Client {

/// Derives the line-aligned text tables from the content folder's one file a language. The English file gives the keys.
TextTableSource ContentTextTables(Assets& assets);

/// Throws, with file and line, at the first fault of a file in the localization folder.
void CheckLocalizationFile(Assets& assets, const std::string& path);

/// The English keys that a language's file gives no text, in the English file's order. A game falls back to English
/// for them, so only shipped content holds this against a translation.
std::vector<std::string> KeysWithoutTranslation(Assets& assets, SystemLanguage language);

} // namespace Qel::Lumo::Client
