/*
 * Hops from the start of one piece to the next separator and on, so a run of separators yields
 * nothing.
 */
#include "meta_model/config/collections.h"

#include "base/text.h"

namespace Qel::Lumo::Meta::Model {

std::vector<std::string> SplitList(std::string_view text, std::string_view separators) {
    std::vector<std::string> pieces;
    std::size_t start = text.find_first_not_of(separators);
    while (start != std::string_view::npos) {
        const std::size_t end = text.find_first_of(separators, start);
        // On the last piece `end` is npos: the piece runs to the end and the loop stops.
        pieces.emplace_back(Text::Trim(text.substr(start, end - start)));
        start = text.find_first_not_of(separators, end);
    }
    return pieces;
}

} // namespace Qel::Lumo::Meta::Model
