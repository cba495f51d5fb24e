// Reading a bash script for the quib calls it makes. The reader follows bash's own
// grammar closely enough to know where a command begins, which words it has and which
// text is not a command at all (here-document bodies, comments, the patterns of `case`,
// the words of `for` and `[[`). Compound commands are read flat: their reserved words
// only mark that a new command begins, since any command inside them may call quib.
// Every character bash treats specially is ASCII, so other bytes pass through unchanged.
#include "scripts/script_reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quib::scripts {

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

/// The characters of an unquoted word that stand for themselves: no quote, escape,
/// expansion, glob or brace, nothing that ends the word.
constexpr std::array<bool, 256> plain_word_chars = [] {
  std::array<bool, 256> plain{};
  for (std::size_t c = 0; c < plain.size(); ++c) plain.at(c) = !is_meta(static_cast<char>(c));
  for (const char c : std::string_view("\\'\"$`*?[{,}")) plain.at(static_cast<unsigned char>(c)) = false;
  return plain;
}();

constexpr bool is_plain_word_char(char c) noexcept { return plain_word_chars[static_cast<unsigned char>(c)]; }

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

/// Thrown in line mode at a backslash that ends the line.
struct LineEnd {
  std::size_t offset;
};

/// One word as read: its text with quotes removed and what the shell would do to it.
struct Word {
  std::string text;
  std::size_t start = 0;  // offset of its first byte in the reader's text
  bool quoted = false;    // some part of it was quoted: it is no reserved word, a here-document's delimiter is quoted
  bool expands = false;
  bool splits = false;
  std::vector<std::pair<std::size_t, std::size_t>> parts;  // byte ranges of `text` an expansion makes
  std::vector<std::size_t> brace_marks;                    // where in `text` an unquoted `{`, `,` or `}` stands
  std::size_t verbatim = npos;  // where `text` stands unchanged in the reader's text, if it does

  void clear() {
    text.clear();
    quoted = expands = splits = false;
    parts.clear();
    brace_marks.clear();
    verbatim = npos;
  }
};

/// More words than this from one word's braces are not followed: `{1..1000000000}`
/// would hold more memory than any script.
constexpr std::size_t max_brace_words = 4096;

/// Bash's brace expansion of `text`, whose unquoted `{`, `,` and `}` are marked in
/// `active`: the first brace pair that holds a top-level comma or a sequence
/// (`{1..3}`, `{a..e}`, `{01..10..3}`) expands, the text after it expanded in turn; any
/// other brace is text. Appends the words to `out`; false when they would be more than
/// `budget`.
bool brace_expand(std::string_view text, std::span<const char> active, std::vector<std::string>& out,
                  std::size_t budget);

/// A sequence's endpoints and step, as bash reads `{A..B}` and `{A..B..C}`.
struct Sequence {
  long long from = 0;
  long long to = 0;
  long long step = 1;
  bool letters = false;
  std::size_t width = 0;  // zero-padded to this many characters
};

bool read_integer(std::string_view t, long long& value) {
  std::size_t i = t.starts_with('-') || t.starts_with('+') ? 1 : 0;
  if (i == t.size() || t.size() - i > 18) return false;
  long long v = 0;
  for (std::size_t k = i; k < t.size(); ++k) {
    if (!is_digit(t[k])) return false;
    v = v * 10 + (t[k] - '0');
  }
  value = t[0] == '-' ? -v : v;
  return true;
}

bool read_sequence(std::string_view body, Sequence& seq) {
  const std::size_t dots = body.find("..");
  if (dots == npos) return false;
  const std::string_view a = body.substr(0, dots);
  std::string_view b = body.substr(dots + 2);
  std::string_view c;
  if (const std::size_t more = b.find(".."); more != npos) {
    c = b.substr(more + 2);
    b = b.substr(0, more);
    if (!read_integer(c, seq.step)) return false;
  }
  seq.step = seq.step < 0 ? -seq.step : seq.step;
  if (seq.step == 0) seq.step = 1;
  const auto letter = [](std::string_view t) {
    return t.size() == 1 && ((t[0] >= 'a' && t[0] <= 'z') || (t[0] >= 'A' && t[0] <= 'Z'));
  };
  if (letter(a) && letter(b)) {
    seq.letters = true;
    seq.from = static_cast<unsigned char>(a[0]);
    seq.to = static_cast<unsigned char>(b[0]);
    return true;
  }
  if (!read_integer(a, seq.from) || !read_integer(b, seq.to)) return false;
  const auto padded = [](std::string_view t) {
    if (t.starts_with('-') || t.starts_with('+')) t.remove_prefix(1);
    return t.size() > 1 && t[0] == '0';
  };
  if (padded(a) || padded(b)) seq.width = std::max(a.size(), b.size());
  return true;
}

std::string sequence_word(const Sequence& seq, long long v) {
  if (seq.letters) return std::string(1, static_cast<char>(v));
  std::string digits = std::to_string(v < 0 ? -v : v);
  const std::size_t sign = v < 0 ? 1 : 0;
  if (digits.size() + sign < seq.width) digits.insert(0, seq.width - sign - digits.size(), '0');
  return v < 0 ? "-" + digits : digits;
}

