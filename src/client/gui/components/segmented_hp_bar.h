#pragma once

#include "client/gui/binding/model_components.h"
#include "client/gui/binding/view_component.h"

namespace Qel::Platform {
class Image;
}

namespace Qel::Lumo::Client {

/// A health bar cut into equal segments, in up to seven stacked rows. Each row is made of copies of one image, which
/// is anchored to the middle of the bar with its pivot on the left; a row without an image is not drawn.
class GuiViewComponentSegmentedHpBar final : public GuiViewComponentBase<ModelComponentSegmentedHpBar> {
public:
    int SegmentsCount() const { return std::max(Model().Segments.Value(), 1); }
    RectTransform& BarsRect() const { return *_barsRect; }
    float SeparatorLength() const { return _separatorLength; }

    /// These set what is drawn, bypassing the model.
    void SetHealthProgress(float progress);
    void SetHealthRecoveredProgress(float progress) { SetProgress(_recovered, progress); }
    void SetHealthExtraProgress(float progress);
    void SetDeferredProgress(float progress) { SetProgress(_deferred, progress); }

    /// Redraws now, if anything has changed, in place of at the next frame.
    void UpdateProgressBarsValues();

private:
    struct Row {
        Ref<Image> source;
        /// Begins with the source, and never shrinks.
        std::vector<Ref<Image>> segments;
        float progress = 0;
        /// The source's, as it was made.
        float madeAlpha = 1;

        void Fill(int count, float shown) const;
        void SetAlpha(float alpha) const;
    };

    void DescribeSettings(Fields& fields) override;
    void CustomInit() override;

    void SetProgress(Row& row, float progress);
    void ReadProgress();
    void LayOut();
    void LayOut(Row& row);
    void Update();
    void FadeHit();
    void Reset();
    void Renew();

    Row _health, _background, _deferred, _hit, _recovered, _extra, _extraBorder;
    Ref<RectTransform> _barsRect;
    float _separatorLength = 4;
    /// Lost health lingers as an overlay that fades.
    bool _visualizeHit = false;
    float _visualizeHitTime = 0.3F;
    Curve _visualizeHitAlphaBehaviour = Curve::Linear(0, 1, 1, 0);

    float _laidOutWidth = 0;
    float _currentHitTimer = 0;
    float _previousHealthProgress = 0;
    bool _progressChanged = false;
};

} // namespace Qel::Lumo::Client
