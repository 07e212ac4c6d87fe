#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <QApplication>
#include <QFile>

#include "app/Application.h"
#include "cli/CommandLine.h"
#include "cli/OutputRun.h"

int main(int argc, char** argv) {
  // The arguments are ours alone: --help and --version answer without a
  // display, and Qt does not take a model named like one of its options.
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  kelmo::CommandLineAction action = kelmo::decideCommandLine("kelmo", args);
  if (action.kind == kelmo::CommandLineAction::Kind::Exit) {
    std::fputs(action.out.c_str(), stdout);
    std::fputs(action.err.c_str(), stderr);
    return action.exitCode;
  }
  // Where the program was started; save dialogs begin there.
  std::error_code startError;
  const std::filesystem::path startedIn = std::filesystem::current_path(startError);
  if (const auto folder = action.line.value("--folder")) {
    std::error_code error = startError;
    if (!error) kelmo::resolvePaths(action.line, startedIn.string());
    if (error || !std::filesystem::is_directory(*folder, error) || error) {
      std::fprintf(stderr, "kelmo: cannot work in \"%s\": %s\n", folder->c_str(),
                   error ? error.message().c_str() : "not a folder");
      return 1;
    }
    std::filesystem::current_path(*folder, error);
    if (error) {
      std::fprintf(stderr, "kelmo: cannot work in \"%s\": %s\n", folder->c_str(), error.message().c_str());
      return 1;
    }
  }
  int qtArgc = argc > 0 ? 1 : 0;
  if (kelmo::wantsOutputRun(action.line)) {
    // No window and no display: Qt Core only.
    const QCoreApplication app(qtArgc, argv);
    return kelmo::runOutputCommand(action.line);
  }
  QApplication app(qtArgc, argv);
  const QString model = action.line.model ? QFile::decodeName(action.line.model->c_str()) : QString();
  return kelmo::runKelmo(app, model, startError ? QString() : QFile::decodeName(startedIn.c_str()));
}