bool brace_expand(std::string_view text, std::span<const char> active, std::vector<std::string>& out,
                  std::size_t budget) {
  for (std::size_t open = 0; open < text.size(); ++open) {
    if (!active[open] || text[open] != '{') continue;
    // Its matching brace, and the top-level commas between.
    std::size_t depth = 0;
    std::size_t close = npos;
    std::vector<std::size_t> commas;
    for (std::size_t k = open + 1; k < text.size(); ++k) {
      if (!active[k]) continue;
      if (text[k] == '{') {
        ++depth;
      } else if (text[k] == '}') {
        if (depth == 0) {
          close = k;
          break;
        }
        --depth;
      } else if (text[k] == ',' && depth == 0) {
        commas.push_back(k);
      }
    }
    if (close == npos) continue;  // unclosed: text, and a later brace may still expand
    Sequence seq;
    const bool is_sequence = commas.empty() && read_sequence(text.substr(open + 1, close - open - 1), seq);
    if (commas.empty() && !is_sequence) continue;  // `{a}`, `{}`: text, and a later brace may expand
    const std::string_view before = text.substr(0, open);
    std::vector<std::string> after;
    if (!brace_expand(text.substr(close + 1), active.subspan(close + 1), after, budget)) return false;
    std::vector<std::string> middle;
    if (is_sequence) {
      const long long span = seq.to >= seq.from ? seq.to - seq.from : seq.from - seq.to;
      if (static_cast<unsigned long long>(span / seq.step) + 1 > budget) return false;
      const long long dir = seq.to >= seq.from ? seq.step : -seq.step;
      for (long long v = seq.from; dir > 0 ? v <= seq.to : v >= seq.to; v += dir)
        middle.push_back(sequence_word(seq, v));
    } else {
      commas.push_back(close);
      std::size_t from = open + 1;
      for (const std::size_t comma : commas) {
        if (!brace_expand(text.substr(from, comma - from), active.subspan(from, comma - from), middle, budget)) {
          return false;
        }
        from = comma + 1;
      }
    }
    if (middle.size() * after.size() + out.size() > budget) return false;
    for (const std::string& m : middle) {
      for (const std::string& a : after) {
        std::string word(before);
        word += m;
        word += a;
        out.push_back(std::move(word));
      }
    }
    return true;
  }
  out.emplace_back(text);
  return true;
}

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

/// True when `program` names quib: `quib`, a path ending in `/quib`, or either with `.exe`.
bool is_quib_program(std::string_view program) {
  if (program.size() >= 4) {
    const std::string_view tail = program.substr(program.size() - 4);
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (tail[0] == '.' && lower(tail[1]) == 'e' && lower(tail[2]) == 'x' && lower(tail[3]) == 'e') {
      program.remove_suffix(4);
    }
  }
  return program == "quib" || program.ends_with("/quib") || program.ends_with("\\quib");
}

/// False when `name` is surely none of the programs the reader looks through or follows
/// (the wrappers, `xargs`, `find`, `parallel`, `watch`, `trap`, `eval`, the shells), by
/// its length and first letter: most commands of a script are none, and are told so at
/// once.
constexpr bool may_run_another(std::string_view name) noexcept {
  constexpr std::array<std::string_view, 9> first_letters = {"", "", "s", "e", "etnsfcbd", "nfxw", "si", "cbt", "p"};
  return !name.empty() && name.size() < first_letters.size() &&
         first_letters.at(name.size()).find(name[0]) != std::string_view::npos;
}

/// The last part of a program word written as a path: `/usr/bin/env` is `env`.
std::string_view program_name(std::string_view program) {
  const std::size_t slash = program.rfind('/');
  return slash == npos ? program : program.substr(slash + 1);
}

/// The variable a word names when it is nothing but `$NAME` or `${NAME}`; and, for
/// `${NAME:-VALUE}` (`-`, `:=`, `=` too), the VALUE it stands for when NAME is unset.
struct Reference {
  std::string_view name;
  std::string_view fallback;
  bool has_fallback = false;
};

bool read_reference(std::string_view t, Reference& ref) {
  if (t.size() < 2 || t[0] != '$') return false;
  if (t[1] != '{') {
    ref.name = t.substr(1);
    return is_name_start(ref.name[0]) && std::all_of(ref.name.begin(), ref.name.end(), is_name_char);
  }
  if (!t.ends_with('}')) return false;
  const std::string_view body = t.substr(2, t.size() - 3);
  std::size_t i = 0;
  while (i < body.size() && is_name_char(body[i])) ++i;
  if (i == 0 || !is_name_start(body[0])) return false;
  ref.name = body.substr(0, i);
  if (i == body.size()) return true;
  std::string_view rest = body.substr(i);
  if (rest.starts_with(':')) rest.remove_prefix(1);
  if (!rest.starts_with('-') && !rest.starts_with('=')) return false;
  ref.fallback = rest.substr(1);
  ref.has_fallback = true;
  return ref.fallback.find_first_of("$`\\\"'") == npos;
}

/// What all the readers of one script share: the sink, the findings not yet given to
/// it, and the variables assigned a value that is quib.
struct Shared {
  explicit Shared(ScriptSink& s) : sink(s) {}
  ScriptSink& sink;
  std::vector<ScriptCall> calls;    // found since the last flush
  std::vector<ScriptFault> faults;  // the same
  std::size_t open_words = 0;       // words being read: a call found now may precede its own command's
  struct Variable {
    std::string name;
    std::string assignment;  // as written, for the note
  };
  std::vector<Variable> quib_variables;

  /// After a part that could not be read, reading goes on at the next line, which may
  /// lie before what was already given to the sink (an unclosed `(` many lines up): calls
  /// at or before the last one given are found again, and are not given twice.
  std::size_t given_up_to = 0;  // one past the offset of the last call or unseen place given
  bool resumed = false;

