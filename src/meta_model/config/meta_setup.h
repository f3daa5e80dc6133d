#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "base/fields.h"
#include "meta_engine/commons/errors.h"
#include "meta_engine/model/keys.h"
#include "meta_engine/model/tag_index.h"
#include "meta_model/namespaces.h"

namespace Qel::Lumo::Meta::Model {

/// Turns typed records into the text in which bundles store them, and back.
class IBundleDtoSerializer {
public:
    virtual ~IBundleDtoSerializer() = default;

    template <class T>
    std::string Serialize(const T& dto) const {
        return Write(ToDocument(dto, SerializerSettings()));
    }

    template <class T>
    T Deserialize(std::string_view data) const {
        return FromDocument<T>(Read(data), SerializerSettings());
    }

private:
    virtual FieldOptions SerializerSettings() const = 0;
    virtual std::string Write(const Document& document) const = 0;
    virtual Document Read(std::string_view data) const = 0;
};

/// Compact JSON with camel-case names, without absent and default values.
class BundleDtoSerializer final : public IBundleDtoSerializer {
public:
    static const BundleDtoSerializer Instance;

private:
    FieldOptions SerializerSettings() const override { return JsonFields; }
    std::string Write(const Document& document) const override { return Json::Write(document); }
    Document Read(std::string_view data) const override { return Json::Parse(data); }
};

/// Process-wide settings of the meta rules. Set them at start-up, before any other thread runs.
namespace MetaSetup {

inline bool AllowCheats = true;
inline bool IsTestEnvironment = false;
inline const IBundleDtoSerializer* Serializer = &BundleDtoSerializer::Instance;

} // namespace MetaSetup

namespace Tags {

inline const TagSet Empty;
/// On a weapon item while a robot holds it.
inline const Tag Equipped{"equipped"};
/// On the blueprints of predefined drop teams.
inline const Tag Bot{"bot"};
/// On robots and weapons that the lobby does not list.
inline const Tag Hidden{"hidden"};

} // namespace Tags

/// A text to be translated, with the values for its placeholders.
struct LocalizableText {
    std::string LocKey;
    std::vector<std::string> LocArgs;

    bool operator==(const LocalizableText&) const = default;
};

/// Names in the common settings that the client reads.
namespace SettingsKeys {

inline const BundleKey EmailForAccountDeletion{"emailForAccountDeletion"};
inline const BundleKey SubscriptionShopDisabled{"subscriptionShopDisabled"};

} // namespace SettingsKeys

/// The meta exception that `exception` is or aggregates, valid as long as `exception` is. Throws when there is none.
const MetaEngineException& GetMetaException(const std::exception_ptr& exception);

} // namespace Qel::Lumo::Meta::Model
