#include "engine/WebStorage.h"

#if defined(__EMSCRIPTEN__)

#include <emscripten.h>

#include "engine/SyncCoalescer.h"

namespace {

engine::SyncCoalescer& Coalescer() {
    static engine::SyncCoalescer c;
    return c;
}

}  // namespace

// True when some mounted file system has a syncfs (IDBFS at /persistent in the page); under
// node the folders are real files and there is nothing to copy.
// The bodies below are JavaScript, which clang-format would break.
// clang-format off
EM_JS(int, smashway_storage_mirrored, (), {
    try {
        return FS.getMounts(FS.root.mount).some(function(m) { return !!(m.type && m.type.syncfs); }) ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

// One FS.syncfs pass; its end is reported to smashway_storage_sync_done.
EM_JS(void, smashway_storage_start_sync, (), {
    var finished = false;
    function finish(err) {
        if (finished) return;
        finished = true;
        if (err) console.error("smashway: could not save to the browser's storage: " + err);
        _smashway_storage_sync_done(err ? 0 : 1);
    }
    try {
        FS.syncfs(false, finish);
    } catch (e) {
        // Reported on the next tick so the caller never re-enters the coalescer.
        setTimeout(function() { finish(e); }, 0);
    }
});

// Stamps are kept per path in the module, as milliseconds.
EM_JS(void, smashway_storage_stamp_ahead, (const char* path), {
    try {
        var p = UTF8ToString(path);
        var stamps = Module.smashwayStamps || (Module.smashwayStamps = {});
        var t = FS.stat(p).mtime.getTime();
        var last = stamps[p];
        if (last !== undefined && t <= last) {
            t = last + 1;
            FS.utime(p, new Date(t), new Date(t));
        }
        stamps[p] = t;
    } catch (e) {
        // A file gone again has nothing to mirror.
    }
});

// The journal's entry of a path: {"stamp": the file's mtime in ms, "text": its content}.
EM_JS(void, smashway_storage_journal, (const char* path, const char* text), {
    // A tab that does not hold the game (the page's one-tab guard) writes nothing that a
    // later start would take.
    if (Module.smashwayMayWrite && Module.smashwayMayWrite() !== true) return;
    var p = UTF8ToString(path);
    var key = "smashway-journal:" + p;
    try {
        localStorage.setItem(key, JSON.stringify({stamp: FS.stat(p).mtime.getTime(), text: UTF8ToString(text)}));
    } catch (e) {
        try { localStorage.removeItem(key); } catch (e2) {}
        if (!Module.smashwayJournalWarned) {
            Module.smashwayJournalWarned = true;
            console.warn("smashway: saves are not journaled (" + e + "); a crash of the page may lose the last one");
        }
    }
});

EM_JS(int, smashway_storage_restore_journal, (const char* path), {
    var p = UTF8ToString(path);
    var key = "smashway-journal:" + p;
    var stamps = Module.smashwayStamps || (Module.smashwayStamps = {});
    var mtime = -1;
    try {
        mtime = FS.stat(p).mtime.getTime();
    } catch (e) {
        // No file yet.
    }
    var raw = null;
    try {
        raw = localStorage.getItem(key);
    } catch (e) {
        // Storage blocked: there is no journal.
    }
    var entry = null;
    if (raw !== null) {
        try {
            entry = JSON.parse(raw);
            if (typeof entry.stamp !== "number" || !isFinite(entry.stamp) || typeof entry.text !== "string")
                throw new Error("no stamp and text");
        } catch (e) {
            console.warn("smashway: the save journal of " + p + " is unreadable (" + e.message + "); it is dropped");
            entry = null;
            try { localStorage.removeItem(key); } catch (e2) {}
        }
    }
    var restored = 0;
    if (entry && entry.stamp > mtime) {
        try {
            FS.mkdirTree(p.substring(0, p.lastIndexOf("/")));
            FS.writeFile(p, entry.text);
            FS.utime(p, entry.stamp, entry.stamp);
            mtime = entry.stamp;
            restored = 1;
            console.warn("smashway: " + p + " is taken from the save journal (the page closed before the browser's store had it)");
        } catch (e) {
            console.error("smashway: could not put back " + p + " from the save journal: " + e);
        }
    }
    if (mtime >= 0 && !(stamps[p] >= mtime)) stamps[p] = mtime;
    return restored;
});
// clang-format on

namespace {

void StartPass() { smashway_storage_start_sync(); }

void OnTick(void*) {
    if (Coalescer().OnTick()) StartPass();
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void smashway_storage_sync_done(int ok) {
    if (Coalescer().OnSyncDone(ok != 0)) StartPass();
}

namespace engine::web {

void RequestSync() {
    if (!smashway_storage_mirrored()) return;
    if (Coalescer().Request()) emscripten_async_call(&OnTick, nullptr, 0);
}

void NoteSaved(const std::string& path) {
    if (!smashway_storage_mirrored()) return;
    smashway_storage_stamp_ahead(path.c_str());
    if (Coalescer().Request()) emscripten_async_call(&OnTick, nullptr, 0);
}

void Journal(const std::string& path, const std::string& text) {
    if (smashway_storage_mirrored()) smashway_storage_journal(path.c_str(), text.c_str());
}

bool RestoreJournal(const std::string& path) {
    if (!smashway_storage_mirrored() || !smashway_storage_restore_journal(path.c_str())) return false;
    RequestSync();
    return true;
}

void SyncNow() {
    if (!smashway_storage_mirrored()) return;
    Coalescer().StartNow();
    StartPass();
}

int CompletedSyncs() { return Coalescer().completed(); }
bool Syncing() { return Coalescer().syncing(); }
bool LastSyncOk() { return Coalescer().lastOk(); }

}  // namespace engine::web

#else

namespace engine::web {

void RequestSync() {}
void NoteSaved(const std::string&) {}
void Journal(const std::string&, const std::string&) {}
bool RestoreJournal(const std::string&) { return false; }
void SyncNow() {}
int CompletedSyncs() { return 0; }
bool Syncing() { return false; }
bool LastSyncOk() { return true; }

}  // namespace engine::web

#endif
