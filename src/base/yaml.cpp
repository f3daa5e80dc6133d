/*
 * Turns YAML text into `Document` trees. `ParseAll` has yaml-cpp load the text, then `Read` walks
 * each node recursively, while `ReadScalar` picks a value by the node's tag and `ReadPlain` by the
 * text itself. The nodes share one file name string and carry their own lines, which `Fail` needs
 * to report a fault.
 */
#include "base/yaml.h"

#include <algorithm>
#include <cmath>

#include <yaml-cpp/yaml.h>

#include "base/exceptions.h"
#include "base/format.h"

namespace Qel::inline Base::Yaml {
namespace {

// yaml-cpp gives "?" to a plain scalar without a tag and "!" to a quoted one.
constexpr std::string_view PlainTag = "?";
constexpr std::string_view QuotedTag = "!";
constexpr std::string_view DateTag = "!utc";

[[noreturn]] void Fail(const SourceLocation& location, std::string_view problem) {
    Document(std::monostate(), location).Fail(problem);
}

Document::Value ReadPlain(const std::string& text) {
    if (text == "true" || text == "false") {
        return text == "true";
    }
    // Integers are tried first, so `42` stays an integer and `4.5` becomes a double. What parses
    // to infinity or NaN stays text.
    if (const auto integer = Text::TryParseLong(text)) {
        return *integer;
    }
    if (const auto number = Text::TryParseDouble(text); number && std::isfinite(*number)) {
        return *number;
    }
    return text;
}

Document::Value ReadScalar(const YAML::Node& node, const SourceLocation& location) {
    if (node.Tag() == PlainTag) {
        return ReadPlain(node.Scalar());
    }
    if (node.Tag() == QuotedTag) {
        return node.Scalar();
    }
    if (node.Tag() != DateTag) {
        Fail(location, Format("unknown tag '{0}'", node.Tag()));
    }
    const auto date = DateTime::TryParse(node.Scalar());
    if (!date) {
        Fail(location, Format("'{0}' is not a date", node.Scalar()));
    }
    return *date;
}

Document Read(const YAML::Node& node, const std::shared_ptr<const std::string>& file, int depth) {
    const SourceLocation location{file, node.Mark().line + 1};
    if (depth > MaxDocumentDepth) {
        Fail(location, "nested too deeply");
    }
    // A null node matches neither branch below and keeps this default value.
    Document document(node.IsScalar() ? ReadScalar(node, location) : Document::Value(), location);
    if (node.IsSequence()) {
        Document::List& elements = document.EditList();
        // The tree stays as long as its file is loaded: its lists take no more room than they hold.
        elements.reserve(node.size());
        for (const YAML::Node& element : node) {
            elements.push_back(Read(element, file, depth + 1));
        }
    } else if (node.IsMap()) {
        Document::Map& members = document.EditMap();
        members.reserve(node.size());
        for (const auto& member : node) {
            const std::string& name = member.first.Scalar();
            // Checked before the value is read, so a repeated key fails at its second occurrence.
            if (document.Find(name)) {
                Fail({file, member.first.Mark().line + 1}, Format("'{0}' is given twice", name));
            }
            members.push_back({name, Read(member.second, file, depth + 1)});

            // A fault in a member is reported at its key, which is where a reader looks for it.
            members.back().value.SetLocation({file, member.first.Mark().line + 1});
        }
    }
    document.SetLocation(location);
    return document;
}

} // namespace

Document::List ParseAll(std::string_view text, const std::string& fileName) {
    const auto file = std::make_shared<const std::string>(fileName);
    try {
        Document::List documents;
        // The whole text is parsed before the first `Read`, so a syntax error in the last document
        // is reported ahead of an unknown tag in the first.
        for (const YAML::Node& node : YAML::LoadAll(std::string(text))) {
            documents.push_back(Read(node, file, 0));
        }
        return documents;
    } catch (const YAML::Exception& error) {
        Fail({file, error.mark.line + 1}, error.msg);
    }
}

} // namespace Qel::inline Base::Yaml
