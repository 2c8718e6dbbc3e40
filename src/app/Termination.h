#pragma once
// A termination signal (SIGTERM, SIGINT, SIGHUP, SIGQUIT) only sets a flag; the main loop
// sees it, ends the frame it is in and quits the application as on a normal close, so the
// profile is saved and a kill loses at most the run in progress. main installs the handlers
// before anything else, so no moment of the start is left to the default (which kills).
namespace app {

/// Installs the handlers once; later calls do nothing.
void InstallTerminationHandler();
/// Back to the default handling, for the modes with no loop to see the flag; a signal that
/// came in the meantime takes its default effect now.
void ReleaseTerminationHandler();
/// True once a termination signal arrived.
bool TerminationRequested();
/// Clears the flag (tests).
void ResetTerminationRequest();

}  // namespace app
