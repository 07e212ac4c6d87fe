#include "cli/OutputRun.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include <unistd.h>

#include <QFile>
#include <QFileInfo>

#include "animation/AnimationFile.h"
#include "animation/AnimationTable.h"
#include "animation/CellValue.h"
#include "animation/PoseSequence.h"
#include "cli/StopSignals.h"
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
constexpr int kExitFailed = 1, kExitUsage = 2;

std::optional<int> WholeNumber(std::string_view text, int low, int high) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
    return std::nullopt;
  return value;
}

std::optional<double> Decimal(std::string_view text) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

std::string Shown(const QString& path) { return QFileInfo(path).absoluteFilePath().toStdString(); }

void PrintLine(std::FILE* to, const QString& line) {
  if (to == nullptr) return;
  std::fprintf(to, "kelmo: %s\n", line.toLocal8Bit().constData());
  std::fflush(to);
}

constexpr std::string_view kOutputOnly[] = {
    "--size", "--mode",      "--reverse",    "--projection", "--roll", "--pitch",      "--yaw",
    "--zoom", "--animation", "--increments", "--frames",     "--fps",  "--frame-range"};

void PrintCancelled(std::FILE* to, const QString& output) {
  ExportProblem problem;
  problem.code = ExportProblem::Code::Cancelled;
  problem.file = ShownPath(output);
  PrintLine(to, EnglishText(problem));
}

}  // namespace

bool WantsOutputRun(const CommandLine& line) {
  return line.has("--output") || std::any_of(std::begin(kOutputOnly), std::end(kOutputOnly),
                                             [&](std::string_view n) { return line.has(n); });
}

PlanResult PlanOutput(const CommandLine& line, const SettingsValues& settings) {
  auto usage = [](std::string why) { return PlanResult{std::nullopt, std::move(why)}; };
  if (!line.has("--output")) {
    for (std::string_view name : kOutputOnly)
      if (line.has(name)) return usage("option '" + std::string(name) + "' needs --output FILE");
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
    if (*mode == "flat") {
      options.dimIndex = 0;
    } else if (*mode == "prism" || *mode == "red-green" || *mode == "red-blue") {
      options.dimIndex = 1;
      options.brilleIndex = *mode == "prism" ? 0 : *mode == "red-green" ? 1 : 2;
    } else {
      return usage("--mode is flat, prism, red-green or red-blue, not '" + *mode + "'");
    }
  }
  if (line.has("--reverse")) {
    if (options.dimIndex == 0) return usage("--reverse needs a stereo mode (prism, red-green, red-blue)");
    options.reversePr = options.reversePr || options.brilleIndex == 0;
    options.reverseRG = options.reverseRG || options.brilleIndex == 1;
    options.reverseRB = options.reverseRB || options.brilleIndex == 2;
  }
  if (const auto kind = line.value("--projection")) {
    if (*kind != "parallel" && *kind != "vanishing")
      return usage("--projection is parallel or vanishing, not '" + *kind + "'");
    options.perspIndex = *kind == "parallel" ? 1 : 0;
  }

  int width = kDefaultWidth, height = kDefaultHeight;
  if (const auto size = line.value("--size")) {
    const std::size_t x = size->find('x');
    const auto w =
        x == std::string::npos ? std::nullopt : WholeNumber(size->substr(0, x), 1, kMaxPictureSide);
    const auto h =
        x == std::string::npos ? std::nullopt : WholeNumber(size->substr(x + 1), 1, kMaxPictureSide);
    if (!w || !h)
      return usage("--size is WIDTHxHEIGHT, each from 1 to " + std::to_string(kMaxPictureSide) + ", not '" +
                   *size + "'");
    width = *w;
    height = *h;
  }
  // The output stands in for the display wherever the picture scales by it.
  plan.view.picture = {width, height};
  plan.view.screen = {width, height};
  plan.view.pose = stillPose(angles);

  if (line.has("--animation") && line.has("--increments"))
    return usage("--animation and --increments exclude each other");
  if (line.has("--frames") && !line.has("--increments")) return usage("--frames needs --increments");
  plan.animation = line.has("--animation") || line.has("--increments");
  if (!plan.animation) {
    for (std::string_view name : {"--fps", "--frame-range"})
      if (line.has(name)) return usage(std::string(name) + " needs --animation or --increments");
    const auto format = PictureFormatOf(plan.output);
    if (!format)
      return usage("cannot tell the picture format of '" + plan.output.toStdString() +
                   "': use .png, .bmp, .svg, .pdf or .ps, or give --animation or --increments");
    return PlanResult{std::move(plan), {}};
  }

  if (const auto file = line.value("--animation")) {
    plan.animationFile = QFile::decodeName(file->c_str());
  } else {
    const std::string text = *line.value("--increments");
    Increments steps;
    double* parts[] = {&steps.roll, &steps.pitch, &steps.yaw};
    std::size_t from = 0;
    for (int i = 0; i < 3; ++i) {
      const std::size_t comma = i < 2 ? text.find(',', from) : text.size();
      const auto value = comma == std::string::npos ? std::nullopt : Decimal(text.substr(from, comma - from));
      if (!value) return usage("--increments is ROLL,PITCH,YAW in degrees, not '" + text + "'");
      *parts[i] = *value;
      from = comma + 1;
    }
    int frames = shown.frames;
    if (const auto n = line.value("--frames")) {
      const SettingRange range = settingRange(&SettingsValues::frames);
      const auto value = WholeNumber(*n, range.low, range.high);
      if (!value)
        return usage("--frames needs a whole number from " + std::to_string(range.low) + " to " +
                     std::to_string(range.high) + ", not '" + *n + "'");
      frames = *value;
    }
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
    const std::size_t dash = range->find('-');
    const auto a = dash == std::string::npos ? std::nullopt : WholeNumber(range->substr(0, dash), 1, 1 << 30);
    const auto b =
        dash == std::string::npos ? std::nullopt : WholeNumber(range->substr(dash + 1), 1, 1 << 30);
    if (!a || !b || *a > *b)
      return usage("--frame-range is FIRST-LAST with 1 <= FIRST <= LAST, not '" + *range + "'");
    plan.firstFrame = *a;
    plan.lastFrame = *b;
  }
  ExportProblem problem;
  if (LooksLikeFramePattern(plan.output)) {
    if (!FramePattern::parse(plan.output, &problem)) return usage(EnglishText(problem).toStdString());
  } else if (!VideoFormatOf(plan.output)) {
    return usage(
        "an animation goes to a frame pattern with {frame} or {frame:N}, or to a .mp4, .webm or .gif "
        "file, not '" +
        plan.output.toStdString() + "'");
  }
  return PlanResult{std::move(plan), {}};
}

