#include "engine/Application.h"

#include <gtest/gtest.h>

namespace {

TEST(Application, OpensOnlyWebAndStoreLinks) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://example.org/privacy", true}, {"http://example.org", true},
        {"market://details?id=com.smashway.game", true}, {"file:///etc/passwd", false},
        {"javascript:alert(1)", false}, {"https://", false}, {"https://a b", false},
        {"https://x\n--flag", false}, {"-https://x", false}, {"", false},
    };
    for (const auto& c : cases) {
        engine::Application app;
        std::string handed;
        app.SetOpener([&](const std::string& u) {
            handed = u;
            return true;
        });
        EXPECT_EQ(app.OpenURL(c.url), c.allowed) << c.url;
        EXPECT_EQ(handed, c.allowed ? c.url : "") << c.url;
    }
}

}  // namespace
