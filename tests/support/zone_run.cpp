/*
 * Prepares program runs in a given zone and locale, on a faked day if one is named, and builds the
 * framed text expected for tasks completed at given stamps.
 */
#include "support/zone_run.h"

#include <cstdlib>

namespace varnolt::support {

ProgramOptions OptionsInZone(const std::string& zone, const std::string& locale, const std::string& fakedDay) {
  ProgramOptions options;
  if (!fakedDay.empty()) {
    // libfaketime fakes the clock of the process it is loaded into; under
    // AddressSanitizer it comes before the sanitizer's runtime.
    std::string sanitizer = "ASAN_OPTIONS=verify_asan_link_order=0";
    // A setting replaces the inherited variable of the same name, so the options already given are
    // carried over here.
    if (const char* given = std::getenv("ASAN_OPTIONS")) sanitizer += std::string(":") + given;
    options.environment = {"LD_PRELOAD=" VARNOLT_FAKETIME_LIBRARY, "FAKETIME=@" + fakedDay + " 12:00:00", sanitizer};
  }
  // This TZ takes the place of the UTC default set by RunProgram.
  options.environment.insert(options.environment.end(), {"TZ=" + zone, "LANG=" + locale, "LC_ALL=" + locale});
  return options;
}

std::string ZoneStampBlocks(const std::vector<std::string>& stamps) {
  const std::string rule = "---------------------------";
  std::string blocks;
  for (const std::string& stamp : stamps) {
    // Picks fixed positions out of a stamp that begins with year, month and day: "2007-03-15"
    // gives "03/15/07".
    const std::string date = stamp.substr(5, 2) + "/" + stamp.substr(8, 2) + "/" + stamp.substr(2, 2);
    blocks += rule + "\n|" + stamp + "\n| - Hr needed: 2, Completed on: " + date +
              "\n|Completed: 100%; Hours: total 2, spent 2, remaining 0\n" + rule + "\n";
  }
  return blocks;
}

}  // namespace varnolt::support
