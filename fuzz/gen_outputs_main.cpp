// Writes the generators' outputs for random trees, for the tools that can judge them
// (mandoc, bash, zsh, fish): tree N's pages, completions and reference go to OUT/N/.
// The trees are those of the gen fuzz target, declared from bytes drawn from a fixed
// seed, with texts drawn from pieces that mean something to roff, Markdown and shells,
// so every run writes the same files.
//
//   gen_fuzz_outputs OUT COUNT
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <quib/cmdline/command.h>
#include <quib/cmdline/completion_script.h>
#include <quib/cmdline/declaration_checks.h>
#include "pages/man.h"
#include "pages/markdown.h"
#include "random_tree.h"
#include "text_marks.h"

namespace {

namespace fs = std::filesystem;

bool write_file(const fs::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  out.close();
  if (!out) std::fprintf(stderr, "gen_fuzz_outputs: cannot write %s\n", path.c_str());
  return static_cast<bool>(out);
}

/// Texts joined from pieces that roff, Markdown and the shells read specially.
std::string text_pool(std::mt19937& random) {
  const auto& pieces = fuzz::gen::text_marks;
  std::string pool;
  const std::size_t texts = 40;
  for (std::size_t t = 0; t < texts; ++t) {
    const std::size_t length = random() % 8;
    for (std::size_t k = 0; k < length; ++k) pool += pieces.at(random() % pieces.size());
    pool += '\0';
  }
  return pool;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv, argv + argc);
  if (args.size() != 3) {
    std::fprintf(stderr, "usage: gen_fuzz_outputs OUT COUNT\n");
    return 2;
  }
  const fs::path out = args[1];
  const std::size_t count = std::stoul(args[2]);
  std::mt19937 random(20261214);  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same trees every run
  std::size_t written = 0;
  for (std::size_t attempt = 0; written < count && attempt < count * 20; ++attempt) {
    std::string bytes(48, '\0');
    for (char& b : bytes) b = static_cast<char>(random() & 0xFFU);
    const std::string pool = text_pool(random);
    fuzz::Bytes in(bytes);
    fuzz::Texts texts(pool);
    const quib::cmdline::Command root = fuzz::random_tree(in, &texts);
    if (!quib::cmdline::declaration_faults(root).empty()) continue;

    const fs::path dir = out / std::to_string(written);
    fs::create_directories(dir / "man");
    quib::pages::ManOptions man;
    // A date mandoc can read: any other would be a complaint about the input, not the page.
    man.date = random() % 2 == 0 ? "2026-12-14" : "December 14, 2026";
    man.source = texts.next();
    man.manual = texts.next();
    bool ok =
        write_file(dir / "prog.bash", quib::cmdline::completion_script(quib::cmdline::Shell::Bash, root.name())) &&
        write_file(dir / "_prog", quib::cmdline::completion_script(quib::cmdline::Shell::Zsh, root.name())) &&
        write_file(dir / "prog.fish", quib::cmdline::completion_script(quib::cmdline::Shell::Fish, root.name())) &&
        write_file(dir / "commands.md", quib::pages::markdown_reference(root));
    for (const quib::pages::ManPage& page : quib::pages::man_pages(root, man)) {
      ok = ok && write_file(dir / "man" / page.file_name, page.text);
    }
    if (!ok) return 1;
    ++written;
  }
  if (written < count) {
    std::fprintf(stderr, "gen_fuzz_outputs: only %zu of %zu trees passed the declaration checks\n", written, count);
    return 1;
  }
  return 0;
}
