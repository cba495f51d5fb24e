// The writers of the formats that take findings alone. Each escapes what came from the
// script as its format needs, after the engine's table has made every control visible.
#include "scripts/findings.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <quib/cmdline/escape.h>
#include "scripts/json_form.h"
#include "scripts/version.h"

namespace quib::scripts {

namespace {

using quib::cmdline::append_escaped;
using quib::cmdline::Escaping;

std::string_view sarif_level(Level level) noexcept {
  switch (level) {
    case Level::Error:
      return "error";
    case Level::Warning:
      return "warning";
    case Level::Note:
      return "note";
  }
  return "note";
}

/// A file name as a URI: an absolute path as a `file://` URI (`/work/hook.sh`,
/// `C:\\hooks\\x.sh`), a relative one as a relative reference, which code scanning
/// resolves against the repository; `\\` becomes `/`, unreserved characters and `/`
/// stay as they are, every other byte is percent-encoded.
void append_uri(std::string& out, std::string_view file) {
  static constexpr std::string_view hex = "0123456789ABCDEF";
  const bool drive = file.size() >= 3 && ((file[0] >= 'A' && file[0] <= 'Z') || (file[0] >= 'a' && file[0] <= 'z')) &&
                     file[1] == ':' && (file[2] == '/' || file[2] == '\\');
  if (file.starts_with('/')) {
    out += "file://";
  } else if (drive) {
    out += "file:///";
    out += file.substr(0, 2);
    file.remove_prefix(2);
  }
  for (const char c : file) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '\\') {
      out += '/';
    } else if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || c == '-' || c == '.' ||
               c == '_' || c == '~' || c == '/') {
      out += c;
    } else {
      out += '%';
      out += hex[b >> 4];
      out += hex[b & 15];
    }
  }
}

/// SARIF 2.1.0: one run, the rules in the driver, one result per finding.
class SarifWriter final : public FindingWriter {
 public:
  void begin(std::string& out) override {
    out +=
        R"({"$schema":"https://json.schemastore.org/sarif-2.1.0.json","version":"2.1.0","runs":[{"tool":{"driver":{"name":"quib-parse","version":)";
    write_json_string(out, version);
    out += R"(,"rules":[)";
    for (std::size_t i = 0; i < rules.size(); ++i) {
      const Rule& rule = rules[i];
      if (i > 0) out += ',';
      out += R"({"id":)";
      write_json_string(out, rule.id);
      out += R"(,"name":)";
      write_json_string(out, rule.name);
      out += R"(,"shortDescription":{"text":)";
      write_json_string(out, rule.name);
      out += R"(},"fullDescription":{"text":)";
      write_json_string(out, rule.help);
      out += R"(},"help":{"text":)";
      write_json_string(out, rule.help);
      out += R"(},"defaultConfiguration":{"level":")";
      out += sarif_level(rule.level);
      out += R"("}})";
    }
    out += R"(]}},"columnKind":"unicodeCodePoints","results":[)";
  }

  void finding(std::string& out, const Finding& f) override {
    const Rule& rule = rule_of(f.rule);
    if (any_) out += ',';
    any_ = true;
    out += R"({"ruleId":)";
    write_json_string(out, rule.id);
    out += R"(,"ruleIndex":)";
    out += std::to_string(static_cast<std::size_t>(f.rule));
    out += R"(,"level":")";
    out += sarif_level(rule.level);
    out += R"(","message":{"text":)";
    write_json_string(out, f.message);
    out += R"(},"locations":[{"physicalLocation":{"artifactLocation":{"uri":")";
    append_uri(out, f.file);
    out += '"';
    out += '}';
    if (f.line > 0) {
      out += R"(,"region":{"startLine":)";
      out += std::to_string(f.line);
      out += R"(,"startColumn":)";
      out += std::to_string(f.code_point_column);
      out += '}';
    }
    out += R"(}}],"partialFingerprints":{"quibParse/v1":)";
    write_json_string(out, f.fingerprint);
    out += "}}";
  }

  void end(std::string& out, int /*status*/) override { out += "]}]}\n"; }

 private:
  bool any_ = false;
};

/// Text for an XML attribute: the engine's message escapes make every control visible
/// (XML 1.0 cannot hold C0 at all), then the markup characters become entities.
void append_xml_attribute(std::string& out, std::string_view text) {
  // A line break stays one (a character reference); every other control is made visible.
  std::string visible;
  for (std::size_t from = 0; from <= text.size();) {
    const std::size_t end = std::min(text.find('\n', from), text.size());
    if (from > 0) visible += '\n';
    append_escaped(visible, text.substr(from, end - from), Escaping::Message);
    from = end + 1;
  }
  for (const char c : visible) {
    switch (c) {
      case '\n':
        out += "&#10;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
    }
  }
}

