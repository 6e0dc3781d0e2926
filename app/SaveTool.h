#pragma once
// SaveTool: `nightfield save …`, the support tool for the save file.
//
//   nightfield save dump [--data-dir DIR]            one line per cell, "hash<TAB>json", in list order
//   nightfield save set KEY JSON [--data-dir DIR]    stores JSON (an object) under the text hash of KEY -
//                                                     a new cell, or that cell's text replaced - and writes
//                                                     the file (atomically)
//   nightfield save check [--data-dir DIR]           exit 0 when the file and every cell's JSON are good
// Exit codes: 0 done; 1 the file is missing (dump, check) or unreadable, or the JSON is not an object -
// with a message naming the problem; 2 bad arguments. An unreadable file is never changed.
#include <iosfwd>
#include <string>
#include <vector>

namespace nf {

int RunSaveTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// argv after "save".
int RunSaveTool(int argc, const char* const* argv);

}  // namespace nf
