/*
 * Turns documents into records and resolves what their fields name: types, templates, components,
 * layers and colours. ReadRecord passes this object to the field walk as its context, and code
 * that describes a field can get back to it through Of. Faults are reported through Fail, which
 * does not return, on the document that they come from.
 */
#include "platform/assets/content_reader.h"

#include "base/exceptions.h"
#include "platform/assets/assets.h"

namespace Qel::Platform {
namespace {

const Document* FindIn(Assets& assets, const std::string& file, std::string_view name) {
    // A missing file and a missing name look the same to the caller: both give null.
    const Document* table = assets.FindDocument(file);
    return table != nullptr ? table->Find(name) : nullptr;
}

} // namespace

ContentReader& ContentReader::Of(const Fields& fields) {
    auto* reader = fields.Context<ContentReader>();
    if (reader == nullptr) {
        fields.Source().Fail("only content files can name assets and types");
    }
    return *reader;
}

RecordFactory ContentReader::FactoryFor(const Document& source, RecordFactory fallback) const {
    // The source is either a map with a type member or the bare type name itself.
    const Document* type = source.IsMap() ? source.Find("type") : &source;
    if (type == nullptr) {
        if (fallback == nullptr) {
            source.Fail("'type' is missing");
        }
        return fallback;
    }
    const RecordFactory factory = _assets.Types().FindRecord(type->AsText());
    if (factory == nullptr) {
        type->Fail(Format("unknown type '{0}'", type->AsText()));
    }
    return factory;
}

void ContentReader::ReadRecord(const Document& source, ContentRecord& record) {
    Blaming(source, [&] {
        // A bare type name is a record whose fields all keep their defaults.
        const Document none({}, source.Location());
        Fields fields = Fields::Reader(source.IsMap() ? source : none, Options());
        fields.BeginRecord();
        std::string type;
        // FactoryFor has already used the name to choose the class, so the text read here is
        // dropped.
        fields("type", type);
        record.Describe(fields);
        fields.EndRecord();
        record.OnLoaded();
    });
}

void ContentReader::Blaming(const Document& source, const std::function<void()>& action) {
    try {
        action();
    } catch (const SerializationException&) {
        // This one already has its place, which may lie in another file that the action loaded;
        // wrapping it would lose that.
        throw;
    } catch (const std::exception& error) {
        source.Fail(error.what());
    }
}

Referable& ContentReader::ReadReference(const Document& source, const RefKind& kind) {
    // "#2" picks the second component that fits.
    const std::string_view text = source.AsText();
    const std::size_t hash = text.find('#');
    const std::string_view path = text.substr(0, hash);
    // Without a '#' the first fit is wanted. An unreadable number gives 0, which the countdown
    // below takes to -1 at the first fit, so no component is chosen and the reference fails.
    int wanted = hash == text.npos ? 1 : Text::TryParseInt(text.substr(hash + 1)).value_or(0);

    SceneObject* object = nullptr;
    Blaming(source, [&] {
        // Template pins what it loads, so the reference that is returned can outlive this call.
        object = path.starts_with('@') ? &FindObject(source, path.substr(1)) : &_assets.Template(std::string(path));
    });
    if (kind.accepts(*object)) {
        return *object;
    }
    for (const auto& component : object->Components()) {
        // Only a component that fits lowers the count: for "#2" the first fit brings it to 1 and
        // the second to 0.
        if (kind.accepts(*component) && --wanted == 0) {
            return *component;
        }
    }
    source.Fail(Format("'{0}' has no {1}", text, ReadableName(kind.type)));
}

Document ContentReader::WriteReference(Referable&) {
    throw NotSupportedException("Content is only read");
}

int ContentReader::ReadLayer(const Document& source) {
    const Document* number = source.IsText() ? FindIn(_assets, LayersFile, source.AsText()) : &source;
    if (number == nullptr) {
        source.Fail(Format("unknown layer '{0}'", source.AsText()));
    }
    // For a named layer, number is the entry in the layers file, so a bad value is blamed there
    // and not on its user. Valid numbers run from 0 to LayerCount - 1.
    if (number->AsInteger() < 0 || number->AsInteger() >= LayerCount) {
        number->Fail(Format("there is no layer {0}", number->AsInteger()));
    }
    return static_cast<int>(number->AsInteger());
}

std::optional<Color> ContentReader::FindColor(std::string_view name) {
    const Document* color = FindIn(_assets, PaletteFile, name);
    return color != nullptr ? std::optional(FromDocument<Color>(*color)) : std::nullopt;
}

SceneObject& ContentReader::FindObject(const Document& source, std::string_view) {
    source.Fail(Format("'{0}' names an object, but this is not a template", source.AsText()));
}

} // namespace Qel::Platform
