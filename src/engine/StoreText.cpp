#include "engine/StoreText.h"

#include <cstdint>
#include <optional>

namespace engine {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// A key as a message shows it: short, and nothing in it that moves a terminal's cursor.
std::string Quoted(const std::string& key) {
    // Counted in bytes: a key of 61 bytes shows its first 60 and then the dots.
    constexpr std::size_t kShown = 60;
    std::string q = "\"";
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and a non-ASCII
    // key would show as question marks.
    for (std::size_t i = 0; i < key.size() && i < kShown; ++i)
        q += static_cast<unsigned char>(key[i]) < 0x20 ? '?' : key[i];
    if (key.size() > kShown) q += "...";
    return q + "\"";
}

// Expects a code point up to 0x10FFFF that is no surrogate, which String makes sure of before the
// call. U+20AC takes the three-byte branch: 0xE0 | 2, 0x80 | 0x02, 0x80 | 0x2C, giving E2 82 AC.
void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Good for one Read, since the result is moved out at the end. It holds only a view, so the text
// must outlive it.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    StoreReading Read() {
        // The first mark is skipped silently; a later one is noted, but reading goes on.
        while (text_.substr(pos_).starts_with(kBom)) {
            if (pos_ > 0) Note("a second byte order mark at byte " + At(pos_));
            pos_ += kBom.size();
        }
        SkipSpace();
        // The bounds test leaves an empty text to Expect, which reports it as cut at byte 0 and
        // not as a wrong kind of value.
        if (pos_ < text_.size() && text_[pos_] != '{') return Stop("not a JSON object (byte " + At(pos_) + ")");
        if (!Expect('{', "'{'")) return Done();
        SkipSpace();
        // The empty object is settled here, so the loop can insist on a key each time round. That
        // is what refuses a trailing comma: {"a":"b",} stops with a key expected at byte 9.
        if (pos_ < text_.size() && text_[pos_] == '}') {
            ++pos_;
            return End();
        }
        for (;;) {
            SkipSpace();
            const std::size_t keyAt = pos_;
            std::string key;
            if (pos_ < text_.size() && text_[pos_] != '"') return Stop("expected a key at byte " + At(pos_));
            if (!String(key)) return Done();
            SkipSpace();
            if (!Expect(':', "':'")) return Done();
            SkipSpace();
            if (pos_ < text_.size() && text_[pos_] != '"')
                return Stop("value of " + Quoted(key) + " is not a string (byte " + At(pos_) + ")");
            std::string value;
            if (!String(value)) return Done();
            // try_emplace leaves its arguments unmoved when the key is already there, so key is
            // still intact for the note. A pair gets here only once its value has been read to the
            // closing quote; a cut inside the value drops that pair.
            if (!reading_.values.try_emplace(std::move(key), std::move(value)).second)
                Note("a second " + Quoted(key) + " at byte " + At(keyAt) + " (the first is kept)");
            SkipSpace();
            if (pos_ < text_.size() && text_[pos_] == '}') {
                ++pos_;
                return End();
            }
            if (!Expect(',', "',' or '}'")) return Done();
        }
    }

