/*
 * Runs the skin shop for one category: it fills the icon cells from the current page and the save,
 * sells a random locked skin, pays for advertisements and previews faces. Opening, page turns,
 * purchases and rewarded advertisements all lead to UpdateInfo, which gathers the category's data
 * for the shared UpdateInfoPages. That refresh brings the page index into range and records the
 * price and whether there is one. Unlock trusts these values, so a refresh has to precede a
 * purchase. Selecting a skin stores it and sends an event without a refresh.
 */
#include "game/skins/SkinSelectWindow.h"
#include "engine/platform/Prefs.h"
#include "game/skins/SkinOwnership.h"

#include <algorithm>
#include <string>

#include "data/Data.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/skins/BreadSkinPageSetting.h"
#include "game/skins/BreadSkinSetting.h"
#include "game/skins/FaceSkinPageSetting.h"
#include "game/skins/FaceSkinSetting.h"
#include "game/skins/RewardSetting.h"
#include "game/skins/SkinIcon.h"
#include "game/skins/SkinPage.h"
#include "game/skins/SkinPriceSetting.h"
#include "publisher/SdkController.h"

SW_REGISTER_COMPONENT(SkinSelectWindow)

namespace {

bool Contains(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// An unset reference is skipped, so a window authored without one of its controls still refreshes
// the rest.
void SetVisible(const sw::Ref<sw::GameObject>& object, bool visible) {
    if (sw::GameObject* go = object.Get()) go->SetActive(visible);
}

// A GameObject reference fits both overloads and the plain one wins, so this one serves component
// references and switches the whole object they sit on.
template <typename T>
void SetVisible(const sw::Ref<T>& component, bool visible) {
    if (T* c = component.Get()) c->gameObject()->SetActive(visible);
}

// The default face counts as owned on face pages even when the save never stored it.
void WithDefaultFace(std::vector<std::string>& owned) {
    // The check keeps the id from being listed twice when the save does hold it.
    if (!Contains(owned, SkinSelectWindow::kDefaultFace))
        owned.emplace_back(SkinSelectWindow::kDefaultFace);
}

}  // namespace

void SkinSelectWindow::Reflect(sw::Fields<SkinSelectWindow>& f) {
    f.Field("SkinCategory", &SkinSelectWindow::SkinCategory)
        .Field("CanvasGroup", &SkinSelectWindow::CanvasGroup)
        .Field("SkinIconList", &SkinSelectWindow::SkinIconList)
        .Field("UnlockButton", &SkinSelectWindow::UnlockButton)
        .Field("UnlockPriceText", &SkinSelectWindow::UnlockPriceText)
        .Field("UnlockButton_max", &SkinSelectWindow::UnlockButton_max)
        .Field("AdCoinButton", &SkinSelectWindow::AdCoinButton)
        .Field("AdCoinText", &SkinSelectWindow::AdCoinText)
        .Field("SkinCamera", &SkinSelectWindow::SkinCamera)
        .Field("SkinRoot", &SkinSelectWindow::SkinRoot)
        .Field("PageInfo", &SkinSelectWindow::PageInfo)
        .Field("PrevArrow", &SkinSelectWindow::PrevArrow)
        .Field("NextArrow", &SkinSelectWindow::NextArrow)
        .Field("CloseButton", &SkinSelectWindow::CloseButton)
        .Field("SkinTab", &SkinSelectWindow::SkinTab)
        .Field("GoalTab", &SkinSelectWindow::GoalTab);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void SkinSelectWindow::Awake() {
    BaseGameObject::Awake();
    // The listeners capture a Ref, not a raw pointer, and look the window up at each click, so a
    // click does nothing once the reference no longer resolves.
    const sw::Ref<SkinSelectWindow> self(this);
    for (const sw::Ref<SkinIcon>& ref : SkinIconList) {
        if (SkinIcon* icon = ref.Get()) {
            icon->OnClickItemEvent.Add([self](const std::string& id) {
                if (SkinSelectWindow* window = self.Get()) window->OnClickSkinItem(id);
            });
        }
    }
    BindControls();
    // The window starts closed. Hide covers only the canvas group's object, so the preview camera
    // has to be switched off separately.
    Hide();
    SetVisible(SkinCamera, false);
}

void SkinSelectWindow::BindControls() {
    const sw::Ref<SkinSelectWindow> self(this);
    // Every control shares this adapter, which turns a member function into a click listener; a
    // control that is absent is left unbound.
    const auto bind = [&self](sw::Button* button, void (SkinSelectWindow::*entry)()) {
        if (!button) return;
        button->onClick.Add([self, entry] {
            if (SkinSelectWindow* window = self.Get()) (window->*entry)();
        });
    };
    // The advertisement button and the arrows are authored as whole objects, because the refresh
    // shows and hides them, so their Button has to be looked up.
    const auto buttonOn = [](const sw::Ref<sw::GameObject>& object) {
        sw::GameObject* go = object.Get();
        return go ? go->GetComponent<sw::Button>() : nullptr;
    };
    bind(UnlockButton.Get(), &SkinSelectWindow::OnClickUnlockButton);
    bind(UnlockButton_max.Get(), &SkinSelectWindow::OnClickUnlock_maxButton);
    bind(buttonOn(AdCoinButton), &SkinSelectWindow::OnClickAdButton);
    bind(buttonOn(PrevArrow), &SkinSelectWindow::OnClickPrevPageButton);
    bind(buttonOn(NextArrow), &SkinSelectWindow::OnClickNextPageButton);
    bind(CloseButton.Get(), &SkinSelectWindow::OnClickCloseButton);
    bind(SkinTab.Get(), &SkinSelectWindow::OnClickSkinTab);
    bind(GoalTab.Get(), &SkinSelectWindow::OnClickGoalTab);
}

// Always starts on the first page and refreshes before showing, so the cells are filled by the
// time the window appears.
void SkinSelectWindow::Open(bool animation) {
    m_PageIndex = 0;
    UpdateInfo();
    sw::CanvasGroup* group = CanvasGroup.Get();
    if (group) {
        // A closing fade may still be running after a quick reopen; left alive, it would keep
        // lowering the alpha and finally hide the window just opened.
        sw::Tweens::KillTarget(group);
        group->SetAlpha(0.0f);
    }
    Show();
    SetVisible(SkinCamera, true);
    // Uses the resolved selection rather than the stored one, so an unowned face previews as the
    // default.
    if (SkinCategory == SkinType::Face) CreateFaceObject(SkinOwnership::SelectedFace());
    if (!group) return;
    if (animation)
        sw::Tweens::Fade(group, 1.0f, OPEN_TIME);
    else
        group->SetAlpha(1.0f);
}

// The preview camera goes off at once, before any fade. An animated close announces itself with
// NotificationCloseSkinWindow when it has finished; a close without animation hides the window and
// sends nothing.
void SkinSelectWindow::Close(bool animation) {
    SetVisible(SkinCamera, false);
    sw::CanvasGroup* group = CanvasGroup.Get();
    if (group) sw::Tweens::KillTarget(group);
    if (animation && group) {
        const sw::Ref<SkinSelectWindow> self(this);
        sw::Tweens::Fade(group, 0.0f, OPEN_TIME).OnComplete([self] {
            SkinSelectWindow* window = self.Get();
            if (!window) return;
            window->Hide();
            window->SendEvent(GameEventType::NotificationCloseSkinWindow);
        });
        return;
    }
    if (animation) {
        // Nothing to fade: closed at once, and still announced.
        Hide();
        SendEvent(GameEventType::NotificationCloseSkinWindow);
        return;
    }
    if (group) group->SetAlpha(0.0f);
    Hide();
}

// Only activates the object. The alpha stays at the 0 left by Hide, so Open has to raise it before
// anything can be seen.
void SkinSelectWindow::Show() {
    if (sw::CanvasGroup* group = CanvasGroup.Get()) group->gameObject()->SetActive(true);
}

void SkinSelectWindow::Hide() {
    if (sw::CanvasGroup* group = CanvasGroup.Get()) {
        group->SetAlpha(0.0f);
        group->gameObject()->SetActive(false);
    }
}

// ---------------------------------------------------------------------------------------------
// Pages

std::vector<const SkinPage*> SkinSelectWindow::GetPageList() const {
    // A missing page asset gives an empty list, for which the refresh hides every cell and both
    // arrows.
    if (SkinCategory == SkinType::Face) {
        const FaceSkinPageSetting* faces = FaceSkinPageSetting::Instance();
        return faces ? faces->GetPageList() : std::vector<const SkinPage*>{};
    }
    const BreadSkinPageSetting* bread = BreadSkinPageSetting::Instance();
    return bread ? bread->GetPageList() : std::vector<const SkinPage*>{};
}

void SkinSelectWindow::UpdateInfo() {
    if (SkinCategory == SkinType::Face)
        UpdateInfo_Face();
    else
        UpdateInfo_Bread();
}

void SkinSelectWindow::UpdateInfo_Bread() {
    UpdateInfoPages(GetPageList(), Data::Skin().HaveSkin, SkinOwnership::SelectedBread(), true);
}

void SkinSelectWindow::UpdateInfo_Face() {
    // Works on a copy, so adding the default face here does not touch the save.
    std::vector<std::string> owned = Data::Skin().HaveSkin;
    WithDefaultFace(owned);
    UpdateInfoPages(GetPageList(), std::move(owned), SkinOwnership::SelectedFace(), false);
}

void SkinSelectWindow::UpdateInfoPages(const std::vector<const SkinPage*>& pages,
                                       std::vector<std::string> owned, const std::string& selected,
                                       bool packs) {
    // Cleared first, so each path below that finds no price leaves the page unsellable; a price
    // from the previous page cannot carry over.
    m_HasUnlockPrice = false;
    const int32_t pageCount = static_cast<int32_t>(pages.size());
    // The page list can shrink under an open window (the bonus switch hides the secret page).
    m_PageIndex = std::clamp(m_PageIndex, 0, std::max(pageCount - 1, 0));
    const SkinPage* page = pageCount > 0 ? pages[static_cast<size_t>(m_PageIndex)] : nullptr;
    if (!page) sw::Log::Error("SkinSelectWindow: no skin pages to show");

    const BreadSkinSetting* bread = packs ? BreadSkinSetting::Instance() : nullptr;
    int shown = 0;
    int ownedShown = 0;
    for (size_t i = 0; i < SkinIconList.size(); ++i) {
        SkinIcon* icon = SkinIconList[i].Get();
        if (!icon) continue;
        // Clears the mark left by the previous page, also on cells that are about to be hidden and
        // skip the assignment further down.
        icon->SetIsSelected(false);
        if (!page || i >= page->SkinList.size()) {
            icon->gameObject()->SetActive(false);
            continue;
        }
        icon->gameObject()->SetActive(true);
        const std::string& id = page->SkinList[i];
        icon->SetItemID(id);
        // For a pack the lock is decided by the pack id, before the cell's id is replaced by a
        // member's.
        const bool locked = !Contains(owned, id);
        icon->SetIsLock(locked);
        bool isSelected = id == selected;
        if (packs && SkinPage::IsPackId(id)) {
            const BreadSkinPackSet* pack = bread ? bread->GetBreadSkinPackSet(id) : nullptr;
            if (pack && !pack->SkinList.empty()) {
                // Relies on an exclusive upper bound: a pack of 4 gives 0 to 3. The draw is
                // repeated on each refresh, so the picture of a pack can change while the window
                // is open.
                const int pick = sw::Random::Range(0, static_cast<int>(pack->SkinList.size()));
                // From here the cell carries the member's id, so a click selects that member and
                // not the pack. SkinOwnership accepts it because the pack is owned.
                icon->SetItemID(pack->SkinList[static_cast<size_t>(pick)]);
                isSelected = isSelected || Contains(pack->SkinList, selected);
            } else {
                sw::Log::Error("SkinSelectWindow: unknown or empty bread skin pack \"" + id + "\"");
            }
        }
        icon->SetIsSelected(isSelected);
        ++shown;
        // Both counts cover the cells shown, and a pack counts as one skin.
        if (!locked) ++ownedShown;
    }

    if (page && page->Rarity == SkinRarity::Secret) {
        SetVisible(PageInfo, true);
        SetVisible(AdCoinButton, false);
        ShowUnlockButton(false);
    } else {
        SetVisible(PageInfo, false);
        // A complete page has nothing left to sell, so no price is looked up.
        if (page && ownedShown < shown) {
            const SkinPriceSetting* prices = SkinPriceSetting::Instance();
            const std::vector<int32_t>* list =
                prices ? prices->GetSkinPriceList(page->Rarity) : nullptr;
            if (list && static_cast<size_t>(ownedShown) < list->size()) {
                // The price grows with progress on this page alone: with 4 of 9 skins owned, entry
                // 4 (the fifth) applies, and the list needs entries 0 to 8 to sell the whole page.
                m_UnlockPrice = (*list)[static_cast<size_t>(ownedShown)];
                m_HasUnlockPrice = true;
                ShowUnlockButton(true);
                if (sw::Text* text = UnlockPriceText.Get())
                    text->SetText(std::to_string(m_UnlockPrice));
                // Shown only while the coins fall short: at a price of 500, 499 coins show it and
                // 500 hide it, the same limit Unlock applies.
                SetVisible(UnlockButton_max, Data::Coin() < m_UnlockPrice);
            } else {
                // Nothing is sold without a price.
                if (list)
                    sw::Log::Error("SkinSelectWindow: no price for an unlock with " +
                                   std::to_string(ownedShown) + " skins owned on a " +
                                   sw::EnumToString(page->Rarity) + " page");
                ShowUnlockButton(false);
            }
        } else {
            ShowUnlockButton(false);
        }
        // Readiness is sampled here only, so an advertisement that finishes loading later shows
        // its button at the next refresh.
        SetVisible(AdCoinButton, SdkController::adReady(AdType::Video, kAdPlacement));
        if (sw::Text* text = AdCoinText.Get()) {
            const RewardSetting* reward = RewardSetting::Instance();
            text->SetText("+" + std::to_string(reward ? reward->SkinAdCoin : 0));
        }
    }

    // With a single page, or none, both conditions fail and no arrow is shown.
    SetVisible(PrevArrow, m_PageIndex > 0);
    SetVisible(NextArrow, m_PageIndex < pageCount - 1);
}

void SkinSelectWindow::ShowUnlockButton(bool visible) {
    SetVisible(UnlockButton, visible);
}

void SkinSelectWindow::OnClickPrevPageButton() {
    m_PageIndex = std::max(m_PageIndex - 1, 0);
    UpdateInfo();
}

void SkinSelectWindow::OnClickNextPageButton() {
    // Counted anew on each click because the list can change while the window is open. With 3
    // pages, index 2 stays at 2; with none, the index stays at 0.
    const int32_t pageCount = static_cast<int32_t>(GetPageList().size());
    m_PageIndex = std::min(m_PageIndex + 1, std::max(pageCount - 1, 0));
    UpdateInfo();
}

// ---------------------------------------------------------------------------------------------
// Selection, unlocks, advertisement

void SkinSelectWindow::OnClickCloseButton() {
    Close(true);
}

// Stores the id without an ownership check, relying on locked cells being unclickable. The face
// category also swaps the preview model at once.
void SkinSelectWindow::OnClickSkinItem(const std::string& id) {
    if (SkinCategory == SkinType::Face) {
        Data::SetSelectFace(id);
        CreateFaceObject(id);
    } else {
        Data::SetSelectSkin(id);
    }
    SendEvent(GameEventType::NotificationOnClickSkinItem, id);
}

void SkinSelectWindow::OnClickUnlockButton() {
    if (SkinCategory == SkinType::Face)
        Unlock_Face();
    else
        Unlock_Bread();
}

void SkinSelectWindow::Unlock_Bread() {
    Unlock(GetPageList(), false);
}

void SkinSelectWindow::Unlock_Face() {
    Unlock(GetPageList(), true);
}

// Draws one locked skin of the current page at random and charges the price recorded by the last
// refresh, so the player pays the amount on display.
void SkinSelectWindow::Unlock(const std::vector<const SkinPage*>& pages, bool face) {
    Data::SkinData skins = Data::Skin();
    // Without this the default face could be drawn and sold. It is added to the record that
    // UnlockSkin stores, so a face purchase also saves the default face.
    if (face) WithDefaultFace(skins.HaveSkin);
    if (m_PageIndex < 0 || static_cast<size_t>(m_PageIndex) >= pages.size()) return;
    const SkinPage& page = *pages[static_cast<size_t>(m_PageIndex)];

    // Points into the page's own list, so the chosen id stays valid while the owned list changes
    // during the purchase.
    std::vector<const std::string*> locked;
    for (const std::string& id : page.SkinList)
        if (!Contains(skins.HaveSkin, id)) locked.push_back(&id);
    if (locked.empty()) return;
    // Secret skins are only handed out by the mysterious bonus, and nothing is sold without a
    // price shown or below it.
    if (page.Rarity == SkinRarity::Secret || !m_HasUnlockPrice) {
        sw::Log::Warning("SkinSelectWindow: nothing on this page is for sale");
        return;
    }
    // The balance is read at the moment of the click, since it may have changed after the refresh.
    if (Data::Coin() < m_UnlockPrice) {
        OnClickUnlock_maxButton();
        return;
    }

    const int pick = sw::Random::Range(0, static_cast<int>(locked.size()));
    const std::string& id = *locked[static_cast<size_t>(pick)];
    // Written before the commit: a kill test compares the store with it.
    sw::Log::Info("SkinSelectWindow: buying " + id + " for " + std::to_string(m_UnlockPrice) +
                  " coins");
    {
        // The skin and its price in one commit: never one without the other.
        sw::Prefs::Transaction purchase;
        // Stores the record and reports the "skin_open" achievement.
        skins.UnlockSkin(id);
        if (GameManager* game = GameManager::Instance())
            game->AddCoin(-m_UnlockPrice, kUnlockSpendType);
    }
    // Runs after the transaction's scope has ended. The new skin raises the owned count, so the
    // next price appears: after buying at entry 4, entry 5.
    UpdateInfo();
}

// Serves both its own button and an unlock attempted with too few coins.
void SkinSelectWindow::OnClickUnlock_maxButton() {
    if (ISdkUseUI* ui = SdkController::UseUI()) {
        ui->creatShowTips(kNotEnoughCoinsTip);
        return;
    }
    sw::Log::Warning(std::string("SkinSelectWindow: no publisher UI; tip not shown: ") +
                     kNotEnoughCoinsTip);
}

void SkinSelectWindow::OnClickAdButton() {
    const sw::Ref<SkinSelectWindow> self(this);
    // The result arrives through a callback, possibly after the window is gone. The coins are
    // therefore paid without consulting the window, and only the refresh depends on it.
    SdkController::creatVideoAd(kAdPlacement, [self](bool success) {
        if (!success) return;
        const RewardSetting* reward = RewardSetting::Instance();
        if (GameManager* game = GameManager::Instance())
            game->AddCoin(reward ? reward->SkinAdCoin : 0, kAdEarnType);
        if (SkinSelectWindow* window = self.Get()) window->UpdateInfo();
    });
}

// The tabs switch nothing themselves; they only announce the click, and the listener decides which
// window to show.
void SkinSelectWindow::OnClickSkinTab() {
    SendEvent(GameEventType::NotificationClickSkinTab);
}

void SkinSelectWindow::OnClickGoalTab() {
    SendEvent(GameEventType::NotificationClickGoalTab);
}

// ---------------------------------------------------------------------------------------------
// Face preview

void SkinSelectWindow::CreateFaceObject(const std::string& faceId) {
    // The old model is removed before the lookup, so an unknown face leaves an empty preview
    // instead of the previous one. Close does not remove the model; it stays until the next call
    // replaces it.
    if (sw::GameObject* old = m_SkinObject.Get()) sw::Destroy(old);
    m_SkinObject.Reset();
    const FaceSkinSetting* faces = FaceSkinSetting::Instance();
    const FaceSkin* skin = faces ? faces->GetFaceSkin(faceId) : nullptr;
    if (!skin || !skin->Prefab.IsSet()) {
        sw::Log::Warning("SkinSelectWindow: no face skin \"" + faceId + "\" to preview");
        return;
    }
    sw::GameObject* preview = skin->Prefab.Instantiate(SkinRoot.Get());
    if (!preview) return;
    // The identity rotation (w comes first) discards any rotation from the prefab, so each face is
    // aligned with SkinRoot.
    preview->transform()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    m_SkinObject.Reset(preview);
}
