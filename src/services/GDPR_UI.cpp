/*
 * Runs the consent dialog on top of three values kept in Data: the two consents and the dialog
 * state. Awake fills in the product name, decides whether the dialog shows and wires the buttons;
 * Start then loads the stored consents into the toggles and opens the first page. From there the
 * toggles write straight to Data, and the accept button reads the consents back from Data, not
 * from the toggles. Visibility is switched through canvas groups, with isShowGdpr kept in step
 * with the root.
 */
#include "services/GDPR_UI.h"

#include <string>

#include "data/Config.h"
#include "data/ConfigData.h"
#include "data/Data.h"
#include "data/DataType.h"
#include "data/SetLocalizationBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "publisher/SdkController.h"
#include "services/ApplicationSetting.h"

SW_REGISTER_COMPONENT(GDPR_UI)

namespace {

constexpr const char* kProductNamePlaceholder = "{0}";

// Alpha alone would leave an invisible group still taking clicks, so input and raycast blocking
// change along with it. A null group is ignored, which lets callers pass unset references.
void SetShown(sw::CanvasGroup* group, bool shown) {
    if (!group) return;
    group->SetAlpha(shown ? 1.0f : 0.0f);
    group->SetInteractable(shown);
    group->SetBlocksRaycasts(shown);
}

}  // namespace

bool GDPR_UI::analyticsSupport() {
    return Data::GetValue<bool>(DataType::GdprAnalyticsSupport);
}

void GDPR_UI::SetAnalyticsSupport(bool value) {
    Data::SetValue(DataType::GdprAnalyticsSupport, value);
}

bool GDPR_UI::advertising() {
    return Data::GetValue<bool>(DataType::GdprAdvertising);
}

void GDPR_UI::SetAdvertising(bool value) {
    Data::SetValue(DataType::GdprAdvertising, value);
}

GDPR_UI::GdprCheckState GDPR_UI::currentState() {
    const int stored = Data::GetValue<int>(DataType::GdprCheckState);
    // Each enumerator needs its own case: a new one without a case would be stored but read back
    // as NotRead.
    switch (stored) {
        case static_cast<int>(GdprCheckState::ManageDataSettings):
            return GdprCheckState::ManageDataSettings;
        case static_cast<int>(GdprCheckState::Agree):
            return GdprCheckState::Agree;
        default:
            return GdprCheckState::NotRead;
    }
}

void GDPR_UI::SetCurrentState(GdprCheckState value) {
    Data::SetValue(DataType::GdprCheckState, static_cast<int>(value));
}

std::string GDPR_UI::FormatProductName(const std::string& text, const std::string& productName) {
    // Only the placeholder is replaced: other braces in authored text stay as they are.
    std::string out;
    const std::string_view placeholder = kProductNamePlaceholder;
    size_t from = 0;
    // For "Welcome to {0}!" the placeholder is found at 11, so "Welcome to " and the name are
    // appended and from becomes 14; the tail "!" follows after the loop. The search runs over the
    // source text only, so a product name that itself holds {0} is not expanded again.
    for (size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, from)) {
        out.append(text, from, at - from);
        out += productName;
        from = at + placeholder.size();
    }
    out.append(text, from, std::string::npos);
    return out;
}

// Needs a non-null label. It rewrites the label's current text, so the placeholder is gone
// afterwards and a later call changes something only once new text with {0} has been set.
void GDPR_UI::FillProductName(sw::Text* text) {
    text->SetText(FormatProductName(text->text(), ApplicationSetting::ProductName()));
}

void GDPR_UI::Awake() {
    for (const auto& label : needChangeProductNames) {
        sw::Text* text = label.Get();
        if (!text) continue;
        FillProductName(text);
        // A localised label gets its text again when it starts: the name goes in after.
        if (auto* setter = text->GetComponent<SetLocalizationBase>()) {
            // The callback holds a Ref and checks it, since the label may be gone by the time the
            // setter reports.
            const sw::Ref<sw::Text> ref(text);
            setter->onLocalized.Add([ref] {
                if (sw::Text* t = ref.Get()) FillProductName(t);
            });
        }
    }

    // Any one of these keeps the dialog closed: consent already given, a region that needs none,
    // or isAtt. Hide still runs in that case, so the root's authored visibility is overridden and
    // the flag is written.
    const bool hidden = currentState() == GdprCheckState::Agree ||
                        !ConfigData::GetValue<bool>(Config::is_gdpr_countries) || isAtt;
    if (hidden)
        Hide();
    else
        Show();
    // Done even when the dialog starts hidden, because the config subscription below can show it
    // later.
    BindButtons();

    // Switching the consent region on in the debug panel shows the window now, not only at
    // the next start.
    const sw::Ref<GDPR_UI> self(this);
    ConfigData::UpdateConfig()
        .Subscribe([self](Config config) {
            GDPR_UI* ui = self.Get();
            // The notification names only the entry that changed, so the start conditions are
            // checked again with the current values. Switching the region off returns here too and
            // leaves an open dialog open.
            if (!ui || config != Config::is_gdpr_countries || ui->isAtt ||
                currentState() == GdprCheckState::Agree ||
                !ConfigData::GetValue<bool>(Config::is_gdpr_countries))
                return;
            ui->Show();
        })
        .AddTo(this);
}

