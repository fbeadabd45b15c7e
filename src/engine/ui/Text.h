#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Reflection.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace sw {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A UTF-8 text label. With richText on (the default) the text may carry the markup that
// RichText describes; runs() is the text split by style, ready for a renderer.
class Text : public Graphic {
    SW_COMPONENT(Text)
public:
    static constexpr float kDefaultFontSize = 36.0f;

    const std::string& text() const { return text_; }
    void SetText(std::string_view text);
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }
    // The font asset name; empty for the default font.
    const std::string& font() const { return font_; }
    void SetFont(std::string name) { font_ = std::move(name); }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    bool richText() const { return richText_; }
    void SetRichText(bool v);
    // Best fit: a text too large for its box is drawn smaller, down to minFontSize.
    bool bestFit() const { return bestFit_; }
    void SetBestFit(bool v) { bestFit_ = v; }
    float minFontSize() const { return minFontSize_; }
    void SetMinFontSize(float size) { minFontSize_ = size; }

    // The text without its markup.
    const std::string& plainText() const;
    const std::vector<TextRun>& runs() const;

    static void Reflect(Fields<Text>& f);

private:
    void Refresh() const;

    std::string text_;
    float fontSize_ = kDefaultFontSize;
    std::string font_;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool richText_ = true;
    bool bestFit_ = false;
    float minFontSize_ = 10.0f;

    // Parsed on demand; reparsed when the text, its colour, size or markup switch change.
    mutable bool dirty_ = true;
    mutable Color parsedColor_;
    mutable float parsedSize_ = 0.0f;
    mutable std::string plain_;
    mutable std::vector<TextRun> runs_;
};

}  // namespace sw

SW_ENUM_NAMES(
    sw::TextAnchor, {"UpperLeft", sw::TextAnchor::UpperLeft},
    {"UpperCenter", sw::TextAnchor::UpperCenter}, {"UpperRight", sw::TextAnchor::UpperRight},
    {"MiddleLeft", sw::TextAnchor::MiddleLeft}, {"MiddleCenter", sw::TextAnchor::MiddleCenter},
    {"MiddleRight", sw::TextAnchor::MiddleRight}, {"LowerLeft", sw::TextAnchor::LowerLeft},
    {"LowerCenter", sw::TextAnchor::LowerCenter}, {"LowerRight", sw::TextAnchor::LowerRight})
