/*
 * Maps a font file into memory, checks that it holds the requested face, and answers glyph queries
 * through stb_truetype. Load is the way to obtain a Font, and it fills the face that the query
 * methods use. stb keeps a pointer to the font bytes rather than a copy, so the mapping lasts
 * until the destructor.
 */
#include "engine/sdl/Font.h"

#include <fcntl.h>
#include <stb_truetype.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sw {

struct Font::Face {
    stbtt_fontinfo info{};
};

std::shared_ptr<Font> Font::Load(const std::string& path, int faceIndex, std::string& error) {
    // The constructor is private, which rules out make_shared. Owning the font from the start
    // means each early return below also releases the mapping.
    std::shared_ptr<Font> font(new Font());
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    const bool read = fd >= 0 && fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (read && info.st_size > 0) {
        void* mapped =
            mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped != MAP_FAILED) {
            font->data_ = static_cast<const unsigned char*>(mapped);
            font->size_ = static_cast<size_t>(info.st_size);
        }
    }
    // A mapping outlives its descriptor, so the file can be closed whether or not mmap succeeded.
    if (fd >= 0) close(fd);
    if (!read || (info.st_size > 0 && !font->data_)) {
        error = "Font: cannot read " + path;
        return nullptr;
    }
    const unsigned char* bytes = font->data_;
    // stb reads the table directory without bounds checks: refuse what is plainly no font.
    const size_t directoryEnd = 12 + 4 * (static_cast<size_t>(faceIndex < 0 ? 0 : faceIndex) + 1);
    // The size test runs first, so stb never sees the null pointer of an empty file. A collection
    // has a 12-byte header followed by a 4-byte offset for each face: face 0 needs 16 bytes, face
    // 2 needs 24.
    if (font->size_ < directoryEnd || faceIndex < 0 || faceIndex >= stbtt_GetNumberOfFonts(bytes)) {
        error = "Font: " + path + " has no face " + std::to_string(faceIndex);
        return nullptr;
    }
    const int offset = stbtt_GetFontOffsetForIndex(bytes, faceIndex);
    font->face_ = std::make_unique<Face>();
    // The offset comes from the file itself, so it is checked against the mapped size before stb
    // parses tables there.
    if (offset < 0 || static_cast<size_t>(offset) >= font->size_ ||
        !stbtt_InitFont(&font->face_->info, bytes, offset)) {
        error = "Font: " + path + " face " + std::to_string(faceIndex) + " is not a usable font";
        return nullptr;
    }
    stbtt_GetFontVMetrics(&font->face_->info, &font->vertical_.ascent, &font->vertical_.descent,
                          &font->vertical_.lineGap);
    return font;
}

Font::~Font() {
    if (data_) munmap(const_cast<unsigned char*>(data_), size_);
}

int Font::GlyphIndex(char32_t codePoint) const {
    return stbtt_FindGlyphIndex(&face_->info, static_cast<int>(codePoint));
}

float Font::ScaleForSize(float pixelsPerEm) const {
    return stbtt_ScaleForMappingEmToPixels(&face_->info, pixelsPerEm);
}

int Font::Advance(int glyph) const {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&face_->info, glyph, &advance, &bearing);
    return advance;
}

int Font::Kerning(int glyph, int next) const {
    return stbtt_GetGlyphKernAdvance(&face_->info, glyph, next);
}

glm::ivec4 Font::PixelBox(int glyph, float scale) const {
    glm::ivec4 box{0};
    // x, y are the left and top edges and z, w the right and bottom, so the bitmap's width is z -
    // x and its height w - y.
    stbtt_GetGlyphBitmapBox(&face_->info, glyph, scale, scale, &box.x, &box.y, &box.z, &box.w);
    return box;
}

void Font::Rasterise(int glyph, float scale, uint8_t* out, int width, int height,
                     int stride) const {
    stbtt_MakeGlyphBitmap(&face_->info, out, width, height, stride, scale, scale, glyph);
}

}  // namespace sw
