// Help, usage and version text rendered from the declarations.
#pragma once

#include <quib/cmdline/cxx_standard.h>

#include <string>
#include <string_view>

#include <quib/cmdline/command.h>
#include <quib/cmdline/style.h>

namespace quib::cmdline {

/// The help of `command`: about, usage, then Commands, Arguments and Options,
/// wrapped at `options.width` (100 columns by default). `path` is the words leading to
/// the command ("quib live"); empty means the command's own name. `long_form` uses long
/// about and long help.
[[nodiscard]] std::string render_help(const Command& command, std::string_view path = {}, bool long_form = false,
                                      const RenderOptions& options = {});

/// "Usage: " and the command's synopsis, without a line break.
[[nodiscard]] std::string render_usage(const Command& command, std::string_view path = {},
                                       const RenderOptions& options = {});

/// The name, a space, the version and a line break ("quib 1.10.23\n").
[[nodiscard]] std::string render_version(const Command& command, const RenderOptions& options = {});

}  // namespace quib::cmdline
