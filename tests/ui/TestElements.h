#pragma once
// Element classes for the UI tests. Each writes what the UI manager does to it into one journal,
// "PopupChoose.Show", so a test can read the order of calls across layers.

#include <any>
#include <string>
#include <vector>

#include "platform/assets/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "ui/BaseNotify.h"
#include "ui/BasePopup.h"
#include "ui/BaseScreen.h"
#include "ui/ElementName.h"
#include "ui/IListenerElement.h"

namespace ui_test {

inline std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

template <class Base>
class Journaled : public Base {
  public:
    std::any lastData;

    void Show(const std::any& data) override {
        Base::Show(data);
        lastData = data;
        note("Show");
    }
    void Hide() override {
        Base::Hide();
        note("Hide");
    }
    void Clear() override { note("Clear"); }
    void OnClickedBackButton() override { note("Back"); }

  protected:
    void note(const char* what) { journal().push_back(tap_race::ElementName(typeid(*this)) + "." + what); }
};

class ScreenMain : public Journaled<tap_race::BaseScreen> {};
class PopupChoose : public Journaled<tap_race::BasePopup> {};
class PopupOver : public Journaled<tap_race::BasePopup> {};
class PopupPlain : public Journaled<tap_race::BasePopup> {};
class PopupKeepsColour : public Journaled<tap_race::BasePopup> {};
class PopupNoElement : public Journaled<tap_race::BasePopup> {};
class PopupMissing : public Journaled<tap_race::BasePopup> {};
class PopupBroken : public Journaled<tap_race::BasePopup> {};
class NotifyToast : public Journaled<tap_race::BaseNotify> {};
class NotifyBadge : public Journaled<tap_race::BaseNotify> {};
class NotifyMissing : public Journaled<tap_race::BaseNotify> {};

// Starts an endless sequence tagged with its node's id when shown and, like a careless element,
// leaves it running when hidden: only its destruction can stop it.
class PopupTutorial : public Journaled<tap_race::BasePopup> {
  public:
    std::string tag() const { return std::to_string(gameObject().instanceId()); }
    void Show(const std::any& data) override {
        Journaled::Show(data);
        engine().tweens().sequence()->appendInterval(1)->setLoops(-1)->setTag(tag());
    }
};

// Hears what its element's listener tree passes on.
class Probe : public tr::Component, public tap_race::IListenerElement {
  public:
    void Show() override { journal().push_back(gameObject().name() + ".Show"); }
    void Hide() override { journal().push_back(gameObject().name() + ".Hide"); }
};

// Counts the clicks of the button it is bound to.
class ClickCounter : public tr::Component {
  public:
    int clicks = 0;
    void OnClicked() { ++clicks; }
    static void Describe(tr::ComponentInfo<ClickCounter>& info) {
        info.handler("OnClicked", &ClickCounter::OnClicked);
    }
};

inline void registerTestElements(tr::ComponentRegistry& r) {
    r.add<ScreenMain>("ScreenMain");
    r.add<PopupChoose>("PopupChoose");
    r.add<PopupOver>("PopupOver");
    r.add<PopupTutorial>("PopupTutorial");
    r.add<PopupPlain>("PopupPlain");
    r.add<PopupKeepsColour>("PopupKeepsColour");
    r.add<PopupNoElement>("PopupNoElement");
    r.add<PopupMissing>("PopupMissing");
    r.add<PopupBroken>("PopupBroken");
    r.add<NotifyToast>("NotifyToast");
    r.add<NotifyBadge>("NotifyBadge");
    r.add<NotifyMissing>("NotifyMissing");
    r.add<Probe>("Probe");
    r.add<ClickCounter>("ClickCounter");
}

}  // namespace ui_test
