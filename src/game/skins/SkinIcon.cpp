/*
 * Keeps one cell's picture, locked look and toggle in step with the calls of its owner. Awake
 * hooks the toggle, so a switch to on raises OnClickItemEvent with the current id, while
 * SetIsSelected moves the toggle silently and a refresh cannot be mistaken for a click. SetItemID
 * stores the id and redraws at once, so a later click reports whichever id was set last.
 */
#include "game/skins/SkinIcon.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "game/skins/BreadSkinSetting.h"
#include "game/skins/FaceSkinSetting.h"

SW_REGISTER_COMPONENT(SkinIcon)

void SkinIcon::Reflect(sw::Fields<SkinIcon>& f) {
    f.Field("ItemID", &SkinIcon::m_ItemID)
        .Field("IconImageList", &SkinIcon::IconImageList)
        .Field("EnableContents", &SkinIcon::EnableContents)
        .Field("DisableContents", &SkinIcon::DisableContents)
        .Field("SelectedContents", &SkinIcon::SelectedContents)
        .Field("Toggle", &SkinIcon::Toggle);
}

void SkinIcon::Awake() {
    if (sw::Toggle* toggle = Toggle.Get()) {
        // The listener holds a Ref and tests it on each call, because the toggle may fire after
        // the cell is gone.
        const sw::Ref<SkinIcon> self(this);
        toggle->onValueChanged.Add([self](bool isOn) {
            if (SkinIcon* icon = self.Get()) icon->OnValueChange(isOn);
        });
    }
    UpdateInfo();
}

void SkinIcon::SetItemID(const std::string& id) {
    m_ItemID = id;
    UpdateInfo();
}

void SkinIcon::SetIsLock(bool value) {
    m_IsLock = value;
    if (sw::GameObject* go = EnableContents.Get()) go->SetActive(!value);
    if (sw::GameObject* go = DisableContents.Get()) go->SetActive(value);
    // A locked skin cannot be selected.
    if (sw::Toggle* toggle = Toggle.Get()) toggle->SetInteractable(!value);
}

void SkinIcon::SetIsSelected(bool value) {
    // A refresh shows the selection; it is not a click.
    if (sw::Toggle* toggle = Toggle.Get()) toggle->SetIsOnWithoutNotify(value);
}

void SkinIcon::UpdateInfo() {
    // A skin without a sprite gives an empty name, which still replaces the earlier picture.
    const auto show = [this](const std::shared_ptr<const sw::Sprite>& sprite) {
        const std::string name = sprite ? sprite->name() : std::string();
        for (const sw::Ref<sw::Image>& ref : IconImageList)
            if (sw::Image* image = ref.Get()) image->SetSprite(name);
    };
    // An empty id, like one that neither table knows, leaves the images as they were.
    if (m_ItemID.empty()) return;
    if (const BreadSkinSetting* bread = BreadSkinSetting::Instance())
        if (const BreadSkin* skin = bread->GetBreadSkin(m_ItemID)) show(skin->BreadSprite);
    if (const FaceSkinSetting* faces = FaceSkinSetting::Instance())
        if (const FaceSkin* skin = faces->GetFaceSkin(m_ItemID)) show(skin->Thumbnail);
}

void SkinIcon::OnClickItem() {
    OnClickItemEvent.Invoke(m_ItemID);
}

void SkinIcon::OnValueChange(bool isOn) {
    if (isOn) OnClickItemEvent.Invoke(m_ItemID);
}
