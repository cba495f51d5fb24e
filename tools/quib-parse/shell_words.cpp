// Splitting a shell line into words. Every character the shell treats specially is
// ASCII, so the line is read byte by byte and any other bytes (UTF-8 or not) pass
// through unchanged.
#include "shell_words.h"

#include <string>
#include <string_view>

namespace quib_parse {

namespace {

constexpr std::size_t npos = std::string_view::npos;

constexpr bool is_blank(char c) noexcept { return c == ' ' || c == '\t'; }

constexpr bool is_operator(char c) noexcept {
  return c == '|' || c == '&' || c == ';' || c == '<' || c == '>' || c == '(' || c == ')';
}

constexpr bool is_glob(char c) noexcept { return c == '*' || c == '?' || c == '['; }

constexpr bool is_name_char(char c) noexcept {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

/// A `$` before this character begins a parameter or a substitution; before any other
/// (a blank, a slash, the end of the word) it is a plain dollar sign.
constexpr bool follows_dollar(char c) noexcept {
  return is_name_char(c) || c == '{' || c == '(' || c == '@' || c == '*' || c == '#' || c == '?' || c == '-' ||
         c == '$' || c == '!';
}

/// True when `i` is at the `$` of a `$(` or a `${`.
bool opens_group(std::string_view line, std::size_t i) noexcept {
  return line[i] == '$' && i + 1 < line.size() && (line[i + 1] == '(' || line[i + 1] == '{');
}

std::size_t substitution_end(std::string_view line, std::size_t i);

/// One past the `"` that closes the double quote opening at `i`, or npos.
std::size_t double_quote_end(std::string_view line, std::size_t i) {
  std::size_t j = i + 1;
  while (j < line.size()) {
    const char c = line[j];
    if (c == '"') return j + 1;
    if (c == '\\') {
      j += 2;
    } else if (c == '`' || opens_group(line, j)) {
      j = substitution_end(line, j);
      if (j == npos) return npos;
    } else {
      ++j;
    }
  }
  return npos;
}

/// One past the end of the substitution opening at `i` (a backquote, `$(` or `${`), or
/// npos when the line does not close it. Quoted parts inside are stepped over, so that
/// a closing character within them does not end it; plain parentheses nest (`$((1+2))`).
std::size_t substitution_end(std::string_view line, std::size_t i) {
  if (line[i] == '`') {
    for (std::size_t j = i + 1; j < line.size(); ++j) {
      if (line[j] == '\\') {
        ++j;
      } else if (line[j] == '`') {
        return j + 1;
      }
    }
    return npos;
  }
  const char open = line[i + 1];
  const char close = open == '(' ? ')' : '}';
  std::size_t depth = 0;
  std::size_t j = i + 2;
  while (j < line.size()) {
    const char c = line[j];
    if (c == '\\') {
      j += 2;
    } else if (c == '\'') {
      j = line.find('\'', j + 1);
      if (j == npos) return npos;
      ++j;
    } else if (c == '"') {
      j = double_quote_end(line, j);
      if (j == npos) return npos;
    } else if (c == '`' || opens_group(line, j)) {
      j = substitution_end(line, j);
      if (j == npos) return npos;
    } else {
      if (c == open) {
        ++depth;
      } else if (c == close) {
        if (depth == 0) return j + 1;
        --depth;
      }
      ++j;
    }
  }
  return npos;
}

/// Reads one word from `i` (not a blank, not the end); appends it to `word` and
/// returns where it ends, or sets a problem in `result` and returns npos.
std::size_t read_word(std::string_view line, std::size_t i, std::string& word, bool& expands, ShellLine& result) {
  const std::size_t begin = i;
  const auto fail = [&result](ShellProblem problem, std::size_t at) {
    result.problem = problem;
    result.at = at;
    return npos;
  };
  // Appends the substitution opening at `j` as written; returns its end or npos.
  const auto substitution = [&](std::size_t j) {
    const std::size_t end = substitution_end(line, j);
    if (end != npos) word.append(line.substr(j, end - j));
    expands = true;
    return end;
  };
  while (i < line.size()) {
    const char c = line[i];
    if (is_blank(c)) break;
    if (is_operator(c)) return fail(ShellProblem::Operator, i);
    switch (c) {
      case '\\':
        if (i + 1 == line.size()) return fail(ShellProblem::Continued, i);
        word += line[i + 1];
        i += 2;
        break;
      case '\'': {
        const std::size_t close = line.find('\'', i + 1);
        if (close == npos) return fail(ShellProblem::UnclosedQuote, i);
        word.append(line.substr(i + 1, close - i - 1));
        i = close + 1;
        break;
      }
      case '"': {
        const std::size_t open = i++;
        while (true) {
          if (i >= line.size()) return fail(ShellProblem::UnclosedQuote, open);
          const char d = line[i];
          if (d == '"') {
            ++i;
            break;
          }
          if (d == '\\' && i + 1 < line.size()) {
            // Inside double quotes a backslash quotes only these; before others it stays.
            const char next = line[i + 1];
            if (next != '$' && next != '`' && next != '"' && next != '\\') word += d;
            word += next;
            i += 2;
          } else if (d == '`' || opens_group(line, i)) {
            i = substitution(i);
            if (i == npos) return fail(ShellProblem::UnclosedQuote, open);
          } else {
            if (d == '$' && i + 1 < line.size() && follows_dollar(line[i + 1])) expands = true;
            word += d;
            ++i;
          }
        }
        break;
      }
      case '`':
      case '$':
        if (c == '`' || opens_group(line, i)) {
          const std::size_t at = i;
          i = substitution(i);
          if (i == npos) return fail(ShellProblem::UnclosedQuote, at);
          break;
        }
        // `$'…'` and `$"…"` are quoting of some shells' own: read as a `$` and a quote.
        if (i + 1 < line.size() && (follows_dollar(line[i + 1]) || line[i + 1] == '\'' || line[i + 1] == '"')) {
          expands = true;
        }
        word += c;
        ++i;
        break;
      default:
        if (is_glob(c) || (c == '~' && i == begin)) expands = true;
        word += c;
        ++i;
        break;
    }
  }
  return i;
}

}  // namespace

void split_shell_line(std::string_view line, std::vector<std::string>& words, ShellLine& result) {
  words.clear();
  result.problem = ShellProblem::None;
  result.at = 0;
  result.expanding.clear();
  std::size_t i = 0;
  while (true) {
    while (i < line.size() && is_blank(line[i])) ++i;
    if (i == line.size() || line[i] == '#') return;
    std::string& word = words.emplace_back();
    bool expands = false;
    i = read_word(line, i, word, expands, result);
    if (i == npos) return;
    if (expands) result.expanding.push_back(words.size() - 1);
  }
}

std::string shell_problem_text(std::string_view line, const ShellLine& result) {
  const std::string column = std::to_string(result.at + 1);
  switch (result.problem) {
    case ShellProblem::None:
      return {};
    case ShellProblem::UnclosedQuote: {
      const char c = line[result.at];
      std::string what = c == '\''  ? "single quote"
                         : c == '"' ? "double quote"
                         : c == '`' ? "backquote"
                                    : "'" + std::string(line.substr(result.at, 2)) + "'";
      return "unclosed " + what + " at column " + column + ": a shell could not read this line";
    }
    case ShellProblem::Operator: {
      std::size_t length = 1;
      if (result.at + 1 < line.size() && is_operator(line[result.at + 1])) length = 2;
      return "'" + std::string(line.substr(result.at, length)) + "' at column " + column +
             " is a shell operator: one simple command per line is read (no lists, pipes or redirections)";
    }
    case ShellProblem::Continued:
      return "the line ends with a backslash at column " + column +
             ": a command continued on the next line is not read";
  }
  return {};
}

}  // namespace quib_parse
