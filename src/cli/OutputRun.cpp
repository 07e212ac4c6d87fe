/*
 * Carries out a run without a window, drawing a model into a picture, numbered frames or a video.
 * runOutputCommand installs the signal handling, has planOutput merge the command line with the
 * stored settings into an OutputPlan, and hands that to runOutputPlan, which reads the model and
 * writes the output. planOutput finds the usage errors before the model or an animation file is
 * opened; failures after that come from the run itself. One cancel flag is passed through reading
 * and exporting, and the end of the run becomes the exit status.
 */
#include "cli/OutputRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>
#include <utility>

#include <unistd.h>

#include <QFile>
#include <QFileInfo>

#include "animation/AnimationFile.h"
#include "animation/AnimationTable.h"
#include "animation/CellValue.h"
#include "animation/PoseSequence.h"
#include "cli/StopSignals.h"
#include "core/DisplayModes.h"
#include "export/AnimationExport.h"
#include "export/FramePattern.h"
#include "export/PictureExport.h"
#include "export/VideoEncoder.h"
#include "fileio/ReadFile.h"
#include "model/NumberGrammar.h"
#include "model/mesh/ModelOpening.h"
#include "render/ViewRender.h"
#include "settings/IniFile.h"

namespace kelmo {
namespace {

constexpr int kDefaultWidth = 1920, kDefaultHeight = 1080;
// Bad usage has the same status here as in decideCommandLine.
constexpr int kExitFailed = 1, kExitUsage = 2;

// Every number on the command line is read by the grammar the window's
// fields and the files use, so "+5" and "5.0" mean what they mean there; a
// whole number is one whose value is whole.
std::optional<int> WholeNumber(std::string_view text, int low, int high) {
  const std::optional<double> value = parseDecimal(text);
  // The range is tested before the cast, because converting a double that does not fit an int is
  // undefined.
  if (!value || *value != std::trunc(*value) || *value < low || *value > high) return std::nullopt;
  return static_cast<int>(*value);
}

// "AxB" or "A-B" as two whole numbers: the first number ends where the
// grammar says, so a sign or exponent of its own never reads as the
// separator.
std::optional<std::pair<int, int>> WholeNumberPair(std::string_view text, char separator, int low, int high) {
  const std::size_t end = decimalPrefixLength(text);
  // Refuses text without a leading number, with nothing after it, or with another separator. For
  // "10-20" the first number ends at 2, where the '-' stands, and "20" is read from 3 on.
  if (end == 0 || end >= text.size() || text[end] != separator) return std::nullopt;
  const auto a = WholeNumber(text.substr(0, end), low, high);
  const auto b = WholeNumber(text.substr(end + 1), low, high);
  if (!a || !b) return std::nullopt;
  return std::pair{*a, *b};
}

QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

std::string Shown(const QString& path) { return QFileInfo(path).absoluteFilePath().toStdString(); }

// A null stream means silence. The text is converted to the locale's encoding for the terminal,
// and flushed so that it appears at once.
void PrintLine(std::FILE* to, const QString& line) {
  if (to == nullptr) return;
  std::fprintf(to, "kelmo: %s\n", line.toLocal8Bit().constData());
  std::fflush(to);
}

// The values the run takes for what is not given: the settings file's, or
// with --no-settings those of a first start, without reading the file.
SettingsValues StoredSettings(const CommandLine& line) {
  // An unnamed file reads as one that does not exist: every value its default.
  const IniFile file(line.has("--no-settings") ? QString() : defaultSettingsFilePath());
  return readSettings(file, SettingsValues{});
}

// Goes through EnglishText, as the messages of a cancelled picture export do, so the wording is
// kept in one place.
void PrintCancelled(std::FILE* to, const QString& output) {
  ExportProblem problem;
  problem.code = ExportProblem::Code::Cancelled;
  problem.file = ShownPath(output);
  PrintLine(to, EnglishText(problem));
}

}  // namespace

// True even when only an option that needs --output was given. planOutput then names that option
// as the error; otherwise the window would open and the option be silently ignored.
bool wantsOutputRun(const CommandLine& line) {
  const auto options = commandLineOptions();
  return line.has("--output") || std::any_of(options.begin(), options.end(), [&](const OptionSpec& o) {
           return o.outputOnly && line.has(o.name);
         });
}

// Starts from the stored settings and lets each given option override them, then checks the output
// name against the kind of run. The order matters: --reverse needs the mode already chosen, and
// the increment poses need the final angles.
PlanResult planOutput(const CommandLine& line, const SettingsValues& settings) {
  auto usage = [](std::string why) { return PlanResult{std::nullopt, std::move(why)}; };
  if (!line.has("--output")) {
    // Names the first such option in table order, not in the order typed.
    for (const OptionSpec& o : commandLineOptions())
      if (o.outputOnly && line.has(o.name))
        return usage("option '" + std::string(o.name) + "' needs --output FILE");
    return usage("no --output given");
  }
  OutputPlan plan;
  plan.output = QFile::decodeName(line.value("--output")->c_str());
  if (plan.output.isEmpty()) return usage("--output needs a file name");
  plan.model = line.model ? QFile::decodeName(line.model->c_str()) : settings.dataFileName;

  // The settings page as the controls would show the stored values.
  const SettingsValues shown = clampedToRanges(settings);
  ViewAngles angles{shown.angleRoll, shown.anglePitch, shown.angleYaw, shown.zoom};
  DisplayOptions& options = plan.view.options;
  options.dimIndex = shown.dimIndex;
  options.perspIndex = shown.perspIndex;
  options.brilleIndex = shown.brilleIndex;
  options.reverseRG = shown.reverseRG;
  options.reverseRB = shown.reverseRB;
  options.reversePr = shown.reversePr;
  // The two flags can only switch these on; a stored true stays true without them.
  options.hiddenLines = shown.hiddenLines || line.has("--hidden-lines");
  options.depthCue = shown.depthCue || line.has("--depth-cue");
  options.stereoFormat = shown.stereoFormat;
  options.reverseEyes = shown.reverseEyes;
  options.eyeAngle = shown.eyeAngle;

  // Ties each angle option to the variable it overwrites and to the range of its control, so the
  // limits and the error text come from one source.
  struct AngleOption {
    std::string_view name;
    int* value;
    SettingRange range;  // the control's
  };
  for (const AngleOption& o :
       {AngleOption{"--roll", &angles.roll, settingRange(&SettingsValues::angleRoll)},
        AngleOption{"--pitch", &angles.pitch, settingRange(&SettingsValues::anglePitch)},
        AngleOption{"--yaw", &angles.yaw, settingRange(&SettingsValues::angleYaw)},
        AngleOption{"--zoom", &angles.zoomPercent, settingRange(&SettingsValues::zoom)}}) {
    if (const auto text = line.value(o.name)) {
      const auto value = WholeNumber(*text, o.range.low, o.range.high);
      if (!value)
        return usage(std::string(o.name) + " needs a whole number from " + std::to_string(o.range.low) +
                     " to " + std::to_string(o.range.high) + ", not '" + *text + "'");
      *o.value = *value;
    }
  }
  if (const auto mode = line.value("--mode")) {
    const std::optional<DisplayModeId> id = displayModeNamed(*mode);
    if (!id) {
      std::string names;
      for (const std::string_view name : displayModeNames())
        names += (names.empty() ? "" : ", ") + std::string(name);
      return usage("--mode is one of " + names + "; not '" + *mode + "'");
    }
    const DisplayModeRow& row = displayModeRow(*id);
    // Index 0 is flat and 1 is stereo; the check for --reverse below relies on this.
    options.dimIndex = row.layout == EyeLayout::Single ? 0 : 1;
    // Drops a format taken from the settings, which would otherwise remain set beside a flat or
    // glasses mode chosen here.
    options.stereoFormat.reset();
    if (isStereoFormat(row)) {
      options.stereoFormat = row.id;
    } else if (row.glassesIndex != kNotByGlasses) {
      options.brilleIndex = row.glassesIndex;
    }
  }
  // Sets the swap rather than toggling it, so a mode already stored as reversed stays reversed.
  if (line.has("--reverse")) {
    if (options.dimIndex == 0) return usage("--reverse needs a stereo mode, not flat");
    // Each kind of mode keeps its own swap flag, so the one to set depends on the mode now in
    // effect, whether from --mode or the settings.
    switch (displayModeOf(options).reverse) {
      case ReverseBy::Prisms:
        options.reversePr = true;
        break;
      case ReverseBy::RedGreen:
        options.reverseRG = true;
        break;
      case ReverseBy::RedBlue:
        options.reverseRB = true;
        break;
      case ReverseBy::Eyes:
        options.reverseEyes = true;
        break;
      // The option is accepted for such a mode and changes nothing.
      case ReverseBy::Nothing:
        break;
    }
  }
  if (const auto text = line.value("--eye-angle")) {
    const std::optional<double> angle = parseDecimal(*text);
    // Fractions such as 2.5 are allowed here, unlike for the other angles.
    if (!angle || *angle < 0 || *angle > kMaxEyeAngle)
      return usage("--eye-angle needs degrees from 0 to 10, not '" + *text + "'");
    options.eyeAngle = *angle;
  }
  if (const auto kind = line.value("--projection")) {
    // The window calls them Projection and Flight point; the other names are
    // the ones people know the vanishing-point projection by.
    const bool vanishing = *kind == "vanishing" || *kind == "perspective" || *kind == "central";
    if (*kind != "parallel" && !vanishing)
      return usage("--projection is parallel, or vanishing (also perspective or central), not '" + *kind +
                   "'");
    // The index counts the vanishing point as 0 and parallel as 1.
    options.perspIndex = vanishing ? 0 : 1;
  }

  int width = kDefaultWidth, height = kDefaultHeight;
  if (const auto size = line.value("--size")) {
    const auto wh = WholeNumberPair(*size, 'x', 1, kMaxPictureSide);
    if (!wh)
      return usage("--size is WIDTHxHEIGHT, each from 1 to " + std::to_string(kMaxPictureSide) + ", not '" +
                   *size + "'");
    std::tie(width, height) = *wh;
  }
  // The output stands in for the display wherever the picture scales by it.
  plan.view.picture = {width, height};
  plan.view.screen = {width, height};
  // Made only now, after the angle options have replaced the stored values.
  plan.view.pose = stillPose(angles);

  if (line.has("--animation") && line.has("--increments"))
    return usage("--animation and --increments exclude each other");
  if (line.has("--frames") && !line.has("--increments")) return usage("--frames needs --increments");
  plan.animation = line.has("--animation") || line.has("--increments");
  // A mistyped pattern is bad usage however the name is meant, and
  // numbered frames only come from an animation.
  ExportProblem problem;
  const bool pattern = looksLikeFramePattern(plan.output);
  if (pattern && !FramePattern::parse(plan.output, &problem))
    return usage(EnglishText(problem).toStdString());
  // Numbered frames are pictures, so the pattern needs a picture extension; a video extension is
  // refused here.
  if (pattern && !pictureFormatOf(plan.output)) {
    problem.code = ExportProblem::Code::PatternExtension;
    problem.file = plan.output;
    return usage(EnglishText(problem).toStdString());
  }
  if (pattern && !plan.animation)
    return usage("'" + plan.output.toStdString() + "' is a frame pattern: give --animation or --increments");
  if (!plan.animation) {
    // These two shape an animation only, so with a still they are an error rather than ignored.
    for (std::string_view name : {"--fps", "--frame-range"})
      if (line.has(name)) return usage(std::string(name) + " needs --animation or --increments");
    // What is left here is a still, whose extension must name a picture format; runOutputPlan
    // dereferences the same lookup without asking again.
    const auto format = pictureFormatOf(plan.output);
    if (!format)
      return usage("cannot tell the picture format of '" + plan.output.toStdString() +
                   "': use .png, .bmp, .svg, .pdf or .ps, or give --animation or --increments");
    return PlanResult{std::move(plan), {}};
  }

  // The animation file is only named here. runOutputPlan opens it, so an unreadable file is a
  // failed run and not bad usage.
  if (const auto file = line.value("--animation")) {
    plan.animationFile = QFile::decodeName(file->c_str());
  } else {
    const std::string text = *line.value("--increments");
    Increments steps;
    double* parts[] = {&steps.roll, &steps.pitch, &steps.yaw};
    std::size_t from = 0;
    // Splits at the first two commas and lets the third part run to the end. For "5,0,-10" the
    // commas are at 1 and 3, so the parts start at 0, 2 and 4. A missing comma gives no value and
    // ends in the usage error.
    for (int i = 0; i < 3; ++i) {
      const std::size_t comma = i < 2 ? text.find(',', from) : text.size();
      const auto value =
          comma == std::string::npos ? std::nullopt : parseDecimal(text.substr(from, comma - from));
      if (!value) return usage("--increments is ROLL,PITCH,YAW in degrees, not '" + text + "'");
      *parts[i] = *value;
      from = comma + 1;
    }
    int frames = shown.frames;
    if (const auto n = line.value("--frames")) {
      // An animation of no frames would write nothing at all.
      SettingRange range = settingRange(&SettingsValues::frames);
      // Raises only the lower limit; the upper one stays that of the control.
      range.low = std::max(range.low, 1);
      const auto value = WholeNumber(*n, range.low, range.high);
      if (!value)
        return usage("--frames needs a whole number from " + std::to_string(range.low) + " to " +
                     std::to_string(range.high) + ", not '" + *n + "'");
      frames = *value;
    }
    // Increment poses are complete at this point, while those of an animation file have to wait
    // until it is read.
    plan.poses = incrementPoses(angles, steps, frames);
  }
  if (const auto fps = line.value("--fps")) {
    const auto value = WholeNumber(*fps, 1, kMaxFramesPerSecond);
    if (!value)
      return usage("--fps needs a whole number from 1 to " + std::to_string(kMaxFramesPerSecond) + ", not '" +
                   *fps + "'");
    plan.fps = *value;
  }
  if (const auto range = line.value("--frame-range")) {
    // Only the order of the two is checked, since the length of an animation file is not known
    // before it is read.
    const auto ab = WholeNumberPair(*range, '-', 1, 1 << 30);
    if (!ab || ab->first > ab->second)
      return usage("--frame-range is FIRST-LAST with 1 <= FIRST <= LAST, not '" + *range + "'");
    std::tie(plan.firstFrame, plan.lastFrame) = *ab;
  }
  // An animation goes either into numbered frames or into a video; the patterns were checked
  // above, so any other name must be a video's.
  if (!pattern && !VideoFormatOf(plan.output)) {
    problem.code = ExportProblem::Code::NeitherPatternNorVideo;
    problem.file = plan.output;
    return usage(EnglishText(problem).toStdString());
  }
  return PlanResult{std::move(plan), {}};
}

// Expects a plan from planOutput. A null errors or progress stream silences that output, and
// cancel is read throughout the run.
RunEnd runOutputPlan(const OutputPlan& plan, std::FILE* errors, std::FILE* progress,
                     const std::atomic<bool>& cancel) {
  OpenOptions options;
  // Passed by address, so the flag must outlive the read. The progress callback below watches the
  // same flag and returns false to stop.
  options.stop = &cancel;
  // A mesh's faces are drawn through only for hidden lines and depth cue.
  options.reader.faces = plan.view.options.hiddenLines || plan.view.options.depthCue;
  const OpenedModel model = openModel(
      QFile::encodeName(plan.model).toStdString(), plan.model.toStdString(),
      [&cancel](double) { return !cancel.load(); }, options);
  // A cancel during the read ends the run before anything is written.
  if (model.status == OpenedModel::Status::Cancelled || cancel.load()) {
    PrintCancelled(errors, plan.output);
    return RunEnd::Cancelled;
  }
  if (model.status != OpenedModel::Status::Ok) {
    PrintLine(errors, model.message.empty() ? QStringLiteral("cannot read the model \"%1\"").arg(plan.model)
                                            : FromUtf8(model.message));
    return RunEnd::Failed;
  }
  // Drawn anyway; a script still learns what is missing.
  if (!model.notice.empty()) PrintLine(errors, FromUtf8(model.notice));
  // The faces are passed by pointer, so model has to stay alive as long as request is used.
  const RenderRequest request = renderRequestFor(plan.view, model.points, &model.faces);
  const QSize size(plan.view.picture.width, plan.view.picture.height);
  if (!plan.animation) {
    ExportProblem problem;
    // The format can be dereferenced because planOutput refuses a still whose extension it does
    // not know.
    if (writePicture(request, size, plan.output, *pictureFormatOf(plan.output), &problem, &cancel))
      return RunEnd::Done;
    PrintLine(errors, EnglishText(problem));
    return problem.code == ExportProblem::Code::Cancelled ? RunEnd::Cancelled : RunEnd::Failed;
  }

  AnimationExportRequest job;
  job.view = request;
  // Empty for an animation file, whose poses are filled in below.
  job.poses = plan.poses;
  if (plan.animationFile) {
    const QString& name = *plan.animationFile;
    const FileContent bytes = readWholeFile(QFile::encodeName(name).toStdString());
    if (!bytes.ok()) {
      PrintLine(errors,
                QStringLiteral("Cannot read the animation file \"%1\": %2.")
                    .arg(QString::fromStdString(Shown(name)), QString::fromLocal8Bit(bytes.reason())));
      return RunEnd::Failed;
    }
    const AnimationFileContent content = parseAnimationFile(bytes.bytes);
    // The table as the editor holds it: every number in the cell text the
    // editor writes, read back by the cell rule.
    AnimationTable table;
    const TableFill fill = fillTable(table, content);
    // Counts the rows that reached the table, so a longer file with too many unreadable sets fails
    // as well.
    if (fill.rows < 3) {
      PrintLine(errors, QStringLiteral("The animation file \"%1\" holds fewer than three valid data sets.")
                            .arg(QString::fromStdString(Shown(name))));
      return RunEnd::Failed;
    }
    // Only a warning: the run goes on with the rows that were read.
    if (fill.unreadable > 0)
      PrintLine(errors, QStringLiteral("warning: %1 data sets of \"%2\" could not be read and are left out.")
                            .arg(fill.unreadable)
                            .arg(QString::fromStdString(Shown(name))));
    // A file that does not say whether to align with the flight path is taken as not aligned.
    job.poses = tablePoses(table, content.flightPathAlign.value_or(false));
  }
  job.firstFrame = plan.firstFrame;
  job.lastFrame = plan.lastFrame;
  job.size = size;
  job.fps = plan.fps;
  job.output = plan.output;

  const ExportOutcome outcome = ExportAnimation(
      job,
      [progress](const ExportProgress& p) {
        if (progress == nullptr) return;
        // The carriage return redraws the same line for each report; the newline follows only with
        // the last frame.
        std::fprintf(progress, "\rkelmo: frame %d/%d, %.0f s left ", p.done, p.total, p.secondsLeft);
        if (p.done == p.total) std::fputc('\n', progress);
        std::fflush(progress);
      },
      cancel);
  if (outcome.ok) return RunEnd::Done;
  // Moves off the progress line, which has no newline yet, so the message does not run into it.
  if (progress != nullptr) std::fputc('\n', progress);
  PrintLine(errors, outcome.message);
  return outcome.cancelled ? RunEnd::Cancelled : RunEnd::Failed;
}

// Gives 0 when the output was written, 1 when the run failed and 2 for bad usage; a cancelled run
// takes its status from the signal.
int runOutputCommand(const CommandLine& line) {
  // From here on a stop signal cancels: the work stops and removes what it
  // began, and the exit status says which signal it was.
  catchStopSignals();
  const PlanResult planned = planOutput(line, StoredSettings(line));
  if (!planned.plan) {
    std::fputs(usageErrorText("kelmo", planned.usageError).c_str(), stderr);
    return kExitUsage;
  }
  // Progress goes out only when standard error is a terminal, which keeps the redrawn lines out of
  // logs and pipes.
  switch (runOutputPlan(*planned.plan, stderr, ::isatty(STDERR_FILENO) ? stderr : nullptr, stopRequested())) {
    case RunEnd::Done:
      return 0;
    case RunEnd::Failed:
      return kExitFailed;
    case RunEnd::Cancelled:
      // Leaves the switch for the signal's exit status below.
      break;
  }
  return stopExitCode();
}

}  // namespace kelmo
