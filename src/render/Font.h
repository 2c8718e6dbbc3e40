#pragma once
// A TrueType font baked into a one-channel atlas, and text layout in canvas units.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <unordered_map>
#include <vector>

namespace render {

class Font {
public:
    enum class Align { Left, Center, Right };

    /// One glyph quad: pos in layout units (y up, origin at the layout box's bottom-left), uv in the atlas.
    struct Quad {
        glm::vec2 min, max;
        glm::vec2 uvMin, uvMax;
    };

    /// A run of code points to bake from a TrueType font.
    struct GlyphRange {
        int first, count;
    };
    /// Every range the desktop bakes: Latin with its supplements, Cyrillic, dashes and quotes,
    /// the euro sign, arrows, a star and check marks.
    static const std::vector<GlyphRange>& AllRanges();
    /// What the game's texts use (ASCII) and the Latin-1 letters of players' names; any other
    /// character draws as '?'.
    static const std::vector<GlyphRange>& LatinRanges();

    /// Loads and bakes a TrueType font, or loads a font baked before (Save); false with a
    /// message naming the file when it is missing or bad.
    bool Load(const std::string& path, std::string& error, const std::vector<GlyphRange>& ranges = AllRanges());
    /// Writes the baked font (glyphs, metrics, the atlas rows in use): a few tens of KB where
    /// the TrueType file is 700, so the page ships this instead.
    bool Save(const std::string& path, std::string& error) const;
    bool loaded() const { return loaded_; }

    int atlasSize() const { return atlasSize_; }
    /// The atlas pixels, until ReleaseAtlas.
    const std::vector<std::uint8_t>& atlas() const { return atlas_; }
    /// Lets the atlas pixels go (the texture holds them); layout needs only the glyphs.
    void ReleaseAtlas() { std::vector<std::uint8_t>().swap(atlas_); }

    /// Width of one line at the given size.
    float Measure(const std::string& utf8, float size) const;
    /// Lays text out in a box (word wrap on width, lines centred vertically); shrinks the size
    /// when the text would not fit. Returns the size used.
    float Layout(const std::string& utf8, float size, glm::vec2 box, Align align, std::vector<Quad>& out) const;

    static std::vector<std::uint32_t> DecodeUtf8(const std::string& s);
    /// The same into out, reusing its storage.
    static void DecodeUtf8(const std::string& s, std::vector<std::uint32_t>& out);

private:
    bool Bake(const std::vector<unsigned char>& ttf, const std::vector<GlyphRange>& ranges, const std::string& path,
              std::string& error);
    bool ReadBaked(const std::vector<unsigned char>& bytes, const std::string& path, std::string& error);

    struct Glyph {
        glm::vec2 off0, off1;  // quad offsets from the pen at bake size, y down
        glm::vec2 uv0, uv1;
        float advance;
    };
    const Glyph* Find(std::uint32_t cp) const;
    // Wraps into lines_[0, lineCount_).
    void Wrap(const std::vector<std::uint32_t>& cps, float size, float width) const;
    std::vector<std::uint32_t>& NewLine() const;
    float LineWidth(const std::vector<std::uint32_t>& cps, float size) const;

    std::unordered_map<std::uint32_t, Glyph> glyphs_;
    std::vector<std::uint8_t> atlas_;
    bool loaded_ = false;
    int atlasSize_ = 1024;
    float bakeSize_ = 56.f;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;  // at bake size
    // Scratch of Measure and Layout, kept so that laying text out allocates nothing once warm
    // (a pulsing label is laid out every frame); a Font is used from one thread.
    mutable std::vector<std::uint32_t> cps_, word_, trial_;
    mutable std::vector<std::vector<std::uint32_t>> lines_;
    mutable std::size_t lineCount_ = 0;
};

}  // namespace render
