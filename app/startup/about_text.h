#pragma once
// The about text: shown by "About" and in the text view while the root is selected.

#include <filesystem>
#include <string>

namespace codelark::app {

/// GB18030 with CR LF line ends; the last paragraph names the folder that holds the library.
std::string aboutText(const std::filesystem::path& libraryDirectory);

/// "Codelark 1.4" followed by the credit text, for the window title (GB18030).
const std::string& windowTitle();

/// The notification-area icon's tip (GB18030).
const std::string& trayTip();
/// The window's title while the library is open read-only.
const std::string& readOnlyWindowTitle();

}  // namespace codelark::app
