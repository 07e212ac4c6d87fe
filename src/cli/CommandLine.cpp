/*
 * Turns the program's arguments into a decision: print something and exit, or go on with a parsed
 * line. decideCommandLine drives the rest: parseCommandLine matches the arguments against the
 * option table and stores the values as plain text under the long names, and the text functions
 * write the help, version or error output. Nothing here prints or checks what a value means; the
 * caller does the first and the code that uses the option the second. resolvePaths is a separate
 * step, needed before the working folder changes.
 */
#include "cli/CommandLine.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/DisplayModes.h"

namespace kelmo {

namespace {

// Names for the two trailing flags of a row. They are positional, so a row can set kFromSettings
// only after kOutputOnly.
constexpr bool kOutputOnly = true, kFromSettings = true;

constexpr std::array kOptions = {
    OptionSpec{"--help", 'h', "", "show this help and exit"},
    OptionSpec{"--version", 'V', "", "show the version and exit"},
    OptionSpec{"--output", 'o', "FILE", "draw into FILE (.png .bmp .svg .pdf .ps) and exit, no window"},
    OptionSpec{"--size", '\0', "WxH", "picture size for --output (default 1920x1080)", kOutputOnly},
    OptionSpec{"--mode", '\0', "MODE", "flat, a glasses type or a stereo format (MODE below)", kOutputOnly,
               kFromSettings},
    OptionSpec{"--reverse", '\0', "", "swap the eyes of the chosen mode", kOutputOnly, kFromSettings},
    OptionSpec{"--eye-angle", '\0', "DEG", "degrees of yaw between the eyes, 0 to 10 (default 3)",
               kOutputOnly, kFromSettings},
    OptionSpec{"--projection", '\0', "KIND",
               "parallel (the window's Projection) or vanishing (its Flight point; also perspective "
               "or central)",
               kOutputOnly, kFromSettings},
    OptionSpec{"--hidden-lines", '\0', "", "leave out the lines a mesh's faces hide", kOutputOnly,
               kFromSettings},
    OptionSpec{"--depth-cue", '\0', "", "fade a mesh's lines with their depth", kOutputOnly, kFromSettings},
    OptionSpec{"--roll", '\0', "DEG", "roll angle, -360 to 360", kOutputOnly, kFromSettings},
    OptionSpec{"--pitch", '\0', "DEG", "pitch angle, -360 to 360", kOutputOnly, kFromSettings},
    OptionSpec{"--yaw", '\0', "DEG", "yaw angle, -360 to 360", kOutputOnly, kFromSettings},
    OptionSpec{"--zoom", '\0', "PERCENT", "zoom, 1 to 300", kOutputOnly, kFromSettings},
    OptionSpec{"--animation", '\0', "FILE.ani", "write the animation of this file", kOutputOnly},
    OptionSpec{"--increments", '\0', "R,P,Y", "write an animation by these angle steps", kOutputOnly},
    OptionSpec{"--frames", '\0', "N", "frames of the increment animation, 1 to 720", kOutputOnly,
               kFromSettings},
    OptionSpec{"--fps", '\0', "N", "frame rate of a video (default 25)", kOutputOnly},
    OptionSpec{"--frame-range", '\0', "A-B", "write only frames A to B of the animation", kOutputOnly},
    OptionSpec{"--no-settings", '\0', "",
               "never read the settings file: values marked * not given are the defaults", kOutputOnly},
    OptionSpec{"--folder", '\0', "FOLDER",
               "work in FOLDER: the settings' model is read and kelmo.ps written there"},
};

// The result points into the caller's table and is good only as long as that table is. An unknown
// name gives null.
const OptionSpec* findLong(std::span<const OptionSpec> options, std::string_view name) {
  const auto it =
      std::find_if(options.begin(), options.end(), [&](const OptionSpec& o) { return o.name == name; });
  return it == options.end() ? nullptr : &*it;
}

// Rows without a short name hold '\0', which no character of a program argument can equal, so they
// are never matched here.
const OptionSpec* findShort(std::span<const OptionSpec> options, char c) {
  const auto it =
      std::find_if(options.begin(), options.end(), [&](const OptionSpec& o) { return o.shortName == c; });
  return it == options.end() ? nullptr : &*it;
}

CommandLineResult failure(std::string message) { return {std::nullopt, std::move(message)}; }

}  // namespace

std::span<const OptionSpec> commandLineOptions() { return kOptions; }

// A flag that was given yields an empty string, not nullopt; only an absent option yields nullopt.
std::optional<std::string> CommandLine::value(std::string_view name) const {
  const auto it = options.find(name);
  if (it == options.end()) return std::nullopt;
  return it->second;
}

// Goes through the arguments once and stops at the first problem, so a failure carries no partly
// filled line.
CommandLineResult parseCommandLine(std::span<const std::string_view> args,
                                   std::span<const OptionSpec> options) {
  CommandLine line;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // A lone "-" and an empty argument are too short to be options and count as the model.
    const bool looksLikeOption = !optionsEnded && arg.size() > 1 && arg[0] == '-';
    if (!looksLikeOption) {
      if (line.model) return failure("more than one model given: '" + std::string(arg) + "'");
      line.model = std::string(arg);
      continue;
    }
    // Reached only while options are still open, so a second "--" is taken as the model.
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    const OptionSpec* spec = nullptr;
    std::optional<std::string_view> inlineValue;
    if (arg.starts_with("--")) {
      // Without '=' the position is npos, and substr then takes the whole argument as the name.
      // Only the first '=' splits, so a value may hold more of them.
      const std::size_t eq = arg.find('=');
      spec = findLong(options, arg.substr(0, eq));
      if (eq != std::string_view::npos) inlineValue = arg.substr(eq + 1);
    } else if (arg.size() == 2) {
      // Short options stand alone: "-oFILE" and bundled letters are longer than two characters,
      // leave spec null and are refused as unknown.
      spec = findShort(options, arg[1]);
    }
    if (spec == nullptr) return failure("unknown option '" + std::string(arg) + "'");
    std::string value;
    if (spec->argument.empty()) {
      if (inlineValue) return failure("option '" + std::string(spec->name) + "' takes no value");
    } else if (inlineValue) {
      value = std::string(*inlineValue);
    } else if (i + 1 < args.size()) {
      // The next argument is taken whatever it looks like, so "--roll -5" gives -5. The increment
      // keeps the loop from reading it again as an option or model.
      value = std::string(args[++i]);
    } else {
      return failure("option '" + std::string(spec->name) + "' needs a value (" +
                     std::string(spec->argument) + ")");
    }
    // Stored by long name, so "-o a.png --output b.png" is one option whose value is b.png.
    line.options.insert_or_assign(std::string(spec->name), std::move(value));
  }
  return {std::move(line), {}};
}

