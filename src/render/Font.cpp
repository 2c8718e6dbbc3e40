/*
 * Turns a TrueType file, or a font baked earlier, into glyph metrics plus a one-channel atlas, and
 * lays UTF-8 text out as textured quads. Load picks the path by the first four bytes; Bake and
 * ReadBaked fill the same members, and Save writes the format ReadBaked takes. Measure and Layout
 * decode text to code points and scale the stored metrics by size / bakeSize_, so one baked size
 * serves every text size. Both overwrite the shared scratch buffers, and Layout relies on Wrap
 * having just filled lines_.
 */
#include "render/Font.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

namespace render {

std::vector<std::uint32_t> Font::DecodeUtf8(const std::string& s) {
    std::vector<std::uint32_t> out;
    DecodeUtf8(s, out);
    return out;
}

void Font::DecodeUtf8(const std::string& s, std::vector<std::uint32_t>& out) {
    out.clear();
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the sequence length: 0xxxxxxx is 1, 110xxxxx 2, 1110xxxx
        // 3, 11110xxx 4. A stray continuation byte or other pattern gives 0.
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + static_cast<std::size_t>(n) > s.size()) {
            out.push_back('?');
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits; each continuation byte then adds six. For C3 A9:
        // 0xC3 & 0x1f = 3, then (3 << 6) | 0x29 = 0xE9.
        std::uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1fu) : n == 3 ? (c & 0x0fu) : (c & 0x07u);
        bool ok = true;
        for (int k = 1; k < n; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cc >> 6) != 2) ok = false;
            cp = (cp << 6) | (cc & 0x3fu);
        }
        out.push_back(ok ? cp : '?');
        // After a broken sequence only the lead byte is skipped, so what follows is decoded
        // afresh: C3 41 gives '?' and then 'A'.
        i += ok ? static_cast<std::size_t>(n) : 1;
    }
}

namespace {
// A baked font file: magic, version, then little-endian 32-bit fields (see Save).
constexpr char kBakedMagic[4] = {'S', 'W', 'F', 'A'};
constexpr std::uint32_t kBakedVersion = 1;
// Four vec2 and the advance. Save's field order and ReadBaked's v[0] to v[8] must stay in step.
constexpr std::size_t kGlyphFloats = 9;

// A little-endian cursor over bytes it only refers to, so the vector must outlive it. Each read
// checks the remaining length first, which keeps at_ within the size and the subtraction from
// wrapping.
class Reader {
public:
    explicit Reader(const std::vector<unsigned char>& b) : b_(b) {}
    bool U32(std::uint32_t& v) {
        if (b_.size() - at_ < 4) return false;
        v = static_cast<std::uint32_t>(b_[at_]) | static_cast<std::uint32_t>(b_[at_ + 1]) << 8 |
            static_cast<std::uint32_t>(b_[at_ + 2]) << 16 | static_cast<std::uint32_t>(b_[at_ + 3]) << 24;
        at_ += 4;
        return true;
    }
    bool F32(float& f) {
        std::uint32_t v = 0;
        if (!U32(v)) return false;
        std::memcpy(&f, &v, 4);
        // NaN and infinity count as a failed read, so they never reach the layout arithmetic.
        return std::isfinite(f);
    }
    std::size_t left() const { return b_.size() - at_; }
    const unsigned char* here() const { return b_.data() + at_; }

private:
    const std::vector<unsigned char>& b_;
    std::size_t at_ = 0;
};

void PutU32(std::vector<unsigned char>& out, std::uint32_t v) {
    // Low byte first whatever the host's byte order, as Reader::U32 expects: 1 is written as 01 00
    // 00 00.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void PutF32(std::vector<unsigned char>& out, float f) {
    std::uint32_t v = 0;
    std::memcpy(&v, &f, 4);
    PutU32(out, v);
}
}  // namespace

const std::vector<Font::GlyphRange>& Font::AllRanges() {
    // Each pair is a first code point and a count, so {32, 95} covers 32 to 126.
    static const std::vector<GlyphRange> r = {{32, 95},    {160, 96},   {0x100, 128}, {0x400, 96}, {0x2013, 20},
                                              {0x20AC, 1}, {0x2190, 4}, {0x2605, 1},  {0x2713, 2}};
    return r;
}

