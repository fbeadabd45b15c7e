/*
 * Turns the graphics of the root canvases into one list of screen-space triangles and draws it in
 * batches. Render gathers first: AddText and AddImage call Use to choose a batch, then append
 * vertices to it through Quad, Sliced or Radial. The atlas and the vertices are uploaded only
 * after gathering, because text layout works on the atlas. Batches hold raw texture pointers and
 * vertex offsets, so they serve a single Render call. Instances come from Create, which supplies
 * the shader and its uniform handles.
 */
#include "engine/sdl/UiRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/sdl/Font.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace sw {

namespace {

// These must match the layout locations in kVertex, or the constructor's attributes feed the wrong
// inputs.
constexpr uint32_t kPosition = 0;
constexpr uint32_t kUv = 1;
constexpr uint32_t kColour = 2;
constexpr float kTwoPi = 6.28318530718f;
// Best fit shrinks a label by this factor a step.
constexpr float kBestFitStep = 0.92f;

constexpr const char* kVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_colour;
uniform mat4 u_projection;
uniform vec2 u_texelScale;
out vec2 v_uv;
out vec4 v_colour;
void main() {
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
    v_uv = a_uv * u_texelScale;
    v_colour = a_colour;
}
)";

// Glyph textures hold coverage in red; sprites are straight-alpha RGBA.
constexpr const char* kFragment = R"(
in vec2 v_uv;
in vec4 v_colour;
uniform sampler2D u_texture;
uniform int u_alphaOnly;
out vec4 o_colour;
void main() {
    vec4 t = texture(u_texture, v_uv);
    if (u_alphaOnly != 0) t = vec4(1.0, 1.0, 1.0, t.r);
    o_colour = t * v_colour;
}
)";

// Clamping first keeps out-of-range colours from wrapping in the byte; 0.5 gives 127.5, which
// lround takes to 128.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Anchors not listed, such as MiddleLeft, fall through to Left.
TextAlign HorizontalOf(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter:
            return TextAlign::Center;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            return TextAlign::Right;
        default:
            return TextAlign::Left;
    }
}

TextVerticalAlign VerticalOf(TextAnchor a) {
    switch (a) {
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight:
            return TextVerticalAlign::Middle;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight:
            return TextVerticalAlign::Bottom;
        default:
            return TextVerticalAlign::Top;
    }
}

// The graphic's tint (cross-fade and canvas-group alpha) over a colour of its own.
Color Tinted(const Graphic& g, const Color& c, float groupAlpha) {
    const Color& f = g.crossFadeColor();
    return {c.r * f.r, c.g * f.g, c.b * f.b, c.a * f.a * g.crossFadeAlpha() * groupAlpha};
}

}  // namespace

// Members are built in declaration order, so atlas_ exists before atlasTexture_ asks for its size.
UiRenderer::UiRenderer(std::shared_ptr<Font> font)
    : atlas_(std::move(font)),
      atlasTexture_(Texture2D::Format::R8, atlas_.size().x, atlas_.size().y,
                    Texture2D::Filter::Linear),
      white_(Texture2D::Format::RGBA8, 1, 1, Texture2D::Filter::Nearest),
      vertices_(GpuBuffer::Kind::Vertex, GpuBuffer::Usage::Stream) {
    // One opaque white texel lets plain rectangles share the sprite path: white times the vertex
    // colour leaves that colour unchanged.
    const uint8_t white[4] = {255, 255, 255, 255};
    white_.Upload(0, 0, 1, 1, white, 4);
    using T = VertexArray::Type;
    vao_.Attribute(vertices_, kPosition, 2, T::Float, sizeof(Vertex), offsetof(Vertex, position));
    vao_.Attribute(vertices_, kUv, 2, T::Float, sizeof(Vertex), offsetof(Vertex, uv));
    vao_.Attribute(vertices_, kColour, 4, T::UnsignedByteNormalized, sizeof(Vertex),
                   offsetof(Vertex, colour));
    glBindVertexArray(0);
}

UiRenderer::~UiRenderer() = default;