bool takesPath(const OptionSpec& option) {
  // The prefix test also covers names with an extension such as "FILE.ani". A new path option must
  // follow this naming, or resolvePaths leaves it relative.
  return option.argument.starts_with("FILE") || option.argument == "FOLDER";
}

void resolvePaths(CommandLine& line, const std::string& cwd, std::span<const OptionSpec> options) {
  auto absolute = [&](std::string& path) {
    // An empty path stays empty; prefixed with cwd, an empty --output would name a folder and get
    // past the check for a missing file name.
    if (path.empty() || path.front() == '/') return;
    path = cwd + (cwd.ends_with('/') ? "" : "/") + path;
  };
  if (line.model) absolute(*line.model);
  for (const OptionSpec& o : options) {
    if (!takesPath(o)) continue;
    const auto it = line.options.find(o.name);
    if (it != line.options.end()) absolute(it->second);
  }
}

// Works in two passes: the first builds the left part of each row and finds the widest, the second
// pads the rows to it and wraps the help texts.
std::string usageText(std::string_view program, std::span<const OptionSpec> options) {
  std::string text = "Usage: " + std::string(program) + " [OPTIONS] [MODEL]\n";
  text +=
      "Shows a wireframe model, flat or in stereo. MODEL is shown instead of the\n"
      "model the settings name: a file of our own format, or a mesh in any format\n"
      "the Assimp library reads (OBJ, STL, PLY, OFF, glTF, GLB, 3DS, Collada, FBX\n"
      "and more), chosen by its extension.\n\n"
      "With --output nothing is shown: the picture is drawn into FILE and the\n"
      "program exits. With --animation or --increments FILE is a .mp4, .webm or\n"
      ".gif video, or a frame pattern: a picture's name holding {frame} or %d\n"
      "(the frame number), or {frame:N}, {frame:0N} or %0Nd (N digits, 1 to 9).\n\n"
      "Without MODEL, the model the settings name is drawn; so are the values of\n"
      "the options marked * that are not given: they come from the settings file\n"
      "($XDG_CONFIG_HOME/kelmo/Kelmo.ini, ~/.config/kelmo/Kelmo.ini by default),\n"
      "as the window's Adjustments page shows them. With --no-settings that file\n"
      "is never read, and they are the defaults of a first start.\n\nOptions:\n";
  std::vector<std::string> heads;
  std::size_t width = 0;
  for (const OptionSpec& o : options) {
    std::string head = "  ";
    // Rows without a short name get four spaces, the width of "-h, ", so the long names line up.
    head += o.shortName != '\0' ? std::string{'-', o.shortName} + ", " : std::string("    ");
    head += o.name;
    if (!o.argument.empty()) head += " " + std::string(o.argument);
    width = std::max(width, head.size());
    heads.push_back(std::move(head));
  }
  // The help column starts after the widest head and its mark; a help line
  // too long for 79 columns goes on below, indented to that column.
  const std::size_t column = width + 4;
  constexpr std::size_t kLineWidth = 79;
  for (std::size_t i = 0; i < options.size(); ++i) {
    std::string line =
        heads[i] + std::string(width - heads[i].size() + 2, ' ') + (options[i].fromSettings ? "* " : "  ");
    std::string_view help = options[i].help;
    while (!help.empty()) {
      std::size_t take = help.size();
      if (line.size() + take > kLineWidth) {
        // Looks back from the last position that still fits for a space to break at. With no such
        // space the rest goes out whole, and the line runs past the limit.
        const std::size_t blank = help.rfind(' ', kLineWidth > line.size() ? kLineWidth - line.size() : 0);
        if (blank != std::string_view::npos && blank > 0) take = blank;
      }
      text += line + std::string(help.substr(0, take)) + "\n";
      // Also drops the space the line was broken at; min covers the last piece, where nothing
      // follows.
      help.remove_prefix(std::min(help.size(), take + 1));
      line = std::string(column, ' ');
    }
  }
  text += "\nMODE is one of:\n ";
  std::size_t at = 1;
  for (const std::string_view name : displayModeNames()) {
    // Each name takes two characters more, a space before and a comma after; at counts what is
    // already on the line, starting with its one-space indent.
    if (at + name.size() + 2 > kLineWidth) {
      text += "\n ";
      at = 1;
    }
    text += " " + std::string(name) + ",";
    at += name.size() + 2;
  }
  // Replaces the comma after the last name.
  text.back() = '\n';
  return text;
}

std::string usageErrorText(std::string_view program, std::string_view problem) {
  const std::string name(program);
  return name + ": " + std::string(problem) + "\nTry '" + name + " --help' for more information.\n";
}

std::string versionText() { return "kelmo " KELMO_VERSION "\n"; }

// Parsing comes first, so a bad argument is an error even beside --help, and --help wins over
// --version. Both of these exit with the default status 0, bad usage with 2.
CommandLineAction decideCommandLine(std::string_view program, std::span<const std::string_view> args) {
  CommandLineAction action;
  CommandLineResult parsed = parseCommandLine(args);
  if (!parsed.line) {
    action.kind = CommandLineAction::Kind::Exit;
    action.exitCode = 2;
    action.err = usageErrorText(program, parsed.error);
    return action;
  }
  if (parsed.line->has("--help")) {
    action.kind = CommandLineAction::Kind::Exit;
    action.out = usageText(program);
    return action;
  }
  if (parsed.line->has("--version")) {
    action.kind = CommandLineAction::Kind::Exit;
    action.out = versionText();
    return action;
  }
  action.line = std::move(*parsed.line);
  return action;
}

}  // namespace kelmo