RunEnd RunOutputPlan(const OutputPlan& plan, std::FILE* errors, std::FILE* progress,
                     const std::atomic<bool>& cancel) {
  const OpenedModel model = openModel(QFile::encodeName(plan.model).toStdString(), plan.model.toStdString(),
                                      [&cancel](double) { return !cancel.load(); });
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
  const RenderRequest request = renderRequestFor(plan.view, model.points);
  const QSize size(plan.view.picture.width, plan.view.picture.height);
  if (!plan.animation) {
    ExportProblem problem;
    if (WritePicture(request, size, plan.output, *PictureFormatOf(plan.output), &problem))
      return RunEnd::Done;
    PrintLine(errors, EnglishText(problem));
    return RunEnd::Failed;
  }

  AnimationExportRequest job;
  job.view = request;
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
    if (fill.rows < 3) {
      PrintLine(errors, QStringLiteral("The animation file \"%1\" holds fewer than three valid data sets.")
                            .arg(QString::fromStdString(Shown(name))));
      return RunEnd::Failed;
    }
    if (fill.unreadable > 0)
      PrintLine(errors, QStringLiteral("warning: %1 data sets of \"%2\" could not be read and are left out.")
                            .arg(fill.unreadable)
                            .arg(QString::fromStdString(Shown(name))));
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
        std::fprintf(progress, "\rkelmo: frame %d/%d, %.0f s left ", p.done, p.total, p.secondsLeft);
        if (p.done == p.total) std::fputc('\n', progress);
        std::fflush(progress);
      },
      cancel);
  if (outcome.ok) return RunEnd::Done;
  if (progress != nullptr) std::fputc('\n', progress);
  PrintLine(errors, outcome.message);
  return outcome.cancelled ? RunEnd::Cancelled : RunEnd::Failed;
}

int RunOutputCommand(const CommandLine& line) {
  // From here on a stop signal cancels: the work stops and removes what it
  // began, and the exit status says which signal it was.
  catchStopSignals();
  const SettingsValues settings = readSettings(IniFile(defaultSettingsFilePath()), SettingsValues{});
  const PlanResult planned = PlanOutput(line, settings);
  if (!planned.plan) {
    std::fprintf(stderr, "kelmo: %s\n", planned.usageError.c_str());
    return kExitUsage;
  }
  switch (RunOutputPlan(*planned.plan, stderr, ::isatty(STDERR_FILENO) ? stderr : nullptr, stopRequested())) {
    case RunEnd::Done:
      return 0;
    case RunEnd::Failed:
      return kExitFailed;
    case RunEnd::Cancelled:
      break;
  }
  return stopExitCode();
}

}  // namespace kelmo
