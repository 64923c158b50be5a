// What the program's host provides: the frame loop, where data lives, the font, the end of a save.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace gridfall {

// One file of each build implements these: the desktop's is platform/backends/glfw/GlfwDesktop.cpp,
// and a browser build compiles its own file in that one's place. Nothing else in the program knows
// which host it runs on.
class Host {
 public:
  // Calls `frame` until it answers false. `stop` is called instead of the next frame when the host is
  // asked to end the program (Ctrl-C or a polite kill on the desktop); frames go on after it until
  // `frame` answers false. The host decides when each frame runs and may block between them. A host
  // that owns the loop itself (the browser's animation frames) may never return from here, so
  // whatever `frame` uses must outlive the call and nothing needed may follow it.
  static void RunLoop(const std::function<bool()>& frame, const std::function<void()>& stop);

  // Called first thing in a run that will open a window: starts what the window needs and can be
  // had before it (loading the graphics driver) on a thread of its own, and keeps the window system
  // from reading what the game never uses (the desktop's compose table: the game takes no text).
  static void PrepareWindow();

  // Where the record files live unless the command line names a directory.
  static std::string DataDirectory();
  // Makes `directory` ready for the record files (creating it if needed); false, with `problem`
  // set, when it cannot hold them. A host with threads also sets the saves to go behind the game
  // here (PersistentFiles::SetSavesBehind).
  static bool PrepareDataDirectory(const std::string& directory, std::string& problem);
  // The leaderboard server this host offers when neither the command line nor the settings file
  // names one; empty for none. The browser's page offers its own origin when that origin's
  // /api/health answers as gridfall-server does (web/host.js asks before the game starts).
  static std::string DefaultServer();
  // Runs after each record file has been completely replaced (the browser flushes its storage here).
  static void AfterSave();

  // The TrueType font that texts are drawn with; empty, with `problem` set, when there is none.
  static std::vector<std::uint8_t> FontBytes(std::string& problem);

  // Opens the address outside the game; the empty string when it was handed on, else what went wrong.
  static std::string OpenAddress(const std::string& address);
  // Whether the backend itself must hold frames to the target rate (the browser paces them itself).
  static bool pacesFrames();
  // Whether start-up work may run on other threads (the browser build has none).
  static bool runsThreads();
  static void Sleep(double seconds);
};

}  // namespace gridfall
