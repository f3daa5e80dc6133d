#include "platform/ui/alignment.h"

namespace Qel::Platform {

void DescribeValue(Fields& fields, Insets& insets) {
    if (fields.IsWriting()) {
        fields.Target() = Document::List{insets.left, insets.top, insets.right, insets.bottom};
    } else if (fields.IsReading()) {
        const Document& source = fields.Source();
        const auto sides =
            FromDocument<std::vector<float>>(source.IsList() ? source : Document(Document::List{source}));
        if (sides.size() != 1 && sides.size() != 2 && sides.size() != 4) {
            source.Fail("expected one, two or four numbers");
        }
        const auto side = [&sides](std::size_t index) { return sides[index % sides.size()]; };
        insets = {side(0), side(1), side(2), side(3)};
    }
}

} // namespace Qel::Platform
