/*
 * Decides which links may leave the game and hands accepted ones to a browser. OpenURL checks a
 * link, records it and passes it to the installed opener. BrowserUrl repeats the check because it
 * is static and can be called without OpenURL.
 */
#include "engine/Application.h"

#include <cctype>
#include <utility>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

// A blocked pop-up or a missing window (node) reads as not opened.
EM_JS(int, smashway_open_url, (const char* url), {
    try {
        if (typeof window == "undefined" || typeof window.open != "function") return 0;
        window.open(UTF8ToString(url), "_blank", "noopener");
        return 1;
    } catch (e) {
        return 0;
    }
});
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace engine {

bool Application::IsAllowedUrl(const std::string& url) {
    static const char* const schemes[] = {"http://", "https://", "market://"};
    bool scheme = false;
    for (const char* s : schemes)
        if (url.rfind(s, 0) == 0 && url.size() > std::char_traits<char>::length(s)) scheme = true;
    if (!scheme) return false;
    // Unsigned, because iscntrl is undefined for the negative values that bytes above 127 take as
    // signed char.
    for (unsigned char c : url)
        if (std::iscntrl(c) || c == ' ') return false;
    return true;
}

bool Application::OpenURL(const std::string& url) {
    if (!IsAllowedUrl(url)) return false;
    // Recorded before the opener runs, so a link stays listed even when opening it fails.
    opened_.push_back(url);
    return opener_ ? opener_(url) : true;
}

std::string Application::BrowserUrl(const std::string& url) {
    if (!IsAllowedUrl(url)) return "";
    if (url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0) return url;
    // The store's own mapping of its app links to web pages.
    static const std::pair<const char*, const char*> store[] = {
        {"market://details?", "https://play.google.com/store/apps/details?"},
        {"market://search?", "https://play.google.com/store/search?"},
        {"market://dev?", "https://play.google.com/store/apps/dev?"},
    };
    for (const auto& [from, to] : store) {
        const std::string prefix = from;
        if (url.rfind(prefix, 0) == 0 && url.size() > prefix.size()) return to + url.substr(prefix.size());
    }
    return "";
}

#if defined(__EMSCRIPTEN__)
bool Application::OpenInBrowser(const std::string& url) {
    const std::string link = BrowserUrl(url);
    return !link.empty() && smashway_open_url(link.c_str()) != 0;
}
#else
bool Application::OpenWithXdg(const std::string& url) {
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
        // Detach so the game never waits on the browser.
        if (::fork() == 0) {
            char* const argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
            ::execvp("xdg-open", argv);
        }
        ::_exit(0);
    }
    // Reaps the first child, which exits at once, so no zombie is left; the true below means that
    // the fork worked, not that a browser opened.
    int status = 0;
    ::waitpid(pid, &status, 0);
    return true;
}

#endif

}  // namespace engine
