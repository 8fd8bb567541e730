#include "sdk/core/SContainer.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "sdk/core/SConstant.h"

namespace InHouseSDK {

void SContainer::onCreate() {
    gameObject().setName(SConstant::NAME_SDK_CONTAINER);
}

void SContainer::Init() {
    tr::RectTransform& r = rect();
    r.setLocalScale(1.0f);
    r.setLocalPosition({0, 0, 0});
    r.setOffsets({0, 0}, {0, 0});
    // A layer that is its own canvas is sized to the screen by it at every layout.
    if (getComponent<tr::Canvas>()) return;
    auto* scaler = gameObject().scene().findObjectOfType<tr::CanvasScaler>();
    if (scaler && scaler->scaleMode() != tr::CanvasScaler::ScaleMode::ConstantPixelSize)
        r.setSize(scaler->referenceResolution());
}

}  // namespace InHouseSDK
