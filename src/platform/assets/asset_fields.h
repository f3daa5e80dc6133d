#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "base/exceptions.h"
#include "platform/assets/content_types.h"

namespace Qel::Platform {

/// The kind of record that a field wants.
struct RecordKind {
    const std::type_info& type;
    bool (*accepts)(const ContentRecord&);
    RecordFactory fallback; ///< Makes it when the content names no `type`; null for an abstract kind.

    template <class T>
    static RecordKind Of() {
        RecordFactory make = nullptr;
        if constexpr (std::is_default_constructible_v<T> && std::is_base_of_v<ContentRecord, T>) {
            make = []() -> std::unique_ptr<ContentRecord> { return std::make_unique<T>(); };
        }
        return {typeid(T), [](const ContentRecord& one) { return dynamic_cast<const T*>(&one) != nullptr; }, make};
    }
};

[[noreturn]] void ThrowNotCopiedWhole(const std::type_info& type);

void DescribeSharedRecord(Fields& fields, std::shared_ptr<const ContentRecord>& record, const RecordKind& kind);
void DescribeOwnedRecord(Fields& fields, std::unique_ptr<ContentRecord>& record, RecordFactory& factory,
                         const RecordKind& kind);

/// A field that holds a read-only record, shared by all instances: the path of a settings file, or the record itself.
template <class T>
class AssetRef {
public:
    AssetRef() = default;
    AssetRef(std::shared_ptr<const T> asset) : _asset(std::move(asset)) {}

    explicit operator bool() const { return _asset != nullptr; }
    const T* Get() const { return _asset.get(); }
    const std::shared_ptr<const T>& Shared() const { return _asset; }
    const T& operator*() const { return *operator->(); }

    const T* operator->() const {
        if (_asset == nullptr) {
            throw NullReferenceException("The asset is not set.");
        }
        return _asset.get();
    }

    friend void DescribeValue(Fields& fields, AssetRef& reference) {
        auto record = std::dynamic_pointer_cast<const ContentRecord>(reference._asset);
        DescribeSharedRecord(fields, record, RecordKind::Of<T>());
        reference._asset = std::dynamic_pointer_cast<const T>(record);
    }

private:
    std::shared_ptr<const T> _asset;
};

/// A field that holds any record that is a `T`, written {type: Name, ...} or just Name. Each instance has its own copy,
/// so the record may keep state and refer to objects.
template <class T>
class Polymorphic {
public:
    Polymorphic() = default;
    Polymorphic(Polymorphic&&) noexcept = default;
    Polymorphic& operator=(Polymorphic&&) noexcept = default;
    ~Polymorphic() = default;

    /// Copies the record by its copy constructor, and throws if its type is not one that `RecordCopies` allows.
    Polymorphic(const Polymorphic& other) : _factory(other._factory) {
        if (const ContentRecord* original = other._record.get()) {
            _record = RecordCopies::Copy(*original);
            if (_record == nullptr) {
                ThrowNotCopiedWhole(typeid(*original));
            }
            _typed = dynamic_cast<T*>(_record.get());
        }
    }

    Polymorphic& operator=(const Polymorphic& other) {
        if (this != &other) {
            *this = Polymorphic(other);
        }
        return *this;
    }

    explicit operator bool() const { return _record != nullptr; }
    T* Get() const { return _typed; }
    T& operator*() const { return *operator->(); }

    T* operator->() const {
        if (_record == nullptr) {
            throw NullReferenceException("The record is not set.");
        }
        return _typed;
    }

    friend void DescribeValue(Fields& fields, Polymorphic& holder) {
        DescribeOwnedRecord(fields, holder._record, holder._factory, RecordKind::Of<T>());
        holder._typed = dynamic_cast<T*>(holder._record.get());
    }

private:
    std::unique_ptr<ContentRecord> _record;
    RecordFactory _factory = nullptr;
    T* _typed = nullptr;
};

/// A field that names an asset to be loaded later. Reading it checks that the file exists.
struct AssetPath {
    std::string path;

    explicit operator bool() const { return !path.empty(); }
    bool operator==(const AssetPath&) const = default;
};

void DescribeValue(Fields& fields, AssetPath& asset);

} // namespace Qel::Platform