std::unique_ptr<UiRenderer> UiRenderer::Create(const std::string& fontPath, std::string& error) {
    std::shared_ptr<Font> font = Font::Load(fontPath, 0, error);
    if (!font) return nullptr;
    // The constructor is private, so std::make_unique cannot reach it. If the shader fails below,
    // destroying r releases the GL objects already made.
    std::unique_ptr<UiRenderer> r(new UiRenderer(std::move(font)));
    r->shader_ = ShaderProgram::Create("UI", kVertex, kFragment, error);
    if (!r->shader_) return nullptr;
    r->projection_ = r->shader_->Find("u_projection");
    r->texelScale_ = r->shader_->Find("u_texelScale");
    r->alphaOnly_ = r->shader_->Find("u_alphaOnly");
    r->texture_ = r->shader_->Find("u_texture");
    return r;
}

// Merges only with the last batch, which preserves back-to-front order: sprites A, B, A make three
// batches, since joining the two As would put one on the wrong side of B. Call it before Push,
// which counts into the last batch.
void UiRenderer::Use(Source source, const Texture2D* texture) {
    if (!batches_.empty() && batches_.back().source == source && batches_.back().texture == texture)
        return;
    batches_.push_back({source, texture, static_cast<uint32_t>(vertexData_.size()), 0});
}

void UiRenderer::Push(const glm::mat4& toScreen, glm::vec2 local, glm::vec2 uv,
                      const uint8_t* colour) {
    // Transforming here rather than in the shader lets graphics with different transforms share a
    // batch. Dropping z and w assumes an affine transform.
    const glm::vec4 p = toScreen * glm::vec4(local, 0.0f, 1.0f);
    Vertex& v = vertexData_.emplace_back();
    v.position = {p.x, p.y};
    v.uv = uv;
    std::copy(colour, colour + 4, v.colour);
    ++batches_.back().count;
}

void UiRenderer::Quad(const glm::mat4& toScreen, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin,
                      glm::vec2 uvMax, const Color& colour) {
    const uint8_t c[4] = {ToByte(colour.r), ToByte(colour.g), ToByte(colour.b), ToByte(colour.a)};
    // Alpha below about 0.002 rounds to zero and would leave no mark, so no vertices are spent on
    // it.
    if (c[3] == 0) return;
    // Two triangles sharing the min to max diagonal; there is no index buffer, so those two
    // corners are repeated.
    Push(toScreen, min, uvMin, c);
    Push(toScreen, {max.x, min.y}, {uvMax.x, uvMin.y}, c);
    Push(toScreen, max, uvMax, c);
    Push(toScreen, min, uvMin, c);
    Push(toScreen, max, uvMax, c);
    Push(toScreen, {min.x, max.y}, {uvMin.x, uvMax.y}, c);
    ++stats_.quads;
}

void UiRenderer::AddText(const Text& text, const Canvas::DrawItem& item) {
    // Laid out in pixels, so glyphs are rasterised at the size they are seen.
    const float scale = glm::length(glm::vec3(item.localToScreen[0]));
    // The negated test also rejects a NaN scale, and zero must not reach the division by scale
    // below.
    if (!(scale > 0.0f) || text.plainText().empty()) return;
    spans_.clear();
    for (const TextRun& run : text.runs())
        spans_.push_back({run.begin, run.length, run.color, run.size, run.bold});
    TextLayoutSettings settings;
    settings.width = item.rect.width * scale;
    settings.height = item.rect.height * scale;
    settings.align = HorizontalOf(text.alignment());
    settings.verticalAlign = VerticalOf(text.alignment());
    settings.scale = scale;
    settings.size = text.fontSize();
    settings.color = text.color();
    layout_.Layout(atlas_, text.plainText(), spans_, settings);
    if (text.bestFit() && settings.width > 0.0f && settings.height > 0.0f) {
        // Smaller in steps until the lines fit the box; spans sized on their own scale along.
        const float full = settings.size;
        // A minimum above the label's own size must not enlarge it.
        const float smallest = std::min(text.minFontSize(), full);
        // Up to half a pixel of overflow is accepted. From size 40 the tries are 36.8, then about
        // 33.9; the last is clamped to exactly the smallest size and kept even if it still
        // overflows.
        for (float size = full; layout_.size().x > settings.width + 0.5f ||
                                layout_.size().y > settings.height + 0.5f;) {
            if (size <= smallest) break;
            size = std::max(smallest, size * kBestFitStep);
            settings.size = size;
            // Sizes are taken from the runs, not from the already shrunk spans, so the steps do
            // not compound. This relies on spans_ having one entry per run, in the same order.
            for (size_t i = 0; i < spans_.size(); ++i)
                if (text.runs()[i].size > 0.0f) spans_[i].size = text.runs()[i].size * size / full;
            layout_.Layout(atlas_, text.plainText(), spans_, settings);
        }
    }

    // Takes layout pixels back to canvas units before localToScreen scales them up again: at scale
    // 2, a glyph 50 pixels in becomes 25 units and lands 50 pixels in on screen.
    const glm::mat4 toScreen =
        glm::scale(glm::translate(item.localToScreen, glm::vec3(item.rect.min(), 0.0f)),
                   glm::vec3(1.0f / scale, 1.0f / scale, 1.0f));
    // The vertical texel coordinates are swapped below, because atlas rows run from the top while
    // screen y runs up.
    Use(Source::Glyphs, &atlasTexture_);
    for (const GlyphQuad& q : layout_.quads())
        Quad(toScreen, q.min, q.max, {q.texelMin.x, q.texelMax.y}, {q.texelMax.x, q.texelMin.y},
             Tinted(text, q.color, item.alpha));
}