const std::vector<Font::GlyphRange>& Font::LatinRanges() {
    static const std::vector<GlyphRange> r = {{32, 95}, {160, 96}};
    return r;
}

bool Font::Load(const std::string& path, std::string& error, const std::vector<GlyphRange>& ranges) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open the font";
        return false;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A baked file brings its own glyph set, so ranges has no effect on this path.
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), kBakedMagic, 4) == 0) return ReadBaked(bytes, path, error);
    return Bake(bytes, ranges, path, error);
}

bool Font::Save(const std::string& path, std::string& error) const {
    // ReleaseAtlas empties atlas_, so saving has to come before it.
    if (!loaded() || atlas_.empty()) {
        error = path + ": no font to write";
        return false;
    }
    // Only the rows the packer reached are kept; the rest of the atlas is empty.
    std::size_t rows = 0;
    // Ends as the index of the last row with a non-zero pixel, plus one. With a 1024 atlas last
    // used in row 299, 300 rows or 307200 bytes are written instead of 1048576.
    for (std::size_t y = 0; y < static_cast<std::size_t>(atlasSize_); ++y)
        for (std::size_t x = 0; x < static_cast<std::size_t>(atlasSize_); ++x)
            if (atlas_[y * static_cast<std::size_t>(atlasSize_) + x]) rows = y + 1;
    std::vector<unsigned char> out(kBakedMagic, kBakedMagic + 4);
    PutU32(out, kBakedVersion);
    PutU32(out, static_cast<std::uint32_t>(atlasSize_));
    PutU32(out, static_cast<std::uint32_t>(rows));
    for (float f : {bakeSize_, ascent_, descent_, lineGap_}) PutF32(out, f);
    // Sorted by code point, so the same font always writes the same bytes.
    std::vector<std::uint32_t> cps;
    for (const auto& [cp, _] : glyphs_) cps.push_back(cp);
    std::sort(cps.begin(), cps.end());
    PutU32(out, static_cast<std::uint32_t>(cps.size()));
    for (std::uint32_t cp : cps) {
        const Glyph& g = glyphs_.at(cp);
        PutU32(out, cp);
        for (float f : {g.off0.x, g.off0.y, g.off1.x, g.off1.y, g.uv0.x, g.uv0.y, g.uv1.x, g.uv1.y, g.advance})
            PutF32(out, f);
    }
    out.insert(out.end(), atlas_.begin(),
               atlas_.begin() + static_cast<std::ptrdiff_t>(rows * static_cast<std::size_t>(atlasSize_)));
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!f) {
        error = path + ": cannot write the baked font";
        return false;
    }
    return true;
}

// Everything is parsed into locals and the members are assigned only after the last check, so a
// bad file leaves the current font as it was.
bool Font::ReadBaked(const std::vector<unsigned char>& bytes, const std::string& path, std::string& error) {
    Reader r(bytes);
    std::uint32_t magic = 0, version = 0, size = 0, rows = 0, count = 0;
    float bake = 0, ascent = 0, descent = 0, gap = 0;
    auto bad = [&](const std::string& what) {
        error = path + ": not a baked font (" + what + ")";
        return false;
    };
    // The magic is read only to step over it; Load has already compared it.
    if (!r.U32(magic) || !r.U32(version) || version != kBakedVersion) return bad("unknown version");
    // The limits keep the atlas allocation to at most 16 MiB, and rows <= size keeps the copied
    // rows inside it.
    if (!r.U32(size) || size < 16 || size > 4096 || !r.U32(rows) || rows > size) return bad("atlas size");
    // bake must be positive because all text scaling divides by it.
    if (!r.F32(bake) || !r.F32(ascent) || !r.F32(descent) || !r.F32(gap) || bake <= 0) return bad("metrics");
    // A glyph record takes 4 * (9 + 1) = 40 bytes, so 400 bytes left allow at most 10 glyphs.
    // Dividing the remainder avoids the overflow that multiplying count could cause.
    if (!r.U32(count) || count > r.left() / (4 * (kGlyphFloats + 1))) return bad("glyph count");
    std::unordered_map<std::uint32_t, Glyph> glyphs;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t cp = 0;
        float v[kGlyphFloats];
        if (!r.U32(cp)) return bad("glyph table");
        for (float& f : v)
            if (!r.F32(f)) return bad("glyph table");
        glyphs[cp] = Glyph{{v[0], v[1]}, {v[2], v[3]}, {v[4], v[5]}, {v[6], v[7]}, v[8]};
    }
    const std::size_t atlasBytes = static_cast<std::size_t>(rows) * size;
    // The pixels must fill the rest of the file exactly; this also bounds the memcpy below. Rows
    // that were not stored stay zero.
    if (r.left() != atlasBytes) return bad("atlas rows");
    std::vector<std::uint8_t> atlas(static_cast<std::size_t>(size) * size, 0);
    std::memcpy(atlas.data(), r.here(), atlasBytes);
    atlasSize_ = static_cast<int>(size);
    bakeSize_ = bake;
    ascent_ = ascent;
    descent_ = descent;
    lineGap_ = gap;
    glyphs_ = std::move(glyphs);
    atlas_ = std::move(atlas);
    loaded_ = true;
    return true;
}

