#pragma once
// `kelmo --output FILE ...`: one picture or an animation drawn into files
// without a window and without a display. Options left out come from the
// settings file, as the settings page would show them.
#include <atomic>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "cli/CommandLine.h"
#include "core/Pose.h"
#include "core/ViewRequest.h"
#include "settings/Settings.h"

namespace kelmo {

// Everything the run needs, decided from the command line and the settings
// before any file is read.
struct OutputPlan {
  QString output;
  QString model;     // the model file to read
  ViewRequest view;  // pose of a single picture; the display is the output's size
  // An animation: either increments from the view's angles, or a table file.
  bool animation = false;
  std::optional<QString> animationFile;
  std::vector<Pose> poses;  // filled for increments; for a file, by ResolveAnimation
  int firstFrame = 1;
  int lastFrame = 0;  // 0: to the end
  int fps = 25;
};

struct PlanResult {
  std::optional<OutputPlan> plan;
  std::string usageError;  // set when the options do not make sense together
};

// True when the command line asks for a run without a window: --output or
// any option that only such a run takes (planOutput then says what is missing).
bool wantsOutputRun(const CommandLine& line);

// `settings` are the values read from the settings file (readSettings).
PlanResult planOutput(const CommandLine& line, const SettingsValues& settings);

enum class RunEnd { Done, Failed, Cancelled };

// Runs the plan: reads the model (and animation file) and writes the output.
// Progress goes to `progress` when given; a failure or cancel is one line on
// `errors`. A cancel stops the model's read or the export and leaves no file.
RunEnd runOutputPlan(const OutputPlan& plan, std::FILE* errors, std::FILE* progress,
                     const std::atomic<bool>& cancel);

// The whole run as main() calls it: settings from their file, the plan, the
// run with the stop signals as a cancel and progress shown on a terminal.
// Returns the exit status: 0 done, 1 failed, 2 bad usage, 128 + the number
// of the stop signal that cancelled it.
int runOutputCommand(const CommandLine& line);

}  // namespace kelmo
