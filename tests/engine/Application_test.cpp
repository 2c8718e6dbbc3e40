/*
 * Runs two tables of links through engine::Application. The first goes through OpenURL with a
 * recording opener in place of a real one, so a row checks both the answer and what was handed on.
 * The second goes through the static BrowserUrl, which gives the web address for a link, or an
 * empty string where there is none.
 */
#include "engine/Application.h"

#include <gtest/gtest.h>

namespace {

TEST(Application, OpensOnlyWebAndStoreLinks) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://example.org/privacy", true},
        {"http://example.org", true},
        {"market://details?id=com.smashway.game", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https://a b", false},
        {"https://x\n--flag", false},
        {"-https://x", false},
        {"", false},
    };
    for (const auto& c : cases) {
        engine::Application app;
        std::string handed;
        app.SetOpener([&](const std::string& u) {
            handed = u;
            return true;
        });
        EXPECT_EQ(app.OpenURL(c.url), c.allowed) << c.url;
        // A refused link must leave `handed` empty, that is, never reach the opener; an allowed
        // one must arrive unchanged.
        EXPECT_EQ(handed, c.allowed ? c.url : "") << c.url;
    }
}

TEST(Application, BrowserFollowsStoreLinksOnTheStoresWebPages) {
    struct Case {
        const char* url;
        const char* browser;
    };
    // A query is carried over whole, so `&hl=de` survives; search maps to /store/search, without
    // the /apps part that details and dev have.
    const Case cases[] = {
        {"https://example.org/privacy?x=1", "https://example.org/privacy?x=1"},
        {"http://example.org", "http://example.org"},
        {"market://details?id=com.smashway.game", "https://play.google.com/store/apps/details?id=com.smashway.game"},
        {"market://details?id=com.smashway.game&hl=de",
         "https://play.google.com/store/apps/details?id=com.smashway.game&hl=de"},
        {"market://search?q=smashway", "https://play.google.com/store/search?q=smashway"},
        {"market://dev?id=42", "https://play.google.com/store/apps/dev?id=42"},
        {"market://details?", ""},        // no app named
        {"market://launch?id=x", ""},     // no web page for it
        {"market://details?id=a b", ""},  // refused before mapping
        {"javascript:alert(1)", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::Application::BrowserUrl(c.url), c.browser) << c.url;
}

}  // namespace
