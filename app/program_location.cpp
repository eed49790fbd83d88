#include "app/program_location.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace codelark::app {

namespace {

std::filesystem::path toPath(const QString& s) {
    return std::filesystem::path(s.toStdU16String());
}

// Asks the file system without writing anything into a directory that exists: a second start
// on a running program's directory must leave no trace there.
bool writableDirectory(const std::filesystem::path& path) {
    const QString dir = QString::fromStdU16String(path.u16string());
    if (dir.isEmpty() || (!QFileInfo(dir).isDir() && !QDir().mkpath(dir))) {
        return false;
    }
    const QFileInfo info(dir);
    return info.isDir() && info.isWritable();
}

}  // namespace

ProgramPaths locateProgramFiles(const std::filesystem::path& programDirectory) {
    const QString userData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return choosePaths(programDirectory, isInstalledProgram(programDirectory),
                       userData.isEmpty() ? std::filesystem::path() : toPath(userData),
                       writableDirectory);
}

}  // namespace codelark::app
