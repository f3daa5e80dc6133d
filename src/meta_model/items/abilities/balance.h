#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/fields.h"
#include "meta_engine/model/keys.h"
#include "meta_model/items/perk_levels.h"

namespace Qel::Lumo::Meta::Model {

class ParsedRowColumnsSet;
enum class LifeStealSpecialization : std::int32_t;

/// A cell that lists ids, separated by ',' or ';'.
using IdList = std::vector<std::string>;

/// The walker to which a balance entry lists its values, once, for reading its table row and for storing it alike.
/// A plain field without a default is a required column; a `Maybe` field is an optional one, whatever the default.
class BalanceFields {
public:
    explicit BalanceFields(Fields& record) : _record(&record) {}
    explicit BalanceFields(ParsedRowColumnsSet& row) : _row(&row) {}

    template <class T, class TDefault = std::nullopt_t>
    void operator()(std::string_view name, T& value, std::string_view column, TDefault defaultValue = std::nullopt) {
        if (_record) {
            (*_record)(name, value);
        } else if constexpr (IsMaybe<T>) {
            Read(column, value);
        } else {
            Read(column, value, defaultValue);
        }
    }

    /// A text that is stored as empty, not absent, where a perk row leaves it out.
    template <class T>
    void TextOrEmpty(std::string_view name, T& value, std::string_view column, const char* defaultValue) {
        (*this)(name, value, column, defaultValue);
        if constexpr (IsMaybe<T>) {
            if (_row && !value) {
                value = "";
            }
        }
    }

private:
    void Read(const BundleKey& column, float& value, Maybe<float> defaultValue);
    void Read(const BundleKey& column, int& value, Maybe<int> defaultValue);
    void Read(const BundleKey& column, std::uint32_t& value, Maybe<int> defaultValue);
    void Read(const BundleKey& column, bool& value, Maybe<bool> defaultValue);
    void Read(const BundleKey& column, std::string& value, const Maybe<std::string>& defaultValue);
    void Read(const BundleKey& column, IdList& value, const Maybe<std::string>& defaultValue);
    void Read(const BundleKey& column, LifeStealSpecialization& value, std::nullopt_t);
    void Read(const BundleKey& column, Maybe<float>& value);
    void Read(const BundleKey& column, Maybe<int>& value);
    void Read(const BundleKey& column, Maybe<std::uint32_t>& value);
    void Read(const BundleKey& column, Maybe<bool>& value);
    void Read(const BundleKey& column, Maybe<std::string>& value);
    void Read(const BundleKey& column, Maybe<IdList>& value);

    Fields* _record = nullptr;
    ParsedRowColumnsSet* _row = nullptr;
};

template <class TEntry>
    requires requires(TEntry entry, BalanceFields fields) { entry.List(fields); }
void DescribeValue(Fields& record, TEntry& entry) {
    BalanceFields fields(record);
    record.BeginRecord();
    entry.List(fields);
    record.EndRecord();
}

/// The values of one item level.
template <class TData>
struct BalanceMainEntry {
    int Level = 0;
    TData Data;

    void Describe(Fields& fields) {
        fields("Level", Level);
        fields("Data", Data);
    }
};

/// The values that one perk level overrides.
template <class TData>
using BalancePerkEntry = BalanceMainEntry<TData>;

template <class TMainData, class TPerkData>
class BalanceProgressionDsl;

/// The balance of one ability or boss: values by level, and overrides by perk branch and perk level.
template <class TMainData, class TPerkData>
struct BalanceProgression {
    using MainEntry = TMainData;
    using PerkEntry = TPerkData;
    /// By branch number; position i of a branch is perk level i + 1.
    using Branches = std::map<int, std::vector<BalancePerkEntry<TPerkData>>>;

    std::vector<BalanceMainEntry<TMainData>> Main;
    /// Absent without a perk table.
    Maybe<Branches> Perk;

    /// The lookup for one robot. It refers to this progression, which must outlive it.
    BalanceProgressionDsl<TMainData, TPerkData> For(int level, PerkLevels perksLevels) const& {
        return {*this, level, std::move(perksLevels)};
    }
    void For(int level, PerkLevels perksLevels) const&& = delete;

    void Describe(Fields& fields) {
        fields("Main", Main);
        fields("Perk", Perk);
    }
};

template <class T>
using PlainCell = T;

/// The progression of values that are all given at each level, and of which a perk level may override any.
template <template <template <class> class> class TValues>
using BalanceOf = BalanceProgression<TValues<PlainCell>, TValues<Maybe>>;

/// Answers values at one level and set of perk levels. A reached perk entry wins over the level's entry; the lowest
/// branch wins among branches, and the highest reached level within one.
/// Selectors are member pointers or functions; a perk selector gives a `Maybe`.
template <class TMainData, class TPerkData>
class BalanceProgressionDsl {
public:
    BalanceProgressionDsl(const BalanceProgression<TMainData, TPerkData>& progression, int level,
                          PerkLevels perksLevels)
        : _progression(&progression), _level(level), _perksLevels(std::move(perksLevels)) {}

    template <class TPerk>
    using ValueOf = typename std::remove_cvref_t<std::invoke_result_t<TPerk, const TPerkData&>>::value_type;

    template <class TMain, class TPerk>
    Maybe<ValueOf<TPerk>> Find(TMain main, TPerk perk) const {
        if (const auto values = FindBranches(perk); !values.empty()) {
            return ValueOf<TPerk>(values.front());
        }
        for (const auto& entry : _progression->Main) {
            if (entry.Level == _level) {
                return std::invoke(main, entry.Data);
            }
        }
        return {};
    }

    template <class TMain, class TPerk>
    ValueOf<TPerk> Get(TMain main, TPerk perk) const {
        return Required(Find(main, perk));
    }

    /// Never looks at the level's entry.
    template <class TPerk>
    ValueOf<TPerk> GetFromBranches(TPerk perk, Maybe<ValueOf<TPerk>> defaultValue = {}) const {
        const auto values = FindBranches(perk);
        return values.empty() ? Required(defaultValue) : values.front();
    }

    /// One value for each branch that sets it, in branch order.
    template <class TPerk>
    std::vector<ValueOf<TPerk>> FindBranches(TPerk perk) const {
        std::vector<ValueOf<TPerk>> values;
        if (!_progression->Perk) {
            return values;
        }
        for (const auto& [branch, entries] : *_progression->Perk) {
            // A robot's perk level can lie beyond a shorter branch of its ability.
            for (int level = std::min(FindBy(_perksLevels, branch - 1).GetOrElse(0), static_cast<int>(entries.size()));
                 level > 0; --level) {
                if (const auto value = std::invoke(perk, entries[level - 1].Data)) {
                    values.push_back(*value);
                    break;
                }
            }
        }
        return values;
    }

private:
    template <class T>
    static T Required(const Maybe<T>& value) {
        if (!value) {
            throw InvalidOperationException("Requested value not found");
        }
        return *value;
    }

    const BalanceProgression<TMainData, TPerkData>* _progression;
    int _level;
    PerkLevels _perksLevels;
};

} // namespace Qel::Lumo::Meta::Model
