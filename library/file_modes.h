#pragma once
// Who may read the files the program makes. The library's files get the user's umask but never
// more than 0644 (owner writes, others at most read), so the folder's own mode decides who else
// may read a library; the rendered page of the shown code is the user's alone (0600).

#include <cstdio>
#include <filesystem>

namespace codelark {

/// Sets a file this program has just made to 0644 as the user's umask narrows it. Nothing where
/// the system has no such modes.
void limitNewFileMode(const std::filesystem::path& file);

/// Opens a file for writing, made or emptied, that only the user may read or write (also when
/// it was there before, with another mode), never through a symbolic link; nullptr on failure.
std::FILE* openPrivateFileForWriting(const std::filesystem::path& file);

}  // namespace codelark
