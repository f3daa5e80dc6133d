/*
 * Draws a health bar as rows of equal segments laid over one another. Model changes mostly just
 * store a row's progress and raise a flag; the per-frame Update then lays the rows out if the
 * width has changed, fills the images from the stored values, and fades the hit. The order
 * matters: layout creates the segments that filling needs, and a drop in health noticed while
 * filling starts the timer that the fade runs on. The hit row holds the highest health since the
 * last fade, so the lost part stays visible for a while.
 */
#include "client/gui/components/segmented_hp_bar.h"

#include "platform/scene/scene_world.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace Qel::Lumo::Client {
namespace {

/// Above any real progress, so that the first redraw counts as a drop.
constexpr float BeyondFull = 2;
/// How far the border reaches past the extra health.
constexpr float BorderReach = 0.01F;

} // namespace

void GuiViewComponentSegmentedHpBar::Row::Fill(int count, float shown) const {
    for (int index = 0; index < count && index < std::ssize(segments); ++index) {
        // With 4 segments and 0.6 shown, the amounts are 2.4, 1.4, 0.4 and -0.6: two full
        // segments, one partly filled and one empty. A row without a template has no segments and
        // is skipped by the loop.
        At(segments, index)->SetFillAmount(shown * static_cast<float>(count) - static_cast<float>(index));
    }
}

void GuiViewComponentSegmentedHpBar::Row::SetAlpha(float alpha) const {
    for (const Ref<Image>& segment : segments) {
        segment->SetAlpha(alpha);
    }
}

void GuiViewComponentSegmentedHpBar::DescribeSettings(Fields& fields) {
    fields("sourceSegment", _health.source);
    fields("bgSourceSegment", _background.source);
    fields("hitSourceSegment", _hit.source);
    fields("deferredSourceSegment", _deferred.source);
    fields("healthRecoveredSourceSegment", _recovered.source);
    fields("extraHealthSourceSegment", _extra.source);
    fields("extraHealthBorderSourceSegment", _extraBorder.source);
    fields.Required("barsRect", _barsRect);
    fields("separatorLength", _separatorLength);
    fields("visualizeHit", _visualizeHit);
    fields("visualizeHitTime", _visualizeHitTime);
    fields("visualizeHitAlphaBehaviour", _visualizeHitAlphaBehaviour);
}

void GuiViewComponentSegmentedHpBar::CustomInit() {
    _currentHitTimer = 0;
    // The first update sees a drop from this value and starts the hit timer. When that runs out,
    // FadeHit brings the hit row down to the real health.
    _previousHealthProgress = _hit.progress = BeyondFull;
    if (_hit.source) {
        _hit.source->SetEnabled(_visualizeHit);
    }
    // The fade overwrites the alpha, so the template's own is remembered here for Renew to
    // restore.
    for (Row* row : {&_hit, &_deferred}) {
        row->madeAlpha = row->source ? row->source->GetColor().a : 1;
    }

    OnChange(Model().HealthProgress, [this](float progress) { SetHealthProgress(progress); });
    OnChange(Model().HealthRecoveredProgress, [this](float progress) { SetHealthRecoveredProgress(progress); });
    OnChange(Model().HealthExtraProgress, [this](float progress) { SetHealthExtraProgress(progress); });
    OnChange(Model().DeferredDamageProgress, [this](float progress) { SetDeferredProgress(progress); });
    OnChange(Model().AvailableSegments, [this](int) { LayOut(); });
    // Followed, not just listened to, so the first layout and the first reading of progress happen
    // during this call.
    Follow(Model().Segments, [this](int) {
        LayOut();
        ReadProgress();
    });
    Subscriptions().ListenEvent(Model().OnResetViewRequested, [this] { Reset(); });
    Subscriptions().ListenEvent(Model().OnRenewViewRequested, [this] { Renew(); });

    _hit.Fill(SegmentsCount(), 0);
    EveryFrame([this] { Update(); });
}

void GuiViewComponentSegmentedHpBar::SetHealthProgress(float progress) {
    SetProgress(_health, progress);
    // When health goes from 0.8 to 0.5, the hit row stays at 0.8 and the part between them shows
    // as the loss. Healing above it raises it too.
    _hit.progress = std::max(_hit.progress, progress);
}

void GuiViewComponentSegmentedHpBar::SetHealthExtraProgress(float progress) {
    SetProgress(_extra, progress);
    // Extra health of 0.3 gets a border up to 0.31. At about zero the reach is left out, or a
    // sliver of border would show with no extra health.
    _extraBorder.progress = std::abs(progress) <= BorderReach ? progress : progress + BorderReach;
}

void GuiViewComponentSegmentedHpBar::SetProgress(Row& row, float progress) {
    row.progress = progress;
    _progressChanged = true;
}

void GuiViewComponentSegmentedHpBar::ReadProgress() {
    SetHealthProgress(Model().HealthProgress.Value());
    SetHealthRecoveredProgress(Model().HealthRecoveredProgress.Value());
    SetDeferredProgress(Model().DeferredDamageProgress.Value());
}

