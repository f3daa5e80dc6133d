/*
 * Connects values of a model to images and labels: colours, gradients, fill amounts and sprites.
 * Most of the components follow a model value and pass it on to the graphics named in the
 * template. The prefill components go the other way and write a template value into the model
 * once, as they are initialised. Components that share a rule, such as what to show without a
 * sprite, take it from a common base and add their own fields to its description.
 */
#include "client/gui/binding/model_components.h"
#include "client/gui/binding/view_component.h"
#include "client/gui/gui_content.h"
#include "platform/assets/content_types.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"

namespace Qel::Lumo::Client {
namespace {

class GuiViewComponentColorImage final : public GuiViewComponentColorBase {
    void DescribeSettings(Fields& fields) override { fields.Required("image", _image); }
    void SetValue(Color color) override { _image->SetColor(color); }

    Ref<Image> _image;
};

class GuiViewComponentColorRichText final : public GuiViewComponentColorBase {
    void DescribeSettings(Fields& fields) override { fields.Required("label", _label); }
    void SetValue(Color color) override { _label->SetColor(color); }

    Ref<Label> _label;
};

/// Images and labels alike. With `preserveAlpha` each keeps its own opacity.
class GuiViewComponentColorGraphics : public GuiViewComponentColorBase {
    void DescribeSettings(Fields& fields) override {
        fields("images", _images);
        fields("preserveAlpha", _preserveAlpha);
    }

    void SetValue(Color color) override {
        for (const Ref<Graphic>& image : _images) {
            // The alpha is read from the graphic itself just before it is overwritten. An opaque
            // red on an image with an alpha of 0.4 gives red at 0.4, while a label at full opacity
            // stays opaque.
            image->SetColor(_preserveAlpha ? color.WithAlpha(image->GetColor().a) : color);
        }
    }

    std::vector<Ref<Graphic>> _images;
    bool _preserveAlpha = false;
};

using GuiViewComponentColorImages = GuiViewComponentColorGraphics;

class GuiViewComponentColorSwitcher final : public GuiViewComponentBoolBase {
    void DescribeTargets(Fields& fields) override {
        fields("elements", _elements);
        fields("onColor", _onColor);
        fields("offColor", _offColor);
    }

    void SetValue(bool shown) override {
        for (const Ref<Graphic>& element : _elements) {
            // A slot of the list may be empty and is then skipped.
            if (element) {
                element->SetColor(shown ? _onColor : _offColor);
            }
        }
    }

    std::vector<Ref<Graphic>> _elements;
    Color _onColor;
    Color _offColor;
};

/// Sets the two ends of the image's gradient.
class GuiViewComponentMaterialSetGradient final : public GuiViewComponentBase<ModelComponentGradient> {
    void DescribeSettings(Fields& fields) override { fields.Required("image", _image); }

    void CustomInit() override {
        // The image's own colour serves as the start of the gradient, so anything else that sets
        // the colour of this image would replace that end.
        Follow(Model().StartColor, [this](Color color) { _image->SetColor(color); });
        Follow(Model().EndColor, [this](Color color) { _image->SetGradientColor(color); });
    }

    Ref<Image> _image;
};

/// With `backFill` the image empties as the value grows.
class GuiViewComponentFilledImage final : public GuiViewComponentSetFloatBase {
    void DescribeSettings(Fields& fields) override {
        fields.Required("filledImage", _filledImage);
        fields("backFill", _backFill);
    }
    // With `backFill` a value of 0.3 fills 0.7 of the image.
    void SetValue(float value) override { _filledImage->SetFillAmount(_backFill ? 1 - value : value); }

    Ref<Image> _filledImage;
    bool _backFill = false;
};

/// Each image shows one quarter of the progress.
class GuiViewComponentFillQuadroSlicedImage final : public GuiViewComponentSetFloatBase {
    void DescribeSettings(Fields& fields) override { fields("filledImages", _filledImages); }

    void SetValue(float value) override {
        // The count drops by 1 after each image. A value of 0.6 makes 2.4 quarters, so four images
        // get 2.4, 1.4, 0.4 and -0.6: two full ones, one at 40 percent and an empty one. Nothing
        // is clamped here, so this counts on the image to treat amounts above 1 as full and below
        // 0 as empty. The order of the list is the order of filling.
        for (float quarters = value * 4; const Ref<Image>& image : _filledImages) {
            image->SetFillAmount(quarters--);
        }
    }

    std::vector<Ref<Image>> _filledImages;
};

/// Base of the components that show a picture, or without one a stand-in or nothing.
class SpriteComponentBase : public GuiViewComponentBase<ModelComponentImage> {
protected:
    void DescribeSettings(Fields& fields) override {
        fields("spriteNullValue", _spriteNullValue);
        fields("hideIfNull", _hideIfNull);
    }

    void Show(Image& image, const Sprite& sprite) const {
        // The sprite of the template takes the place of a missing one.
        image.SetSprite(sprite ? sprite : _spriteNullValue);
        if (_hideIfNull) {
            // Depends on the model's sprite, not on the one just set, so with both settings the
            // object is hidden even though it has a replacement. The same line brings it back when
            // a sprite arrives. Without `hideIfNull` the active state is never touched.
            image.Object().SetActive(static_cast<bool>(sprite));
        }
    }

private:
    Sprite _spriteNullValue;
    bool _hideIfNull = false;
};

class GuiViewComponentImg final : public SpriteComponentBase {
    void DescribeSettings(Fields& fields) override {
        fields.Required("image", _image);
        // This override replaces the base's description, so the base has to be called, or its two
        // settings would never be read.
        SpriteComponentBase::DescribeSettings(fields);
    }

