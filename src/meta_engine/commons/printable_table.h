#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Qel::Meta::Engine {

/// Lays rows of texts out in aligned columns, for dumps that are written line by line.
class PrintableTable {
public:
    /// No cells make an empty line.
    void Add(std::vector<std::string> cells = {});
    void AddHorizontalLine();
    void Dump(const std::function<void(const std::string&)>& println) const;

private:
    struct Row {
        std::vector<std::string> cells;
        bool isHorizontalLine = false;
    };

    std::string Line(const Row& row) const;

    std::vector<Row> _rows;
    std::vector<std::size_t> _widths;
};

namespace StringUtils {

/// Removes each line's indentation and the margin character after it. Blank lines vanish.
std::string StripMargin(std::string_view text, char margin = '|');

} // namespace StringUtils

} // namespace Qel::Meta::Engine