  /// Gives the sink what was found, in the order of the script.
  void flush() {
    // Mostly found in order already; a stable sort would take a buffer even then.
    const auto by_offset = [](const auto& a, const auto& b) { return a.offset < b.offset; };
    if (!std::is_sorted(calls.begin(), calls.end(), by_offset)) std::stable_sort(calls.begin(), calls.end(), by_offset);
    if (!std::is_sorted(faults.begin(), faults.end(), by_offset)) {
      std::stable_sort(faults.begin(), faults.end(), by_offset);
    }
    const std::size_t given_before = given_up_to;
    const auto again = [this, given_before](std::size_t offset) { return resumed && offset < given_before; };
    auto fault = faults.begin();
    const auto give_fault = [&](ScriptFault& f) {
      if (f.kind == FaultKind::Unseen) {
        if (again(f.offset)) return;
        given_up_to = std::max(given_up_to, f.offset + 1);
      }
      sink.fault(std::move(f));
    };
    for (ScriptCall& call : calls) {
      for (; fault != faults.end() && fault->offset <= call.offset; ++fault) give_fault(*fault);
      if (again(call.offset)) continue;
      given_up_to = std::max(given_up_to, call.offset + 1);
      sink.call(std::move(call));
    }
    for (; fault != faults.end(); ++fault) give_fault(*fault);
    calls.clear();
    faults.clear();
  }

  [[nodiscard]] const Variable* quib_variable(std::string_view name) const {
    const auto it = std::find_if(quib_variables.begin(), quib_variables.end(),
                                 [name](const Variable& v) { return v.name == name; });
    return it == quib_variables.end() ? nullptr : &*it;
  }
};

class Reader {
 public:
  /// `map`, when given, holds the script offset of each byte of `text` (the body of a
  /// backquoted substitution, read without its backslashes), and one entry at least: an
  /// empty text maps to the place of what holds it.
  Reader(std::string_view text, const std::vector<std::size_t>* map, std::size_t depth, Shared& out)
      : s_(text), map_(map), depth_(depth), out_(out) {}

  /// Reads the whole text, going on at the next line after a part it cannot read; what it
  /// finds goes to the sink at each command's end.
  void script() {
    top_ = true;
    while (true) {
      const std::size_t from = i_;
      try {
        list(Stop::End, 0);
        out_.flush();
        return;
      } catch (ReadFault& fault) {
        out_.faults.push_back({fault.offset, std::move(fault.what)});
        pending_.clear();
        depth_ = 0;
        out_.open_words = 0;
        // Past the line of the fault, and never back before where this round began: each
        // round reads on from a later line, so a script ends in as many rounds as it has
        // lines.
        const std::size_t line_end = s_.find('\n', std::max(fault.offset, from));
        i_ = line_end == npos ? s_.size() : line_end + 1;
        // Calls found past the resumption point are found again from there: those not
        // yet given to the sink are dropped here, those given are not given again
        // (Shared::flush). Only what was found since the last flush is looked at, so this
        // stays linear.
        std::erase_if(out_.calls, [this](const ScriptCall& call) { return call.offset >= i_; });
        std::erase_if(out_.faults,
                      [this](const ScriptFault& f) { return f.kind == FaultKind::Unseen && f.offset >= i_; });
        out_.resumed = true;
        if (!more()) {
          out_.flush();
          return;
        }
      }
    }
  }

  /// Reads the whole text as the body of a substitution: a fault ends the enclosing part.
  void body() { list(Stop::End, 0); }

  /// Reads the text as one line holding one simple command: its words, quotes removed and
  /// expansions as written (no braces expanded: a POSIX shell has none).
  void line(std::vector<std::string>& words, ShellLine& result) {
    line_mode_ = true;
    while (true) {
      skip_blanks();
      if (!more() || at() == '#') return;
      if (is_meta(at())) {
        result.problem = ShellProblem::Operator;
        result.at = i_;
        return;
      }
      Word word;
      opened_ = npos;
      try {
        read_word(word);
      } catch (const LineEnd& end) {
        result.problem = ShellProblem::Continued;
        result.at = end.offset;
        return;
      } catch (const ReadFault& fault) {
        result.problem = ShellProblem::UnclosedQuote;
        result.at = opened_ != npos ? opened_ : fault.offset;
        return;
      }
      if (word.expands) result.expanding.push_back(words.size());
      words.push_back(std::move(word.text));
    }
  }

 private:
  [[nodiscard]] bool more() const noexcept { return i_ < s_.size(); }
  [[nodiscard]] char at(std::size_t k = 0) const noexcept { return i_ + k < s_.size() ? s_[i_ + k] : '\0'; }
  [[nodiscard]] std::size_t script_offset(std::size_t local) const {
    if (map_ == nullptr) return local;
    return (*map_)[std::min(local, map_->size() - 1)];
  }
  [[noreturn]] void fail(std::size_t local, std::string what) const {
    throw ReadFault{script_offset(local), std::move(what)};
  }

