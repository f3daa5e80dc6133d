/*
 * Collects rows and prints them with each column padded to its widest cell. `Add` keeps the widths
 * up to date and `Dump` applies them only when printing, so early rows line up with wider ones
 * added later. `StripMargin` is independent of the table.
 */
#include "meta_engine/commons/printable_table.h"

#include <algorithm>

#include "base/text.h"

namespace Qel::Meta::Engine {
namespace {

constexpr std::size_t ColumnSpace = 2;

} // namespace

void PrintableTable::Add(std::vector<std::string> cells) {
    _widths.resize(std::max(_widths.size(), cells.size()));
    for (std::size_t column = 0; column < cells.size(); ++column) {
        if (Text::IsBlank(cells[column])) {
            cells[column].clear();
        }
        // `Line` must measure in the same unit, or its padding subtraction could wrap below zero.
        _widths[column] = std::max<std::size_t>(_widths[column], Text::Utf16Length(cells[column]));
    }
    _rows.push_back({.cells = std::move(cells)});
}

void PrintableTable::AddHorizontalLine() {
    _rows.push_back({.cells = {}, .isHorizontalLine = true});
}

void PrintableTable::Dump(const std::function<void(const std::string&)>& println) const {
    for (const Row& row : _rows) {
        println(Line(row));
    }
}

std::string PrintableTable::Line(const Row& row) const {
    std::string line;
    const std::size_t columns = row.isHorizontalLine ? _widths.size() : row.cells.size();
    for (std::size_t column = 0; column < columns; ++column) {
        if (row.isHorizontalLine) {
            line.append(_widths[column], '-');
        } else {
            line += row.cells[column];
            line.append(_widths[column] - Text::Utf16Length(row.cells[column]), ' ');
        }
        // Only the table's last column has no gap after it. With widths 3 and 5, a row of just "a"
        // becomes "a" and four spaces.
        if (column + 1 < _widths.size()) {
            line.append(ColumnSpace, ' ');
        }
    }
    return line;
}

std::string StringUtils::StripMargin(std::string_view text, char margin) {
    std::string stripped;
    bool atLineStart = true;
    for (const char symbol : text) {
        // The set includes the newline, which is why blank lines vanish, but a line with only a
        // margin character stays as an empty one. "  |a\n\n  | b" becomes "a\n b".
        if (atLineStart && std::string_view(" \t\n\v\f\r").find(symbol) != std::string_view::npos) {
            continue;
        }
        if (!atLineStart || symbol != margin) {
            stripped += symbol;
        }
        atLineStart = symbol == '\n';
    }
    return stripped;
}

} // namespace Qel::Meta::Engine
