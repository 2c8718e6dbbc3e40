#include "app/Termination.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

// Each of these ends the game by the flag, as a close does, never by the default (a kill).
TEST(Termination, EveryEndingSignalOnlySetsTheFlag) {
    app::InstallTerminationHandler();
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(signal);
        app::ResetTerminationRequest();
        ASSERT_FALSE(app::TerminationRequested());
        ASSERT_EQ(std::raise(signal), 0);
        EXPECT_TRUE(app::TerminationRequested());
    }
    app::ResetTerminationRequest();
}

}  // namespace