  /// True when a reserved word stands at the reader's place, unquoted and whole.
  [[nodiscard]] bool at_keyword(std::string_view word) const noexcept {
    if (i_ >= s_.size() || s_[i_] != word[0] || s_.substr(i_, word.size()) != word) return false;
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
      // Between commands, with no word of an enclosing command open and no
      // here-document body still to read, all that was found so far precedes what is to
      // come.
      if (top_ && out_.open_words == 0 && pending_.empty()) out_.flush();
    }
  }

  /// True when `c` begins one of the words command() looks for.
  static constexpr bool may_begin_reserved_word(char c) noexcept {
    constexpr std::string_view first = "itedwu{}!cfs[(";
    return first.find(c) != std::string_view::npos;
  }

  /// One command: a compound command's reserved word, or a simple command.
  void command() {
    static constexpr std::array<std::string_view, 11> openers = {"if",    "then", "else", "elif", "do",    "while",
                                                                 "until", "{",    "!",    "time", "coproc"};
    static constexpr std::array<std::string_view, 4> closers = {"fi", "done", "}", "esac"};
    while (true) {
      skip_space();
      if (!more()) return;
      // Most commands begin with no reserved word: their first character says so.
      if (!may_begin_reserved_word(at())) break;
      bool opened = false;
      const char first = at();
      for (const std::string_view word : openers) {
        if (word[0] == first && at_keyword(word)) {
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
        if (word[0] == first && at_keyword(word)) {
          i_ += word.size();
          redirections();
          return;
        }
      }
      break;
    }
    if (!may_begin_reserved_word(at())) {
      simple_command();
      return;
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

  /// A list of words lent to one simple command while it is read, and given back for the
  /// next: most of a script is simple commands, and each would otherwise grow a list of
  /// its own. A command read inside another's word (a substitution) takes a second one.
  class LentWords {
   public:
    explicit LentWords(std::vector<std::vector<Word>>& spare) : spare_(spare) {
      if (!spare_.empty()) {
        words_ = std::move(spare_.back());
        spare_.pop_back();
      }
    }
    LentWords(const LentWords&) = delete;
    LentWords& operator=(const LentWords&) = delete;
    ~LentWords() {
      words_.clear();
      spare_.push_back(std::move(words_));
    }
    std::vector<Word>& words() noexcept { return words_; }

   private:
    std::vector<std::vector<Word>>& spare_;
    std::vector<Word> words_;
  };

  void simple_command() {
    LentWords lent(spare_words_);
    std::vector<Word>& words = lent.words();
    std::vector<Word> assigned;  // the leading NAME=value words
    bool assignments = true;     // still in the leading NAME=value words
    std::size_t word_end = 0;    // where the last word kept ended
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
        if (at() == '(') {
          array_value();
        } else {
          assigned.push_back(std::move(word));
        }
        continue;
      }
      assignments = false;
      push_expanded(words, std::move(word));
      word_end = i_;
    }
    if (words.empty()) {
      for (const Word& a : assigned) note_assignment(a);
      return;
    }
    if (const std::string_view first = words[0].text;
        first == "export" || first == "local" || first == "declare" || first == "readonly" || first == "typeset") {
      for (std::size_t k = 1; k < words.size(); ++k) {
        if (is_assignment(words[k])) note_assignment(words[k]);
      }
    }
    run(words, 0, words.size(), {});
  }

  /// Keeps what an assignment says of quib: a variable assigned quib (or a path to it),
  /// or a default that is (`${QUIB:-quib}`), names quib where it is a program word; any
  /// other value makes it name something else again.
  void note_assignment(const Word& a) {
    const std::size_t eq = a.text.find('=');
    std::string name = a.text.substr(0, eq);
    if (name.ends_with('+')) return;  // appended to: whatever it held, it is no longer quib alone
    const std::string_view value = std::string_view(a.text).substr(eq + 1);
    Reference ref;
    const bool quib = a.expands ? read_reference(value, ref) && ref.has_fallback && is_quib_program(ref.fallback)
                                : is_quib_program(value);
    std::erase_if(out_.quib_variables, [&name](const Shared::Variable& v) { return v.name == name; });
    if (quib) out_.quib_variables.push_back({std::move(name), a.text});
  }

  /// Adds `word` to a command's words as bash's brace expansion makes it: one word per
  /// alternative, when no other expansion stands in it.
  void push_expanded(std::vector<Word>& words, Word&& word) {
    if (word.brace_marks.empty()) {
      words.push_back(std::move(word));
      return;
    }
    std::vector<char> active(word.text.size(), 0);
    for (const std::size_t k : word.brace_marks) active[k] = 1;
    std::vector<std::string> made;
    const bool fits = brace_expand(word.text, active, made, max_brace_words);
    if (fits && made.size() == 1 && made[0] == word.text) {
      words.push_back(std::move(word));  // no brace of it expands
      return;
    }
    if (!fits) {
      out_.faults.push_back({script_offset(word.start),
                             "these braces make more than " + std::to_string(max_brace_words) +
                                 " words: the call's words are not followed",
                             FaultKind::TooManyWords});
      word.expands = true;
      words.push_back(std::move(word));
      return;
    }
    if (!word.parts.empty()) {
      // Braces beside `$X` or a substitution: which words bash makes depends on the values.
      word.expands = true;
      words.push_back(std::move(word));
      return;
    }
    for (std::string& text : made) {
      Word one;
      one.text = std::move(text);
      one.start = word.start;
      one.quoted = word.quoted;
      one.expands = word.expands;
      one.splits = word.splits;
      words.push_back(std::move(one));
    }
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
    ++out_.open_words;
    read_word_text(w);
    --out_.open_words;
    // A word that is one quoted span, or plain text, stands unchanged in the text: a
    // string a shell runs is then placed word by word.
    const std::size_t length = i_ - w.start;
    if (w.parts.empty() || w.quoted) {
      if (!w.quoted && w.text.size() == length) {
        w.verbatim = w.start;
      } else if (length >= 2 && w.text.size() == length - 2 && (s_[w.start] == '\'' || s_[w.start] == '"') &&
                 s_[i_ - 1] == s_[w.start]) {
        w.verbatim = w.start + 1;
      }
    }
  }

  void read_word_text(Word& w) {
    w.start = i_;
    const std::size_t begin = i_;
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
        } else if (i_ + 1 == s_.size() && line_mode_) {
          throw LineEnd{i_};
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
      const bool opens = c == '\'' || c == '"' || c == '`' || (c == '$' && (at(1) == '(' || at(1) == '{'));
      if (line_mode_ && opens && out_.open_words == 1) opened_ = i_;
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
        default: {
          if (c == '*' || c == '?' || c == '[') w.expands = true;
          if (c == '{' || c == ',' || c == '}') w.brace_marks.push_back(w.text.size());
          // The plain characters after it join the word in one piece.
          std::size_t end = i_ + 1;
          while (end < s_.size() && is_plain_word_char(s_[end])) ++end;
          w.text.append(s_.substr(i_, end - i_));
          i_ = end;
          break;
        }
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
        // The characters up to the next one that means something here, in one piece.
        std::size_t end = i_ + 1;
        while (end < s_.size() && s_[end] != '"' && s_[end] != '\\' && s_[end] != '$' && s_[end] != '`') ++end;
        w.text.append(s_.substr(i_, end - i_));
        i_ = end;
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
    if (map.empty()) map.push_back(script_offset(open));
    Reader inner(body, &map, depth_ + 1, out_);
    inner.body();
    i_ = j + 1;
    w.text.append(s_.substr(open, i_ - open));
    w.expands = true;
    w.parts.emplace_back(from, w.text.size());
  }

  /// Where a command's words come from beyond its own: a program that runs it with words
  /// of its input (`xargs`, `find -exec`, `parallel`).
  struct Input {
    std::string_view program;  // empty: none
    std::string placeholder;   // the text input words replace (`{}`); empty: they are appended
    bool many = false;         // the placeholder stands for several words
    bool parallel = false;     // parallel's own placeholders: {}, {.}, {/}, {//}, {/.}, {#}, {%}, {N}
  };

  /// True when `t` holds one of parallel's placeholders.
  static bool has_parallel_placeholder(std::string_view t) {
    for (std::size_t open = t.find('{'); open != npos; open = t.find('{', open + 1)) {
      const std::size_t close = t.find('}', open);
      if (close == npos) return false;
      const std::string_view inner = t.substr(open + 1, close - open - 1);
      if (inner.empty() || inner == "." || inner == "/" || inner == "//" || inner == "/." || inner == "#" ||
          inner == "%" || std::all_of(inner.begin(), inner.end(), is_digit)) {
        return true;
      }
    }
    return false;
  }

  /// Steps over a wrapper's options in `words[k, end)`: `-x`, `-xVALUE`, `-x VALUE`,
  /// grouped letters, `--name`, `--name=VALUE`, `--name VALUE`, up to `--` (stepped over)
  /// or the first word that is none. `values` holds the letters that take a value,
  /// `long_values` the long names that do, each between spaces. `seen(name, value)` is
  /// told of each option. Returns where the options end.
  template <class Seen>
  static std::size_t options(const std::vector<Word>& words, std::size_t k, std::size_t end, std::string_view values,
                             std::string_view long_values, Seen&& seen) {
    while (k < end && !words[k].expands) {
      const std::string& t = words[k].text;
      if (t == "--") return k + 1;
      if (t.size() < 2 || t[0] != '-') return k;
      ++k;
      if (t[1] == '-') {
        const std::size_t eq = t.find('=');
        const std::string_view name = std::string_view(t).substr(2, eq == npos ? npos : eq - 2);
        const bool takes = long_values.find(" " + std::string(name) + " ") != npos;
        if (eq != npos) {
          seen(name, std::string_view(t).substr(eq + 1));
        } else if (takes && k < end) {
          seen(name, std::string_view(words[k].text));
          ++k;
        } else {
          seen(name, std::string_view());
        }
        continue;
      }
      for (std::size_t j = 1; j < t.size(); ++j) {
        const std::string_view letter = std::string_view(t).substr(j, 1);
        if (values.find(t[j]) == npos) {
          seen(letter, std::string_view());
          continue;
        }
        if (j + 1 < t.size()) {
          seen(letter, std::string_view(t).substr(j + 1));
        } else if (k < end) {
          seen(letter, std::string_view(words[k].text));
          ++k;
        }
        break;
      }
    }
    return k;
  }

  /// Records a place where a shell runs what the check cannot see.
  void unseen(std::size_t local, std::string what) {
    out_.faults.push_back({script_offset(local), std::move(what), FaultKind::Unseen});
  }

  /// Reads `text`, which `holder` gives to a shell to run, as a script of its own; its
  /// calls are placed at their words when `holder` stands unchanged in the script, at
  /// `holder` otherwise.
  void read_string(const Word& holder, const std::string& text) {
    if (holder.expands) {
      unseen(holder.start, "the shell runs '" + holder.text +
                               "', which comes from the shell: if it calls quib, the check cannot see that call");
      return;
    }
    if (depth_ + 1 > max_depth) fail(holder.start, "the script nests substitutions and strings too deeply to read");
    std::vector<std::size_t> map(std::max<std::size_t>(text.size(), 1), script_offset(holder.start));
    if (holder.verbatim != npos && holder.text == text) {
      for (std::size_t k = 0; k < text.size(); ++k) map[k] = script_offset(holder.verbatim + k);
    }
    Reader inner(text, &map, depth_ + 1, out_);
    inner.body();
  }

  /// Reads the string a command hands to a shell as a script of its own: the action of
  /// `trap`, the words of `eval`, the script of `sh -c`. True when the command is one of
  /// those.
  bool runs_a_string(const std::vector<Word>& words, std::size_t k, std::size_t end) {
    const std::string_view program = words[k].text;
    const auto is_shell = [](std::string_view p) {
      p = program_name(p);
      return p == "sh" || p == "bash" || p == "dash";
    };
    // `-c`, and the flags hooks give with it: `-ec`, `-euc`, `-xc`.
    const auto is_c_option = [](std::string_view o) {
      return o.size() >= 2 && o[0] == '-' && o.find('c') != std::string_view::npos &&
             o.find_first_not_of("ceuxv", 1) == std::string_view::npos;
    };
    if (program == "trap") {
      const std::size_t at = k + 1 < end && words[k + 1].text == "--" ? k + 2 : k + 1;
      if (at < end && !words[at].text.starts_with('-')) read_string(words[at], words[at].text);  // not -l, -p, a reset
      return true;
    }
    if (program == "eval") {
      std::string text;
      for (std::size_t i = k + 1; i < end; ++i) {
        if (words[i].expands) {
          read_string(words[i], text);  // what runs is known only when it runs
          return true;
        }
        if (i > k + 1) text += ' ';
        text += words[i].text;
      }
      if (k + 1 < end) read_string(words[k + 1], text);
      return true;
    }
    if (is_shell(program) && k + 2 < end && is_c_option(words[k + 1].text)) {
      read_string(words[k + 2], words[k + 2].text);
      return true;
    }
    return false;
  }

  /// Keeps the words of a simple command, `words[k, end)`, when it runs quib: its
  /// wrappers looked through, the commands of the programs that run one followed.
  void run(std::vector<Word>& words, std::size_t k, std::size_t end, const Input& input) {
    const auto text = [&words](std::size_t i) -> const std::string& { return words[i].text; };
    const auto none = [](std::string_view, std::string_view) {};
    while (k < end && !words[k].expands) {
      const std::string_view name = program_name(text(k));
      if (!may_run_another(name)) break;
      if (name == "exec") {
        k = options(words, k + 1, end, "a", "", none);
      } else if (name == "command") {
        ++k;
        while (k < end && text(k).starts_with('-')) {
          if (text(k) != "-p" && text(k) != "--") return;  // -v and -V only say what the word would run
          ++k;
        }
      } else if (name == "builtin") {
        ++k;
      } else if (name == "env") {
        ++k;
        while (k < end && !words[k].expands) {
          const std::string& option = text(k);
          if (option == "-u" || option == "--unset" || option == "-C" || option == "--chdir") {
            k += 2;
          } else if (option == "-S" || option == "--split-string") {
            if (k + 1 < end) read_string(words[k + 1], text(k + 1));
            return;
          } else if (option.starts_with("-S") || option.starts_with("--split-string=")) {
            // The string holds the command; it is read as a shell reads it.
            Word string = words[k];
            string.text = option.substr(option[1] == 'S' ? 2 : 15);
            string.verbatim = npos;
            read_string(string, string.text);
            return;
          } else if ((option.starts_with('-') && option != "--") || is_assignment(words[k])) {
            ++k;
          } else {
            if (option == "--") ++k;
            break;
          }
        }
      } else if (name == "nohup" || name == "setsid") {
        k = options(words, k + 1, end, "", "", none);
      } else if (name == "time") {
        k = options(words, k + 1, end, "fo", " format output ", none);
      } else if (name == "timeout") {
        k = options(words, k + 1, end, "sk", " signal kill-after ", none) + 1;  // and the duration
      } else if (name == "nice") {
        k = options(words, k + 1, end, "n", " adjustment ", none);
      } else if (name == "sudo") {
        k = options(words, k + 1, end, "ugCDprtTUR",
                    " user group close-from chdir prompt role type command-timeout other-user chroot host ", none);
      } else if (name == "stdbuf") {
        k = options(words, k + 1, end, "ioe", " input output error ", none);
      } else if (name == "ionice" || name == "chrt") {
        // With a process id (ionice -p, chrt -p) they change a running process; chrt -m
        // only lists.
        bool no_command = false;
        const bool chrt = name == "chrt";
        k = options(words, k + 1, end, chrt ? "TPD" : "cnpPu",
                    chrt ? " sched-runtime sched-period sched-deadline " : " class classdata pid pgid uid ",
                    [&](std::string_view n, std::string_view) {
                      if (n == "p" || n == "pid" || (chrt && (n == "m" || n == "max")) ||
                          (!chrt && (n == "P" || n == "u" || n == "pgid" || n == "uid"))) {
                        no_command = true;
                      }
                    });
        if (no_command) return;
        if (chrt) ++k;  // the priority
      } else if (name == "flock") {
        k = options(words, k + 1, end, "wE", " timeout wait conflict-exit-code ", none) + 1;  // and the lock's file
        if (k + 1 < end && (text(k) == "-c" || text(k) == "--command")) {
          read_string(words[k + 1], text(k + 1));
          return;
        }
      } else {
        break;
      }
    }
    if (k >= end) return;
    const std::string_view name = words[k].expands ? std::string_view() : program_name(text(k));
    if (may_run_another(name) && follows_another(words, k, end, name)) return;
    if (runs_a_string(words, k, end)) return;
    quib_call(words, k, end, input);
  }

  /// Follows the command `xargs`, `find`, `parallel` or `watch` runs, or the string a
  /// command runs (run_a_string); true when `name` is one of those.
  bool follows_another(std::vector<Word>& words, std::size_t k, std::size_t end, std::string_view name) {
    const auto text = [&words](std::size_t i) -> const std::string& { return words[i].text; };
    if (name == "xargs") {
      Input in{"xargs", {}, false, false};
      k = options(words, k + 1, end, "adEILnPs",
                  " arg-file delimiter max-lines max-args max-procs max-chars process-slot-var ",
                  [&in](std::string_view n, std::string_view v) {
                    if (n == "I") in.placeholder = v;
                    if (n == "i" || n == "replace") in.placeholder = v.empty() ? "{}" : std::string(v);
                  });
      if (k < end) run(words, k, end, in);  // without a command, xargs runs echo
      return true;
    }
    if (name == "find") {
      for (std::size_t i = k + 1; i < end; ++i) {
        if (text(i) != "-exec" && text(i) != "-execdir" && text(i) != "-ok" && text(i) != "-okdir") continue;
        std::size_t j = i + 1;
        while (j < end && text(j) != ";" && !(text(j) == "+" && j > i + 1 && text(j - 1) == "{}")) ++j;
        if (j > i + 1) run(words, i + 1, j, Input{"find", "{}", j < end && text(j) == "+", false});
        i = j;
      }
      return true;
    }
    if (name == "parallel") {
      Input in{"parallel", {}, false, true};
      k = options(words, k + 1, end, "jNnSaIdCE",
                  " jobs max-args sshlogin arg-file delimiter colsep delay timeout joblog results tmpdir workdir wd "
                  "sshloginfile load memfree retries halt tagstring ",
                  [&in](std::string_view n, std::string_view v) {
                    if (n == "I") {
                      in.placeholder = v;
                      in.parallel = false;
                    }
                  });
      std::size_t stop = k;
      while (stop < end && !text(stop).starts_with(":::")) ++stop;
      if (k < stop) run(words, k, stop, in);
      return true;
    }
    if (name == "watch") {
      bool exec = false;
      k = options(words, k + 1, end, "nq", " interval equexit ", [&exec](std::string_view n, std::string_view) {
        if (n == "x" || n == "exec") exec = true;
      });
      if (k >= end) return true;
      if (exec) {
        run(words, k, end, {});
        return true;
      }
      // watch hands its words, joined by spaces, to `sh -c`.
      std::string joined;
      bool expands = false;
      for (std::size_t i = k; i < end; ++i) {
        if (i > k) joined += ' ';
        joined += text(i);
        expands = expands || words[i].expands;
      }
      Word holder = words[k];
      holder.expands = false;
      holder.verbatim = npos;
      if (expands) holder.text = joined;
      read_string(holder, joined);
      return true;
    }
    return false;
  }

  /// Keeps the call when `words[k]` is quib (or a variable that holds it).
  void quib_call(std::vector<Word>& words, std::size_t k, std::size_t end, const Input& input) {
    const Word& program = words[k];
    std::string via;
    if (program.expands) {
      Reference ref;
      if (program.parts.size() == 1 && program.parts[0].first == 0 && program.parts[0].second == program.text.size() &&
          read_reference(program.text, ref)) {
        if (const Shared::Variable* variable = out_.quib_variable(ref.name)) {
          via = "'" + program.text + "' is taken as quib: the script assigns " + variable->assignment;
        } else if (ref.has_fallback && is_quib_program(ref.fallback)) {
          via = "'" + program.text + "' is taken as quib, the value it has when " + std::string(ref.name) + " is unset";
        }
      }
      if (via.empty()) {
        unseen(program.start, "the program '" + program.text +
                                  "' comes from the shell: if it is quib, the check cannot see this call");
        return;
      }
    } else if (!is_quib_program(program.text)) {
      return;
    }
    ScriptCall call;
    call.offset = script_offset(program.start);
    call.words.reserve(end - k + 1);
    call.word_offsets.reserve(end - k + 1);
    call.words.emplace_back("quib");
    call.word_offsets.push_back(call.offset);
    bool placed = false;  // an input word stands in the words
    for (std::size_t i = k + 1; i < end; ++i) {
      const std::size_t index = call.words.size();
      Word& w = words[i];
      bool expands = w.expands;
      bool splits = w.splits;
      if (!input.program.empty() && !w.expands) {
        if (input.parallel ? has_parallel_placeholder(w.text)
                           : !input.placeholder.empty() && w.text.find(input.placeholder) != npos) {
          expands = true;
          splits = input.many;
          placed = true;
          if (!input.parallel) {
            for (std::size_t at = w.text.find(input.placeholder); at != npos;
                 at = w.text.find(input.placeholder, at + input.placeholder.size())) {
              call.parts.push_back({index, at, at + input.placeholder.size()});
            }
          }
        }
      }
      if (expands) call.expanding.push_back(index);
      if (splits) call.splitting.push_back(index);
      for (const auto& [begin, end_of_part] : w.parts) call.parts.push_back({index, begin, end_of_part});
      call.words.push_back(std::move(w.text));
      call.word_offsets.push_back(script_offset(w.start));
    }
    if (!input.program.empty()) {
      if (!via.empty()) via += "; ";
      via += std::string(input.program) + " runs it with words from its input, which the check cannot know";
      if (!placed && input.placeholder.empty()) {
        const std::size_t index = call.words.size();
        call.words.push_back("<words from " + std::string(input.program) + "'s input>");
        call.word_offsets.push_back(call.offset);
        call.expanding.push_back(index);
        call.splitting.push_back(index);
      }
    }
    call.via = std::move(via);
    out_.calls.push_back(std::move(call));
  }

  std::string_view s_;
  const std::vector<std::size_t>* map_;
  std::size_t depth_;
  Shared& out_;
  bool top_ = false;  // the reader of the whole script, which flushes
  // Reading one line as one simple command (a batch's shell line): a backslash that ends
  // it is a fault, not a character, and a fault is placed at the quote or substitution of
  // the line's own word that it leaves open.
  bool line_mode_ = false;
  std::size_t opened_ = npos;  // the line word's quote or substitution not yet closed
  std::size_t i_ = 0;
  std::vector<Heredoc> pending_;
  std::vector<std::vector<Word>> spare_words_;  // lists of words lent out and given back
};

