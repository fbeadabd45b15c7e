/*
 * Holds a label's text and settings and parses its markup lazily. Setters mark the cached result
 * stale or just store a value; reading the plain text or the runs goes through Refresh, which
 * reparses if needed.
 */
#include "engine/ui/Text.h"

namespace sw {

SW_REGISTER_COMPONENT(Text)

void Text::Reflect(Fields<Text>& f) {
    ReflectGraphic(f);
    f.Field("text", &Text::text_)
        .Field("fontSize", &Text::fontSize_)
        .Field("font", &Text::font_)
        .Field("alignment", &Text::alignment_)
        .Field("richText", &Text::richText_)
        .Field("bestFit", &Text::bestFit_)
        .Field("minFontSize", &Text::minFontSize_);
}

void Text::SetText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text);
    dirty_ = true;
}

void Text::SetRichText(bool v) {
    if (v == richText_) return;
    richText_ = v;
    dirty_ = true;
}

void Text::Refresh() const {
    // Colour and size do not set dirty_, so they are compared with the values used for the last
    // parse; both are baked into the runs.
    if (!dirty_ && parsedColor_ == color() && parsedSize_ == fontSize_) return;
    RichText::Parse(text_, color(), fontSize_, richText_, plain_, runs_);
    parsedColor_ = color();
    parsedSize_ = fontSize_;
    dirty_ = false;
}

const std::string& Text::plainText() const {
    Refresh();
    return plain_;
}

// The reference is to the cache, whose contents are replaced by a later read that reparses.
const std::vector<TextRun>& Text::runs() const {
    Refresh();
    return runs_;
}

}  // namespace sw
