/*
 * Checks how planOutput joins a parsed command line with stored settings into a plan for the
 * output, or refuses it with a usage error. Each test builds its line with Parsed and its settings
 * with Stored, then compares the view, poses, frame range and rate in the plan, or looks for a
 * telling part of the message. Stored is the common baseline: an expected value that no option
 * explains comes from there or from a default. The tests create no files; names such as "fly.ani"
 * are just text here.
 */
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "animation/PoseSequence.h"
#include "cli/OutputRun.h"

namespace kelmo {
namespace {

// Parses without a table argument, unlike the parser's own tests. A failed parse is recorded with
// EXPECT, since ASSERT cannot be used in a function that returns a value, and the caller goes on
// with an empty command line.
CommandLine Parsed(std::vector<std::string_view> args) {
  const CommandLineResult r = parseCommandLine(args);
  EXPECT_TRUE(r.line.has_value()) << r.error;
  return r.line.value_or(CommandLine{});
}

// The baseline for the expected values below: changing a number here means changing the rows that
// rely on it, such as the angles {10, -20, 360, 150}.
SettingsValues Stored() {
  SettingsValues s;
  s.dataFileName = QStringLiteral("Stored.dat");
  s.angleRoll = 10;
  s.anglePitch = -20;
  s.angleYaw = 400;  // the spin control shows 360
  s.zoom = 150;
  // Read back by the increments test, where a line without --frames must give 30 poses.
  s.frames = 30;
  s.dimIndex = 1;
  s.brilleIndex = 1;
  s.perspIndex = 0;
  // Stays true in the expected options of the next table, whatever mode is given, because
  // --reverse there touches just the flag of the chosen mode.
  s.reverseRB = true;
  return s;
}

TEST(OutputPlanTest, OptionsLeftOutComeFromTheSettingsAsTheControlsShowThem) {
  const PlanResult r = planOutput(Parsed({"--output", "out.png"}), Stored());
  // Stops the test before the plan is dereferenced, and shows the usage error as the reason.
  ASSERT_TRUE(r.plan) << r.usageError;
  const OutputPlan& p = *r.plan;
  EXPECT_EQ(p.model, QStringLiteral("Stored.dat"));
  EXPECT_EQ(p.view.pose, stillPose(ViewAngles{10, -20, 360, 150}));
  EXPECT_EQ(p.view.options.dimIndex, 1);
  EXPECT_EQ(p.view.options.brilleIndex, 1);
  EXPECT_EQ(p.view.options.perspIndex, 0);
  EXPECT_TRUE(p.view.options.reverseRB);
  // Without --size the picture is 1920 by 1080. The outer parentheses keep the macro from
  // splitting the braces at the comma.
  EXPECT_EQ(p.view.picture, (PictureSize{1920, 1080}));
  EXPECT_EQ(p.view.screen, p.view.picture) << "the output stands in for the display";
  EXPECT_FALSE(p.animation);
}

TEST(OutputPlanTest, OptionsGivenReplaceTheSettings) {
  // In the rows, flat sets the first index to 0 and leaves the glasses index at the stored 1,
  // while prism, red-green and red-blue set the glasses index to 0, 1 and 2. Numbers may carry a
  // sign or an exponent as long as the value is whole: "2.0E2" is 200 and "+1e2" is 100.
  const struct {
    const char* name;
    std::vector<std::string_view> args;
    // Positional: the first three values are dimIndex, brilleIndex and perspIndex, and the fifth
    // is reverseRB. A new member in the middle of DisplayOptions would shift the rows. Members
    // left out at the end take their defaults.
    DisplayOptions options;
    // Roll, pitch, yaw and zoom. Rows without angle options expect the stored ones, with yaw 400
    // already limited to 360.
    ViewAngles angles;
  } cases[] = {
      {"flat parallel",
       {"--output", "o.png", "--mode", "flat", "--projection", "parallel"},
       {0, 1, 1, false, true, false},
       {10, -20, 360, 150}},
      {"prism reversed",
       {"-o", "o.svg", "--mode", "prism", "--reverse"},
       {1, 0, 0, false, true, true},
       {10, -20, 360, 150}},
      {"red-blue vanishing, angles",
       {"--output=o.pdf", "--mode=red-blue", "--projection=vanishing", "--roll", "-360", "--pitch", "5",
        "--yaw", "0", "--zoom", "1"},
       {1, 2, 0, false, true, false},
       {-360, 5, 0, 1}},
      {"signed and decimal whole numbers, the grammar's",
       {"--output", "o.png", "--roll", "+5", "--pitch", "-0", "--yaw", "2.0E2", "--zoom", "+1e2",
        "--projection", "perspective"},
       {1, 1, 0, false, true, false},
       {5, 0, 200, 100}},
      {"central is vanishing too",
       {"--output", "o.png", "--mode", "flat", "--projection", "central"},
       {0, 1, 0, false, true, false},
       {10, -20, 360, 150}},
      {"red-green reversed",
       {"--output", "o.ps", "--mode", "red-green", "--reverse"},
       {1, 1, 0, true, true, false},
       {10, -20, 360, 150}},
      {"hidden lines and depth cue",
       {"--output", "o.png", "--hidden-lines", "--depth-cue"},
       {1, 1, 0, false, true, false, true, true},
       {10, -20, 360, 150}},
      {"depth cue alone",
       {"--output", "o.svg", "--depth-cue"},
       {1, 1, 0, false, true, false, false, true},
       {10, -20, 360, 150}},
      {"side by side reversed, eye angle",
       {"--output", "o.png", "--mode", "side-by-side", "--reverse", "--eye-angle", "4.5"},
       {1, 1, 0, false, true, false, false, false, DisplayModeId::SideBySide, true, 4.5},
       {10, -20, 360, 150}},
      {"checkerboard, eyes at one yaw",
       {"--output", "o.bmp", "--mode=checkerboard", "--eye-angle=0"},
       {1, 1, 0, false, true, false, false, false, DisplayModeId::Checkerboard, false, 0.0},
       {10, -20, 360, 150}},
      {"a glasses type replaces a stored format",
       {"--output", "o.png", "--mode", "prism", "--eye-angle", "10"},
       {1, 0, 0, false, true, false, false, false, std::nullopt, false, 10.0},
       {10, -20, 360, 150}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PlanResult r = planOutput(Parsed(c.args), Stored());
    ASSERT_TRUE(r.plan) << r.usageError;
    // Compares the options as a whole, so an option that changes a field it should leave alone
    // fails too.
    EXPECT_EQ(r.plan->view.options, c.options);
    EXPECT_EQ(r.plan->view.pose, stillPose(c.angles));
  }
}

// The frame range selects from the poses and does not shorten them: with 12 frames and the range
// 4-9 the plan still holds 12 poses, and the bounds are kept beside them.
TEST(OutputPlanTest, IncrementsGiveTheViewPagesFramesAndTheRangeIsKept) {
  const PlanResult r =
      planOutput(Parsed({"--output", "f{frame:3}.png", "--increments", "1.5,0,-7.2", "--frames", "12",
                         "--frame-range", "4-9", "--fps", "30", "--size", "320x200"}),
                 Stored());
  ASSERT_TRUE(r.plan) << r.usageError;
  EXPECT_TRUE(r.plan->animation);
  EXPECT_EQ(r.plan->poses, incrementPoses(ViewAngles{10, -20, 360, 150}, Increments{1.5, 0, -7.2}, 12));
  EXPECT_EQ(r.plan->poses.size(), 12U);
  EXPECT_EQ(r.plan->firstFrame, 4);
  EXPECT_EQ(r.plan->lastFrame, 9);
  EXPECT_EQ(r.plan->fps, 30);
  EXPECT_EQ(r.plan->view.picture, (PictureSize{320, 200}));

  const PlanResult stored = planOutput(Parsed({"--output", "clip.gif", "--increments", "0,0,5"}), Stored());
  ASSERT_TRUE(stored.plan);
  EXPECT_EQ(stored.plan->poses.size(), 30U) << "the frame count comes from the settings";
  // Plus signs are accepted inside compound values too: "+1-+2" is the range 1 to 2, "+64x+48" is
  // 64 by 48, and "-.5" needs no leading zero.
  const PlanResult plus =
      planOutput(Parsed({"--output", "f{frame}.png", "--increments", "+1,0,-.5", "--frames", "+3",
                         "--frame-range", "+1-+2", "--fps", "+10", "--size", "+64x+48"}),
                 Stored());
  ASSERT_TRUE(plus.plan) << plus.usageError;
  EXPECT_EQ(plus.plan->poses, incrementPoses(ViewAngles{10, -20, 360, 150}, Increments{1, 0, -0.5}, 3));
  EXPECT_EQ(plus.plan->firstFrame, 1);
  EXPECT_EQ(plus.plan->lastFrame, 2);
  EXPECT_EQ(plus.plan->fps, 10);
  EXPECT_EQ(plus.plan->view.picture, (PictureSize{64, 48}));

  // For a table the plan carries the file name as typed.
  const PlanResult table = planOutput(Parsed({"--output", "clip.webm", "--animation", "fly.ani"}), Stored());
  ASSERT_TRUE(table.plan);
  EXPECT_EQ(table.plan->animationFile, QStringLiteral("fly.ani"));
}

// The arguments in these rows are well formed for the parser, so Parsed succeeds and the refusal
// comes from planOutput. Several rows sit just outside a limit: roll 361 against 360, 721 frames
// against 720, an eye angle of 10.5 where 10 is accepted above.
TEST(OutputPlanTest, OptionsThatDoNotFitAreUsageErrors) {
  const struct {
    std::vector<std::string_view> args;
    // A part of the message, not the whole, so the wording around it may change. It also serves as
    // the trace label, as the rows have no name.
    const char* says;
  } cases[] = {
      {{"--size", "10x10"}, "needs --output"},
      {{"--output", "o.png", "--size", "0x10"}, "--size"},
      {{"--output", "o.png", "--size", "8193x10"}, "--size"},
      {{"--output", "o.png", "--size", "10"}, "--size"},
      {{"--output", "o.png", "--mode", "cyan"}, "--mode"},
      {{"--output", "o.png", "--projection", "fisheye"}, "--projection"},
      {{"--output", "o.png", "--roll", "361"}, "--roll"},
      {{"--output", "o.png", "--yaw", "1.5"}, "--yaw"},
      {{"--output", "o.png", "--yaw", "++1"}, "--yaw"},
      {{"--output", "o.png", "--yaw", " 1"}, "--yaw"},
      {{"--output", "o.png", "--size", "10x10x"}, "--size"},
      {{"--output", "o.png", "--zoom", "0"}, "--zoom"},
      {{"--output", "o.png", "--mode", "flat", "--reverse"}, "stereo"},
      {{"--output", "o.png", "--eye-angle", "10.5"}, "--eye-angle"},
      {{"--output", "o.png", "--eye-angle", "-0.1"}, "--eye-angle"},
      {{"--output", "o.png", "--eye-angle", "wide"}, "--eye-angle"},
      {{"--output", "o.png", "--mode", "side by side"}, "side-by-side-half"},
      {{"--output", "o.tiff"}, "picture format"},
      {{"--output", "o.mp4"}, "picture format"},
      {{"--output", "o.png", "--fps", "25"}, "needs --animation or --increments"},
      {{"--output", "o.png", "--frame-range", "1-2"}, "needs --animation or --increments"},
      {{"--output", "o.png", "--frames", "5"}, "--frames needs --increments"},
      {{"--output", "o.mp4", "--animation", "a.ani", "--increments", "1,2,3"}, "exclude each other"},
      {{"--output", "o.mp4", "--increments", "1,2"}, "--increments"},
      {{"--output", "o.mp4", "--increments", "1,x,3"}, "--increments"},
      {{"--output", "o.mp4", "--increments", "1,2,3", "--frames", "721"}, "--frames"},
      {{"--output", "o.mp4", "--increments", "1,2,3", "--frames", "0"}, "from 1 to 720"},
      {{"--output", "o.mp4", "--increments", "1,2,3", "--fps", "0"}, "--fps"},
      {{"--output", "o.mp4", "--increments", "1,2,3", "--frame-range", "5-4"}, "--frame-range"},
      {{"--output", "o.mp4", "--increments", "1,2,3", "--frame-range", "0-4"}, "--frame-range"},
      {{"--output", "o.png", "--increments", "1,2,3"}, "frame pattern"},
      {{"--output", "o{frame:0}.png", "--increments", "1,2,3"}, "1 to 9"},
      {{"--output", "o%3d.png", "--increments", "1,2,3"}, "1 to 9"},
      {{"--output", "o{frame}.tiff", "--increments", "1,2,3"}, ".png, .bmp, .svg, .pdf or .ps"},
      {{"--output", "o{frame:03}.png"}, "give --animation or --increments"},
      {{"--output", "o{frame.png"}, "closing brace"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    const PlanResult r = planOutput(Parsed(c.args), Stored());
    // An EXPECT is enough, since nothing below reads the plan; the message is still checked if a
    // plan was wrongly made.
    EXPECT_FALSE(r.plan.has_value());
    EXPECT_NE(r.usageError.find(c.says), std::string::npos) << r.usageError;
  }
}

}  // namespace
}  // namespace kelmo
