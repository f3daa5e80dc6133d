#pragma once

#include <vector>

#include "platform/ui/ui_component.h"

namespace Qel::Platform {

/// Places the active children of its element, except the free ones.
class LayoutGroup : public UiComponent {
public:
    Alignment ChildAlignment() const { return _alignment; }
    void SetChildAlignment(Alignment alignment);
    void SetGap(float gap);

    void Describe(Fields& fields) override;

protected:
    explicit LayoutGroup(Alignment alignment) : _alignment(alignment) {}

    std::vector<RectTransform*> Members() const;
    float Gap() const { return _gap; }
    /// The room that the gaps between `count` members take.
    float Gaps(std::size_t count) const { return count > 1 ? _gap * static_cast<float>(count - 1) : 0; }
    float Padding(Axis axis) const { return Along(axis, _padding.Total()); }
    float Room(Axis axis) const;
    /// Where something of this size begins, from the left or top edge, when it is aligned inside the padding.
    float AlignedStart(Axis axis, float size) const;

private:
    float _gap = 0;
    Insets _padding;
    Alignment _alignment;
};

/// Members one after another. Along the line each gets its preferred size, and those that grow share the rest.
/// Across it each is stretched, unless it has a size or fits its content.
class LineLayout : public LayoutGroup {
public:
    float ContentSize(Axis axis) override;
    void ArrangeChildren(Axis axis) override;

protected:
    LineLayout(Axis direction, Alignment alignment) : LayoutGroup(alignment), _direction(direction) {}

private:
    void ArrangeAlong(const std::vector<RectTransform*>& members);
    void ArrangeAcross(Axis axis, const std::vector<RectTransform*>& members);

    Axis _direction;
};

/// Left to right, "Row" in content. When it is too narrow, members without a given width give way.
class RowLayout final : public LineLayout {
public:
    RowLayout() : LineLayout(Axis::X, Alignment::Left) {}
};

/// Top to bottom, "Column" in content.
class ColumnLayout final : public LineLayout {
public:
    ColumnLayout() : LineLayout(Axis::Y, Alignment::Top) {}
};

/// Cells of one size, filled row by row; "Grid" in content.
class GridLayout final : public LayoutGroup {
public:
    GridLayout() : LayoutGroup(Alignment::TopLeft) {}

    void Describe(Fields& fields) override;
    float ContentSize(Axis axis) override;
    void ArrangeChildren(Axis axis) override;

private:
    std::size_t Columns(std::size_t count) const;
    float Extent(Axis axis, std::size_t count) const;

    Vector2 _cell{100, 100};
    int _columns = 0;
    int _rows = 0;
};

} // namespace Qel::Platform
