/*
 * Converts between JSON text and `Document` by way of the library's node tree. Reading first has
 * the library build the whole tree, with a limit on its depth, and `FromNode` then copies it into
 * a document from the root down. Writing runs the other way: `ToNode` builds a tree from the
 * document, which the library then prints. Both directions keep the order of an object's members,
 * since the node type is the ordered one.
 */
#include <nlohmann/json.hpp>

#include "base/document.h"
#include "base/exceptions.h"
#include "base/format.h"
#include "base/overloaded.h"

namespace Qel::inline Base {
namespace {

using Node = nlohmann::ordered_json;

Document FromNode(const Node& node) {
    switch (node.type()) {
    case Node::value_t::boolean:
        return node.get<bool>();
    case Node::value_t::number_integer:
        return node.get<std::int64_t>();
    // The library's parser reports a number without a minus sign as unsigned, so 5 arrives here
    // and -5 in the case above. One too large for 64 bits arrives as a float.
    case Node::value_t::number_unsigned:
        return node.get<std::uint64_t>();
    case Node::value_t::number_float:
        return node.get<double>();
    case Node::value_t::string:
        return node.get<std::string>();
    case Node::value_t::array: {
        Document::List list;
        std::ranges::transform(node, std::back_inserter(list), FromNode);
        return list;
    }
    case Node::value_t::object: {
        Document::Map map;
        for (const auto& [name, value] : node.items()) {
            map.emplace_back(name, FromNode(value));
        }
        return map;
    }
    // A JSON null becomes the empty document.
    default:
        return {};
    }
}

/// JSON has no NaN or infinity, so those travel as their names.
Node RealNode(double value) {
    // Left as a number, a NaN or an infinity would be printed as null by the library. On reading,
    // the name stays text.
    return std::isfinite(value) ? Node(value) : Node(ToText(value));
}

Node ToNode(const Document& document) {
    return std::visit(Overloaded{
                          [](std::monostate) { return Node(); },
                          // Through its text, so that 0.1f is not written as 0.10000000149.
                          [](float value) { return RealNode(Text::TryParseDouble(ToText(value)).value_or(value)); },
                          [](double value) { return RealNode(value); },
                          [](const Bytes& bytes) { return Node(Text::ToBase64(bytes)); },
                          [](DateTime time) { return Node(time.ToString()); },
                          [](const Document::List& list) {
                              auto array = Node::array();
                              std::ranges::transform(list, std::back_inserter(array), ToNode);
                              return array;
                          },
                          [](const Document::Map& map) {
                              auto object = Node::object();
                              for (const auto& [name, value] : map) {
                                  // Assigns rather than appends, so a repeated name keeps its
                                  // first place and its last value: a=1, b=2, a=3 gives
                                  // {"a":3,"b":2}.
                                  object[name] = ToNode(value);
                              }
                              return object;
                          },
                          [](const auto& plain) { return Node(plain); },
                      },
                      document.Raw());
}

} // namespace

Document Json::Parse(std::string_view text) {
    // Stops the parse as soon as it goes too deep, which also bounds the recursion of `FromNode`
    // afterwards.
    const auto limitDepth = [](int depth, Node::parse_event_t, Node&) {
        if (depth > MaxDocumentDepth) {
            throw SerializationException("Invalid JSON: nested too deeply");
        }
        return true;
    };
    // The library's own messages quote the input, which may hold secrets.
    try {
        return FromNode(Node::parse(text, limitDepth));
    } catch (const Node::parse_error& error) {
        throw SerializationException(Format("Invalid JSON at byte {0}", error.byte));
    } catch (const Node::exception&) {
        throw SerializationException("Invalid JSON");
    }
}

std::string Json::Write(const Document& document, bool indented) {
    // An indent of -1 prints everything on one line. Text that is not valid UTF-8 gets replacement
    // characters, where the library's default would throw.
    return ToNode(document).dump(indented ? 2 : -1, ' ', false, Node::error_handler_t::replace);
}

} // namespace Qel::inline Base