bool Font::Bake(const std::vector<unsigned char>& ttf, const std::vector<GlyphRange>& ranges, const std::string& path,
                std::string& error) {
    stbtt_fontinfo info;
    if (ttf.size() < 12 || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        error = path + ": not a TrueType font";
        return false;
    }
    std::vector<std::uint8_t> atlas(static_cast<std::size_t>(atlasSize_ * atlasSize_));
    stbtt_pack_context pc;
    // Stride 0 means tightly packed rows. The 2 pixels of padding keep texture filtering from
    // picking up neighbouring glyphs.
    if (!stbtt_PackBegin(&pc, atlas.data(), atlasSize_, atlasSize_, 0, 2, nullptr)) {
        error = path + ": cannot bake the font";
        return false;
    }
    stbtt_PackSetOversampling(&pc, 1, 1);
    glyphs_.clear();
    for (const GlyphRange& r : ranges) {
        std::vector<stbtt_packedchar> pcs(static_cast<std::size_t>(r.count));
        stbtt_PackFontRange(&pc, ttf.data(), 0, bakeSize_, r.first, r.count, pcs.data());
        for (int i = 0; i < r.count; ++i) {
            const stbtt_packedchar& q = pcs[static_cast<std::size_t>(i)];
            // pcs starts zeroed, so an entry still at zero was not filled by the packer. Left out
            // of the map, it makes Find fall back to '?'.
            if (q.x1 == 0 && q.xadvance == 0) continue;
            const float inv = 1.f / static_cast<float>(atlasSize_);
            glyphs_[static_cast<std::uint32_t>(r.first + i)] = Glyph{
                {q.xoff, q.yoff}, {q.xoff2, q.yoff2}, {q.x0 * inv, q.y0 * inv}, {q.x1 * inv, q.y1 * inv}, q.xadvance};
        }
    }
    stbtt_PackEnd(&pc);
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(&info, &a, &d, &g);
    // This scale makes ascent minus descent equal bakeSize_ pixels, the same scale the packer uses
    // for a positive size, so line metrics and glyph offsets agree.
    const float scale = stbtt_ScaleForPixelHeight(&info, bakeSize_);
    ascent_ = static_cast<float>(a) * scale;
    descent_ = static_cast<float>(d) * scale;
    lineGap_ = static_cast<float>(g) * scale;
    atlas_ = std::move(atlas);
    loaded_ = true;
    return true;
}

// Returns null only when the font lacks '?' as well; callers then skip the character.
const Font::Glyph* Font::Find(std::uint32_t cp) const {
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) return &it->second;
    it = glyphs_.find('?');
    return it != glyphs_.end() ? &it->second : nullptr;
}

float Font::LineWidth(const std::vector<std::uint32_t>& cps, float size) const {
    float w = 0;
    for (std::uint32_t cp : cps)
        if (const Glyph* g = Find(cp)) w += g->advance;
    // Advances are stored at bake size: a sum of 28 at bake size 56 measures 14 at size 28.
    return w * size / bakeSize_;
}

// A line feed does not break the line here; it is looked up like any other character.
float Font::Measure(const std::string& utf8, float size) const {
    DecodeUtf8(utf8, cps_);
    return LineWidth(cps_, size);
}

// lines_ only grows and lineCount_ marks the part in use, so old lines keep their storage. Growing
// may move the lines, so a reference to an earlier one must not be used after this call.
std::vector<std::uint32_t>& Font::NewLine() const {
    if (lineCount_ == lines_.size()) lines_.emplace_back();
    std::vector<std::uint32_t>& line = lines_[lineCount_++];
    line.clear();
    return line;
}

