#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/scene/scene_component.h"

namespace Qel::Platform {

class Assets;

/// A record that content chooses by its `type` name: a settings file, or one of several kinds that a field can hold.
class ContentRecord {
public:
    virtual ~ContentRecord() = default;
    virtual void Describe(Fields&) {}

    /// Called once all fields are set. What it throws is given the file and line.
    virtual void OnLoaded() {}
};

using RecordFactory = std::unique_ptr<ContentRecord> (*)();
using RecordCopier = std::unique_ptr<ContentRecord> (*)(const ContentRecord&);

/// A record whose copy constructor copies all of it: it does nothing more once its fields are read.
template <class T>
concept CopiedWhole =
    std::is_copy_constructible_v<T> && std::is_same_v<decltype(&T::OnLoaded), void (ContentRecord::*)()>;

/// The records that can be copied by their copy constructors, in place of a walk of their fields: those of the types
/// that `ContentTypes` were given which are `CopiedWhole`. The same for the whole process, as a type is.
namespace RecordCopies {

void Allow(const std::type_info& type, RecordCopier copier);
/// Null when the record's type is not allowed.
std::unique_ptr<ContentRecord> Copy(const ContentRecord& record);

} // namespace RecordCopies

/// The names that content files may use. Each layer has a function that adds its own, one a line.
class ContentTypes {
public:
    /// Loads one file, given its path, and throws if anything is wrong with it.
    using FileCheck = std::function<void(Assets& assets, const std::string& path)>;

    /// `T` is a `SceneComponent` or a `ContentRecord`. Throws if the name is taken.
    template <class T>
    void Add(std::string name) {
        if constexpr (std::is_base_of_v<SceneComponent, T>) {
            AddComponent(std::move(name), &MakeComponent<T>);
        } else {
            AddRecord(std::move(name), []() -> std::unique_ptr<ContentRecord> { return std::make_unique<T>(); });
            if constexpr (CopiedWhole<T>) {
                RecordCopies::Allow(typeid(T), [](const ContentRecord& record) -> std::unique_ptr<ContentRecord> {
                    return std::make_unique<T>(static_cast<const T&>(record));
                });
            }
        }
    }

    /// Says how to check a file, or the files of a folder, that holds neither a template nor a record.
    void AddFormat(std::string path, FileCheck check);

    /// Each gives null for an unknown name.
    ComponentFactory FindComponent(std::string_view name) const;
    RecordFactory FindRecord(std::string_view name) const;
    const FileCheck* FindFormat(std::string_view path) const;

private:
    void AddComponent(std::string name, ComponentFactory factory);
    void AddRecord(std::string name, RecordFactory factory);

    std::map<std::string, ComponentFactory, std::less<>> _components;
    std::map<std::string, RecordFactory, std::less<>> _records;
    std::map<std::string, FileCheck, std::less<>> _formats;
};

} // namespace Qel::Platform
