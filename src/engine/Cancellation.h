#pragma once
// A cancellation source and the tokens that loops check.
#include <memory>

namespace engine {

class CancellationToken {
public:
    CancellationToken() = default;
    explicit CancellationToken(std::shared_ptr<bool> flag) : flag_(std::move(flag)) {}
    bool IsCancellationRequested() const { return flag_ && *flag_; }

private:
    std::shared_ptr<bool> flag_;
};

class CancellationSource {
public:
    CancellationSource() : flag_(std::make_shared<bool>(false)) {}
    void Cancel() { *flag_ = true; }
    bool IsCancellationRequested() const { return *flag_; }
    CancellationToken Token() const { return CancellationToken(flag_); }
    /// A fresh, uncancelled source; tokens handed out earlier stay cancelled.
    void Reset() { flag_ = std::make_shared<bool>(false); }

private:
    std::shared_ptr<bool> flag_;
};

}  // namespace engine