void GDPR_UI::Start() {
    BindToggle(toggleAnalyticsSupport.Get(), analyticsSupport(), &GDPR_UI::SetAnalyticsSupport);
    BindToggle(toggleAdvertising.Get(), advertising(), &GDPR_UI::SetAdvertising);
    // Only the first page is touched; the others keep their authored visibility. Setting
    // currentPage lets ChangeActivePage know what to hide.
    if (pages.empty()) return;
    SetShown(pages.front().Get(), true);
    currentPage = pages.front();
}

// The toggles are separate objects that may outlive the dialog or be gone already, so each
// listener is removed by its token only where the toggle still exists.
void GDPR_UI::OnDestroy() {
    for (auto& listener : m_toggleListeners)
        if (sw::Toggle* toggle = listener.toggle.Get())
            toggle->onValueChanged.Remove(listener.token);
    m_toggleListeners.clear();
}

void GDPR_UI::BindToggle(sw::Toggle* toggle, bool stored, void (*store)(bool)) {
    if (!toggle) return;
    // The stored value goes in before the listener is added, so loading it does not write it back
    // through store.
    toggle->SetIsOn(stored);
    m_toggleListeners.push_back({sw::Ref<sw::Toggle>(toggle),
                                 toggle->onValueChanged.Add([store](bool isOn) { store(isOn); })});
}

// Each call adds listeners without removing earlier ones, so it must run once per dialog; a second
// run would make every click act twice.
void GDPR_UI::BindButtons() {
    const sw::Ref<GDPR_UI> self(this);
    for (const auto& ref : supportThatButtons)
        if (sw::Button* button = ref.Get())
            button->onClick.Add([self] {
                if (GDPR_UI* ui = self.Get()) ui->SupportThat();
            });
    for (const auto& entry : pageButtons)
        if (sw::Button* button = entry.button.Get())
            button->onClick.Add([self, page = entry.page] {
                if (GDPR_UI* ui = self.Get()) ui->ChangeActivePage(page);
            });
    for (const auto& ref : privacyPolicyButtons)
        if (sw::Button* button = ref.Get())
            button->onClick.Add([self] {
                if (GDPR_UI* ui = self.Get()) ui->OpenPrivacyPolicy();
            });
}

// The root changes before the flag, so subscribers to isShowGdpr find the dialog already in its
// new state. Hide keeps the same order.
void GDPR_UI::Show() {
    SetShown(root.Get(), true);
    SetIsShowGdpr(true);
}

void GDPR_UI::Hide() {
    SetShown(root.Get(), false);
    SetIsShowGdpr(false);
}

void GDPR_UI::ChangeActivePage(int index) {
    if (pages.empty()) return;
    const bool inRange = index >= 0 && static_cast<size_t>(index) < pages.size();
    const sw::Ref<sw::CanvasGroup> target = pages[inRange ? static_cast<size_t>(index) : 0];
    // Hiding comes first: when the target is already the current page, the reverse order would
    // leave it invisible. With four pages, index 3 opens the last one, while 4 or -1 opens page 0.
    SetShown(currentPage.Get(), false);
    SetShown(target.Get(), true);
    currentPage = target;
}

void GDPR_UI::SupportThat() {
    // The size check guards the pages[kConsentPage] access, and an unset currentPage does not
    // count as the consent page.
    const bool onConsentPage = pages.size() > static_cast<size_t>(kConsentPage) && currentPage &&
                               currentPage == pages[kConsentPage];
    // Only the consent page insists on both toggles. Accepting from another page, including the
    // one that reports a missing consent, goes on to store Agree and turn both consents on.
    if (onConsentPage && (!analyticsSupport() || !advertising())) {
        ChangeActivePage(kConsentMissingPage);
        return;
    }
    SetCurrentState(GdprCheckState::Agree);
    SetAdvertising(true);
    SetAnalyticsSupport(true);
    Hide();
}

void GDPR_UI::OpenPrivacyPolicy() {
    if (privacyPolicyURL.empty()) {
        SdkController::PrivacyPolicy();
        return;
    }
    if (!sw::Platform::UrlOpener().OpenUrl(privacyPolicyURL))
        sw::Log::Warning("GDPR_UI: the privacy policy page could not be opened");
}
