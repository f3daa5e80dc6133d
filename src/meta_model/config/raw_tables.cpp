/*
 * Turns YAML text into configuration parts. Each document is first mapped to a `RawTable`, then
 * its rows become bundles through functions that recurse into nested lists and maps. Problems
 * travel as exceptions inside one document and are turned into collected errors at its edge, so
 * one run can report faults from several documents and files. Loading a folder adds a check across
 * files that table ids are unique, and the report traces an error back to its file through the
 * parsed sources.
 */
#include "meta_model/config/raw_tables.h"

#include <algorithm>
#include <iterator>
#include <sstream>

#include "base/fields.h"
#include "base/files.h"
#include "base/yaml.h"
#include "meta_model/config/validation_helpers.h"

namespace Qel::Lumo::Meta::Model {
namespace {

/// A table as its file spells it.
struct RawTable {
    std::string id;
    std::vector<std::string> tags;
    std::vector<std::string> columns;
    std::vector<Document> rows;

    void Describe(Fields& fields) {
        fields.Required("id", id);
        fields("tags", tags);
        fields("columns", columns);
        fields("rows", rows);
    }
};

// Declared ahead because `ReadBundle` and `ReadCell` reach each other for nested values.
BundleValue ReadCell(const Document& cell);

// A map key "1" becomes index key 1, the same key that the second cell of a list gets, while "-1"
// stays a name.
BundleKey ReadKey(const std::string& name) {
    const auto index = Text::TryParseInt(name);
    return index && *index >= 0 ? BundleKey(*index) : BundleKey(name);
}

void AddCell(BundleTable& row, const BundleKey& key, const Document& cell) {
    // A null cell is dropped before the insertion, so it leaves no key behind and does not count
    // towards a duplicate.
    if (!cell.IsNull() && !row.try_emplace(key, ReadCell(cell)).second) {
        cell.Fail(Format("'{0}' is given twice", key));
    }
}

BundleSnapshot ReadBundle(const Document& source) {
    BundleTable cells;
    if (source.IsList()) {
        int index = 0;
        for (const Document& cell : source.AsList()) {
            // The index advances over null cells too, so [5, ~, 7] gives keys 0 and 2 and later
            // cells keep their positions.
            AddCell(cells, index++, cell);
        }
    } else {
        for (const auto& [name, cell] : source.AsMap()) {
            AddCell(cells, ReadKey(name), cell);
        }
    }
    return BundleSnapshot(std::move(cells));
}

BundleValue ReadCell(const Document& cell) {
    if (cell.IsInteger()) {
        const std::int64_t number = cell.AsInteger();
        // A number that fits `int` is stored as one; a larger one, such as 3000000000 where `int`
        // has 32 bits, stays a 64-bit value.
        return std::in_range<int>(number) ? BundleValue(static_cast<int>(number)) : BundleValue(number);
    }
    if (cell.IsNumber()) {
        return cell.AsDouble();
    }
    if (cell.IsBool()) {
        return cell.AsBool();
    }
    if (cell.IsText()) {
        return cell.AsText();
    }
    if (cell.IsList() || cell.IsMap()) {
        return ReadBundle(cell);
    }
    // Null cannot arrive here, since `AddCell`, the one caller, filters it out. What is left is
    // read as a date and time.
    return cell.AsDateTime();
}

BundleSnapshot ReadRow(const Document& row, const std::vector<BundleKey>& columns) {
    if (!row.IsList()) {
        // A row written by names does not consult `columns`, so it may leave some out or use names
        // that are not listed there.
        return ReadBundle(row);
    }
    const Document::List& cells = row.AsList();
    // The loop below pairs cells and columns by position, so the counts must agree before
    // `columns[i]` is read. An empty cell has to be written as ~, not left out.
    if (cells.size() != columns.size()) {
        row.Fail(Format("{0} cells for {1} columns", cells.size(), columns.size()));
    }
    BundleTable table;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        AddCell(table, columns[i], cells[i]);
    }
    return BundleSnapshot(std::move(table));
}

Blueprint ReadTable(const Document& source) {
    const auto table = FromDocument<RawTable>(source, ContentFields);
    const std::vector<BundleKey> columns(table.columns.begin(), table.columns.end());
    std::vector<BundleSnapshot> rows;
    for (const Document& row : table.rows) {
        rows.push_back(ReadRow(row, columns));
    }
    TagSet tags;
    for (const std::string& tag : table.tags) {
        tags.insert(Tag(tag));
    }
    return {BlueprintId(table.id), std::move(rows), std::move(tags)};
}

/// Runs one step of reading. A document's own complaints already say where; any other is put down to `place`.
void Collecting(Errors& errors, const std::string& place, const auto& step) {
    // Whatever the step did before it threw stays done, and the caller carries on after it.
    try {
        step();
    } catch (const SerializationException& error) {
        errors.push_back({{}, {}, error.Message()});
    } catch (const std::exception& error) {
        errors.push_back({place, {}, error.what()});
    }
}

// A text with errors adds no part but leaves its errors behind, so `Load` can go on to the next
// file. The part keeps a copy of the text's bytes beside the parsed tables.
void AddPart(GameConfigSources& sources, const std::string& name, std::string_view text, Errors& errors) {
    std::istringstream stream{std::string(text)};
    if (const auto tables = ValidationHelpers::StripErrors(RawTablesParser().Parse(name, stream), errors)) {
        sources.push_back({name, {text.begin(), text.end()}, {name, *tables}});
    }
}

void CheckIdsAreUnique(const GameConfigSources& sources, Errors& errors) {
    OrderedMap<BlueprintId, std::string> files;
    for (const auto& source : sources) {
        for (const Blueprint& table : source.Model.Blueprints) {
            // The map keeps the first file for an id. An id found in files A, B and C gives two
            // errors, for B and for C, and both point to A.
            if (const auto [first, added] = files.try_emplace(table.Id(), source.Name); !added) {
                errors.push_back({source.Name, {}, Format("table '{0}' is also in {1}", table.Id(), first->second)});
            }
        }
    }
}

// Matches on the source text of the error, and returns an empty name when no table fits, as for an
// error that concerns a whole file. `Report` then leaves that piece out.
std::string FileOf(const Error& error, const GameConfigSources& sources) {
    for (const auto& source : sources) {
        for (const Blueprint& table : source.Model.Blueprints) {
            if (ValidationHelpers::Source(table) == error.Source) {
                return source.Name;
            }
        }
    }
    return {};
}

} // namespace

