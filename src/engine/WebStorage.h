#pragma once
// Mirroring of the data folder to the browser's IndexedDB. In the browser the folder is on
// IDBFS (mounted at /persistent by the page), which lives in memory until FS.syncfs copies
// it out; every save asks for a copy here, coalesced by engine::SyncCoalescer.
// Natively (and under node, where nothing is mounted on IDBFS) these do nothing and report
// no passes: the file store's own fsync already makes a save durable there.

#include <string>

namespace engine::web {

/// A save happened: mirror it on the next tick, or after the running pass.
void RequestSync();
/// The file at path was just replaced: keeps its time stamp ahead of the last one noted for
/// that path (a pass tells changed files by millisecond stamps, so a rewrite within the same
/// millisecond would be skipped), then requests a pass.
void NoteSaved(const std::string& path);
/// Starts a pass at once, even while one is queued or running (page hide: the tab may be
/// gone before the next tick).
void SyncNow();
/// Finished passes (successful or not).
int CompletedSyncs();
/// True while a pass runs.
bool Syncing();
/// Whether the last finished pass succeeded (true before the first).
bool LastSyncOk();

}  // namespace engine::web
