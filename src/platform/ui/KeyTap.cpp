#include "platform/ui/KeyTap.h"

#include <cctype>

#include "platform/ui/UiSystem.h"

namespace tr {

void KeyTap::setKey(std::string key) {
    for (char& c : key)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    key_ = std::move(key);
}

void KeyTap::onUpdate() {
    if (key_.empty()) return;
    UiSystem* ui = UiSystem::of(engine());
    // While a field is being edited, keys are typing.
    if (!ui || ui->events().focus() || !ui->input().keyPressed(key_)) return;
    ui->input().tap(ui->events().screenCentre(gameObject()));
}

}  // namespace tr
