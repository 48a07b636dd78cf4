#pragma once
#include <string>
#include <vector>

namespace pf {

// The `preview` subcommand of pixelfront-tool: where a move order of a friendly unit would
// end and what the computer's opportunity fire could do to it there, read off a scenario
// data file or saved game without playing the move. Prints
// "preview stop <x> <y> reason <word> shooters <n> hit <p>"; returns the exit code.
int PreviewCommand(const std::vector<std::string>& args);

}  // namespace pf
