#pragma once
// Animation exports at 1920x1080: numbered PNG pictures and MP4, for the
// bundled model and a 1M-segment one, against a plain one-thread loop
// (draw, encode, write, next frame). Reported as seconds per frame with the
// share of the time spent encoding.
#include <map>
#include <string>

#include "Harness.h"
#include "core/ModelPoint.h"

namespace kelmo::bench {

struct ExportShares {
  // Case name -> encoding time over drawing plus encoding time, from the
  // last run of the case.
  std::map<std::string, double> encodeShare;
};

void AddExportCases(Harness& h, const TObjectDataList& bundled, const TObjectDataList& big,
                    ExportShares& shares);
void PrintExportResults(const Harness& h, const ExportShares& shares);

}  // namespace kelmo::bench
