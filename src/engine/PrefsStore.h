#pragma once
// Key-value string store that survives restarts.
#include <map>
#include <string>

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

    /// base, or else base + "-2", "-3"...: the first key that is absent or already holds text,
    /// so a copy kept aside never replaces another one.
    std::string FreeKey(const std::string& base, const std::string& text) const;
};

/// In-memory store for tests and for the web build's fallback.
class MemoryPrefsStore : public PrefsStore {
public:
    bool HasKey(const std::string& key) const override { return values_.count(key) != 0; }
    std::string GetString(const std::string& key, const std::string& fallback = "") const override;
    void SetString(const std::string& key, const std::string& value) override { values_[key] = value; }
    void DeleteKey(const std::string& key) override { values_.erase(key); }
    void DeleteAll() override { values_.clear(); }
    const std::map<std::string, std::string>& values() const { return values_; }

private:
    std::map<std::string, std::string> values_;
};

}  // namespace engine
