#include "json_text.h"

#include <cmath>
#include <cstdint>

#include "report/output_writer.h"
#include "value_text.h"

namespace varnolt::report {
namespace {

const char kHexDigits[] = "0123456789abcdef";

// The escape of a byte that JSON does not allow raw in a string, or an
// empty text for one that goes as it is.
std::string_view ShortEscape(char c) {
  switch (c) {
    case '"': return "\\\"";
    case '\\': return "\\\\";
    case '\b': return "\\b";
    case '\f': return "\\f";
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    default: return {};
  }
}

bool IsRawInString(char c) { return static_cast<uint8_t>(c) >= 0x20 && c != '"' && c != '\\'; }

// The bytes that stand for themselves in a string of any document text:
// ASCII but control characters, quote and backslash.
struct PlainBytes {
  bool plain[256];
  constexpr PlainBytes() : plain() {
    for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
  }
  constexpr bool operator[](uint8_t c) const { return plain[c]; }
};
constexpr PlainBytes kPlainInString;

template <typename Out>
void AppendEscaped(std::string_view text, Out& out) {
  while (!text.empty()) {
    size_t raw = 0;
    while (raw < text.size() && IsRawInString(text[raw])) ++raw;
    out.append(text.substr(0, raw));
    if (raw == text.size()) break;
    const char c = text[raw];
    if (const std::string_view escape = ShortEscape(c); !escape.empty()) {
      out.append(escape);
    } else {
      const char code[] = {'\\', 'u', '0', '0', kHexDigits[static_cast<uint8_t>(c) >> 4], kHexDigits[c & 0xf]};
      out.append(std::string_view(code, sizeof code));
    }
    text.remove_prefix(raw + 1);
  }
}

template <typename Out>
void AppendQuoted(std::string_view text, TextEncoding encoding, std::string& scratch, Out& out) {
  out.append("\"");
  // Most texts are plain ASCII that needs no escape: they go as they are.
  size_t plain = 0;
  while (plain < text.size() && kPlainInString[static_cast<uint8_t>(text[plain])]) ++plain;
  if (plain < text.size()) {
    scratch.clear();
    AppendUtf8(text, encoding, scratch);
    AppendEscaped(scratch, out);
  } else {
    out.append(text);
  }
  out.append("\"");
}

}  // namespace

void AppendJsonString(std::string_view text, TextEncoding encoding, std::string& scratch, OutputWriter& out) {
  AppendQuoted(text, encoding, scratch, out);
}

void AppendJsonString(std::string_view text, TextEncoding encoding, std::string& scratch, std::string& out) {
  AppendQuoted(text, encoding, scratch, out);
}

void AppendJsonFigure(double figure, OutputWriter& out) {
  if (!std::isfinite(figure)) return out.append("null");
  AppendExactFigure(figure, out);
}

void AppendJsonSubtreeHours(const analysis::SubtreeHours& hours, OutputWriter& out) {
  out.append(",\"total\":");
  AppendJsonFigure(hours.total, out);
  out.append(",\"spent\":");
  AppendJsonFigure(hours.spent, out);
  out.append(",\"remaining\":");
  AppendJsonFigure(hours.remaining, out);
  out.append(",\"percent_completed\":");
  AppendJsonFigure(hours.percentCompleted, out);
}

}  // namespace varnolt::report
