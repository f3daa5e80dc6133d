#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "meta_model/config/validation_helpers.h"

namespace Qel::Lumo::Meta::Model {

/// Reads the typed cells of one row. A bad cell adds its error and reads as zero or absent, so that reading can go on.
/// A column with a default takes it for an absent cell; one without is required.
class ParsedRowColumnsSet {
public:
    ParsedRowColumnsSet(const Blueprint& table, const IBundleValueProvider& row, Errors& errors)
        : _table(table), _row(row), _errors(errors) {}

    /// The bounds apply only to a column without a default.
    int Int(const BundleKey& key, Maybe<int> defaultValue = {}, Maybe<int> min = {}, Maybe<int> max = {});
    Maybe<int> IntOpt(const BundleKey& key, Maybe<int> min = {}, Maybe<int> max = {});
    /// A level that the table counts from 1, counted from 0.
    Maybe<int> LevelOpt(const BundleKey& key);
    float Float(const BundleKey& key, Maybe<float> defaultValue = {});
    Maybe<float> FloatOpt(const BundleKey& key);
    bool Bool(const BundleKey& key, Maybe<bool> defaultValue = {});
    Maybe<bool> BoolOpt(const BundleKey& key);
    std::string String(const BundleKey& key, const Maybe<std::string>& defaultValue = {});
    Maybe<std::string> StringOpt(const BundleKey& key);

    template <NamedEnum T>
    T Enum(const BundleKey& key) {
        return Take(ValidationHelpers::ValidatedEnum<T>(_row, _table, key));
    }

    template <NamedEnum T>
    Maybe<T> EnumOpt(const BundleKey& key) {
        return Take(ValidationHelpers::ValidatedEnumOpt<T>(_row, _table, key));
    }

    /// The result of any other validator.
    template <class T>
    T Take(const Parsed<T>& cell, std::type_identity_t<T> fallback = {}) {
        return cell.CollectErrorsTo(_errors) ? fallback : cell.Model();
    }

    /// Whether a cell of this row was bad.
    bool Failed() const { return _errors.size() > _earlierErrors; }

protected:
    const Blueprint& _table;
    const IBundleValueProvider& _row;
    Errors& _errors;

private:
    std::size_t _earlierErrors = _errors.size();
};

namespace ParsedRow {

/// Every row of a table through `readRow`, or every bad cell of the table, row by row.
template <class ReadRow, class TRow = std::invoke_result_t<ReadRow, ParsedRowColumnsSet&>>
Parsed<std::vector<TRow>> Parse(const Blueprint& table, ReadRow readRow) {
    Errors errors;
    std::vector<TRow> rows;
    for (const BundleSnapshot& row : table.DataList()) {
        ParsedRowColumnsSet columns(table, row, errors);
        rows.push_back(readRow(columns));
    }
    return UnlessFailed(std::move(errors), std::move(rows));
}

} // namespace ParsedRow

} // namespace Qel::Lumo::Meta::Model
