#pragma once

#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace sw {
class GameObject;
class Image;
class Toggle;
}  // namespace sw

// One cell of the skin window: a bread or face skin's picture, its locked or unlocked look
// and a toggle that reports a click with the skin id.
class SkinIcon : public sw::Component {
    SW_COMPONENT(SkinIcon)
public:
    // --- authored ---
    std::vector<sw::Ref<sw::Image>> IconImageList;
    sw::Ref<sw::GameObject> EnableContents;
    sw::Ref<sw::GameObject> DisableContents;
    // The selected look; the toggle's checkmark shows it, no code switches it.
    sw::Ref<sw::GameObject> SelectedContents;
    sw::Ref<sw::Toggle> Toggle;

    // Raised with ItemID by a click on the cell.
    sw::Event<const std::string&> OnClickItemEvent;

    static void Reflect(sw::Fields<SkinIcon>& f);

    const std::string& ItemID() const { return m_ItemID; }
    // Also refreshes the picture.
    void SetItemID(const std::string& id);
    bool IsLock() const { return m_IsLock; }
    // Shows the locked look (and makes the toggle unclickable) when true.
    void SetIsLock(bool value);
    // Sets the toggle without reporting a click.
    void SetIsSelected(bool value);

    // Every image gets the bread skin's picture, then the face skin's, for whichever exists.
    void UpdateInfo();
    void OnClickItem();
    // Wired to the toggle: a switch to on reports a click.
    void OnValueChange(bool isOn);

    void Awake() override;

private:
    // Authored as "ItemID"; its picture is shown once at creation.
    std::string m_ItemID;
    bool m_IsLock = false;
};
