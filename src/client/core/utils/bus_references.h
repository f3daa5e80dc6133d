#pragma once

#include <string>

#include "base/ordered_map.h"
#include "platform/scene/ref.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

/// Objects and components that one screen publishes under an id for others to find.
class IBusReferences {
public:
    virtual ~IBusReferences() = default;

    /// The id must be new.
    virtual void Registry(const std::string& id, Referable& entity) = 0;
    virtual void UnRegistry(const std::string& id) = 0;
    virtual bool Has(const std::string& id) const = 0;

    /// Throws for an unknown id. Null when the entry is gone or is no `T`.
    template <class T>
    T* Get(const std::string& id) const {
        return dynamic_cast<T*>(Entry(id));
    }

private:
    virtual Referable* Entry(const std::string& id) const = 0;
};

class BusReferences final : public IBusReferences {
public:
    void Registry(const std::string& id, Referable& entity) override { _entries.Add(id, entity); }
    void UnRegistry(const std::string& id) override { _entries.erase(id); }
    bool Has(const std::string& id) const override { return _entries.contains(id); }

private:
    Referable* Entry(const std::string& id) const override { return _entries.at(id).Get(); }

    OrderedMap<std::string, Ref<Referable>> _entries;
};

} // namespace Qel::Lumo::Client
