#pragma once

#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

// The data-protection consent dialog: several pages, two consent toggles (analytics,
// personalised advertising) and an accept button. It shows at start only in a consent region
// (is_gdpr_countries) until the player has accepted; its shown flag pauses the game.
class GDPR_UI : public sw::Component {
    SW_COMPONENT(GDPR_UI)
public:
    // Stored as int under "GdprCheckState".
    enum class GdprCheckState : int { NotRead = 0, ManageDataSettings = 1, Agree = 2 };

    // A button that shows a page.
    struct PageButton {
        sw::Ref<sw::Button> button;
        int page = 0;
        static void Reflect(sw::Fields<PageButton>& f) {
            f.Field("button", &PageButton::button).Field("page", &PageButton::page);
        }
    };

    // The page index the accept button checks the consents on, and the page it sends the
    // player to while one is off.
    static constexpr int kConsentPage = 2;
    static constexpr int kConsentMissingPage = 3;

    sw::Ref<sw::CanvasGroup> root;
    sw::Ref<sw::Toggle> toggleAnalyticsSupport;
    sw::Ref<sw::Toggle> toggleAdvertising;
    // Labels whose text holds {0} for the product name.
    std::vector<sw::Ref<sw::Text>> needChangeProductNames;
    std::vector<sw::Ref<sw::CanvasGroup>> pages;
    // Set: the dialog never shows.
    bool isAtt = false;
    // What the buttons of the dialog do (content cannot wire listeners).
    std::vector<sw::Ref<sw::Button>> supportThatButtons;
    std::vector<PageButton> pageButtons;
    std::vector<sw::Ref<sw::Button>> privacyPolicyButtons;
    // Empty: the publisher's privacy policy page.
    std::string privacyPolicyURL;

    sw::Ref<sw::CanvasGroup> currentPage;
    // True while the dialog is shown.
    sw::ReactiveProperty<bool> isShowGdpr{false};

    bool IsShowGdpr() const { return isShowGdpr.Value(); }
    void SetIsShowGdpr(bool value) { isShowGdpr.SetValue(value); }
    // Subscribe hears the current value at once, SubscribeSkipCurrent only the changes.
    sw::ReactiveProperty<bool>& OnChangeIsShowGdpr() { return isShowGdpr; }

    // The stored consents and dialog state (save data).
    static bool analyticsSupport();
    static void SetAnalyticsSupport(bool value);
    static bool advertising();
    static void SetAdvertising(bool value);
    // A stored number outside the enumeration reads as NotRead.
    static GdprCheckState currentState();
    static void SetCurrentState(GdprCheckState value);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Shows page `index` (the first page when out of range) and hides the current one.
    void ChangeActivePage(int index);
    // The accept button.
    void SupportThat();
    void OpenPrivacyPolicy();

    // The label text with each {0} replaced by `productName`.
    static std::string FormatProductName(const std::string& text, const std::string& productName);

    static void Reflect(sw::Fields<GDPR_UI>& f) {
        f.Field("root", &GDPR_UI::root)
            .Field("toggleAnalyticsSupport", &GDPR_UI::toggleAnalyticsSupport)
            .Field("toggleAdvertising", &GDPR_UI::toggleAdvertising)
            .Field("needChangeProductNames", &GDPR_UI::needChangeProductNames)
            .Field("pages", &GDPR_UI::pages)
            .Field("isAtt", &GDPR_UI::isAtt)
            .Field("supportThatButtons", &GDPR_UI::supportThatButtons)
            .Field("pageButtons", &GDPR_UI::pageButtons)
            .Field("privacyPolicyButtons", &GDPR_UI::privacyPolicyButtons)
            .Field("privacyPolicyURL", &GDPR_UI::privacyPolicyURL);
    }

private:
    static void FillProductName(sw::Text* text);
    void BindButtons();
    void BindToggle(sw::Toggle* toggle, bool stored, void (*store)(bool));
    void Show();
    void Hide();

    struct ToggleListener {
        sw::Ref<sw::Toggle> toggle;
        sw::EventToken token = 0;
    };
    std::vector<ToggleListener> m_toggleListeners;
};
