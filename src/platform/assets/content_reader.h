#pragma once

#include <functional>
#include <memory>

#include "platform/assets/content_types.h"
#include "platform/math/color.h"

namespace Qel::Platform {

/// The field context of content files: it knows the assets, the palette and the names of the layers.
class ContentReader : public SceneFieldContext, public IPalette {
public:
    explicit ContentReader(Assets& assets) : _assets(assets) {}

    /// The reader behind a walk that reads content. Fails at the source's line in any other walk.
    static ContentReader& Of(const Fields& fields);

    Assets& Store() const { return _assets; }
    FieldOptions Options() { return {.strict = true, .context = this}; }

    /// The factory that a record's `type` names; `fallback`, if there is one, when it names none.
    RecordFactory FactoryFor(const Document& source, RecordFactory fallback) const;
    void ReadRecord(const Document& source, ContentRecord& record);

    /// Runs `action`, and gives what it throws the file and line of `source`, unless it has one.
    static void Blaming(const Document& source, const std::function<void()>& action);

    Referable& ReadReference(const Document& source, const RefKind& kind) override;
    Document WriteReference(Referable& target) override;
    int ReadLayer(const Document& source) override;
    std::optional<Color> FindColor(std::string_view name) override;

protected:
    /// The object that an "@" text names. Only templates have objects.
    virtual SceneObject& FindObject(const Document& source, std::string_view path);

private:
    Assets& _assets;
};

} // namespace Qel::Platform