// A cached entry serves while its sprite is alive, or if the name is known to be missing. Once the
// sprite has expired, the library is asked again and the new entry replaces the old texture. Each
// lookup stamps drawnFrame, which SweepSprites goes by.
UiRenderer::SpriteTexture* UiRenderer::SpriteFor(const std::string& name) {
    auto it = sprites_.find(name);
    if (it != sprites_.end() && (!it->second.texture || !it->second.sprite.expired())) {
        it->second.drawnFrame = frames_;
        return &it->second;
    }
    SpriteTexture entry;
    entry.drawnFrame = frames_;
    if (std::shared_ptr<const Sprite> sprite = SpriteLibrary::Find(name)) {  // logs when missing
        entry.sprite = sprite;
        entry.size = {sprite->width(), sprite->height()};
        entry.border = sprite->border;
        entry.texture = std::make_unique<Texture2D>(Texture2D::Format::RGBA8, sprite->width(),
                                                    sprite->height(), Texture2D::Filter::Linear);
        entry.texture->Upload(0, 0, sprite->width(), sprite->height(), sprite->pixels().data(),
                              sprite->width() * 4);
    }
    return &sprites_.insert_or_assign(name, std::move(entry)).first->second;
}

void UiRenderer::AddImage(const Image& image, const Canvas::DrawItem& item) {
    const Color colour = image.DrawColor(item.alpha);
    if (colour.a <= 0.0f) return;
    // A named sprite that was not found has no texture and is drawn as a plain rectangle, like an
    // image without a name.
    const SpriteTexture* sprite = image.sprite().empty() ? nullptr : SpriteFor(image.sprite());
    const bool textured = sprite && sprite->texture;
    Rect full = item.rect;
    if (textured && image.preserveAspect() && sprite->size.x > 0 && sprite->size.y > 0 &&
        full.height > 0.0f) {
        // Fits the sprite inside the rectangle and centres it: a square sprite in 200 by 100 gets
        // width 100 and moves right by 50.
        const float aspect = sprite->size.x / sprite->size.y;
        if (full.width / full.height > aspect) {
            const float w = full.height * aspect;
            full.x += (full.width - w) * 0.5f;
            full.width = w;
        } else {
            const float h = full.width / aspect;
            full.y += (full.height - h) * 0.5f;
            full.height = h;
        }
    }
    // uvAt and Radial divide by both sides, so empty rectangles must stop here.
    if (full.width <= 0.0f || full.height <= 0.0f) return;
    Use(textured ? Source::Sprite : Source::White, textured ? sprite->texture.get() : &white_);
    // Texture rows run from the top: v = 0 at the top edge.
    const auto uvAt = [&](glm::vec2 p) {
        // Measured against the whole rectangle, so a partial fill crops the sprite instead of
        // squeezing it: the left half gets u from 0 to 0.5.
        return glm::vec2((p.x - full.x) / full.width, 1.0f - (p.y - full.y) / full.height);
    };
    // Tested before the border, so a radial fill stretches the whole sprite and ignores
    // nine-slicing.
    if (image.type() == ImageType::Filled && image.fillMethod() == FillMethod::Radial360) {
        Radial(image, item.localToScreen, full, uvAt(full.min()), uvAt(full.max()), colour);
        return;
    }
    if (textured && image.type() == ImageType::Simple && sprite->border != glm::vec4(0.0f)) {
        Sliced(item.localToScreen, full, *sprite, colour);
        return;
    }
    const Rect part = image.FilledRect(full);
    if (part.width <= 0.0f || part.height <= 0.0f) return;
    Quad(item.localToScreen, part.min(), part.max(), uvAt(part.min()), uvAt(part.max()), colour);
}

