#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/hash.h"

namespace Qel::Meta::Engine {

/// A lower-cased text with its hash. Texts are shared through bounded tables, so equal ones are usually one object.
class InternedText {
public:
    /// Each kind has its own table, and its own message for a blank text.
    enum class Kind { BundleKey, ItemId, CharacterId, EventPathPart, Tag, BlueprintId, Currency };

    struct Entry {
        std::string text;
        std::size_t hash = 0;
    };

    InternedText() = default;
    InternedText(Kind kind, std::string_view text);

    bool IsEmpty() const { return _entry == nullptr; }
    const std::string& Text() const;
    std::size_t Hash() const { return _entry ? _entry->hash : 0; }

    bool operator==(const InternedText& other) const {
        return _entry == other._entry || (Hash() == other.Hash() && Text() == other.Text());
    }

private:
    std::shared_ptr<const Entry> _entry;
};

/// A non-negative index or a case-insensitive symbol. The symbol "5" and the index 5 differ. Index 0 by default.
class IndexOrSymbol {
public:
    bool IsIndexKey() const { return _symbol.IsEmpty(); }
    /// 0 for a symbol.
    std::int32_t IndexKey() const { return _index; }
    /// Empty for an index.
    const std::string& SymbolKey() const { return _symbol.Text(); }

    std::int32_t AsInt() const;
    const std::string& AsString() const;
    std::string ToString() const;
    std::size_t GetHashCode() const { return IsIndexKey() ? static_cast<std::size_t>(_index) : _symbol.Hash(); }

protected:
    IndexOrSymbol() = default;
    explicit IndexOrSymbol(std::int32_t index);
    IndexOrSymbol(InternedText::Kind kind, std::string_view symbol) : _symbol(kind, symbol) {}

    bool SameAs(const IndexOrSymbol& other) const { return _index == other._index && _symbol == other._symbol; }

private:
    InternedText _symbol;
    std::int32_t _index = 0;
};

/// The base of the index-or-symbol identifiers, which keeps one type from being compared with another.
template <class T, InternedText::Kind TKind>
class EitherUnsignedIntStringKey : public IndexOrSymbol {
public:
    EitherUnsignedIntStringKey() = default;
    explicit EitherUnsignedIntStringKey(std::int32_t index) : IndexOrSymbol(index) {}
    explicit EitherUnsignedIntStringKey(std::string_view symbol) : IndexOrSymbol(TKind, symbol) {}

    static T ValueOf(std::int32_t index) { return T(index); }
    /// Always a symbol, also for a text of digits.
    static T ValueOf(std::string_view symbol) { return T(symbol); }

    friend bool operator==(const T& left, const T& right) { return left.SameAs(right); }
};

/// The key of a bundle entry. Converts from literals: `bundle["level"]`, `bundle[0]`.
class BundleKey final : public EitherUnsignedIntStringKey<BundleKey, InternedText::Kind::BundleKey> {
public:
    BundleKey() = default;
    BundleKey(std::int32_t index) : EitherUnsignedIntStringKey(index) {}
    BundleKey(std::string_view symbol) : EitherUnsignedIntStringKey(symbol) {}
    BundleKey(const std::string& symbol) : BundleKey(std::string_view(symbol)) {}
    BundleKey(const char* symbol) : BundleKey(std::string_view(symbol)) {}
};

/// Names an item within its collection.
class ItemId final : public EitherUnsignedIntStringKey<ItemId, InternedText::Kind::ItemId> {
public:
    using EitherUnsignedIntStringKey::EitherUnsignedIntStringKey;
};

/// Names one of a player's characters.
class CharacterId final : public EitherUnsignedIntStringKey<CharacterId, InternedText::Kind::CharacterId> {
public:
    using EitherUnsignedIntStringKey::EitherUnsignedIntStringKey;

    std::string ToString() const;
};

/// A non-blank, lower-cased name. A default-constructed one is empty and names nothing.
template <InternedText::Kind TKind>
class InternedName {
public:
    InternedName() = default;
    explicit InternedName(std::string_view text) : _text(TKind, text) {}
    static InternedName ValueOf(std::string_view text) { return InternedName(text); }

    bool IsEmpty() const { return _text.IsEmpty(); }
    const std::string& Value() const { return _text.Text(); }
    const std::string& Name() const
        requires(TKind == InternedText::Kind::Currency)
    {
        return Value();
    }
    const std::string& ToString() const { return Value(); }
    std::size_t GetHashCode() const { return _text.Hash(); }

    bool operator==(const InternedName&) const = default;

private:
    InternedText _text;
};

using Tag = InternedName<InternedText::Kind::Tag>;
using BlueprintId = InternedName<InternedText::Kind::BlueprintId>;
using Currency = InternedName<InternedText::Kind::Currency>;

} // namespace Qel::Meta::Engine