void GuiViewComponentSegmentedHpBar::LayOut() {
    // A bar made while hidden has no size yet; sized by it, its segments would keep no height once shown.
    if (_barsRect->Size().x <= 0) {
        return;
    }
    _laidOutWidth = _barsRect->Size().x;
    for (Row* row : {&_health, &_background, &_deferred, &_hit, &_recovered, &_extra, &_extraBorder}) {
        // Without hit display the hit row never receives segments, so filling or fading it does
        // nothing.
        if (row->source && (row != &_hit || _visualizeHit)) {
            LayOut(*row);
        }
    }
    // Has to follow the row layout, which enables every segment within the count. Only the
    // background shows how many are available.
    const int available = std::min(Model().AvailableSegments.Value(), SegmentsCount());
    for (int index = 0; const Ref<Image>& segment : _background.segments) {
        segment->SetEnabled(index++ < available);
    }
    // New segments are copies, and take their fill anew.
    _progressChanged = true;
}

void GuiViewComponentSegmentedHpBar::LayOut(Row& row) {
    const int count = SegmentsCount();
    SceneObject& source = row.source->Object();
    // The template itself serves as the first segment, and the others are copies of it. When the
    // count shrinks, the surplus is disabled below and kept for later.
    while (std::ssize(row.segments) < count) {
        row.segments.push_back(row.segments.empty() ? row.source
                                                    : World().Instantiate(source, source.Parent()).Get<Image>());
    }
    // There is one separator fewer than segments, hence the added length. For a width of 100,
    // separators of 4 and 4 segments, the step is 26 and each segment is 22 wide; they are placed
    // at -50, -24, 2 and 28, and 28 + 22 = 50 is the right edge if the pivot is on the left.
    const float step = (_laidOutWidth + _separatorLength) / static_cast<float>(count);
    const Vector2 size{step - _separatorLength, row.source->Element().Size().y};
    for (int index = 0; const Ref<Image>& segment : row.segments) {
        segment->SetEnabled(index < count);
        if (index < count) {
            segment->Element().SetAnchoredPosition({step * static_cast<float>(index) - _laidOutWidth / 2, 0});
            segment->Element().SetSize(size);
        }
        ++index;
    }
}

void GuiViewComponentSegmentedHpBar::UpdateProgressBarsValues() {
    if (!std::exchange(_progressChanged, false)) {
        return;
    }
    for (const Row* row : {&_health, &_deferred, &_hit, &_recovered, &_extra, &_extraBorder}) {
        row->Fill(SegmentsCount(), row->progress);
    }
    // Compares with the health last drawn, not last set, so a drop that is healed within the same
    // frame starts no fade. A further drop during a fade restarts the timer.
    if (_health.progress < _previousHealthProgress) {
        _currentHitTimer = _visualizeHitTime;
    }
    _previousHealthProgress = _health.progress;
}

void GuiViewComponentSegmentedHpBar::Update() {
    // A stretched bar learns its width only once its view has been placed.
    if (_barsRect->Size().x != _laidOutWidth) {
        LayOut();
    }
    UpdateProgressBarsValues();
    if (_visualizeHit && _currentHitTimer > 0) {
        FadeHit();
    }
}

void GuiViewComponentSegmentedHpBar::FadeHit() {
    _currentHitTimer -= Time().delta;
    if (_currentHitTimer <= 0) {
        // The images are emptied directly, without a full redraw. The hit row's stored progress
        // then falls to the present health, so the next loss is measured from there.
        _hit.Fill(SegmentsCount(), 0);
        _deferred.Fill(SegmentsCount(), 0);
        _hit.progress = Model().HealthProgress.Value();
        return;
    }
    // Runs the curve from 0 to 1 as the timer falls: with a hit time of 2 seconds and 0.5 left, it
    // is read at 0.75.
    const float alpha = _visualizeHitAlphaBehaviour.Evaluate(InverseLerp(_visualizeHitTime, 0, _currentHitTimer));
    _hit.SetAlpha(alpha);
    _deferred.SetAlpha(alpha);
}

void GuiViewComponentSegmentedHpBar::Reset() {
    // No real value equals this, so the controller's next one is announced even if it is 0.
    constexpr float Unset = -1;
    Model().HealthProgress.Set(Unset);
    Model().HealthRecoveredProgress.Set(Unset);
    Model().HealthExtraProgress.Set(Unset);
    Model().DeferredDamageProgress.Set(Unset);
    // Setting the model above runs the change handlers, which store -1 in rows, so the rows are
    // zeroed only afterwards.
    for (Row* row : {&_health, &_deferred, &_hit, &_recovered, &_extra, &_extraBorder}) {
        SetProgress(*row, 0);
    }
}

void GuiViewComponentSegmentedHpBar::Renew() {
    Reset();
    _currentHitTimer = 0;
    // Must come after Reset, which sets the hit row's progress to 0. From here the bar behaves as
    // it did right after CustomInit.
    _previousHealthProgress = _hit.progress = BeyondFull;
    // Only the fading rows change their alpha.
    for (const Row* row : {&_hit, &_deferred}) {
        if (row->source) {
            row->SetAlpha(row->madeAlpha);
        }
    }
    _hit.Fill(SegmentsCount(), 0);
}

} // namespace Qel::Lumo::Client
