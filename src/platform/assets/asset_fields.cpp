/*
 * Reads and copies fields that hold content records or asset paths. The context of the fields
 * decides the way: a `FieldCopier` carries a shared record as it is and rebuilds an owned one
 * through its factory, while a `ContentReader` makes records from the document and checks their
 * kind. Plain writing leaves record fields alone.
 */
#include "platform/assets/asset_fields.h"

#include "platform/assets/assets.h"
#include "platform/assets/content_reader.h"
#include "platform/scene/field_copier.h"

namespace Qel::Platform {
namespace {

void RequireKind(const Document& source, const ContentRecord& record, const RecordKind& kind) {
    if (!kind.accepts(record)) {
        source.Fail(Format("expected {0}, not {1}", ReadableName(kind.type), ReadableName(typeid(record))));
    }
}

/// A copy travels as two fields: the factory, and the record's own fields.
struct RecordInTransit {
    struct Maker {
        RecordFactory& factory;

        friend void DescribeValue(Fields& fields, Maker& maker) { FieldCopier::Carry(fields, maker.factory); }
    };

    std::unique_ptr<ContentRecord>& record;
    Maker maker;

    // The factory has to come first, since the reading side needs it to make the record that the
    // fields then fill. `OnLoaded` waits until they are in. An empty factory gives a null record.
    void Describe(Fields& fields) {
        fields("factory", maker);
        if (fields.IsReading()) {
            record = maker.factory != nullptr ? maker.factory() : nullptr;
        }
        if (record != nullptr) {
            fields("fields", *record);
            if (fields.IsReading()) {
                record->OnLoaded();
            }
        }
    }
};

} // namespace

void ThrowNotCopiedWhole(const std::type_info& type) {
    throw InvalidOperationException(Format("{0} cannot be copied by its copy constructor", ReadableName(type)));
}

void DescribeSharedRecord(Fields& fields, std::shared_ptr<const ContentRecord>& record, const RecordKind& kind) {
    if (FieldCopier::Carry(fields, record) || !fields.IsReading()) {
        return;
    }
    const Document& source = fields.Source();
    if (source.IsNull()) {
        record = nullptr;
        return;
    }
    Assets& assets = ContentReader::Of(fields).Store();
    if (source.IsText()) {
        ContentReader::Blaming(source, [&] { record = assets.LoadRecord(source.AsText(), kind.fallback); });
    } else {
        // A reader of its own: what all instances share cannot point into one of them.
        ContentReader reader(assets);
        // Held as changeable only until it is filled; the field then keeps it as const.
        const std::shared_ptr<ContentRecord> written = reader.FactoryFor(source, kind.fallback)();
        reader.ReadRecord(source, *written);
        record = written;
    }
    // Checks both ways of getting a record, loaded by name or written in place, as either may
    // yield another type than the fallback.
    RequireKind(source, *record, kind);
}

// The factory is stored next to the record, so that a later copy can make one of the same type.
// Unlike a shared record, an owned one is left as it was when the source is null.
void DescribeOwnedRecord(Fields& fields, std::unique_ptr<ContentRecord>& record, RecordFactory& factory,
                         const RecordKind& kind) {
    if (fields.Context<FieldCopier>() != nullptr) {
        RecordInTransit transit{record, {factory}};
        fields.Value(transit);
    } else if (fields.IsReading() && !fields.Source().IsNull()) {
        ContentReader& reader = ContentReader::Of(fields);
        factory = reader.FactoryFor(fields.Source(), kind.fallback);
        record = factory();
        // Comes before the reading, so that a record of the wrong kind is refused before its
        // fields are looked at.
        RequireKind(fields.Source(), *record, kind);
        reader.ReadRecord(fields.Source(), *record);
    }
}

void DescribeValue(Fields& fields, AssetPath& asset) {
    fields.Value(asset.path);
    const auto* reader = fields.Context<ContentReader>();
    // Existence is checked only while reading content, where the source can be named in the
    // failure; copying skips it, and so does an asset that tests false.
    if (reader != nullptr && fields.IsReading() && asset && !reader->Store().Exists(asset.path)) {
        fields.Source().Fail(Format("there is no asset '{0}'", asset.path));
    }
}

} // namespace Qel::Platform