/// Gives the sink each CR LF line end and each line's first NUL byte, in order with the
/// rest: a scan that only moves forward, so the marks cost no memory.
class ByteMarks final : public ScriptSink {
 public:
  ByteMarks(std::string_view text, ScriptSink& sink) : text_(text), sink_(sink) {}

  void call(ScriptCall&& call) override {
    up_to(call.offset);
    sink_.call(std::move(call));
  }
  void fault(ScriptFault&& fault) override {
    up_to(fault.offset);
    sink_.fault(std::move(fault));
  }
  /// The marks up to `end`.
  void up_to(std::size_t end) {
    end = std::min(end, text_.size());
    while (scanned_ < end) {
      // Each of the two is looked for with memchr, once, not again at every call before it.
      if (!looked_ || next_cr_ < scanned_) next_cr_ = std::min(text_.find('\r', scanned_), text_.size());
      if (!looked_ || next_nul_ < scanned_) next_nul_ = std::min(text_.find('\0', scanned_), text_.size());
      looked_ = true;
      const std::size_t hit = std::min(next_cr_, next_nul_);
      if (hit >= end) {
        scanned_ = end;
        return;
      }
      scanned_ = hit + 1;
      if (text_[hit] == '\r') {
        if (hit + 1 < text_.size() && text_[hit + 1] != '\n') continue;
        sink_.fault({hit,
                     "a carriage return ends this line (CR LF line ends): a shell reads it as part of the line's "
                     "last word, so 'then' or a value is not what it seems",
                     FaultKind::CarriageReturn});
      } else if (hit >= nul_line_end_) {
        const std::size_t line_end = text_.find('\n', hit);
        nul_line_end_ = line_end == npos ? text_.size() : line_end;
        sink_.fault({hit, "a NUL byte: bash refuses a script that holds one, or drops it", FaultKind::NulByte});
      }
    }
  }

