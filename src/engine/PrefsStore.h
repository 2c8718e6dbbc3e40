#pragma once
// Key-value string store that survives restarts.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace engine {

class PrefsStore {
public:
    virtual ~PrefsStore() = default;
    virtual bool HasKey(const std::string& key) const = 0;
    /// The stored text, or fallback when the key is absent.
    virtual std::string GetString(const std::string& key, const std::string& fallback = "") const = 0;
    /// Stores at once: the value is durable when this returns (where the backend can be).
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    /// Why the last write did not reach the backend (what failed, where, why); empty once a
    /// write succeeds. Every write carries the whole store, so the next one retries.
    virtual std::string lastWriteError() const { return {}; }
    /// The keys that start with prefix, in key order.
    virtual std::vector<std::string> KeysStartingWith(const std::string& prefix) const = 0;

    /// The key of base, base + "-2", "-3"... that already holds text, else base when none of
    /// them is taken, else the one after the highest taken: a copy kept aside never replaces
    /// another one, and the later of one moment sorts later even when older ones are gone.
    std::string FreeKey(const std::string& base, const std::string& text) const;

    /// Copies kept aside under one family of keys (every key that starts with the family's
    /// prefix) are the newest kKeptCopies within kKeptBytes of text: each one kept drops the
    /// oldest beyond that, though never the one just kept. Their age is the time their name
    /// ends in (a UTC stamp such as 20261222T231500Z or a count of 100 ns file-time ticks,
    /// then "-2", "-3"... within one moment); a name with no time is the oldest.
    static constexpr std::size_t kKeptCopies = 8;
    static constexpr std::size_t kKeptBytes = 1 << 20;
    struct Kept {
        std::string key;                   // where the text is kept
        std::vector<std::string> dropped;  // the older copies let go for it, oldest first
    };
    /// Keeps text aside: under a key of the family that already holds it, else under first
    /// when the family holds no copy yet (first may be empty: never), else under
    /// FreeKey(stamped, text). Then drops what is beyond the bound.
    Kept KeepCopy(const std::string& family, const std::string& first, const std::string& stamped,
                  const std::string& text);
};

/// In-memory store for tests and for the web build's fallback.
class MemoryPrefsStore : public PrefsStore {
public:
    bool HasKey(const std::string& key) const override { return values_.count(key) != 0; }
    std::string GetString(const std::string& key, const std::string& fallback = "") const override;
    void SetString(const std::string& key, const std::string& value) override { values_[key] = value; }
    void DeleteKey(const std::string& key) override { values_.erase(key); }
    void DeleteAll() override { values_.clear(); }
    std::vector<std::string> KeysStartingWith(const std::string& prefix) const override;
    const std::map<std::string, std::string>& values() const { return values_; }

private:
    std::map<std::string, std::string> values_;
};

}  // namespace engine
