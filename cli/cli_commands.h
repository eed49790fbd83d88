#pragma once
// The subcommands of codelark-cli; each takes the arguments after its own name.

namespace codelark::cli {

int runTreeCommand(int argc, char** argv);
int runSearchCommand(int argc, char** argv);
int runRegexCommand(int argc, char** argv);
int runDeclarationCommand(int argc, char** argv);
int runRenderCommand(int argc, char** argv);
int runExportCommand(int argc, char** argv);
int runImportCommand(int argc, char** argv);
int runSyncCommand(int argc, char** argv);
int runImportSourcesCommand(int argc, char** argv);
int runCheckCommand(int argc, char** argv);

}  // namespace codelark::cli
