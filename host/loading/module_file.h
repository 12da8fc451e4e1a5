// The module file looked at before the system loads it. The system's
// loader maps a shared object's segments from the file and faults the
// process (a bus error, no message) when a segment reaches past the
// file's end, so a file cut short or damaged that way is refused here, in
// one sentence, before the loader sees it. Natively the file must be an
// ELF shared object for this machine with its header, its program headers
// and every segment it maps inside the file; a Windows module is named as
// one. The Windows loader makes its own checks and refuses cleanly.
#pragma once

#include <optional>
#include <string>

namespace host {

// What is wrong with the file as a module this host can load, or nothing.
std::optional<std::string> module_file_problem(const std::string& path);

// True when the file holds a Windows module (it begins as a PE image does).
bool is_windows_module(const std::string& path);

}  // namespace host
