/*
 * Checks the command line from raw arguments to the decision to run or exit. Table-driven suites
 * feed argument lists through parseCommandLine, with resolvePaths as a second step on the parsed
 * line, and separately through decideCommandLine, and compare the results with their rows. The
 * parser and path suites pass kTestOptions, so they do not depend on which options the program
 * has; the decision tests pass no table of their own. The usage text and the manual page are
 * checked as plain text, so a change of their layout shows up here too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CommandLine.h"

namespace kelmo {
namespace {

// A table like the program's, with an option that takes a value, so the
// value rules are checked before any such option exists in the program.
constexpr std::array kTestOptions = {
    OptionSpec{"--help", 'h', "", "show this help and exit"},
    OptionSpec{"--version", 'V', "", "show the version and exit"},
    OptionSpec{"--output", 'o', "FILE", "write to FILE"},
    OptionSpec{"--zoom", '\0', "PERCENT",
               "zoom, the size of the picture against the model's own, in percent of the picture's "
               "size: 100 fits the whole model",
               true, true},
};

// One row of the parser suite. Options are keyed by the long name even when the short one was
// typed, and a flag without a value maps to the empty string: "-h" gives {"--help", ""}. In a row
// with an error, options and model are not compared.
struct ParseCase {
  // Becomes part of the gtest test name, so it must be unique within the suite and hold just
  // letters, digits and underscores.
  const char* name;
  // Views into string literals, which outlive the copies gtest makes of the row.
  std::vector<std::string_view> args;
  // The transparent comparator is part of the map's type, and two maps compare with == only if
  // their types match, so it has to agree with the parsed line's map.
  std::map<std::string, std::string, std::less<>> options;
  std::optional<std::string> model;
  std::string error;  // empty: the parse succeeds
};

// gtest finds this by argument-dependent lookup and prints the row's name in failures instead of
// its raw bytes. It has to stay in the namespace of ParseCase.
std::ostream& operator<<(std::ostream& os, const ParseCase& c) { return os << c.name; }

class ParseCommandLineTest : public ::testing::TestWithParam<ParseCase> {};

// An expected error ends the test early, because there is then no parsed line to look into.
TEST_P(ParseCommandLineTest, GivesOptionsAndModelOrTheError) {
  const ParseCase& c = GetParam();
  const CommandLineResult r = parseCommandLine(c.args, kTestOptions);
  if (!c.error.empty()) {
    EXPECT_FALSE(r.line.has_value());
    EXPECT_EQ(r.error, c.error);
    return;
  }
  // Must be an ASSERT: the lines below dereference the optional.
  ASSERT_TRUE(r.line.has_value()) << r.error;
  EXPECT_EQ(r.line->options, c.options);
  EXPECT_EQ(r.line->model, c.model);
}

// The rows fix the grammar. An inline value starts after the first '=', so "--output=a=b.png"
// yields "a=b.png". An option that needs a value takes the next argument even if it is "-x". With
// "-o a --output=b" both spellings share one key and "b" remains. After "--" even "--help" is a
// model, and "-hV" is not split into two flags.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseCommandLineTest,
    ::testing::Values(
        ParseCase{"nothing", {}, {}, std::nullopt, ""},
        ParseCase{"model_only", {"cube.obj"}, {}, "cube.obj", ""},
        ParseCase{"help_long", {"--help"}, {{"--help", ""}}, std::nullopt, ""},
        ParseCase{"help_short", {"-h"}, {{"--help", ""}}, std::nullopt, ""},
        ParseCase{"version_short", {"-V"}, {{"--version", ""}}, std::nullopt, ""},
        ParseCase{"options_around_model",
                  {"-V", "m.dat", "--help"},
                  {{"--help", ""}, {"--version", ""}},
                  "m.dat",
                  ""},
        ParseCase{"value_separate", {"--output", "a.png", "m.stl"}, {{"--output", "a.png"}}, "m.stl", ""},
        ParseCase{"value_inline", {"--output=a=b.png"}, {{"--output", "a=b.png"}}, std::nullopt, ""},
        ParseCase{"value_short", {"-o", "x.ps"}, {{"--output", "x.ps"}}, std::nullopt, ""},
        ParseCase{"value_empty_inline", {"--output="}, {{"--output", ""}}, std::nullopt, ""},
        ParseCase{"value_may_start_with_dash", {"--output", "-x"}, {{"--output", "-x"}}, std::nullopt, ""},
        ParseCase{"later_value_wins", {"-o", "a", "--output=b"}, {{"--output", "b"}}, std::nullopt, ""},
        ParseCase{"double_dash_ends_options", {"--", "--help"}, {}, "--help", ""},
        ParseCase{"lone_dash_is_a_model", {"-"}, {}, "-", ""},
        ParseCase{"unknown_long", {"--bogus"}, {}, std::nullopt, "unknown option '--bogus'"},
        ParseCase{"unknown_short", {"-x", "m.dat"}, {}, std::nullopt, "unknown option '-x'"},
        ParseCase{"prefix_is_not_abbreviation", {"--hel"}, {}, std::nullopt, "unknown option '--hel'"},
        ParseCase{"grouped_shorts_unknown", {"-hV"}, {}, std::nullopt, "unknown option '-hV'"},
        ParseCase{"flag_with_value", {"--help=yes"}, {}, std::nullopt, "option '--help' takes no value"},
        ParseCase{"missing_value",
                  {"m.dat", "--output"},
                  {},
                  std::nullopt,
                  "option '--output' needs a value (FILE)"},
        ParseCase{"two_models", {"a.obj", "b.obj"}, {}, std::nullopt, "more than one model given: 'b.obj'"}),
    [](const auto& info) { return std::string(info.param.name); });

// Fixes the column layout: the help text starts after 24 characters. For --help these are 2
// blanks, "-h, " (4), "--help" (6) and 12 blanks of padding; an option without a short name gets 4
// blanks in place of "-h, ".
TEST(UsageText, ListsEveryOptionOfTheTableWithItsArgumentAndHelp) {
  const std::string usage = usageText("kelmo", kTestOptions);
  EXPECT_TRUE(usage.starts_with("Usage: kelmo [OPTIONS] [MODEL]\n"));
  EXPECT_NE(usage.find("  -h, --help            show this help and exit\n"), std::string::npos) << usage;
  EXPECT_NE(usage.find("  -V, --version         show the version and exit\n"), std::string::npos) << usage;
  EXPECT_NE(usage.find("  -o, --output FILE     write to FILE\n"), std::string::npos) << usage;
  // The "* " mark takes the last two of the 24 columns, so the help stays aligned. The first line
  // is 24 + 54 = 78 characters long; the next word, "in", would make it 81, beyond the 79 checked
  // below, so it wraps.
  EXPECT_NE(usage.find("      --zoom PERCENT  * zoom, the size of the picture against the model's own,\n"
                       "                        in percent of the picture's size: 100 fits the whole\n"
                       "                        model\n"),
            std::string::npos)
      << "a value from the settings is marked; a long help goes on below, in its column\n"
      << usage;
}

TEST(UsageText, ProgramTableHasUniqueNamesAndAHelpLineEach) {
  const std::string usage = usageText("kelmo");
  // Measures each line from its start to the newline, not counting the newline itself: 79
  // characters pass, 80 fail.
  for (std::size_t at = 0, end = 0; at < usage.size(); at = end + 1) {
    end = usage.find('\n', at);
    EXPECT_LE(end - at, 79U) << usage.substr(at, end - at);
  }
  const auto options = commandLineOptions();
  for (std::size_t i = 0; i < options.size(); ++i) {
    EXPECT_TRUE(options[i].name.starts_with("--")) << options[i].name;
    EXPECT_FALSE(options[i].help.empty()) << options[i].name;
    // Starting at i + 1 compares each pair once and no option with itself.
    for (std::size_t j = i + 1; j < options.size(); ++j) {
      EXPECT_NE(options[i].name, options[j].name);
      // '\0' stands for no short name, and several options may share it.
      if (options[i].shortName != '\0') {
        EXPECT_NE(options[i].shortName, options[j].shortName);
      }
    }
  }
}

// The manual page describes every option of the table, so an option added
// there without its description is caught.
TEST(UsageText, TheManualPageDescribesEveryOption) {
  // The macro must expand to a string literal, since it is joined to the path by literal
  // concatenation.
  std::ifstream file(KELMO_SOURCE_DIR "/packaging/kelmo.1");
  ASSERT_TRUE(file.is_open());
  // The heads of the entries: each line after a ".TP".
  std::string heads;
  // previous is updated after the body, so the body sees a line together with the one before it.
  // The added newline also guarantees that a name at the very end of heads has a character after
  // it, which the check below reads.
  for (std::string line, previous; std::getline(file, line); previous = line)
    if (previous == ".TP") heads += line + "\n";
  for (const OptionSpec& o : commandLineOptions()) {
    // In the page's source every '-' of an option is written as backslash, minus.
    std::string written;
    // Turns "--output" into "\-\-output", the form searched for in the heads.
    for (const char c : o.name) written += c == '-' ? std::string("\\-") : std::string(1, c);
    bool found = false;
    // Goes on to later matches until one is a whole name. A search for "--frame" would also hit
    // the head of "--frame-range", and that must not count as its entry.
    for (std::size_t at = heads.find(written); at != std::string::npos && !found;
         at = heads.find(written, at + 1)) {
      // Stays in range, since a match ends at the latest just before the final newline of heads.
      const char after = heads[at + written.size()];
      // A letter, a digit or a backslash means that the name goes on; the backslash would begin
      // the next escaped minus. The cast is needed because isalnum is undefined for negative char
      // values.
      found = !std::isalnum(static_cast<unsigned char>(after)) && after != '\\';
    }
    EXPECT_TRUE(found) << o.name << " has no entry of its own";
  }
  // Reading to the end left the fail bit set, and seekg does nothing while it is set, so clear has
  // to come first.
  file.clear();
  file.seekg(0);
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  const std::string page((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  for (const char* section : {".SH OPTIONS", ".SH EXIT STATUS", ".SS On the Viewing page's picture"})
    EXPECT_NE(page.find(section), std::string::npos) << section;
}

// A row without a model or without --output expects nullopt there, so resolving must not invent a
// path.
struct ResolveCase {
  const char* name;
  std::vector<std::string_view> args;
  std::string cwd;
  std::optional<std::string> model;
  std::optional<std::string> output;
};

std::ostream& operator<<(std::ostream& os, const ResolveCase& c) { return os << c.name; }

class ResolvePathsTest : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(ResolvePathsTest, RelativePathsBecomeAbsoluteAgainstTheCallersFolder) {
  const ResolveCase& c = GetParam();
  // Not const, because resolvePaths changes the parsed line in place.
  CommandLineResult r = parseCommandLine(c.args, kTestOptions);
  ASSERT_TRUE(r.line.has_value()) << r.error;
  resolvePaths(*r.line, c.cwd, kTestOptions);
  EXPECT_EQ(r.line->model, c.model);
  EXPECT_EQ(r.line->value("--output"), c.output);
}

// A relative path is joined to the folder with exactly one slash, whether or not the folder ends
// in one, and ".." is not folded: "/tmp/" and "../a.stl" give "/tmp/../a.stl".
INSTANTIATE_TEST_SUITE_P(
    Cases, ResolvePathsTest,
    ::testing::Values(
        ResolveCase{"relative_model", {"cube.obj"}, "/home/u/models", "/home/u/models/cube.obj", {}},
        ResolveCase{"cwd_with_slash", {"../a.stl"}, "/tmp/", "/tmp/../a.stl", {}},
        ResolveCase{"absolute_kept", {"/srv/x.glb", "-o", "/o.png"}, "/home", "/srv/x.glb", "/o.png"},
        ResolveCase{"file_option_too", {"-o", "out/a.png"}, "/w", std::nullopt, "/w/out/a.png"},
        ResolveCase{"no_model_no_change", {"--help"}, "/w", std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The argument's placeholder word marks a path here: FILE and FOLDER do, WxH and an empty word do
// not.
TEST(TakesPath, FileAndFolderArgumentsArePaths) {
  EXPECT_TRUE(takesPath(OptionSpec{"--output", 'o', "FILE", ""}));
  EXPECT_TRUE(takesPath(OptionSpec{"--folder", '\0', "FOLDER", ""}));
  EXPECT_FALSE(takesPath(OptionSpec{"--size", '\0', "WxH", ""}));
  EXPECT_FALSE(takesPath(OptionSpec{"--help", 'h', "", ""}));
}

struct DecideCase {
  const char* name;
  std::vector<std::string_view> args;
  CommandLineAction::Kind kind;
  int exitCode;
  bool usageOnStdout;
  bool tryHelpOnStderr;  // bad usage: one line naming it, one pointing to --help, no usage text
};

std::ostream& operator<<(std::ostream& os, const DecideCase& c) { return os << c.name; }

class DecideCommandLineTest : public ::testing::TestWithParam<DecideCase> {};

TEST_P(DecideCommandLineTest, ExitsOrRunsWithTheRightStreamsAndCode) {
  const DecideCase& c = GetParam();
  const CommandLineAction a = decideCommandLine("kelmo", c.args);
  EXPECT_EQ(a.kind, c.kind);
  EXPECT_EQ(a.exitCode, c.exitCode);
  // Compares two bools, so a usage text that appears where none is expected fails as well as a
  // missing one.
  EXPECT_EQ(a.out.find("Usage: kelmo") != std::string::npos, c.usageOnStdout) << a.out;
  EXPECT_EQ(a.err.find("Usage: kelmo"), std::string::npos) << a.err;
  // The leading newline in the pattern requires an ended line before the hint; with the count of
  // two below, that is exactly one error line.
  EXPECT_EQ(a.err.ends_with("\nTry 'kelmo --help' for more information.\n"), c.tryHelpOnStderr) << a.err;
  if (c.tryHelpOnStderr) {
    EXPECT_EQ(std::count(a.err.begin(), a.err.end(), '\n'), 2) << a.err;
  }
}

using K = CommandLineAction::Kind;
// Asking for help exits with 0 even when a model is given, while bad usage exits with 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecideCommandLineTest,
    ::testing::Values(DecideCase{"no_arguments", {}, K::Run, 0, false, false},
                      DecideCase{"model", {"cube.obj"}, K::Run, 0, false, false},
                      DecideCase{"help", {"--help"}, K::Exit, 0, true, false},
                      DecideCase{"help_wins_over_model", {"m.obj", "-h"}, K::Exit, 0, true, false},
                      DecideCase{"unknown", {"--nope"}, K::Exit, 2, false, true},
                      DecideCase{"two_models", {"a", "b"}, K::Exit, 2, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DecideCommandLine, VersionIsOneLineOnStdout) {
  const CommandLineAction a = decideCommandLine("kelmo", std::vector<std::string_view>{"--version"});
  EXPECT_EQ(a.kind, CommandLineAction::Kind::Exit);
  EXPECT_EQ(a.exitCode, 0);
  EXPECT_TRUE(a.err.empty());
  ASSERT_TRUE(a.out.starts_with("kelmo ")) << a.out;
  // The first newline must be the last character, so there is exactly one line. On an empty string
  // size() - 1 would wrap round to npos and match, which the ASSERT above rules out.
  EXPECT_EQ(a.out.find('\n'), a.out.size() - 1) << a.out;
}

TEST(DecideCommandLine, UnknownOptionNamesItOnStderr) {
  const CommandLineAction a = decideCommandLine("kelmo", std::vector<std::string_view>{"--frobnicate"});
  EXPECT_TRUE(a.out.empty());
  EXPECT_EQ(a.err, "kelmo: unknown option '--frobnicate'\nTry 'kelmo --help' for more information.\n");
}

// The decision leaves a relative path as it is; making it absolute is the separate step of
// resolvePaths.
TEST(DecideCommandLine, ModelIsPassedOnAsTyped) {
  const CommandLineAction a =
      decideCommandLine("kelmo", std::vector<std::string_view>{"../my models/ship.glb"});
  ASSERT_EQ(a.kind, CommandLineAction::Kind::Run);
  EXPECT_EQ(a.line.model, "../my models/ship.glb");
}

}  // namespace
}  // namespace kelmo
