#pragma once

#include <string>
#include <vector>

#include "support/run_program.h"

namespace varnolt::support {

// Options for a run in `zone` (a zone of the database, or a rule in TZ's
// own notation), with `locale` as LANG and LC_ALL. With `fakedDay`
// ("YYYY-MM-DD"), the program alone sees that day's noon as the time now.
ProgramOptions OptionsInZone(const std::string& zone, const std::string& locale = "C",
                             const std::string& fakedDay = "");

// The flat blocks that the report prints for leaf tasks of
// app/fixtures/zone_stamps.xml, each named by its completion stamp.
std::string ZoneStampBlocks(const std::vector<std::string>& stamps);

}  // namespace varnolt::support
