// Text being written for one stream, which carries whether that stream shows styles: each
// piece goes in with its style, if any, and the escape sequences are written only where
// they show. The pieces of help, usage and errors write into one, so no call passes the
// choice on to the next.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <quib/cmdline/style.h>

namespace quib::cmdline::detail {

/// Writes into a string it does not own, styled as its stream wants.
class StyledText {
 public:
  StyledText(std::string& out, bool styled) noexcept : out_(&out), styled_(styled) {}
  StyledText(std::string& out, const RenderOptions& options) noexcept : StyledText(out, options.styled) {}

  /// Plain text.
  StyledText& operator<<(std::string_view text) {
    *out_ += text;
    return *this;
  }
  StyledText& operator<<(char c) {
    *out_ += c;
    return *this;
  }
  /// `text` set apart as `style`, where the stream shows styles.
  StyledText& styled(std::string_view text, Style style) {
    append_styled(*out_, text, style, styled_);
    return *this;
  }
  /// The same stream's writer into another string: a piece built apart, laid out later.
  [[nodiscard]] StyledText into(std::string& other) const noexcept { return {other, styled_}; }

  [[nodiscard]] std::string& text() noexcept { return *out_; }

 private:
  std::string* out_;
  bool styled_;
};

}  // namespace quib::cmdline::detail
