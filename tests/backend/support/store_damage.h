#pragma once

#include <filesystem>
#include <string_view>

namespace Qel::Testing {

/// Runs SQL on a closed store, as another program or a failing disk would change it.
void RunSql(const std::filesystem::path& file, std::string_view sql);

} // namespace Qel::Testing
