#pragma once
// What the game may ask of the platform: version, platform name, URL opening, data folder.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Application {
public:
    /// Hands a checked URL to the platform (one argument, never through a shell).
    using Opener = std::function<bool(const std::string& url)>;

    std::string version = "1.0.0";
    bool isAndroid = false;
    std::string platform = "desktop";

    /// Opens http, https and market links only; anything else is refused (false).
    bool OpenURL(const std::string& url);
    /// True for the schemes OpenURL accepts with no control characters or spaces.
    static bool IsAllowedUrl(const std::string& url);
    void SetOpener(Opener o) { opener_ = std::move(o); }
    /// URLs handed to the opener, oldest first (tests and the headless form read these).
    const std::vector<std::string>& openedUrls() const { return opened_; }

    /// The link a browser can follow for an allowed URL: http and https as they are, a store
    /// link (market://details?id=X, search?q=, dev?id=) as the store's web page; empty for
    /// anything else.
    static std::string BrowserUrl(const std::string& url);
#if defined(__EMSCRIPTEN__)
    /// The browser opener: BrowserUrl in a new tab (window.open, noopener).
    static bool OpenInBrowser(const std::string& url);
#else
    /// The desktop opener: xdg-open started with execvp, the URL as its one argument.
    static bool OpenWithXdg(const std::string& url);
#endif

private:
    Opener opener_;
    std::vector<std::string> opened_;
};

}  // namespace engine