private:
    static std::string At(std::size_t pos) { return std::to_string(pos); }

    // Problems add up in the order met, so a repeated key followed by a cut reports both.
    void Note(const std::string& what) {
        if (!reading_.problem.empty()) reading_.problem += "; ";
        reading_.problem += what;
    }
    StoreReading Stop(const std::string& what) {
        Note(what);
        return Done();
    }
    StoreReading Done() { return std::move(reading_); }
    StoreReading End() {
        SkipSpace();
        if (pos_ < text_.size()) return Stop("bytes after the end of the store at byte " + At(pos_));
        return Done();
    }
    // False (with the cut noted) at the end of the text.
    bool More() {
        if (pos_ < text_.size()) return true;
        Note("cut at byte " + At(pos_));
        return false;
    }
    bool Expect(char c, const char* what) {
        if (!More()) return false;
        if (text_[pos_] != c) {
            Note(std::string("expected ") + what + " at byte " + At(pos_));
            return false;
        }
        ++pos_;
        return true;
    }
    void SkipSpace() {
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r'))
            ++pos_;
    }
    std::optional<std::uint32_t> Hex4() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            if (!More()) return std::nullopt;
            const char c = text_[pos_];
            int d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                return Bad("a bad \\u escape at byte " + At(pos_));
            v = v * 16 + static_cast<std::uint32_t>(d);
            ++pos_;
        }
        return v;
    }
    // Returns nullopt_t so that Hex4 can note and fail in one return statement.
    std::nullopt_t Bad(const std::string& what) {
        Note(what);
        return std::nullopt;
    }
    // One UTF-8 sequence of the text (RFC 3629: no overlong forms, no surrogates, nothing
    // above U+10FFFF), copied to out.
    bool Utf8(std::string& out) {
        // Callers must have checked that a byte is there and that it is at least 0x80.
        const std::size_t start = pos_;
        const auto b = static_cast<unsigned char>(text_[pos_]);
        int more;
        // These bounds are narrowed for the second byte alone, where overlong forms, surrogates
        // and values past the top show: ED A0 would begin U+D800, F4 90 would be U+110000. The
        // loop's step puts the full range back for the bytes after it.
        unsigned char lo = 0x80, hi = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            more = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            more = 2;
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            more = 3;
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;
        } else {
            Note("not valid UTF-8 at byte " + At(start));
            return false;
        }
        ++pos_;
        for (int i = 0; i < more; ++i, lo = 0x80, hi = 0xBF) {
            if (!More()) return false;
            const auto c = static_cast<unsigned char>(text_[pos_]);
            if (c < lo || c > hi) {
                Note("not valid UTF-8 at byte " + At(start));
                return false;
            }
            ++pos_;
        }
        // Copied only once the whole sequence has passed, so out never receives part of one.
        out.append(text_.substr(start, pos_ - start));
        return true;
    }
    // A string from its opening quote; false with the problem noted.
    bool String(std::string& out) {
        if (!Expect('"', "'\"'")) return false;
        for (;;) {
            if (!More()) return false;
            const auto c = static_cast<unsigned char>(text_[pos_]);
            if (c == '"') {
                ++pos_;
                return true;
            }
            if (c < 0x20) {
                Note("a control character at byte " + At(pos_));
                return false;
            }
            if (c >= 0x80) {
                if (!Utf8(out)) return false;
                continue;
            }
            if (c != '\\') {
                out += static_cast<char>(c);
                ++pos_;
                continue;
            }
            const std::size_t escapeAt = pos_++;
            if (!More()) return false;
            const char e = text_[pos_++];
            // In the cases below, continue goes on with the next character of the string; only the
            // u case breaks out to the code after the switch.
            switch (e) {
                case '"':
                case '\\':
                case '/':
                    out += e;
                    continue;
                case 'b':
                    out += '\b';
                    continue;
                case 'f':
                    out += '\f';
                    continue;
                case 'n':
                    out += '\n';
                    continue;
                case 'r':
                    out += '\r';
                    continue;
                case 't':
                    out += '\t';
                    continue;
                case 'u':
                    break;
                default:
                    Note("a bad escape at byte " + At(escapeAt));
                    return false;
            }
            const std::optional<std::uint32_t> first = Hex4();
            if (!first) return false;
            std::uint32_t cp = *first;
            if (cp >= 0xDC00 && cp <= 0xDFFF) {
                Note("a lone surrogate at byte " + At(escapeAt));
                return false;
            }
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                // The other half of the pair must follow at once.
                for (const char want : {'\\', 'u'}) {
                    // A text that ends between the two halves is reported as a cut, not as a lone
                    // surrogate.
                    if (!More()) return false;
                    if (text_[pos_] != want) {
                        Note("a lone surrogate at byte " + At(escapeAt));
                        return false;
                    }
                    ++pos_;
                }
                const std::optional<std::uint32_t> second = Hex4();
                if (!second) return false;
                if (*second < 0xDC00 || *second > 0xDFFF) {
                    Note("a lone surrogate at byte " + At(escapeAt));
                    return false;
                }
                // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600. The largest pair, DBFF DFFF, gives 0x10FFFF, so the result stays in
                // AppendUtf8's range.
                cp = 0x10000 + ((cp - 0xD800) << 10) + (*second - 0xDC00);
            }
            AppendUtf8(out, cp);
        }
    }

    std::string_view text_;
    // Never passes text_.size(): each step forward follows a check that the byte is there, and
    // Read's substr relies on it.
    std::size_t pos_ = 0;
    StoreReading reading_;
};

}  // namespace

StoreReading ReadStoreText(std::string_view text) { return Reader(text).Read(); }

}  // namespace engine