/// Checkstyle XML, as reviewdog and CI plugins read it: a `file` element per script.
class CheckstyleWriter final : public FindingWriter {
 public:
  void begin(std::string& out) override {
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<checkstyle version=\"4.3\">\n";
  }
  void finding(std::string& out, const Finding& f) override {
    if (!open_ || f.file != file_) {
      if (open_) out += "</file>\n";
      file_ = std::string(f.file);
      open_ = true;
      out += "<file name=\"";
      append_xml_attribute(out, f.file);
      out += "\">\n";
    }
    const Rule& rule = rule_of(f.rule);
    out += "<error line=\"" + std::to_string(f.line) + "\"";
    if (f.line > 0) out += " column=\"" + std::to_string(f.column) + "\"";
    out += " severity=\"";
    out += rule.level == Level::Error ? "error" : rule.level == Level::Warning ? "warning" : "info";
    out += "\" message=\"";
    append_xml_attribute(out, f.message);
    out += "\" source=\"quib-parse.";
    out += rule.id;
    out += "\"/>\n";
  }
  void end(std::string& out, int /*status*/) override {
    if (open_) out += "</file>\n";
    out += "</checkstyle>\n";
  }

 private:
  bool open_ = false;
  std::string file_;
};

/// A workflow command's data or property: `%`, CR and LF (and, in a property, `:` and
/// `,`) percent-encoded as the runner decodes them, after the engine's escapes.
void append_workflow(std::string& out, std::string_view text, bool property) {
  // A line break of the message is one the runner shows (%0A); every other control is
  // made visible by the engine's message escapes.
  std::string visible;
  for (std::size_t from = 0; from <= text.size();) {
    const std::size_t end = std::min(text.find('\n', from), text.size());
    if (from > 0) visible += property ? "\\n" : "\n";
    append_escaped(visible, text.substr(from, end - from), Escaping::Message);
    from = end + 1;
  }
  for (const char c : visible) {
    if (c == '%') {
      out += "%25";
    } else if (c == '\n') {
      out += "%0A";
    } else if (property && c == ':') {
      out += "%3A";
    } else if (property && c == ',') {
      out += "%2C";
    } else {
      out += c;
    }
  }
}

/// GitHub's workflow commands: the runner shows only the first few annotations of a
/// step, so errors come first and warnings and notices after them.
class GithubWriter final : public FindingWriter {
 public:
  void begin(std::string& /*out*/) override {}
  void finding(std::string& out, const Finding& f) override {
    const Rule& rule = rule_of(f.rule);
    std::string& to = rule.level == Level::Error ? out : later_;
    to += rule.level == Level::Error ? "::error " : rule.level == Level::Warning ? "::warning " : "::notice ";
    to += "file=";
    append_workflow(to, f.file, true);
    if (f.line > 0) {
      to += ",line=" + std::to_string(f.line) + ",col=" + std::to_string(f.code_point_column);
    }
    to += ",title=";
    append_workflow(to, std::string(rule.id) + " " + std::string(rule.name), true);
    to += "::";
    append_workflow(to, f.message, false);
    to += '\n';
  }
  void end(std::string& out, int /*status*/) override {
    out += later_;
    later_.clear();
  }

 private:
  std::string later_;  // warnings and notices, written after every error
};

}  // namespace

const Rule* rule_named(std::string_view word) noexcept {
  for (const Rule& rule : rules) {
    if (rule.id == word || rule.name == word) return &rule;
  }
  return nullptr;
}

std::optional<ReportFormat> report_format(std::string_view name) noexcept {
  if (name == "gcc") return ReportFormat::Gcc;
  if (name == "json") return ReportFormat::Json;
  if (name == "sarif") return ReportFormat::Sarif;
  if (name == "checkstyle") return ReportFormat::Checkstyle;
  if (name == "github") return ReportFormat::Github;
  return std::nullopt;
}

std::unique_ptr<FindingWriter> finding_writer(ReportFormat format) {
  switch (format) {
    case ReportFormat::Sarif:
      return std::make_unique<SarifWriter>();
    case ReportFormat::Checkstyle:
      return std::make_unique<CheckstyleWriter>();
    case ReportFormat::Github:
      return std::make_unique<GithubWriter>();
    case ReportFormat::Gcc:
    case ReportFormat::Json:
      return nullptr;
  }
  return nullptr;
}

std::string fingerprint_of(std::string_view key) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char c : key) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  std::array<char, 17> text{};
  std::snprintf(text.data(), text.size(), "%016llx", static_cast<unsigned long long>(hash));
  return std::string(text.data(), 16);
}

}  // namespace quib::scripts
