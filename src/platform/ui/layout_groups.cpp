/*
 * Sizes and places child elements in a line or a grid, one axis at a time. ContentSize reports
 * what the members would like, with gaps and padding, and ArrangeChildren gives them places in the
 * room that the element really has. Both start from the same list of members, so what is measured
 * is also what is placed. Places are counted from the left and the top edge.
 */
#include "platform/ui/layout_groups.h"

#include <numeric>

#include "platform/ui/rect_transform.h"

namespace Qel::Platform {
namespace {

std::size_t DivideRoundingUp(std::size_t count, std::size_t divisor) {
    // Seven by three gives 9 / 3 = 3. The divisor must not be zero.
    return (count + divisor - 1) / divisor;
}

} // namespace

void LayoutGroup::Describe(Fields& fields) {
    fields("gap", _gap);
    fields("padding", _padding);
    fields("align", _alignment);
}

void LayoutGroup::SetChildAlignment(Alignment alignment) {
    _alignment = alignment;
    MarkLayoutDirty();
}

void LayoutGroup::SetGap(float gap) {
    _gap = gap;
    MarkLayoutDirty();
}

std::vector<RectTransform*> LayoutGroup::Members() const {
    std::vector<RectTransform*> members = Element().ChildElements();
    // Free children take up neither room nor a gap, and are not arranged here.
    std::erase_if(members, [](const RectTransform* child) { return child->IsFree(); });
    return members;
}

float LayoutGroup::Room(Axis axis) const {
    return std::max(0.0f, Along(axis, Element().Size()) - Padding(axis));
}

float LayoutGroup::AlignedStart(Axis axis, float size) const {
    const Vector2 point = UnitPoint(_alignment);
    const float spare = Room(axis) - size;
    // Unit points have y upwards while places count from the top, hence 1 - y. The spare room can
    // be negative: centred content of 120 in a room of 100 starts 10 before the padding.
    return axis == Axis::X ? _padding.left + spare * point.x : _padding.top + spare * (1 - point.y);
}

float LineLayout::ContentSize(Axis axis) {
    const std::vector<RectTransform*> members = Members();
    float size = axis == _direction ? Gaps(members.size()) : 0;
    for (RectTransform* member : members) {
        const float preferred = member->PreferredSize(axis);
        // Sizes add up along the line, while across it the largest member decides.
        size = axis == _direction ? size + preferred : std::max(size, preferred);
    }
    return size + Padding(axis);
}

void LineLayout::ArrangeChildren(Axis axis) {
    if (axis == _direction) {
        ArrangeAlong(Members());
    } else {
        ArrangeAcross(axis, Members());
    }
}

void LineLayout::ArrangeAlong(const std::vector<RectTransform*>& members) {
    const Axis axis = _direction;
    std::vector<float> sizes;
    std::vector<float> slack; // how much each member could give up
    float totalGrow = 0;
    for (RectTransform* member : members) {
        const float least = Along(axis, member->MinSize());
        const bool flexible = !member->HasFixedSize(axis) && !member->Fits(axis);
        // A flexible member that grows starts from its least size and gets the rest from the spare
        // room, whatever size it prefers.
        sizes.push_back(flexible && member->Grow() > 0 ? least : member->PreferredSize(axis));
        // Only widths can be squeezed; heights keep their size and may run over. A growing member
        // is already at its least, so its slack is 0.
        slack.push_back(flexible && axis == Axis::X ? sizes.back() - least : 0);
        totalGrow += member->Grow();
    }
    const auto total = [](const std::vector<float>& values) {
        return std::accumulate(values.begin(), values.end(), 0.0f);
    };
    const float spare = Room(axis) - Gaps(members.size()) - total(sizes);
    const float totalSlack = total(slack);
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (spare > 0 && totalGrow > 0) {
            // Spare room of 60 between members that grow by 1 and 2 gives them 20 and 40.
            sizes[i] += spare * members[i]->Grow() / totalGrow;
        } else if (spare < 0 && totalSlack > 0) {
            // A shortfall is shared in proportion to the slack: 30 too few with slacks of 40 and
            // 20 takes 20 and 10. The limit of 1 stops members at their least size, even if the
            // line then sticks out.
            sizes[i] -= slack[i] * std::min(1.0f, -spare / totalSlack);
        }
    }
    // Totalled again after the sizes have changed. Once growth has used up the spare room, the
    // alignment makes no difference.
    float start = AlignedStart(axis, total(sizes) + Gaps(members.size()));
    for (std::size_t i = 0; i < members.size(); ++i) {
        members[i]->Arrange(axis, start, sizes[i]);
        start += sizes[i] + Gap();
    }
}

void LineLayout::ArrangeAcross(Axis axis, const std::vector<RectTransform*>& members) {
    for (RectTransform* member : members) {
        const bool keepsSize = member->HasFixedSize(axis) || member->Fits(axis);
        // Members without a size of their own are stretched across the whole room; the others keep
        // theirs and are aligned in it.
        const float size = keepsSize ? member->PreferredSize(axis) : Room(axis);
        member->Arrange(axis, AlignedStart(axis, size), size);
    }
}

void GridLayout::Describe(Fields& fields) {
    fields("cell", _cell);
    fields("columns", _columns); // with neither columns nor rows: as many columns as fit
    fields("rows", _rows);
    LayoutGroup::Describe(fields);
}

std::size_t GridLayout::Columns(std::size_t count) const {
    if (_columns > 0) {
        return static_cast<std::size_t>(_columns);
    }
    if (_rows > 0) {
        // At least one column even for an empty grid, because the count is used as a divisor.
        return std::max<std::size_t>(1, DivideRoundingUp(count, static_cast<std::size_t>(_rows)));
    }
    // One gap is added to the room because the last column has none after it: a room of 100 with
    // cells of 30 and gaps of 5 gives 105 / 35 = 3 columns. The row count then depends on the
    // width, which must be settled before the height.
    return static_cast<std::size_t>(std::max(1.0f, (Room(Axis::X) + Gap()) / std::max(1.0f, _cell.x + Gap())));
}

float GridLayout::Extent(Axis axis, std::size_t count) const {
    // Fewer members than columns take up only their own width, so that they are aligned as a
    // group. A last row that is partly filled counts as a whole one.
    const std::size_t cells =
        axis == Axis::X ? std::min(count, Columns(count)) : DivideRoundingUp(count, Columns(count));
    return Along(axis, _cell) * static_cast<float>(cells) + Gaps(cells);
}

float GridLayout::ContentSize(Axis axis) {
    return Extent(axis, Members().size()) + Padding(axis);
}

void GridLayout::ArrangeChildren(Axis axis) {
    const std::vector<RectTransform*> members = Members();
    const std::size_t columns = Columns(members.size());
    const float start = AlignedStart(axis, Extent(axis, members.size()));
    const float cell = Along(axis, _cell);
    for (std::size_t i = 0; i < members.size(); ++i) {
        // Fills row by row: with three columns, the member at index 4 lands in column 1 of row 1,
        // both counted from 0.
        const std::size_t place = axis == Axis::X ? i % columns : i / columns;
        members[i]->Arrange(axis, start + (cell + Gap()) * static_cast<float>(place), cell);
    }
}

} // namespace Qel::Platform