 private:
  std::string_view text_;
  ScriptSink& sink_;
  std::size_t scanned_ = 0;
  bool looked_ = false;
  std::size_t next_cr_ = 0;       // the next CR at or after where it was looked for; the end when none
  std::size_t next_nul_ = 0;      // the same for NUL
  std::size_t nul_line_end_ = 0;  // NULs before this are on a line already marked
};

/// Keeps what it is given in lists.
class Collect final : public ScriptSink {
 public:
  explicit Collect(ScriptRead& read) : read_(read) {}
  void call(ScriptCall&& call) override { read_.calls.push_back(std::move(call)); }
  void fault(ScriptFault&& fault) override {
    (fault.kind == FaultKind::Unseen ? read_.unseen : read_.faults).push_back(std::move(fault));
  }

 private:
  ScriptRead& read_;
};

}  // namespace

void split_shell_line(std::string_view line, std::vector<std::string>& words, ShellLine& result) {
  words.clear();
  result.problem = ShellProblem::None;
  result.at = 0;
  result.expanding.clear();
  ScriptRead ignored;
  Collect collect(ignored);
  Shared shared(collect);
  Reader(line, nullptr, 0, shared).line(words, result);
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
      if (result.at + 1 < line.size() && is_meta(line[result.at + 1]) && !is_blank(line[result.at + 1])) length = 2;
      return "'" + std::string(line.substr(result.at, length)) + "' at column " + column +
             " is a shell operator: one simple command per line is read (no lists, pipes or redirections)";
    }
    case ShellProblem::Continued:
      return "the line ends with a backslash at column " + column +
             ": a command continued on the next line is not read";
  }
  return {};
}

