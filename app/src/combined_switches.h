#pragma once

#include <string>
#include <vector>

#include <wx/cmdline.h>

namespace varnolt::app {

// The arguments (the program's name first) with each group of combined
// switches, as "-vqp", taken apart into one argument a switch, "-v" "-q"
// "-p", where the parser would take it apart itself: it does so one switch
// at a time and copies the rest of the group each time, at a cost that
// grows with the square of the group's length. What the parser then makes
// of the arguments is what it makes of them given whole: a group stays as
// it is where it is the value of the option before it, after "--", and
// from the first switch on that is followed by no letter or digit. Given a
// table with a short name longer than one letter or a switch that can be
// negated, the arguments stay as they are.
std::vector<std::wstring> SplitCombinedSwitches(std::vector<std::wstring> arguments,
                                                const wxCmdLineEntryDesc* options);

}  // namespace varnolt::app
