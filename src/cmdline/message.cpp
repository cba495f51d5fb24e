// The text of a refused command line.
#include "cmdline/message.h"

#include "cmdline/doc_model.h"
#include "cmdline/render.h"
#include "cmdline/utf8.h"

namespace quib::cmdline::detail {

std::string render_error(std::string_view message, const Tip& tip, const Command& command, std::string_view path,
                         const RenderOptions& options) {
  std::string out;
  append_styled(out, "error:", Style::Error, options.styled);
  out += ' ';
  out += message;
  out += "\n\n";
  if (!tip.suggestion.empty()) {
    out += "  ";
    append_styled(out, "tip:", Style::Tip, options.styled);
    out += ' ';
    out += tip.lead;
    out += '\'';
    append_styled(out, tip.suggestion, Style::Suggestion, options.styled);
    out += "'\n\n";
  }
  append_usage(out, usage_document(command), path, options);
  out += "\n\nFor more information, try '";
  append_styled(out, "--help", Style::Literal, options.styled);
  out += "'.\n";
  make_valid_utf8(out);
  return out;
}

void append_alternatives(std::string& out, std::span<const std::string_view> words) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i != 0) out += i + 1 == words.size() ? " or " : ", ";
    out += words[i];
  }
}

}  // namespace quib::cmdline::detail
