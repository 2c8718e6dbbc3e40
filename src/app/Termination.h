#pragma once
// A termination signal (SIGTERM, SIGINT) only sets a flag; the main loop sees it, ends the
// frame it is in and quits the application as on a normal close, so the profile is saved
// and a kill loses at most the run in progress.
namespace app {

/// Installs the handlers once; later calls do nothing.
void InstallTerminationHandler();
/// True once a termination signal arrived.
bool TerminationRequested();
/// Clears the flag (tests).
void ResetTerminationRequest();

}  // namespace app
