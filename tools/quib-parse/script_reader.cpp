// Reading a bash script for the quib calls it makes. The reader follows bash's own
// grammar closely enough to know where a command begins, which words it has and which
// text is not a command at all (here-document bodies, comments, the patterns of `case`,
// the words of `for` and `[[`). Compound commands are read flat: their reserved words
// only mark that a new command begins, since any command inside them may call quib.
// Every character bash treats specially is ASCII, so other bytes pass through unchanged.
#include "script_reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quib_parse {

namespace {

constexpr std::size_t npos = std::string_view::npos;

/// Deeper nesting than this (substitutions in substitutions...) is refused rather than
/// followed, so that no script can exhaust the stack.
constexpr std::size_t max_depth = 64;

constexpr bool is_blank(char c) noexcept { return c == ' ' || c == '\t'; }

/// The characters that end an unquoted word.
constexpr bool is_meta(char c) noexcept {
  return is_blank(c) || c == '\n' || c == '|' || c == '&' || c == ';' || c == '<' || c == '>' || c == '(' || c == ')';
}

constexpr bool is_name_start(char c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
constexpr bool is_name_char(char c) noexcept { return is_name_start(c) || (c >= '0' && c <= '9'); }
constexpr bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

/// The one-character parameters: `$1`, `$@`, `$?`...
constexpr bool is_special_parameter(char c) noexcept {
  return is_digit(c) || c == '@' || c == '*' || c == '#' || c == '?' || c == '-' || c == '$' || c == '!';
}

/// Thrown to give up on the part being read; caught where reading resumes.
struct ReadFault {
  std::size_t offset;
  std::string what;
};

/// One word as read: its text with quotes removed and what the shell would do to it.
struct Word {
  std::string text;
  std::size_t start = 0;  // offset of its first byte in the reader's text
  bool quoted = false;    // some part of it was quoted: it is no reserved word, a here-document's delimiter is quoted
  bool expands = false;
  bool splits = false;
  std::vector<std::pair<std::size_t, std::size_t>> parts;  // byte ranges of `text` an expansion makes

  void clear() {
    text.clear();
    quoted = expands = splits = false;
    parts.clear();
  }
};

/// True when `word` assigns a variable (`NAME=`, `NAME+=`, `NAME[i]=`) rather than
/// naming a command or an argument.
bool is_assignment(const Word& word) {
  const std::string& t = word.text;
  if (t.empty() || !is_name_start(t[0])) return false;
  std::size_t i = 1;
  while (i < t.size() && is_name_char(t[i])) ++i;
  if (i < t.size() && t[i] == '[') {
    const std::size_t close = t.find(']', i);
    if (close == std::string::npos) return false;
    i = close + 1;
  }
  if (i < t.size() && t[i] == '+') ++i;
  return i < t.size() && t[i] == '=';
}

enum class Stop : std::uint8_t {
  End,       // the end of the text
  Paren,     // a `)` closing a subshell or a substitution
  CaseItem,  // `;;`, `;&`, `;;&` or `esac`
};

class Reader {
 public:
  /// `map`, when given, holds the script offset of each byte of `text` (the body of a
  /// backquoted substitution, read without its backslashes).
  Reader(std::string_view text, const std::vector<std::size_t>* map, std::size_t depth, ScriptRead& out)
      : s_(text), map_(map), depth_(depth), out_(out) {}

  /// Reads the whole text, going on at the next line after a part it cannot read.
  void script() {
    while (true) {
      try {
        list(Stop::End, 0);
        return;
      } catch (ReadFault& fault) {
        out_.faults.push_back({fault.offset, std::move(fault.what)});
        pending_.clear();
        depth_ = 0;
        const std::size_t line_end = s_.find('\n', fault.offset);
        i_ = line_end == npos ? s_.size() : line_end + 1;
        // Calls found past the resumption point are found again from there.
        std::erase_if(out_.calls, [this](const ScriptCall& call) { return call.offset >= i_; });
        if (!more()) return;
      }
    }
  }

  /// Reads the whole text as the body of a substitution: a fault ends the enclosing part.
  void body() { list(Stop::End, 0); }

 private:
  [[nodiscard]] bool more() const noexcept { return i_ < s_.size(); }
  [[nodiscard]] char at(std::size_t k = 0) const noexcept { return i_ + k < s_.size() ? s_[i_ + k] : '\0'; }
  [[nodiscard]] std::size_t script_offset(std::size_t local) const {
    if (map_ == nullptr) return local;
    if (map_->empty()) return 0;
    return (*map_)[std::min(local, map_->size() - 1)];
  }
  [[noreturn]] void fail(std::size_t local, std::string what) const {
    throw ReadFault{script_offset(local), std::move(what)};
  }

  /// True when a reserved word stands at the reader's place, unquoted and whole.
  [[nodiscard]] bool at_keyword(std::string_view word) const noexcept {
    if (s_.substr(i_, word.size()) != word) return false;
    const std::size_t after = i_ + word.size();
    return after == s_.size() || is_meta(s_[after]);
  }

  /// Skips blanks, backslash-newline pairs and a comment, up to a line break or a token.
  void skip_space() {
    while (more()) {
      const char c = at();
      if (is_blank(c)) {
        ++i_;
      } else if (c == '\\' && at(1) == '\n') {
        i_ += 2;
      } else if (c == '#') {
        const std::size_t end = s_.find('\n', i_);
        i_ = end == npos ? s_.size() : end;
      } else {
        break;
      }
    }
  }

  /// Skips blanks and continuations only: where a `#` would be part of a word.
  void skip_blanks() {
    while (more() && (is_blank(at()) || (at() == '\\' && at(1) == '\n'))) i_ += at() == '\\' ? 2 : 1;
  }

  /// Steps over a line break, then over the bodies of the here-documents begun on that line.
  void newline() {
    ++i_;
    if (pending_.empty()) return;
    std::vector<Heredoc> docs = std::move(pending_);
    pending_.clear();
    for (const Heredoc& doc : docs) heredoc_body(doc);
  }

  struct Heredoc {
    std::string delimiter;
    bool quoted = false;      // nothing in the body is expanded
    bool strip_tabs = false;  // `<<-`: leading tabs are not part of the lines
    std::size_t at = 0;       // the `<<`
  };

  void heredoc_body(const Heredoc& doc) {
    while (true) {
      if (!more()) {
        // Bash runs such a script, with only a warning; the check says it plainly.
        out_.faults.push_back({script_offset(doc.at), "the here-document begun here has no line '" + doc.delimiter +
                                                          "' to end it: the rest of the script is its body"});
        return;
      }
      const std::size_t end = std::min(s_.find('\n', i_), s_.size());
      std::string_view line = s_.substr(i_, end - i_);
      if (doc.strip_tabs) line.remove_prefix(std::min(line.find_first_not_of('\t'), line.size()));
      if (line == doc.delimiter) {
        i_ = std::min(end + 1, s_.size());
        return;
      }
      if (doc.quoted) {
        i_ = std::min(end + 1, s_.size());
        continue;
      }
      // An unquoted delimiter: the body's substitutions run.
      Word scratch;
      while (i_ < end) {
        const char c = at();
        if (c == '\\') {
          i_ += 2;
        } else if (c == '$' && (at(1) == '(' || at(1) == '{')) {
          dollar(scratch, true);
          if (i_ > end) break;  // a substitution that goes on past the line
        } else if (c == '`') {
          backquote(scratch);
          if (i_ > end) break;
        } else {
          ++i_;
        }
      }
      if (i_ <= end) i_ = std::min(end + 1, s_.size());
    }
  }

  void enter() {
    if (++depth_ > max_depth) fail(i_, "the script nests substitutions and compound commands too deeply to read");
  }
  void leave() noexcept { --depth_; }

  /// A list of commands up to `stop`; `open` is what opened it, for the fault when it
  /// is not closed.
  void list(Stop stop, std::size_t open) {
    enter();
    while (true) {
      skip_space();
      if (!more()) {
        if (stop == Stop::Paren) fail(open, "this '(' is not closed");
        leave();
        return;  // a case item at the end: the case itself says so
      }
      const char c = at();
      if (c == '\n') {
        newline();
      } else if (c == ';') {
        if (at(1) == ';' || at(1) == '&') {
          if (stop != Stop::CaseItem) fail(i_, "';;' outside a 'case'");
          i_ += at(1) == ';' && at(2) == '&' ? 3 : 2;
          leave();
          return;
        }
        ++i_;
      } else if (c == '&' && at(1) != '>') {
        i_ += at(1) == '&' ? 2 : 1;
      } else if (c == '|') {
        i_ += at(1) == '|' || at(1) == '&' ? 2 : 1;
      } else if (c == ')') {
        if (stop != Stop::Paren) fail(i_, "this ')' closes nothing");
        ++i_;
        leave();
        return;
      } else if (stop == Stop::CaseItem && at_keyword("esac")) {
        leave();
        return;
      } else {
        command();
      }
    }
  }

  /// One command: a compound command's reserved word, or a simple command.
  void command() {
    static constexpr std::array<std::string_view, 11> openers = {"if",    "then", "else", "elif", "do",    "while",
                                                                 "until", "{",    "!",    "time", "coproc"};
    static constexpr std::array<std::string_view, 4> closers = {"fi", "done", "}", "esac"};
    while (true) {
      skip_space();
      if (!more()) return;
      bool opened = false;
      for (const std::string_view word : openers) {
        if (at_keyword(word)) {
          i_ += word.size();
          opened = true;
          if (word == "time") {
            skip_blanks();
            if (at_keyword("-p")) i_ += 2;
          }
          break;
        }
      }
      if (opened) continue;
      for (const std::string_view word : closers) {
        if (at_keyword(word)) {
          i_ += word.size();
          redirections();
          return;
        }
      }
      break;
    }
    if (at_keyword("case")) {
      case_command();
    } else if (at_keyword("for") || at_keyword("select")) {
      for_command();
    } else if (at_keyword("function")) {
      i_ += 8;
      skip_blanks();
      Word name;
      read_word(name);
      skip_blanks();
      if (at() == '(') function_parens();
    } else if (at_keyword("[[")) {
      conditional();
      redirections();
    } else if (at() == '(' && at(1) == '(') {
      i_ = arithmetic_end(i_ + 2);
      redirections();
    } else if (at() == '(') {
      const std::size_t open = i_++;
      list(Stop::Paren, open);
      redirections();
    } else {
      simple_command();
    }
  }

  /// The `()` of a function definition.
  void function_parens() {
    const std::size_t open = i_++;
    skip_blanks();
    if (at() != ')') fail(open, "a '(' after a command's first word that is no function definition");
    ++i_;
  }

  /// Redirections after a compound command.
  void redirections() {
    while (true) {
      skip_blanks();
      if (!redirection_starts()) return;
      redirection();
    }
  }

  /// True when a redirection begins here: `[N]>`, `[N]<`, `{NAME}>`, `&>`; not a
  /// process substitution.
  [[nodiscard]] bool redirection_starts() const noexcept {
    std::size_t k = i_;
    if (at() == '&' && at(1) == '>') return true;
    if (at() == '{') {
      std::size_t j = k + 1;
      while (j < s_.size() && is_name_char(s_[j])) ++j;
      return j > k + 1 && j + 1 < s_.size() && s_[j] == '}' && (s_[j + 1] == '<' || s_[j + 1] == '>');
    }
    while (k < s_.size() && is_digit(s_[k])) ++k;
    if (k >= s_.size() || (s_[k] != '<' && s_[k] != '>')) return false;
    return !(k == i_ && k + 1 < s_.size() && s_[k + 1] == '(');
  }

  void redirection() {
    const std::size_t begin = i_;
    if (at() == '{') i_ = s_.find('}', i_) + 1;
    while (is_digit(at())) ++i_;
    bool heredoc = false;
    bool strip_tabs = false;
    if (at() == '&') {
      i_ += at(2) == '>' ? 3 : 2;  // &> or &>>
    } else if (at() == '<') {
      if (at(1) == '<' && at(2) == '<') {
        i_ += 3;
      } else if (at(1) == '<') {
        heredoc = true;
        strip_tabs = at(2) == '-';
        i_ += strip_tabs ? 3 : 2;
      } else {
        i_ += at(1) == '>' || at(1) == '&' ? 2 : 1;
      }
    } else {
      i_ += at(1) == '>' || at(1) == '&' || at(1) == '|' ? 2 : 1;
    }
    skip_blanks();
    const bool process_substitution = (at() == '<' || at() == '>') && at(1) == '(';
    if (!more() || (is_meta(at()) && !process_substitution)) fail(begin, "a redirection without a word to redirect to");
    Word target;
    read_word(target);
    if (heredoc) pending_.push_back({std::move(target.text), target.quoted, strip_tabs, begin});
  }

  void simple_command() {
    std::vector<Word> words;
    bool assignments = true;   // still in the leading NAME=value words
    std::size_t word_end = 0;  // where the last word kept ended
    while (true) {
      skip_space();
      if (!more()) break;
      const char c = at();
      if (c == '\n' || c == ';' || c == '|' || c == ')' || (c == '&' && at(1) != '>')) break;
      if (c == '(') {
        // `local list=(a b)`, `declare -a list=(...)`: bash reads an array after an
        // assignment word given to a command too.
        if (!words.empty() && i_ == word_end && is_assignment(words.back())) {
          array_value();
          continue;
        }
        if (words.size() == 1 && !assignments) {
          function_parens();
          return;  // a function definition; its body is the next command
        }
        fail(i_, "a '(' where a shell expects a word");
      }
      if (redirection_starts()) {
        redirection();
        continue;
      }
      Word word;
      const std::size_t before = i_;
      read_word(word);
      if (i_ == before) fail(i_, "a character a shell cannot read here");
      if (assignments && is_assignment(word)) {
        if (at() == '(') array_value();
        continue;
      }
      assignments = false;
      words.push_back(std::move(word));
      word_end = i_;
    }
    record(words);
  }

  /// The words of `NAME=(...)`.
  void array_value() {
    const std::size_t open = i_++;
    Word scratch;
    while (true) {
      skip_space();
      if (!more()) fail(open, "this '(' is not closed");
      if (at() == '\n') {
        newline();
      } else if (at() == ')') {
        ++i_;
        return;
      } else {
        if (is_meta(at())) fail(i_, "an operator inside an array's words");
        scratch.clear();
        read_word(scratch);
      }
    }
  }

  void case_command() {
    const std::size_t begin = i_;
    i_ += 4;
    skip_blanks();
    Word word;
    read_word(word);
    skip_newlines();
    if (!at_keyword("in")) fail(begin, "a 'case' without 'in'");
    i_ += 2;
    while (true) {
      skip_newlines();
      if (!more()) fail(begin, "this 'case' has no 'esac'");
      if (at_keyword("esac")) {
        i_ += 4;
        redirections();
        return;
      }
      if (at() == '(') ++i_;
      while (true) {  // the patterns, up to `)`
        skip_blanks();
        if (at() == ')') {
          ++i_;
          break;
        }
        if (at() == '|') {
          ++i_;
          continue;
        }
        if (!more() || is_meta(at())) fail(begin, "a 'case' pattern without its ')'");
        word.clear();
        read_word(word);
      }
      list(Stop::CaseItem, begin);
    }
  }

  void skip_newlines() {
    while (true) {
      skip_space();
      if (at() != '\n') return;
      newline();
    }
  }

  void for_command() {
    i_ += at_keyword("for") ? 3 : 6;
    skip_blanks();
    if (at() == '(' && at(1) == '(') {
      i_ = arithmetic_end(i_ + 2);
      return;
    }
    Word word;
    read_word(word);
    skip_newlines();
    if (!at_keyword("in")) return;
    i_ += 2;
    while (true) {
      skip_space();
      if (!more() || at() == '\n' || at() == ';') return;
      if (is_meta(at())) fail(i_, "an operator among the words of 'for'");
      word.clear();
      read_word(word);
    }
  }

  /// `[[ ... ]]`: its operators are its own, not the shell's; its words may substitute.
  void conditional() {
    const std::size_t begin = i_;
    i_ += 2;
    Word word;
    while (true) {
      skip_space();
      if (!more()) fail(begin, "this '[[' has no ']]'");
      if (at() == '\n') {
        newline();
      } else if (at_keyword("]]")) {
        i_ += 2;
        return;
      } else if (is_meta(at())) {
        ++i_;
      } else {
        word.clear();
        read_word(word);
      }
    }
  }

  /// One past the `))` that closes an arithmetic part whose inside begins at `from`;
  /// the substitutions inside it are read for calls.
  std::size_t arithmetic_end(std::size_t from) {
    const std::size_t open = from - 2;
    i_ = from;
    std::size_t depth = 0;
    Word scratch;
    while (more()) {
      const char c = at();
      if (c == '$' && at(1) == '(' && at(2) != '(') {
        dollar(scratch, true);
      } else if (c == '`') {
        backquote(scratch);
      } else if (c == '(') {
        ++depth;
        ++i_;
      } else if (c == ')') {
        if (depth == 0) {
          if (at(1) == ')') return i_ + 2;
          break;
        }
        --depth;
        ++i_;
      } else {
        ++i_;
      }
    }
    fail(open, "this '((' has no '))'");
  }

  /// Reads one word from here (not a blank, not an operator but a process substitution).
  void read_word(Word& w) {
    w.start = i_;
    const std::size_t begin = i_;
    int braces = 0;  // unquoted `{` not yet closed
    bool brace_list = false;
    if (at() == '~') {
      // A leading tilde names a home directory, up to the first slash.
      const std::size_t end = std::min(s_.find_first_of("/ \t\n|&;<>()", i_), s_.size());
      w.expands = true;
      w.parts.emplace_back(w.text.size(), w.text.size() + end - i_);
      w.text.append(s_.substr(i_, end - i_));
      i_ = end;
    }
    while (more()) {
      const char c = at();
      if (c == '\\') {
        if (at(1) == '\n') {
          i_ += 2;
        } else if (i_ + 1 == s_.size()) {
          w.text += '\\';
          ++i_;
        } else {
          w.text += at(1);
          w.quoted = true;
          i_ += 2;
        }
        continue;
      }
      if ((c == '<' || c == '>') && i_ == begin && at(1) == '(') {
        const std::size_t from = w.text.size();
        const std::size_t open = i_;
        i_ += 2;
        list(Stop::Paren, open);
        w.text.append(s_.substr(open, i_ - open));
        w.expands = true;
        w.parts.emplace_back(from, w.text.size());
        continue;
      }
      if (is_meta(c)) break;
      switch (c) {
        case '\'': {
          const std::size_t close = s_.find('\'', i_ + 1);
          if (close == npos) fail(i_, "this single quote is not closed");
          w.text.append(s_.substr(i_ + 1, close - i_ - 1));
          w.quoted = true;
          i_ = close + 1;
          break;
        }
        case '"':
          double_quoted(w);
          break;
        case '$':
          dollar(w, false);
          break;
        case '`':
          backquote(w);
          w.splits = true;
          break;
        default:
          if (c == '*' || c == '?' || c == '[') w.expands = true;
          if (c == '{') ++braces;
          if (c == ',' && braces > 0) brace_list = true;
          if (c == '}' && braces > 0) {
            --braces;
            if (brace_list) w.expands = true;
          }
          w.text += c;
          ++i_;
          break;
      }
    }
  }

  void double_quoted(Word& w) {
    const std::size_t open = i_++;
    w.quoted = true;
    while (true) {
      if (!more()) fail(open, "this double quote is not closed");
      const char c = at();
      if (c == '"') {
        ++i_;
        return;
      }
      if (c == '\\') {
        const char next = at(1);
        if (next == '\n') {
          i_ += 2;
        } else if (next == '$' || next == '`' || next == '"' || next == '\\') {
          w.text += next;
          i_ += 2;
        } else {
          w.text += '\\';
          ++i_;
        }
      } else if (c == '$') {
        dollar(w, true);
      } else if (c == '`') {
        backquote(w);
      } else {
        w.text += c;
        ++i_;
      }
    }
  }

  /// A `$` at the reader's place: a parameter, a substitution, an arithmetic expansion,
  /// a `$'...'` or `$"..."` string, or a plain dollar sign.
  void dollar(Word& w, bool in_double_quotes) {
    const std::size_t begin = i_;
    const std::size_t from = w.text.size();
    const char next = at(1);
    if (next == '(' && at(2) == '(') {
      i_ = arithmetic_end(i_ + 3);
    } else if (next == '(') {
      i_ += 2;
      list(Stop::Paren, begin);
    } else if (next == '{') {
      parameter_braces();
    } else if (is_name_start(next)) {
      i_ += 2;
      while (is_name_char(at())) ++i_;
    } else if (is_special_parameter(next)) {
      i_ += 2;
    } else if (next == '\'' && !in_double_quotes) {
      ansi_c_string(w);
      return;
    } else if (next == '"' && !in_double_quotes) {
      ++i_;
      double_quoted(w);
      return;
    } else {
      w.text += '$';
      ++i_;
      return;
    }
    const std::string_view written = s_.substr(begin, i_ - begin);
    w.text.append(written);
    w.expands = true;
    // Outside double quotes any expansion may split; "$@" and "${list[@]}" make as many
    // words as there are values, quoted or not.
    if (!in_double_quotes || written == "$@" || written.find("[@]") != std::string_view::npos) w.splits = true;
    w.parts.emplace_back(from, w.text.size());
  }

  /// `${...}`, up to its matching brace; substitutions inside are read for calls.
  void parameter_braces() {
    const std::size_t open = i_;
    i_ += 2;
    enter();
    Word inner;
    while (true) {
      if (!more()) fail(open, "this '${' is not closed");
      const char c = at();
      if (c == '}') {
        ++i_;
        leave();
        return;
      }
      if (c == '\\') {
        i_ += 2;
      } else if (c == '\'') {
        const std::size_t close = s_.find('\'', i_ + 1);
        if (close == npos) fail(i_, "this single quote is not closed");
        i_ = close + 1;
      } else if (c == '"') {
        double_quoted(inner);
      } else if (c == '$') {
        dollar(inner, true);
      } else if (c == '`') {
        backquote(inner);
      } else {
        ++i_;
      }
    }
  }

  /// `$'...'`: bash's string with C escapes. Escapes whose result needs the locale
  /// (`\u`, `\U`) or a control character by name (`\c`) are kept as written and the
  /// word counted as expanded.
  void ansi_c_string(Word& w) {
    const std::size_t open = i_;
    i_ += 2;
    w.quoted = true;
    const auto hex_value = [](char c) {
      if (is_digit(c)) return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    while (true) {
      if (!more()) fail(open, "this $' string is not closed");
      const char c = at();
      if (c == '\'') {
        ++i_;
        return;
      }
      if (c != '\\') {
        w.text += c;
        ++i_;
        continue;
      }
      const char e = at(1);
      i_ += 2;
      switch (e) {
        case 'a':
          w.text += '\a';
          break;
        case 'b':
          w.text += '\b';
          break;
        case 'e':
        case 'E':
          w.text += '\x1b';
          break;
        case 'f':
          w.text += '\f';
          break;
        case 'n':
          w.text += '\n';
          break;
        case 'r':
          w.text += '\r';
          break;
        case 't':
          w.text += '\t';
          break;
        case 'v':
          w.text += '\v';
          break;
        case '\\':
        case '\'':
        case '"':
        case '?':
          w.text += e;
          break;
        case 'x': {
          int value = 0;
          int digits = 0;
          while (digits < 2 && hex_value(at()) >= 0) {
            value = value * 16 + hex_value(at());
            ++i_;
            ++digits;
          }
          if (digits == 0) {
            w.text += "\\x";
          } else {
            w.text += static_cast<char>(value);
          }
          break;
        }
        case 'u':
        case 'U':
        case 'c':
          w.text += '\\';
          w.text += e;
          w.expands = true;
          break;
        default:
          if (e >= '0' && e <= '7') {
            int value = e - '0';
            for (int digits = 1; digits < 3 && at() >= '0' && at() <= '7'; ++digits) {
              value = value * 8 + (at() - '0');
              ++i_;
            }
            w.text += static_cast<char>(value & 0xFF);
          } else {
            w.text += '\\';
            if (e != '\0') w.text += e;
          }
          break;
      }
    }
  }

  /// A backquoted substitution: its body, without the backslashes that quote `\`, `` ` ``
  /// and `$`, is read as a script of its own.
  void backquote(Word& w) {
    const std::size_t open = i_;
    const std::size_t from = w.text.size();
    std::string body;
    std::vector<std::size_t> map;
    std::size_t j = i_ + 1;
    while (true) {
      if (j >= s_.size()) fail(open, "this backquote is not closed");
      const char c = s_[j];
      if (c == '`') break;
      if (c == '\\' && j + 1 < s_.size() && (s_[j + 1] == '\\' || s_[j + 1] == '`' || s_[j + 1] == '$')) {
        ++j;
      }
      body += s_[j];
      map.push_back(script_offset(j));
      ++j;
    }
    if (depth_ + 1 > max_depth) fail(open, "the script nests substitutions and compound commands too deeply to read");
    Reader inner(body, &map, depth_ + 1, out_);
    inner.body();
    i_ = j + 1;
    w.text.append(s_.substr(open, i_ - open));
    w.expands = true;
    w.parts.emplace_back(from, w.text.size());
  }

  /// Reads the string a command hands to a shell as a script of its own: the action of
  /// `trap`, the words of `eval`, the script of `sh -c`. Its calls are placed at the word
  /// that holds them. True when the command is one of those.
  bool runs_a_string(const std::vector<Word>& words, std::size_t k) {
    const std::string& program = words[k].text;
    const auto is_shell = [](std::string_view p) {
      return p == "sh" || p == "bash" || p == "dash" || p.ends_with("/sh") || p.ends_with("/bash") ||
             p.ends_with("/dash");
    };
    // `-c`, and the flags hooks give with it: `-ec`, `-euc`, `-xc`.
    const auto is_c_option = [](std::string_view o) {
      return o.size() >= 2 && o[0] == '-' && o.find('c') != std::string_view::npos &&
             o.find_first_not_of("ceuxv", 1) == std::string_view::npos;
    };
    std::size_t at = words.size();
    std::string text;
    if (program == "trap") {
      at = k + 1 < words.size() && words[k + 1].text == "--" ? k + 2 : k + 1;
      if (at < words.size() && words[at].text.starts_with('-')) at = words.size();  // -l, -p, or a reset
    } else if (program == "eval") {
      for (std::size_t i = k + 1; i < words.size(); ++i) {
        if (words[i].expands) return true;  // what runs is known only when it runs
        if (i > k + 1) text += ' ';
        text += words[i].text;
      }
      if (k + 1 < words.size()) at = k + 1;
    } else if (is_shell(program) && k + 2 < words.size() && is_c_option(words[k + 1].text)) {
      at = k + 2;
    } else {
      return false;
    }
    if (at >= words.size() || (program != "eval" && words[at].expands)) return true;
    if (program != "eval") text = words[at].text;
    if (depth_ + 1 > max_depth) fail(words[at].start, "the script nests substitutions and strings too deeply to read");
    const std::vector<std::size_t> map(text.size(), script_offset(words[at].start));
    Reader inner(text, &map, depth_ + 1, out_);
    inner.body();
    return true;
  }

  /// Keeps the words of a simple command when it runs quib, its wrappers looked through.
  void record(std::vector<Word>& words) {
    std::size_t k = 0;
    const auto text = [&words](std::size_t i) -> const std::string& { return words[i].text; };
    while (k < words.size() && !words[k].expands) {
      const std::string& t = text(k);
      if (t == "exec") {
        ++k;
        while (k < words.size() && text(k).starts_with('-')) k += text(k) == "-a" ? 2 : 1;
      } else if (t == "command") {
        ++k;
        while (k < words.size() && text(k).starts_with('-')) {
          if (text(k) != "-p" && text(k) != "--") return;  // -v and -V only say what the word would run
          ++k;
        }
      } else if (t == "env") {
        ++k;
        while (k < words.size()) {
          const std::string& option = text(k);
          if (option == "-u" || option == "--unset" || option == "-C" || option == "--chdir") {
            k += 2;
          } else if ((option.starts_with('-') && option != "--") || is_assignment(words[k])) {
            ++k;
          } else {
            if (option == "--") ++k;
            break;
          }
        }
      } else if (t == "nohup") {
        ++k;
        if (k < words.size() && text(k) == "--") ++k;
      } else if (t == "time") {
        ++k;
        if (k < words.size() && text(k) == "-p") ++k;
      } else if (t == "timeout") {
        ++k;
        while (k < words.size() && text(k).starts_with('-')) {
          const std::string& option = text(k);
          k += option == "-s" || option == "-k" || option == "--signal" || option == "--kill-after" ? 2 : 1;
        }
        ++k;  // the duration
      } else if (t == "nice") {
        ++k;
        while (k < words.size() && text(k).starts_with('-')) k += text(k) == "-n" ? 2 : 1;
      } else {
        break;
      }
    }
    if (k >= words.size()) return;
    const std::string& program = text(k);
    if (runs_a_string(words, k)) return;
    if (program != "quib" && !program.ends_with("/quib")) return;
    ScriptCall call;
    call.offset = script_offset(words[k].start);
    call.words.reserve(words.size() - k);
    call.words.emplace_back("quib");
    for (std::size_t i = k + 1; i < words.size(); ++i) {
      const std::size_t index = call.words.size();
      if (words[i].expands) call.expanding.push_back(index);
      if (words[i].splits) call.splitting.push_back(index);
      for (const auto& [begin, end] : words[i].parts) call.parts.push_back({index, begin, end});
      call.words.push_back(std::move(words[i].text));
    }
    out_.calls.push_back(std::move(call));
  }

  std::string_view s_;
  const std::vector<std::size_t>* map_;
  std::size_t depth_;
  ScriptRead& out_;
  std::size_t i_ = 0;
  std::vector<Heredoc> pending_;
};

}  // namespace

ScriptRead read_script(std::string_view text) {
  ScriptRead read;
  Reader(text, nullptr, 0, read).script();
  // Calls inside a substitution are found before the call whose word holds it.
  std::stable_sort(read.calls.begin(), read.calls.end(),
                   [](const ScriptCall& a, const ScriptCall& b) { return a.offset < b.offset; });
  std::stable_sort(read.faults.begin(), read.faults.end(),
                   [](const ScriptFault& a, const ScriptFault& b) { return a.offset < b.offset; });
  return read;
}

LineIndex::LineIndex(std::string_view text) {
  starts_.push_back(0);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') starts_.push_back(i + 1);
  }
}

LineIndex::Place LineIndex::place(std::size_t offset) const {
  const auto after = std::upper_bound(starts_.begin(), starts_.end(), offset);
  const auto line = static_cast<std::size_t>(after - starts_.begin());
  return {line, offset - starts_[line - 1] + 1};
}

}  // namespace quib_parse