    void CustomInit() override {
        Follow(Model().Img, [this](const Sprite& sprite) { Show(*_image, sprite); });
    }

    Ref<Image> _image;
};

class GuiViewComponentImageList final : public SpriteComponentBase {
    void DescribeSettings(Fields& fields) override {
        fields("images", _images);
        SpriteComponentBase::DescribeSettings(fields);
    }

    void CustomInit() override {
        Follow(Model().Img, [this](const Sprite& sprite) {
            for (const Ref<Image>& image : _images) {
                // Empty slots of the list are passed over, so the other images still get the
                // sprite.
                if (image) {
                    Show(*image, sprite);
                }
            }
        });
    }

    std::vector<Ref<Image>> _images;
};

class GuiViewComponentTexture final : public GuiViewComponentBase<ModelComponentTexture> {
    void DescribeSettings(Fields& fields) override { fields.Required("image", _image); }

    void CustomInit() override {
        // Has no replacement and no hiding: an empty texture is handed to the image as it is.
        Follow(Model().Img, [this](const Sprite& texture) { _image->SetSprite(texture); });
    }

    Ref<Image> _image;
};

/// Works the other way round: it writes a value of the template into the model, for the controller to read.
template <class TModelComponent, class T, auto Property = &TModelComponent::Value>
class Prefill final : public GuiViewComponentBase<TModelComponent> {
    void DescribeSettings(Fields& fields) override { fields("value", _value); }
    // `Property` selects the member of the model component to write, `Value` unless the alias
    // names another, as the one for strings does with `Text`. `this->` is needed because the base
    // depends on a template parameter.
    void CustomInit() override { (this->Model().*Property).Set(_value); }

    T _value{};
};

/// A time that the template gives, in seconds: 0 is instant, and a negative one is refused as the template loads.
class GuiViewComponentFilledSeconds final : public GuiViewComponentBase<ModelComponentFloat> {
    void DescribeSettings(Fields& fields) override {
        fields("value", _seconds);
        // Written as a negated comparison so that NaN is refused too; `_seconds < 0` would let it
        // through. The test applies only while reading, when the value has just come from the
        // template.
        if (fields.IsReading() && !(_seconds >= 0)) {
            throw FormatException(Format("A time of {0} seconds is not one that can be waited", _seconds));
        }
    }
    // Runs after the settings were read, so the model only ever receives a time that passed the
    // test above.
    void CustomInit() override { Model().Value.Set(_seconds); }

    float _seconds = 0;
};

using GuiViewComponentFilledAnimationCurve = Prefill<ModelComponentAnimationCurve, Curve>;
using GuiViewComponentFilledColor = Prefill<ModelComponentColor, Color>;
using GuiViewComponentFilledFloat = Prefill<ModelComponentFloat, float>;
using GuiViewComponentFilledRect = Prefill<ModelComponentRectTransform, Ref<RectTransform>>;
using GuiViewComponentFilledString = Prefill<ModelComponentText, std::string, &ModelComponentText::Text>;

} // namespace

void AddImageComponents(ContentTypes& types) {
    types.Add<GuiViewComponentColorGraphics>("GuiViewComponentColorGraphics");
    types.Add<GuiViewComponentColorImage>("GuiViewComponentColorImage");
    // An alias of `GuiViewComponentColorGraphics`, so one class is registered under two names and
    // templates may use either.
    types.Add<GuiViewComponentColorImages>("GuiViewComponentColorImages");
    types.Add<GuiViewComponentColorRichText>("GuiViewComponentColorRichText");
    types.Add<GuiViewComponentColorSwitcher>("GuiViewComponentColorSwitcher");
    types.Add<GuiViewComponentFillQuadroSlicedImage>("GuiViewComponentFillQuadroSlicedImage");
    types.Add<GuiViewComponentFilledAnimationCurve>("GuiViewComponentFilledAnimationCurve");
    types.Add<GuiViewComponentFilledColor>("GuiViewComponentFilledColor");
    types.Add<GuiViewComponentFilledFloat>("GuiViewComponentFilledFloat");
    types.Add<GuiViewComponentFilledImage>("GuiViewComponentFilledImage");
    types.Add<GuiViewComponentFilledRect>("GuiViewComponentFilledRect");
    types.Add<GuiViewComponentFilledSeconds>("GuiViewComponentFilledSeconds");
    types.Add<GuiViewComponentFilledString>("GuiViewComponentFilledString");
    types.Add<GuiViewComponentImageList>("GuiViewComponentImageList");
    types.Add<GuiViewComponentImg>("GuiViewComponentImg");
    types.Add<GuiViewComponentMaterialSetGradient>("GuiViewComponentMaterialSetGradient");
    types.Add<GuiViewComponentTexture>("GuiViewComponentTexture");
}

} // namespace Qel::Lumo::Client
