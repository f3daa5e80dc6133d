/*
 * Turns the content files of the languages into the plain tables that the localization manager
 * reads, where a key and its text share a line number. The English file sets the keys and their
 * order, and a translation is laid out along it. The checks use the same helpers, so a file is
 * judged by the rules that build the tables.
 */
#include "client/core/localization/content_text_tables.h"

#include <unordered_map>

namespace Qel::Lumo::Client {
namespace {

struct LanguageEntry {
    std::string name;
    std::string symbols;

    void Describe(Fields& fields) {
        fields.Required("name", name);
        fields("symbols", symbols);
    }
};

using Texts = std::unordered_map<std::string, std::string, Text::IgnoreCase, Text::IgnoreCase>;

std::string PathOf(std::string_view table) {
    return Format("{0}/{1}", ManagerLocalization::LocalizationFolder, table);
}

const Document::Map& EnglishEntries(Assets& assets) {
    return assets.ReadDocument(PathOf(EnumName(SystemLanguage::English))).AsMap();
}

/// A table holds one text a line, so line breaks become markup.
std::string LineOf(const Document& text) {
    // A null entry becomes an empty text, which counts as untranslated.
    return text.IsNull() ? "" : Text::Replace(text.AsText(), "\n", "<br>");
}

Texts TextsOf(const Document::Map& entries) {
    Texts texts;
    for (const Document::Member& entry : entries) {
        // `emplace` keeps the first of two keys that differ only in case.
        texts.emplace(entry.name, LineOf(entry.value));
    }
    return texts;
}

std::string KeyTable(Assets& assets) {
    std::string table;
    for (const Document::Member& entry : EnglishEntries(assets)) {
        table += entry.name + '\n';
    }
    return table;
}

std::string LanguageList(const Document& file) {
    std::string table;
    for (const Document::Member& language : file.AsMap()) {
        if (!ParseLanguage(language.name)) {
            language.value.Fail(Format("unknown language '{0}'", language.name));
        }
        const auto entry = FromDocument<LanguageEntry>(language.value, ContentFields);
        table += Format("{0}\t{1}\t{2}\n", language.name, entry.name, entry.symbols);
    }
    return table;
}

std::string LanguageTable(Assets& assets, const Document& file) {
    Texts texts = TextsOf(file.AsMap());
    std::string table;
    for (const Document::Member& entry : EnglishEntries(assets)) {
        // A key without a translation yields an empty line instead of none. With keys a, b, c and
        // no text for b, the lines are A, blank, C, so C stays at index 2. Texts under keys that
        // English lacks are left out.
        table += texts[entry.name] + '\n';
    }
    return table;
}

} // namespace

TextTableSource ContentTextTables(Assets& assets) {
    // The returned source holds a reference to `assets`, which must outlive it.
    return [&assets](std::string_view name) -> Maybe<std::string> {
        if (name == ManagerLocalization::Keys) {
            return KeyTable(assets);
        }
        const Document* file = assets.FindDocument(PathOf(name));
        if (!file) {
            return {};
        }
        return name == ManagerLocalization::Languages ? LanguageList(*file) : LanguageTable(assets, *file);
    };
}

void CheckLocalizationFile(Assets& assets, const std::string& path) {
    const Document& file = assets.ReadDocument(path);
    if (path == PathOf(ManagerLocalization::Languages)) {
        // Built only for the failures it raises; the table itself is dropped.
        LanguageList(file);
        return;
    }
    const Texts english = TextsOf(EnglishEntries(assets));
    Texts seen;
    for (const Document::Member& entry : file.AsMap()) {
        // Keys are compared without case, so "Play" and "play" count as the same key.
        if (!seen.emplace(entry.name, LineOf(entry.value)).second) {
            entry.value.Fail(Format("the key '{0}' is there twice", entry.name));
        }
        if (!english.contains(entry.name)) {
            entry.value.Fail(Format("the key '{0}' has no English text", entry.name));
        }
    }
}

std::vector<std::string> KeysWithoutTranslation(Assets& assets, SystemLanguage language) {
    const Texts texts = TextsOf(assets.ReadDocument(PathOf(EnumName(language))).AsMap());
    std::vector<std::string> missing;
    for (const Document::Member& entry : EnglishEntries(assets)) {
        const auto text = texts.find(entry.name);
        // A key whose English text is empty is not reported, since there is nothing to translate.
        if (!LineOf(entry.value).empty() && (text == texts.end() || text->second.empty())) {
            missing.push_back(entry.name);
        }
    }
    return missing;
}

} // namespace Qel::Lumo::Client
