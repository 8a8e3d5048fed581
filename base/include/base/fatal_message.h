#pragma once

#include <string>

namespace varnolt {

// A failure that ends the run: main waits, logs the text at error level, as
// it stands, and exits with code 4. It lives with the lowest stage that
// raises one (an unreadable time stamp), so that every stage above can too.
struct FatalMessage {
  std::string text;
};

}  // namespace varnolt
