#pragma once

#include <string>

#include "engine/platform/ScreenRect.h"

// What the publisher bridge needs from the publisher overlay: the transient tips, the screen
// areas of the native advertisements and the banner mirror. The overlay component implements
// this and registers itself with SdkController::SetUseUI.
class ISdkUseUI {
public:
    virtual ~ISdkUseUI() = default;

    virtual void creatShowTips(const std::string& tips) = 0;
    // Where "load_msg" is drawn (LoadMsgIMG) and where "mini_video" is drawn (MiniVideoIMG).
    virtual sw::ScreenRect LoadMsgRect() const = 0;
    virtual sw::ScreenRect MiniVideoRect() const = 0;
    // The last banner request.
    virtual void SetIsshowBanner(bool isshow) = 0;
    // The more-games button, which only oppo channels have; the option menu shows it while
    // it is open. Overlays without the button ignore it.
    virtual void ShowMoreBtn(bool isshow) { (void)isshow; }
};
