#pragma once

namespace varnolt::app {

// Waits for the user before the program ends: writes a prompt to standard
// error, then takes one key press when standard input is a terminal, or one
// line (or the end of input) otherwise. Runs no command and starts no shell.
void PauseForUser();

}  // namespace varnolt::app
