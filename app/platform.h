#pragma once
// The little the program needs from the operating system beyond Qt.

namespace codelark::app {

/// Whether the program runs with the effective rights of the superuser (the web engine's
/// sandbox refuses to start then).
bool runningAsSuperuser();

}  // namespace codelark::app
