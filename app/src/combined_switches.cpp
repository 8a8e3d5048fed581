#include "combined_switches.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace varnolt::app {

namespace {

// What the table says of each name, as far as taking a group apart needs.
struct OptionNames {
  std::wstring switches;                // one letter each
  std::wstring takingValues;            // one letter each
  std::vector<std::wstring> longTakingValues;
  bool oneLetterEach = true;            // and no switch can be negated
};

std::wstring Wide(const char* name) { return std::wstring(name, name + std::strlen(name)); }

OptionNames NamesOf(const wxCmdLineEntryDesc* options) {
  OptionNames names;
  for (const wxCmdLineEntryDesc* option = options; option->kind != wxCMD_LINE_NONE; ++option) {
    if (option->kind != wxCMD_LINE_SWITCH && option->kind != wxCMD_LINE_OPTION) continue;
    const bool isSwitch = option->kind == wxCMD_LINE_SWITCH;
    if (isSwitch && (option->flags & wxCMD_LINE_SWITCH_NEGATABLE) != 0) names.oneLetterEach = false;
    const size_t length = option->shortName != nullptr ? std::strlen(option->shortName) : 0;
    if (length > 1) names.oneLetterEach = false;
    if (length == 1) (isSwitch ? names.switches : names.takingValues) += static_cast<wchar_t>(option->shortName[0]);
    if (!isSwitch && option->longName != nullptr && option->longName[0] != 0)
      names.longTakingValues.push_back(Wide(option->longName));
  }
  return names;
}

bool IsIn(const std::wstring& letters, wchar_t c) { return letters.find(c) != std::wstring::npos; }

// A character that the parser reads as part of a group of short names in
// any locale: ASCII letters and digits, "_" and "?".
bool IsNameCharacter(wchar_t c) {
  return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_' || c == L'?';
}

// Appends the pieces of a group of short names and gives whether its last
// piece is a lone option that takes the next argument for its value.
bool AppendPieces(const std::wstring& group, const OptionNames& names, std::vector<std::wstring>& out) {
  size_t at = 1;
  while (at + 1 < group.size() && IsIn(names.switches, group[at]) && IsNameCharacter(group[at + 1])) {
    out.push_back({L'-', group[at]});
    ++at;
  }
  out.push_back(at == 1 ? group : L"-" + group.substr(at));
  const std::wstring& last = out.back();
  return last.size() == 2 && IsIn(names.takingValues, last[1]);
}

}  // namespace

std::vector<std::wstring> SplitCombinedSwitches(std::vector<std::wstring> arguments,
                                                const wxCmdLineEntryDesc* options) {
  const OptionNames names = NamesOf(options);
  if (!names.oneLetterEach || arguments.empty()) return arguments;
  std::vector<std::wstring> out;
  out.reserve(arguments.size());
  out.push_back(std::move(arguments[0]));
  bool valueNext = false;
  bool optionsEnded = false;
  for (size_t i = 1; i < arguments.size(); ++i) {
    std::wstring& argument = arguments[i];
    const bool isValue = valueNext;
    valueNext = false;
    if (isValue || optionsEnded || argument.size() < 2 || argument[0] != L'-') {
      // A value, or a parameter: none takes the next argument.
      out.push_back(std::move(argument));
    } else if (argument == L"--") {
      optionsEnded = true;
      out.push_back(std::move(argument));
    } else if (argument.size() >= 3 && argument[1] == L'-') {
      // A long name takes the next argument only when nothing follows it.
      const std::wstring name = argument.substr(2);
      valueNext = std::find(names.longTakingValues.begin(), names.longTakingValues.end(), name) !=
                  names.longTakingValues.end();
      out.push_back(std::move(argument));
    } else {
      valueNext = AppendPieces(argument, names, out);
    }
  }
  return out;
}

}  // namespace varnolt::app