Parsed<BlueprintsCollection> RawTablesParser::Parse(const std::string& sourceName, std::istream& source) {
    Errors errors;
    BlueprintsCollection collection;
    // The outer step catches what stops the whole stream, such as text that cannot be split into
    // documents. The inner one confines a failure to its document, so the following documents are
    // still read.
    Collecting(errors, sourceName, [&] {
        Blueprints tables;
        for (const Document& document : Yaml::ParseAll(std::string(std::istreambuf_iterator(source), {}), sourceName)) {
            // An empty document, such as one after a trailing separator, is skipped and is no
            // error.
            if (!document.IsNull()) {
                Collecting(errors, document.Location().ToString(), [&] { tables.push_back(ReadTable(document)); });
            }
        }
        collection = BlueprintsCollection(std::move(tables));
    });
    return UnlessFailed(std::move(errors), collection);
}

namespace RawTables {

Parsed<GameConfigSources> Parse(const std::string& name, std::string_view text) {
    Errors errors;
    GameConfigSources sources;
    AddPart(sources, name, text, errors);
    return UnlessFailed(std::move(errors), std::move(sources));
}

Parsed<GameConfigSources> Load(const std::filesystem::path& folder) {
    Errors errors;
    GameConfigSources sources;
    // A folder that cannot be listed, or a file that throws while being read, ends this step and
    // becomes an error under the folder's name.
    Collecting(errors, folder.string(), [&] {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (entry.path().extension() == ".yaml") {
                files.push_back(entry.path());
            }
        }
        // Directory iteration has no specified order; sorting gives the parts the same order on
        // each run.
        std::ranges::sort(files);
        for (const auto& file : files) {
            // Names start at the folder itself: for folder "data/Tables", the file
            // "data/Tables/robots/a.yaml" becomes "Tables/robots/a.yaml".
            AddPart(sources, (folder.filename() / file.lexically_relative(folder)).string(), Files::ReadText(file),
                    errors);
        }
    });
    // Runs even after earlier errors, but sees just the files that parsed, so a duplicate in a
    // failed file shows up once that file is mended.
    CheckIdsAreUnique(sources, errors);
    return UnlessFailed(std::move(errors), std::move(sources));
}

std::filesystem::path ShippedFolder() {
    return Files::ContentFolder() / "Tables";
}

std::string Report(const Errors& errors, const GameConfigSources& sources) {
    std::string report;
    for (const Error& error : errors) {
        std::vector pieces{FileOf(error, sources), error.Source, error.Location, error.Message};
        // Without this, a missing file, source or location would leave bare separators in the
        // line. An error with a source and a message alone prints as "source: message".
        std::erase(pieces, "");
        report += Base::Join(": ", pieces) + '\n';
    }
    return report;
}

} // namespace RawTables

} // namespace Qel::Lumo::Meta::Model
