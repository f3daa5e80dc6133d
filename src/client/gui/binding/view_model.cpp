/*
 * Creates the components of a view model and puts them into its container by id. The helpers that
 * take a start value fill the component first and then pass it through `RegistryComponent` to
 * `Add`, whose insertion lets an open view bind. Since binding can happen inside that call,
 * whatever the view should see at first has to be set earlier.
 */
#include "client/gui/binding/view_model.h"

#include "client/gui/core/gui_exceptions.h"

namespace Qel::Lumo::Client {
namespace {

/// The value is in place before a view can bind to it.
template <class TComponent, class TOwner, class T>
std::shared_ptr<TComponent> Holding(NotifierProperty<T> TOwner::* property, T value) {
    // `TOwner` is deduced apart from `TComponent`, because `&ModelComponentBool::Value` is a
    // pointer to a member of the base `ModelComponentGeneric<bool>`.
    const auto component = std::make_shared<TComponent>();
    ((*component).*property).Set(std::move(value));
    return component;
}

} // namespace

Routine ModelComponentRichAnimation::Play() {
    // Dispatched first, so that the routine made next waits for this play and not for an earlier
    // one.
    PlayRequest.Dispatch(this);
    // Calling an empty `std::function` would throw, hence the test.
    return animationProcess ? animationProcess() : Routine();
}

SharedModels ModelComponentDictionaryComponentsContainer::NewItem() {
    // Defined here because `ModelsComponentContainer` is only declared, not yet complete, where
    // the struct stands in the header.
    return std::make_shared<ModelsComponentContainer>();
}

ModelComponentText& ModelsComponentContainer::Text(const std::string& id, Maybe<std::string> text) {
    return RegistryComponent(id, Holding<ModelComponentText>(&ModelComponentText::Text, std::move(text)));
}

ModelComponentBool& ModelsComponentContainer::Bool(const std::string& id, bool value) {
    return RegistryComponent(id, Holding<ModelComponentBool>(&ModelComponentBool::Value, value));
}

ModelComponentInt& ModelsComponentContainer::Int(const std::string& id, int value) {
    return RegistryComponent(id, Holding<ModelComponentInt>(&ModelComponentInt::Value, value));
}

ModelComponentFloat& ModelsComponentContainer::Float(const std::string& id, float value) {
    return RegistryComponent(id, Holding<ModelComponentFloat>(&ModelComponentFloat::Value, value));
}

// Within this class `Color` names this method, so the type has to be written `Platform::Color`.
ModelComponentColor& ModelsComponentContainer::Color(const std::string& id, Platform::Color value) {
    return RegistryComponent(id, Holding<ModelComponentColor>(&ModelComponentColor::Value, value));
}

ModelComponentImage& ModelsComponentContainer::Image(const std::string& id, Sprite sprite) {
    return RegistryComponent(id, Holding<ModelComponentImage>(&ModelComponentImage::Img, std::move(sprite)));
}

ModelComponentClicked& ModelsComponentContainer::Clicked(const std::string& id) {
    return Registry<ModelComponentClicked>(id);
}

ModelComponentTimer& ModelsComponentContainer::Timer(const std::string& id) {
    return Registry<ModelComponentTimer>(id);
}

ModelComponentRichAnimation& ModelsComponentContainer::RichAnimation(const std::string& id) {
    return Registry<ModelComponentRichAnimation>(id);
}

ModelComponentDictionaryComponentsContainer& ModelsComponentContainer::Container(const std::string& id) {
    return Registry<ModelComponentDictionaryComponentsContainer>(id);
}

GuiModelComponentSubComponentContainer& ModelsComponentContainer::SubContainer(const std::string& id,
                                                                               SharedModels subModel) {
    const auto component = std::make_shared<GuiModelComponentSubComponentContainer>();
    // The component already holds an empty model of its own, which stays when `subModel` is null.
    if (subModel) {
        component->ComponentContainer.Set(std::move(subModel));
    }
    return RegistryComponent(id, component);
}

void ModelsComponentContainer::Add(const std::string& id, std::shared_ptr<ModelComponentBase> component) {
    // Both checks precede the insertion, so a refused call changes nothing. `RegistryComponent`
    // dereferences the pointer after this returns and relies on the null check.
    if (!component) {
        throw ArgumentNullException(Format("The model component '{0}' is missing", id));
    }
    if (ComponentsModels.ContainsKey(id)) {
        throw ArgumentException("An item with the same key has already been added. Key: " + id);
    }
    ComponentsModels.Add(id, std::move(component));
}

void ModelsComponentContainer::ThrowWrongType(const std::string& id, const std::type_info& wanted) {
    throw InvalidCastException(Format("The model component '{0}' is no {1}", id, ShortTypeName(wanted)));
}

} // namespace Qel::Lumo::Client