void read_script(std::string_view text, ScriptSink& sink) {
  ByteMarks marks(text, sink);
  Shared shared(marks);
  Reader(text, nullptr, 0, shared).script();
  marks.up_to(text.size());
}

ScriptRead read_script(std::string_view text) {
  ScriptRead read;
  Collect collect(read);
  read_script(text, collect);
  return read;
}

LineIndex::LineIndex(std::string_view text) : text_(text) {
  marks_.reserve(text.size() / step + 1);
  Mark mark;
  for (std::size_t k = 0; k < text.size(); k += step) {
    marks_.push_back(mark);
    const std::string_view piece = text.substr(k, step);
    for (std::size_t at = piece.find('\n'); at != npos; at = piece.find('\n', at + 1)) {
      ++mark.line;
      mark.line_start = k + at + 1;
    }
  }
  if (marks_.empty()) marks_.push_back(mark);
}

LineIndex::Place LineIndex::place(std::size_t offset) const {
  offset = std::min(offset, text_.size());
  const std::size_t k = std::min(offset / step, marks_.size() - 1);
  Place place{marks_[k].line, 0};
  std::size_t line_start = marks_[k].line_start;
  std::size_t from = k * step;
  if (offset >= last_offset_ && last_offset_ > from) {
    place.line = last_.line;
    line_start = last_line_start_;
    from = last_offset_;
  }
  const std::string_view piece = text_.substr(from, offset - from);
  for (std::size_t at = piece.find('\n'); at != npos; at = piece.find('\n', at + 1)) {
    ++place.line;
    line_start = from + at + 1;
  }
  place.column = offset - line_start + 1;
  last_offset_ = offset;
  last_ = place;
  last_line_start_ = line_start;
  return place;
}

}  // namespace quib::scripts
