#pragma once
// Mirroring of the data folder to the browser's IndexedDB. In the browser the folder is on
// IDBFS (mounted at /persistent by the page), which lives in memory until FS.syncfs copies
// it out; every save asks for a copy here, coalesced by engine::SyncCoalescer.
// A pass takes some milliseconds and dies with the tab's renderer, so a file that must
// survive a crash the moment it is saved (the profile) is also journaled: its whole text goes
// to localStorage, which the page writes synchronously and the browser keeps outside the
// renderer. The next start takes the journal's text when it is newer than the mirror's copy
// (by the file's time stamp, which only grows).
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
/// The file at path was just replaced by text (after NoteSaved): journals it under its time
/// stamp. A journal the browser refuses (storage full or blocked) is removed, never left
/// stale; the mirror alone then keeps the file.
void Journal(const std::string& path, const std::string& text);
/// At the start, before the file at path is read: puts back the journal's text when it is
/// newer than the file the mirror gave (true then; the mirror gets it on the next pass), and
/// keeps later stamps of path ahead of both.
bool RestoreJournal(const std::string& path);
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
