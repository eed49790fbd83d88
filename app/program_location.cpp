#include "app/program_location.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace codelark::app {

namespace {

std::filesystem::path toPath(const QString& s) {
    return std::filesystem::path(s.toStdU16String());
}

}  // namespace

ProgramPaths locateProgramFiles() {
    std::vector<std::filesystem::path> candidates{toPath(QCoreApplication::applicationDirPath())};
    const QString userData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (!userData.isEmpty()) {
        candidates.push_back(toPath(userData));
    }
    return pathsIn(chooseDataDirectory(candidates));
}

}  // namespace codelark::app
