#pragma once
// The little the program needs from the operating system beyond Qt.

#include <cstdint>
#include <filesystem>
#include <functional>

class QObject;

namespace codelark::app {

/// Whether the program runs with the effective rights of the superuser (the web engine's
/// sandbox refuses to start then).
bool runningAsSuperuser();

/// The directory of the running program, known before the application object exists; empty
/// where the system does not tell (the caller then asks Qt once the application exists).
std::filesystem::path executableDirectory();

/// A folder in which only this user can create names, for the single-instance socket: the
/// session's runtime folder (XDG_RUNTIME_DIR) when it is the user's own and closed to everyone
/// else, otherwise a folder of the user's own, mode 0700, in the temporary folder, made when
/// missing. Empty when neither can be had (that folder taken by another user, or left open) and
/// where the system keeps local sockets out of the file system.
std::filesystem::path privateSocketDirectory();

/// Whether the process at the other end of the connected local socket `descriptor` runs as this
/// user. False when the system cannot tell; true where the socket's own access list is the check.
bool peerIsThisUser(std::intptr_t descriptor);

/// The system asking the program to stop (SIGTERM, SIGHUP, SIGINT) calls `stop` on the thread
/// of `context`, from its event loop, so that the program can end as a closed window does. The
/// signal handler itself only writes into a pipe that the event loop watches. Call it once the
/// web engine has started: it puts the default handlers back as it starts.
void watchStopSignals(QObject* context, std::function<void()> stop);

/// Runs `last` when the process ends through exit() while it is set, as the window system's
/// library does when its connection breaks at the end of the desktop session. Empty to unset.
void runBeforeExit(std::function<void()> last);

}  // namespace codelark::app
