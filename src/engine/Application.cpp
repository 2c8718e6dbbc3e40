#include "engine/Application.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>

namespace engine {

bool Application::IsAllowedUrl(const std::string& url) {
    static const char* const schemes[] = {"http://", "https://", "market://"};
    bool scheme = false;
    for (const char* s : schemes)
        if (url.rfind(s, 0) == 0 && url.size() > std::char_traits<char>::length(s)) scheme = true;
    if (!scheme) return false;
    for (unsigned char c : url)
        if (std::iscntrl(c) || c == ' ') return false;
    return true;
}

bool Application::OpenURL(const std::string& url) {
    if (!IsAllowedUrl(url)) return false;
    opened_.push_back(url);
    return opener_ ? opener_(url) : true;
}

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
    int status = 0;
    ::waitpid(pid, &status, 0);
    return true;
}

}  // namespace engine