void UiRenderer::Sliced(const glm::mat4& toScreen, const Rect& rect, const SpriteTexture& sprite,
                        const Color& colour) {
    // Borders shrink together when the rectangle is smaller than both of them.
    glm::vec4 b = sprite.border;
    // Left and right borders of 20 in a width of 30 give 0.75, so each becomes 15 and the middle
    // column is empty.
    const float sx = b.x + b.z > rect.width ? rect.width / (b.x + b.z) : 1.0f;
    const float sy = b.y + b.w > rect.height ? rect.height / (b.y + b.w) : 1.0f;
    b *= glm::vec4(sx, sy, sx, sy);
    const float xs[4] = {rect.x, rect.x + b.x, rect.x + rect.width - b.z, rect.x + rect.width};
    const float ys[4] = {rect.y, rect.y + b.y, rect.y + rect.height - b.w, rect.y + rect.height};
    const glm::vec2 size = sprite.size;
    // Texture cuts use the unshrunk border, so a squeezed corner still shows all of the sprite's
    // corner.
    const float us[4] = {0.0f, sprite.border.x / size.x, 1.0f - sprite.border.z / size.x, 1.0f};
    // Texture rows run from the top.
    const float vs[4] = {1.0f, 1.0f - sprite.border.y / size.y, sprite.border.w / size.y, 0.0f};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Zero borders and shrinking leave columns or rows without area.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            Quad(toScreen, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]},
                 {us[i + 1], vs[j + 1]}, colour);
        }
}

// Covers the fill with triangles fanned from the centre. On a square with origin top, clockwise
// and amount 0.25, the start is 90 degrees and the sweep 90. The top-right corner lies 45 along,
// so the edge points are at 0, 45 and 90 and two triangles cover the top-right quarter.
void UiRenderer::Radial(const Image& image, const glm::mat4& toScreen, const Rect& rect,
                        glm::vec2 uvMin, glm::vec2 uvMax, const Color& colour) {
    const float amount = image.fillAmount();
    if (amount <= 0.0f) return;
    if (amount >= 1.0f) {
        Quad(toScreen, rect.min(), rect.max(), uvMin, uvMax, colour);
        return;
    }
    // Origins: bottom, right, top, left.
    constexpr float kOriginAngles[4] = {-kTwoPi / 4, 0.0f, kTwoPi / 4, kTwoPi / 2};
    // The origin indexes the table directly, so it must be 0 to 3.
    const float start = kOriginAngles[image.fillOrigin()];
    const float sweep = amount * kTwoPi;
    // With y up, angles grow anticlockwise, so clockwise counts down.
    const float turn = image.fillClockwise() ? -1.0f : 1.0f;
    const glm::vec2 c = rect.center();
    const glm::vec2 h = rect.size() * 0.5f;

    // The pie's edge points: where it starts, each corner it passes, where it ends.
    std::array<float, 6> along{};
    size_t n = 0;
    along[n++] = 0.0f;
    for (glm::vec2 corner :
         {glm::vec2(h.x, h.y), glm::vec2(-h.x, h.y), glm::vec2(-h.x, -h.y), glm::vec2(h.x, -h.y)}) {
        const float a = std::atan2(corner.y, corner.x);
        // Distance from the start in the fill direction. fmod keeps the sign of its operand, so
        // negative results are moved up a full turn. A corner exactly at the start or end is left
        // out, as that point is already listed.
        float d = std::fmod((a - start) * turn, kTwoPi);
        if (d < 0.0f) d += kTwoPi;
        if (d > 0.0f && d < sweep) along[n++] = d;
    }
    along[n++] = sweep;
    // Six values at most; by hand, as g++ 12 misreads std::sort on a short array.
    for (size_t i = 1; i < n; ++i)
        for (size_t j = i; j > 0 && along[j - 1] > along[j]; --j) std::swap(along[j - 1], along[j]);
    const auto edge = [&](float d) {
        const float a = start + d * turn;
        const glm::vec2 dir(std::cos(a), std::sin(a));
        // The ray leaves through whichever side it reaches first. One almost parallel to a pair of
        // sides would divide by nearly zero, so infinity lets the other pair win.
        const float tx = std::abs(dir.x) > 1e-6f ? h.x / std::abs(dir.x) : INFINITY;
        const float ty = std::abs(dir.y) > 1e-6f ? h.y / std::abs(dir.y) : INFINITY;
        return c + dir * std::min(tx, ty);
    };
    const auto uv = [&](glm::vec2 p) {
        // uvMin belongs to the bottom-left corner and has the larger v, so v falls as y rises.
        return uvMin + (p - rect.min()) / rect.size() * (uvMax - uvMin);
    };
    const uint8_t rgba[4] = {ToByte(colour.r), ToByte(colour.g), ToByte(colour.b),
                             ToByte(colour.a)};
    for (size_t i = 0; i + 1 < n; ++i) {
        const glm::vec2 a = edge(along[i]), b = edge(along[i + 1]);
        Push(toScreen, c, uv(c), rgba);
        Push(toScreen, a, uv(a), rgba);
        Push(toScreen, b, uv(b), rgba);
    }
    // Counts as one quad however many triangles the pie took.
    ++stats_.quads;
}