// Greedy wrap: a word is collected until a space, line feed or the end, then joins the current
// line if the result fits. If "go to" is too wide, "go " loses its space and "to" starts the next
// line. A word wider than the box is kept whole, which Layout answers by shrinking.
void Font::Wrap(const std::vector<std::uint32_t>& cps, float size, float width) const {
    lineCount_ = 0;
    // There is always a current line, so lines_[lineCount_ - 1] is valid and empty text counts as
    // one line.
    NewLine();
    std::vector<std::uint32_t>& word = word_;
    word.clear();
    auto flushWord = [&] {
        if (word.empty()) return;
        auto& line = lines_[lineCount_ - 1];
        trial_.assign(line.begin(), line.end());
        trial_.insert(trial_.end(), word.begin(), word.end());
        if (!line.empty() && LineWidth(trial_, size) > width) {
            while (!line.empty() && line.back() == ' ') line.pop_back();
            std::vector<std::uint32_t>& next = NewLine();
            next.assign(word.begin(), word.end());
        } else {
            // trial_ already holds the line plus the word; swapping saves a copy and leaves the
            // old storage as scratch.
            line.swap(trial_);
        }
        word.clear();
    };
    for (std::uint32_t cp : cps) {
        if (cp == '\n') {
            flushWord();
            NewLine();
        } else if (cp == ' ') {
            flushWord();
            lines_[lineCount_ - 1].push_back(' ');
        } else {
            word.push_back(cp);
        }
    }
    // The last word has no separator after it to flush it.
    flushWord();
}

float Font::Layout(const std::string& utf8, float size, glm::vec2 box, Align align, std::vector<Quad>& out) const {
    out.clear();
    if (!loaded() || size <= 0.f) return size;
    DecodeUtf8(utf8, cps_);
    float used = size;
    // Shrink until the wrapped block fits the box (labels never spill out of their rectangle).
    for (int tries = 0; tries < 12; ++tries) {
        // Wrapped anew at each size, since smaller text may need fewer lines.
        Wrap(cps_, used, box.x);
        const float lineH = (ascent_ - descent_ + lineGap_) * used / bakeSize_;
        float widest = 0;
        for (std::size_t i = 0; i < lineCount_; ++i) widest = std::max(widest, LineWidth(lines_[i], used));
        // Half a unit of width and 15% of height are tolerated. Below size 8 the result is taken
        // even if it does not fit: a text that keeps failing goes 10, 8.8, 7.744 and stops.
        if ((widest <= box.x + 0.5f && lineH * static_cast<float>(lineCount_) <= box.y * 1.15f) || used < 8.f) break;
        used *= 0.88f;
    }
    const float k = used / bakeSize_;
    const float lineH = (ascent_ - descent_ + lineGap_) * k;
    const float blockH = lineH * static_cast<float>(lineCount_);
    // Baseline of the first line, from the top of the box, centring the block.
    float top = box.y - (box.y - blockH) * 0.5f;
    // top is the upper edge of the current line, with y up: a block 40 high in a box of 100 starts
    // at 100 - 60 * 0.5 = 70 and ends at 30.
    for (std::size_t i = 0; i < lineCount_; ++i) {
        const std::vector<std::uint32_t>& line = lines_[i];
        const float w = LineWidth(line, used);
        float x = align == Align::Left ? 0.f : align == Align::Right ? box.x - w : (box.x - w) * 0.5f;
        const float baseline = top - ascent_ * k;
        for (std::uint32_t cp : line) {
            const Glyph* g = Find(cp);
            if (!g) continue;
            // A space draws nothing but still moves the pen. Glyph offsets run y down, so off1.y
            // gives the quad's lower edge: with baseline 50, k 1, off0.y -30 and off1.y 5, it
            // spans 45 to 80. The v coordinates are swapped to match.
            if (cp != ' ')
                out.push_back(Quad{{x + g->off0.x * k, baseline - g->off1.y * k},
                                   {x + g->off1.x * k, baseline - g->off0.y * k},
                                   {g->uv0.x, g->uv1.y},
                                   {g->uv1.x, g->uv0.y}});
            x += g->advance * k;
        }
        top -= lineH;
    }
    return used;
}

}  // namespace render
