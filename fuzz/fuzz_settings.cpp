// Any settings file reads without a crash, and a write keeps it readable.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "library/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One file per process, named by its id so that parallel fuzzers never share one, is rewritten
    // on every run.
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("codelark-fuzz-settings-" + std::to_string(::getpid()) + ".ini");
    {
        // The inner scope closes the stream, so the bytes are on disk before SettingsFile reads
        // them.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    codelark::SettingsFile settings(path);
    (void)settings.readSetting("layout", "left", "x");
    (void)settings.readInteger("find", "mode");
    settings.writeSetting("find", "text", "value");
    // Whatever the file held before, a written value must read back unchanged.
    if (settings.readSetting("find", "text") != "value") {
        std::abort();
    }
    return 0;
}
