/*
 * Reads typed cells by passing the row, table and key to a validator and the result to `Take`,
 * which stores errors and supplies a fallback. The readers with a default build on their optional
 * counterparts, and those without one call the validator for a required cell.
 */
#include "meta_model/config/parsed_row.h"

namespace Qel::Lumo::Meta::Model {

using namespace ValidationHelpers;

int ParsedRowColumnsSet::Int(const BundleKey& key, Maybe<int> defaultValue, Maybe<int> min, Maybe<int> max) {
    // With a default, a bad cell still adds its error and then reads as the default, because
    // `IntOpt` returns absent for a bad cell as well as for a missing one.
    return defaultValue ? IntOpt(key).GetOrElse(*defaultValue) : Take(ValidatedInt(_row, _table, key, min, max));
}

Maybe<int> ParsedRowColumnsSet::IntOpt(const BundleKey& key, Maybe<int> min, Maybe<int> max) {
    return Take(ValidatedIntOpt(_row, _table, key, min, max));
}

Maybe<int> ParsedRowColumnsSet::LevelOpt(const BundleKey& key) {
    // The minimum applies before the shift, so level 1 becomes 0 and no result is negative. An
    // absent cell stays absent.
    return IntOpt(key, 1).Map([](int level) { return level - 1; });
}

float ParsedRowColumnsSet::Float(const BundleKey& key, Maybe<float> defaultValue) {
    return defaultValue ? FloatOpt(key).GetOrElse(*defaultValue) : Take(ValidatedFloat(_row, _table, key));
}

Maybe<float> ParsedRowColumnsSet::FloatOpt(const BundleKey& key) {
    return Take(ValidatedFloatOpt(_row, _table, key));
}

bool ParsedRowColumnsSet::Bool(const BundleKey& key, Maybe<bool> defaultValue) {
    return defaultValue ? BoolOpt(key).GetOrElse(*defaultValue) : Take(ValidatedBool(_row, _table, key));
}

Maybe<bool> ParsedRowColumnsSet::BoolOpt(const BundleKey& key) {
    return Take(ValidatedBoolOpt(_row, _table, key));
}

std::string ParsedRowColumnsSet::String(const BundleKey& key, const Maybe<std::string>& defaultValue) {
    return defaultValue ? StringOpt(key).GetOrElse(*defaultValue) : Take(ValidatedNotEmptyString(_row, _table, key));
}

Maybe<std::string> ParsedRowColumnsSet::StringOpt(const BundleKey& key) {
    return Take(ValidatedStringOpt(_row, _table, key));
}

} // namespace Qel::Lumo::Meta::Model
