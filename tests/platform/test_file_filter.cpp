#include <gtest/gtest.h>

#include "platform/Host.h"

namespace kelmo {
namespace {

struct FilterCase {
  const char* pipe;
  const char* qt;
};

class FileFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FileFilterTest, BecomesQtNameFilters) {
  EXPECT_EQ(qtFileFilter(QString::fromUtf8(GetParam().pipe)), QString::fromUtf8(GetParam().qt));
}

INSTANTIATE_TEST_SUITE_P(
    Table, FileFilterTest,
    ::testing::Values(FilterCase{"Bitmap (*.bmp)|*.bmp", "Bitmap (*.bmp)"},  //
                      FilterCase{"", ""},
                      FilterCase{"Bitmap (*.bmp)|*.bmp|All files (*.*)|*.*",
                                 "Bitmap (*.bmp);;All files (*.*)"},
                      // Qt reads the patterns from the label's parentheses, so a bare label gets them.
                      FilterCase{"Animations|*.ani", "Animations (*.ani)"},
                      FilterCase{"Pictures|*.bmp;*.dib", "Pictures (*.bmp *.dib)"},
                      FilterCase{"|*.ani", "*.ani"},
                      // A label whose pattern is missing stays as it is; empty pairs vanish.
                      FilterCase{"Bitmap (*.bmp)", "Bitmap (*.bmp)"},
                      FilterCase{"Bitmap (*.bmp)|*.bmp||", "Bitmap (*.bmp)"}));

}  // namespace
}  // namespace kelmo