void UiRenderer::UploadAtlas() {
    int first = 0, end = 0;
    const bool dirty = atlas_.TakeDirtyRows(first, end);
    const glm::ivec2 size = atlas_.size();
    if (atlasTexture_.size() != size) {
        // New storage has undefined contents, so all rows are sent whatever the dirty range says.
        atlasTexture_.Resize(size.x, size.y);
        first = 0;
        end = size.y;
    } else if (!dirty) {
        return;
    }
    // The end row is exclusive and a texel is one byte: rows 8 to 24 send 16 rows, starting 8
    // times size.x bytes in.
    atlasTexture_.Upload(0, first, size.x, end - first,
                         atlas_.pixels().data() + static_cast<size_t>(first) * size.x, size.x);
}

void UiRenderer::SweepSprites() {
    // Missing sprites stay known (no texture), so each is reported once.
    const int64_t since = frames_ - kSweepEveryFrames;
    // At frame 240 the limit is 120: a sprite last drawn in frame 119 is freed, one drawn in 120
    // stays. Expired sprites go regardless, as SpriteFor would not reuse them.
    std::erase_if(sprites_, [since](const auto& e) {
        return e.second.texture && (e.second.sprite.expired() || e.second.drawnFrame < since);
    });
}

void UiRenderer::Render(glm::ivec2 pixels) {
    stats_ = {};
    // Sweeping comes before gathering, because the batches filled below point straight at these
    // textures.
    if (++frames_ % kSweepEveryFrames == 0) SweepSprites();
    vertexData_.clear();
    batches_.clear();
    if (!Engine::HasCurrent()) return;
    EventSystem* events = Engine::Current().FindService<EventSystem>();
    if (!events) return;
    for (const Ref<Canvas>& ref : events->canvases()) {
        const Canvas* canvas = ref.Get();
        if (!canvas || !canvas->isRootCanvas()) continue;
        drawList_.clear();
        canvas->CollectDrawList(drawList_);
        for (const Canvas::DrawItem& item : drawList_) {
            if (const auto* text = dynamic_cast<const Text*>(item.graphic))
                AddText(*text, item);
            else if (const auto* image = dynamic_cast<const Image*>(item.graphic))
                AddImage(*image, item);
        }
    }
    if (vertexData_.empty()) return;
    UploadAtlas();

    glViewport(0, 0, pixels.x, pixels.y);
    // Depth testing and culling stay off on return; only blending is switched off again at the
    // end.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage accumulates: 0.5 over 0.5 stores 0.5 + 0.25 =
    // 0.75, where the colour factors would store 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    shader_->Use();
    shader_->Set(projection_, glm::ortho(0.0f, static_cast<float>(pixels.x), 0.0f,
                                         static_cast<float>(pixels.y), -1.0f, 1.0f));
    shader_->Set(texture_, 0);
    vao_.Bind();
    vertices_.Upload(vertexData_.data(), vertexData_.size() * sizeof(Vertex));
    for (const Batch& b : batches_) {
        // Use may have opened a batch whose quads were all fully transparent.
        if (b.count == 0) continue;
        b.texture->Bind(0);
        const bool glyphs = b.source == Source::Glyphs;
        shader_->Set(alphaOnly_, glyphs ? 1 : 0);
        // Glyph coordinates stay in texels until here, so they are divided by the atlas size as it
        // stands after all layout.
        shader_->Set(texelScale_, glyphs ? 1.0f / glm::vec2(atlas_.size()) : glm::vec2(1.0f));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        ++stats_.drawCalls;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace sw
