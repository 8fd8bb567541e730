/*
 * Fills a registry with the toolkit's component types, pairing each template key with a setter or
 * an event. For a property, the setter's parameter type picks the FieldCodec that reads the JSON,
 * and the setter runs only after that read succeeds. Keys shared by several types come from two
 * helper templates, called inside each type's description. None of the descriptions here names a
 * base type, so shared keys are repeated in each type's own tables instead of being found by
 * climbing.
 */
#include "platform/assets/PlatformComponents.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/FpsDisplay.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/KeyTap.h"
#include "platform/ui/LogConsole.h"
#include "platform/ui/PointerRelay.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RowLayout.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/VideoSurface.h"

namespace tr {
namespace {

// T is the concrete component, yet its setters may be declared in a base: &T::setColor then has
// the base's member type, which property accepts as long as T derives from it. A type without
// these setters does not compile here.
template <class T>
void describeGraphic(ComponentInfo<T>& info) {
    info.property("color", &T::setColor).property("raycastTarget", &T::setRaycastTarget);
}

template <class T>
void describeSelectable(ComponentInfo<T>& info) {
    // With a name list, only the listed strings are accepted, matched exactly. "colortint" fails
    // with "expected one of None ColorTint", and so does a number.
    info.property("interactable", &T::setInteractable)
        .property("transition", &T::setTransition,
                  {{"None", Selectable::Transition::None}, {"ColorTint", Selectable::Transition::ColorTint}})
        .property("targetGraphic", &T::setTargetGraphic)
        .property("normalColor", &T::setNormalColor)
        .property("pressedColor", &T::setPressedColor)
        .property("disabledColor", &T::setDisabledColor);
}

}  // namespace

// Meant to run once per registry. Adding a name again replaces its ComponentType and destroys the
// old one, so pointers obtained from an earlier find would dangle. Each add first runs the class's
// own Describe, if it has one, and then the description given here, so a key repeated here
// overrides the class's.
void registerPlatformComponents(ComponentRegistry& r) {
    r.add<Canvas>("Canvas", [](ComponentInfo<Canvas>& i) { i.property("sortOrder", &Canvas::setSortOrder); });
    r.add<CanvasScaler>("CanvasScaler", [](ComponentInfo<CanvasScaler>& i) {
        using M = CanvasScaler::ScaleMode;
        // The enum type is taken from the setter, and the list's values must be of that type. A
        // new mode needs an entry here before templates can name it.
        i.property("scaleMode", &CanvasScaler::setScaleMode,
                   {{"ShrinkToFit", M::ShrinkToFit},
                    {"MatchWidthOrHeight", M::MatchWidthOrHeight},
                    {"ConstantPixelSize", M::ConstantPixelSize}})
            .property("referenceResolution", &CanvasScaler::setReferenceResolution)
            .property("wideReferenceResolution", &CanvasScaler::setWideReferenceResolution)
            .property("matchWidthOrHeight", &CanvasScaler::setMatchWidthOrHeight)
            .property("constantScale", &CanvasScaler::setConstantScale);
    });
    r.add<CanvasGroup>("CanvasGroup", [](ComponentInfo<CanvasGroup>& i) {
        // The readers check the kind of JSON value, not its range: an alpha of 2 is handed to
        // setAlpha as it is, so limits are up to the setters.
        i.property("alpha", &CanvasGroup::setAlpha)
            .property("interactable", &CanvasGroup::setInteractable)
            .property("blocksRaycasts", &CanvasGroup::setBlocksRaycasts);
    });
    r.add<Image>("Image", [](ComponentInfo<Image>& i) {
        describeGraphic(i);
        // Keys are plain strings looked up at run time, so renaming one breaks the templates that
        // use it without any compile error. Renaming a setter has no effect on templates.
        i.property("sprite", &Image::setSprite)
            .property("cornerRadius", &Image::setCornerRadius)
            .property("type", &Image::setType,
                      {{"Simple", Image::Type::Simple}, {"Filled", Image::Type::Filled}})
            .property(
                "fillMethod", &Image::setFillMethod,
                {{"Horizontal", Image::FillMethod::Horizontal}, {"Vertical", Image::FillMethod::Vertical}})
            .property("fillOrigin", &Image::setFillOrigin,
                      {{"Start", Image::FillOrigin::Start}, {"End", Image::FillOrigin::End}})
            .property("fillAmount", &Image::setFillAmount)
            .property("preserveAspect", &Image::setPreserveAspect);
    });
    // Registered without a description, so templates can name the type but this call adds no keys
    // to it.
    r.add<VideoSurface>("VideoSurface");
    r.add<RowLayout>("RowLayout",
                     [](ComponentInfo<RowLayout>& i) { i.property("spacing", &RowLayout::setSpacing); });
    r.add<Text>("Text", [](ComponentInfo<Text>& i) {
        using A = TextAlignment;
        describeGraphic(i);
        // Each key is read and applied on its own through its setter. No check here spans two
        // keys, such as minSize against maxSize.
        i.property("text", &Text::setText)
            .property("size", &Text::setFontSize)
            .property("bold", &Text::setBold)
            .property("alignment", &Text::setAlignment,
                      {{"TopLeft", A::TopLeft},
                       {"TopCenter", A::TopCenter},
                       {"TopRight", A::TopRight},
                       {"MiddleLeft", A::MiddleLeft},
                       {"MiddleCenter", A::MiddleCenter},
                       {"MiddleRight", A::MiddleRight},
                       {"BottomLeft", A::BottomLeft},
                       {"BottomCenter", A::BottomCenter},
                       {"BottomRight", A::BottomRight}})
            .property("wrap", &Text::setWrap)
            .property("lineSpacing", &Text::setLineSpacing)
            .property("autoSize", &Text::setAutoSize)
            .property("minSize", &Text::setMinSize)
            .property("maxSize", &Text::setMaxSize)
            .property("scaleStep", &Text::setScaleStep)
            .property("richText", &Text::setRichText)
            .property("font", &Text::setFont);
    });
    r.add<LogConsole>("LogConsole", [](ComponentInfo<LogConsole>& i) {
        i.property("text", &LogConsole::setText)
            .property("visibleLines", &LogConsole::setVisibleLines)
            .property("lineHeight", &LogConsole::setLineHeight);
    });
    r.add<RectMask>("RectMask");
    r.add<ScrollView>("ScrollView", [](ComponentInfo<ScrollView>& i) {
        // A setter that takes a node or component pointer is given its target by a path string,
        // resolved from the context's node at the moment of reading. The target must therefore
        // already exist then; a path that finds nothing fails the read and the setter is not
        // called.
        i.property("content", &ScrollView::setContent)
            .property("indicator", &ScrollView::setIndicator)
            .property("wheelStep", &ScrollView::setWheelStep)
            .property("deceleration", &ScrollView::setDeceleration);
    });
    r.add<FpsDisplay>("FpsDisplay",
                      [](ComponentInfo<FpsDisplay>& i) { i.property("text", &FpsDisplay::setText); });
    r.add<Button>("Button", [](ComponentInfo<Button>& i) {
        describeSelectable(i);
        // event stores two things: a binder that adds a listener to the control, and a reader of
        // the listeners' labels, which boundHandlers uses for dumps.
        i.event("onClick", &Button::onClick);
    });
    r.add<ToggleGroup>("ToggleGroup", [](ComponentInfo<ToggleGroup>& i) {
        i.property("allowSwitchOff", &ToggleGroup::setAllowSwitchOff);
    });
    r.add<Toggle>("Toggle", [](ComponentInfo<Toggle>& i) {
        describeSelectable(i);
        // isOn goes through the WithoutNotify setter, as do the Slider's value, the InputField's
        // text and the Dropdown's value. Keep the four alike.
        i.property("isOn", &Toggle::setIsOnWithoutNotify)
            .property("graphic", &Toggle::setGraphic)
            .property("group", &Toggle::setGroup)
            .event("onValueChanged", &Toggle::onValueChanged);
    });
    r.add<Slider>("Slider", [](ComponentInfo<Slider>& i) {
        using D = Slider::Direction;
        describeSelectable(i);
        // The order of these calls is not kept, because fields live in a map sorted by name.
        // There, maxValue and minValue come before value.
        i.property("minValue", &Slider::setMinValue)
            .property("maxValue", &Slider::setMaxValue)
            .property("wholeNumbers", &Slider::setWholeNumbers)
            .property("direction", &Slider::setDirection,
                      {{"LeftToRight", D::LeftToRight},
                       {"RightToLeft", D::RightToLeft},
                       {"BottomToTop", D::BottomToTop},
                       {"TopToBottom", D::TopToBottom}})
            .property("value", &Slider::setValueWithoutNotify)
            .property("fillRect", &Slider::setFillRect)
            .property("handleRect", &Slider::setHandleRect)
            .event("onValueChanged", &Slider::onValueChanged);
    });
    r.add<InputField>("InputField", [](ComponentInfo<InputField>& i) {
        describeSelectable(i);
        // Unlike fields, event labels are kept in the order they are described, so a dump lists
        // the onValueChanged handlers before those of onEndEdit.
        i.property("text", &InputField::setTextWithoutNotify)
            .property("characterLimit", &InputField::setCharacterLimit)
            .property("textComponent", &InputField::setTextComponent)
            .property("placeholder", &InputField::setPlaceholder)
            .event("onValueChanged", &InputField::onValueChanged)
            .event("onEndEdit", &InputField::onEndEdit);
    });
    r.add<Dropdown>("Dropdown", [](ComponentInfo<Dropdown>& i) {
        describeSelectable(i);
        // For a setter that takes a list, the whole list is read before the call, so one bad item
        // refuses the key and the component keeps what it had.
        i.property("options", &Dropdown::setOptions)
            .property("value", &Dropdown::setValueWithoutNotify)
            .property("captionText", &Dropdown::setCaptionText)
            .property("itemHeight", &Dropdown::setItemHeight)
            .property("itemFontSize", &Dropdown::setItemFontSize)
            .property("itemColor", &Dropdown::setItemColor)
            .property("selectedItemColor", &Dropdown::setSelectedItemColor)
            .property("itemTextColor", &Dropdown::setItemTextColor)
            .event("onValueChanged", &Dropdown::onValueChanged);
    });
    r.add<PointerRelay>("PointerRelay", [](ComponentInfo<PointerRelay>& i) {
        // An event passes on its value only if it has exactly one argument and that is a bool, a
        // number or a text. Otherwise the bound call receives monostate, which suits handlers
        // without parameters.
        i.event("onDown", &PointerRelay::onDown)
            .event("onUp", &PointerRelay::onUp)
            .event("onClick", &PointerRelay::onClick)
            .event("onBeginDrag", &PointerRelay::onBeginDrag)
            .event("onDrag", &PointerRelay::onDrag)
            .event("onEndDrag", &PointerRelay::onEndDrag);
    });
    r.add<KeyTap>("KeyTap", [](ComponentInfo<KeyTap>& i) {
        // No name list is given, so key must be written in the form the reader for setKey's
        // parameter type expects.
        i.property("key", &KeyTap::setKey).property("onlyWhenOnTop", &KeyTap::setOnlyWhenOnTop);
    });
}

}  // namespace tr
