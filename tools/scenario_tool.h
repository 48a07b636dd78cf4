#pragma once
#include <string>
#include <vector>

namespace pf {

// `scenario check FILE`: decodes a scenario data file or saved game (or a turn file, by its
// name turn.dat) and on success returns a summary for the author in *report: units per
// side and per code, HQ values, the thirty names and the terrain codes used with their
// pixel counts. On failure *error is one line naming the file and what is wrong where.
bool CheckScenarioFile(const std::string& path, std::string* report, std::string* error);

// `scenario render FOLDER OUT.png`: draws the folder's board with every terrain code made
// visible in the colour of its class, the counters at their anchors and a legend, and
// writes it as a PNG. FOLDER is a scenario folder or its userstuff folder; the layers
// come from savedata.dat there, or from dataFile when one is given.
bool RenderScenario(const std::string& folder, const std::string& outPng, const std::string& dataFile,
                    std::string* error);

// The `scenario` subcommand of pixelfront-tool; returns the exit code.
int ScenarioCommand(const std::vector<std::string>& args);

}  // namespace pf
