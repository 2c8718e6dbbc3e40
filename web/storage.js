// The profile's storage in the page: IDBFS at /persistent, filled from IndexedDB before the
// game's main runs. The game copies it back after every save (engine/WebStorage.cpp).
//
// Call from Module.preRun with the module's FS; main waits for the returned promise:
//   Module.preRun.push(function () {
//     Module.addRunDependency("smashway-storage");
//     smashwayMountStorage(Module, FS).then(function () {
//       Module.removeRunDependency("smashway-storage");
//     });
//   });
//
// The promise never rejects: without IndexedDB (private modes, blocked storage) the folder
// stays in memory and the game runs with a fresh profile, saying so on console.error.
function smashwayMountStorage(Module, FS) {
  var folder = "/persistent";
  return new Promise(function (resolve) {
    try {
      if (!FS.analyzePath(folder).exists) FS.mkdir(folder);
      FS.mount(FS.filesystems.IDBFS, {}, folder);
    } catch (e) {
      console.error("smashway: browser storage is not available (" + e + "); the profile will not be kept");
      resolve(false);
      return;
    }
    FS.syncfs(true, function (err) {
      if (err) {
        console.error("smashway: could not read the saved profile from the browser's storage (" + err + ")");
        resolve(false);
        return;
      }
      resolve(true);
    });
    // Ask once that the browser keeps this origin's storage under pressure; a refusal only
    // means it may be evicted like any site's.
    try {
      if (typeof navigator != "undefined" && navigator.storage && navigator.storage.persist) {
        navigator.storage.persist().catch(function () {});
      }
    } catch (e) {}
  });
}
