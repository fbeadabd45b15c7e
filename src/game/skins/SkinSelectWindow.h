#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "game/flow/BaseGameObject.h"

namespace sw {
class Button;
class Camera;
class CanvasGroup;
class GameObject;
class Text;
class Transform;
}  // namespace sw
class SkinIcon;
struct SkinPage;

// The shop of the home screen: one page of bread or face skins at a time. Owned skins are
// selected with a click, a random locked skin of the page is unlocked for coins, and an
// advertisement pays coins. The HUD holds one instance per category.
class SkinSelectWindow : public BaseGameObject {
    SW_COMPONENT(SkinSelectWindow)
public:
    enum class SkinType : int32_t { Bread = 0, Face = 1 };

    // Fade of opening and closing, seconds.
    static constexpr float OPEN_TIME = 0.2f;
    static constexpr const char* kAdPlacement = "shop_mfzs";
    static constexpr const char* kAdEarnType = "skin_shop_ad";
    static constexpr const char* kUnlockSpendType = "skin_open";
    static constexpr const char* kNotEnoughCoinsTip = "金币不足！";
    static constexpr const char* kDefaultFace = "FACE_01";

    // --- authored ---
    SkinType SkinCategory = SkinType::Bread;
    sw::Ref<sw::CanvasGroup> CanvasGroup;
    std::vector<sw::Ref<SkinIcon>> SkinIconList;
    sw::Ref<sw::Button> UnlockButton;
    sw::Ref<sw::Text> UnlockPriceText;
    sw::Ref<sw::Button> UnlockButton_max;
    sw::Ref<sw::GameObject> AdCoinButton;
    sw::Ref<sw::Text> AdCoinText;
    sw::Ref<sw::Camera> SkinCamera;
    sw::Ref<sw::Transform> SkinRoot;
    sw::Ref<sw::GameObject> PageInfo;
    sw::Ref<sw::GameObject> PrevArrow;
    sw::Ref<sw::GameObject> NextArrow;
    // The controls whose presses reach the entry points below (listeners are added in code).
    sw::Ref<sw::Button> CloseButton;
    sw::Ref<sw::Button> SkinTab;
    sw::Ref<sw::Button> GoalTab;

    static void Reflect(sw::Fields<SkinSelectWindow>& f);

    void Open(bool animation);
    void Close(bool animation);
    void Show();
    void Hide();
    void UpdateInfo();

    // --- entry points ---
    void OnClickCloseButton();
    void OnClickSkinItem(const std::string& id);
    void OnClickUnlockButton();
    void OnClickUnlock_maxButton();
    void OnClickAdButton();
    void OnClickPrevPageButton();
    void OnClickNextPageButton();
    void OnClickSkinTab();
    void OnClickGoalTab();

    int32_t PageIndex() const { return m_PageIndex; }
    int32_t UnlockPrice() const { return m_UnlockPrice; }
    // The face preview model, or null.
    sw::GameObject* SkinObject() const { return m_SkinObject.Get(); }
    // Pages of this window's category.
    std::vector<const SkinPage*> GetPageList() const;

    void Awake() override;

private:
    void UpdateInfo_Bread();
    void UpdateInfo_Face();
    // The shared refresh; `packs` replaces pack ids by a random member.
    void UpdateInfoPages(const std::vector<const SkinPage*>& pages, std::vector<std::string> owned,
                         const std::string& selected, bool packs);
    void Unlock_Bread();
    void Unlock_Face();
    void Unlock(const std::vector<const SkinPage*>& pages, bool face);
    void CreateFaceObject(const std::string& faceId);
    void ShowUnlockButton(bool visible);
    void BindControls();

    int32_t m_PageIndex = 0;
    int32_t m_UnlockPrice = 0;
    // False while the page shown has no price (secret, complete, or missing from the table).
    bool m_HasUnlockPrice = false;
    sw::Ref<sw::GameObject> m_SkinObject;
};

SW_ENUM_NAMES(SkinSelectWindow::SkinType, {"Bread", SkinSelectWindow::SkinType::Bread},
              {"Face", SkinSelectWindow::SkinType::Face})
