#pragma once
// The command line: `kelmo [OPTIONS] [MODEL]`. Every option is one row of
// kOptions; the usage text and the parsing both come from that table, so an
// option is added in one place.
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kelmo {

struct OptionSpec {
  std::string_view name;      // "--help"
  char shortName;             // 'h', or '\0' for none
  std::string_view argument;  // "FILE" for an option that takes a value, empty for a flag
  std::string_view help;      // one line for the usage text
  // Taken only by a run with --output (which says so when it is missing).
  bool outputOnly = false;
  // Left out, its value comes from the settings file (or, with
  // --no-settings, from the defaults); the usage text marks it.
  bool fromSettings = false;
};

// An option whose argument is named FILE (or FILE.ext) or FOLDER takes a
// path, which is relative to the folder the command was typed in.
bool takesPath(const OptionSpec& option);

// The options the program knows, in the order the usage lists them.
std::span<const OptionSpec> commandLineOptions();

struct CommandLine {
  // Options given, by long name; a flag maps to an empty value. A later
  // occurrence of the same option replaces an earlier one.
  std::map<std::string, std::string, std::less<>> options;
  std::optional<std::string> model;  // the MODEL argument as typed

  bool has(std::string_view name) const { return options.find(name) != options.end(); }
  std::optional<std::string> value(std::string_view name) const;
};

struct CommandLineResult {
  std::optional<CommandLine> line;  // nullopt: error says why
  std::string error;
};

// args excludes the program name. "--name=value" and "--name value" both
// give a value; "--" ends the options, so a model named "-x" can be given.
CommandLineResult parseCommandLine(std::span<const std::string_view> args,
                                   std::span<const OptionSpec> options = commandLineOptions());

// Makes the model and every path option absolute against cwd (an absolute
// folder), so they keep their meaning once the program works in --folder.
void resolvePaths(CommandLine& line, const std::string& cwd,
                  std::span<const OptionSpec> options = commandLineOptions());

std::string usageText(std::string_view program, std::span<const OptionSpec> options = commandLineOptions());

// What bad usage prints on standard error, as GNU tools do: one line naming
// the problem, one pointing to --help.
std::string usageErrorText(std::string_view program, std::string_view problem);
std::string versionText();

// What main does with the arguments before any window exists.
struct CommandLineAction {
  enum class Kind { Run, Exit } kind = Kind::Run;
  int exitCode = 0;
  std::string out;  // for standard output
  std::string err;  // for standard error
  CommandLine line;
};
CommandLineAction decideCommandLine(std::string_view program, std::span<const std::string_view> args);

}  // namespace kelmo
