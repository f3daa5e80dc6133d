/*
 * Parses YAML text with yaml-cpp and copies the result, depth first, into documents that carry
 * their file and line. One Converter serves one Parse call, as it holds the shared file name and
 * the running count of nodes. Syntax errors from the library are turned into the same kind of
 * failure as the converter's own.
 */
#include "platform/assets/yaml.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "base/format.h"

namespace Qel::Platform::Yaml {
namespace {

/// Aliases can blow a few lines up into any number of nodes.
constexpr int MostNodes = 2'000'000;

Document::Value ScalarOf(const YAML::Node& node) {
    const std::string& text = node.Scalar();
    // The parser tags an unquoted scalar without an explicit tag as "?". So 12 becomes a number,
    // while "12" in quotes stays text.
    const bool isPlain = node.Tag() == "?";
    if (!isPlain) {
        return text;
    }
    if (text == "true" || text == "false") {
        return text == "true";
    }
    // Integers are tried before reals, as otherwise 12 would become a real number.
    if (const auto integer = Text::TryParseLong(text)) {
        return *integer;
    }
    // What reads as infinity or not-a-number stays text.
    if (const auto real = Text::TryParseDouble(text); real && std::isfinite(*real)) {
        return *real;
    }
    return text;
}

/// Turns the parser's nodes into documents.
class Converter {
public:
    explicit Converter(std::string fileName) : _file(std::make_shared<const std::string>(std::move(fileName))) {}

    SourceLocation LocationOf(const YAML::Mark& mark) const { return {_file, std::max(mark.line, 0) + 1}; }

    Document Convert(const YAML::Node& node, int depth) {
        Document document({}, LocationOf(node.Mark()));
        // An aliased node is counted again at each place where it appears, which is what bounds
        // the expansion. The check comes before the children are visited.
        if (depth > MaxDocumentDepth || ++_nodeCount > MostNodes) {
            document.Fail("the file nests too deeply or repeats too much");
        }
        if (node.IsScalar()) {
            return {ScalarOf(node), document.Location()};
        }
        if (node.IsSequence()) {
            Document::List elements;
            for (const YAML::Node& element : node) {
                elements.push_back(Convert(element, depth + 1));
            }
            return {std::move(elements), document.Location()};
        }
        // A node that is neither scalar, list nor map is null, and the still empty document stands
        // for it.
        return node.IsMap() ? Document(ConvertMembers(node, depth + 1), document.Location()) : document;
    }

private:
    Document::Map ConvertMembers(const YAML::Node& map, int depth) {
        Document::Map members;
        // The views point into the parser's nodes, which outlive this set.
        std::set<std::string_view> names;
        for (const auto& member : map) {
            Document value = Convert(member.second, depth);

            // A fault in a member is reported at its key, which is where a reader looks for it.
            value.SetLocation(LocationOf(member.first.Mark()));
            if (!member.first.IsScalar()) {
                value.Fail("a key must be plain text");
            }
            // Keys are compared by their text, so 1 and "1" clash.
            if (!names.insert(member.first.Scalar()).second) {
                value.Fail(Format("'{0}' is given twice", member.first.Scalar()));
            }
            members.push_back({member.first.Scalar(), std::move(value)});
        }
        return members;
    }

    std::shared_ptr<const std::string> _file;
    int _nodeCount = 0;
};

}  // namespace

Document Parse(const std::string& text, std::string fileName) {
    // Made outside the try block, because the handler needs it to locate the error.
    Converter converter(std::move(fileName));
    try {
        return converter.Convert(YAML::Load(text), 0);
    } catch (const YAML::Exception& error) {
        Document({}, converter.LocationOf(error.mark)).Fail(error.msg);
    }
}

}  // namespace Qel::Platform::Yaml
