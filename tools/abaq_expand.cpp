// abaq-expand: runs derives on an item's source and prints what they generate.
//
//   abaq-expand [--no-format] DERIVE [DERIVE...] [FILE]
//
// Reads the item from FILE, or from standard input when FILE is absent or
// `-`. Prints the generated code, formatted by rustfmt when it is on PATH.
// Exit status: 0 on success, 1 when a derive ends with a message (printed to
// standard error), 2 on a usage or input error.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "entry.hpp"
#include "frame/host.hpp"
#include "frame/item.hpp"
#include "frame/lexer.hpp"
#include "frame/render.hpp"

namespace {

int usage() {
    std::cerr << "usage: abaq-expand [--no-format] DERIVE [DERIVE...] [FILE]\n"
                 "derives:";
    for (std::uint32_t n = 1; n <= abaq::derive_count; ++n)
        std::cerr << ' ' << abaq::derive_name(n);
    std::cerr << '\n';
    return 2;
}

std::string line_col(const std::string& text, std::size_t offset) {
    std::size_t line = 1, col = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line, col = 1;
        } else {
            ++col;
        }
    }
    return std::to_string(line) + ":" + std::to_string(col);
}

bool on_path(const char* program) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return false;
    std::stringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (dir.empty()) continue;
        if (access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

// Formats `code` with rustfmt; the code unchanged when rustfmt fails.
std::string format(const std::string& code) {
    if (!on_path("rustfmt")) return code;
    char name[] = "/tmp/abaq-expand-XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0) return code;
    bool written = write(fd, code.data(), code.size()) == static_cast<ssize_t>(code.size());
    close(fd);
    std::string formatted;
    int status = -1;
    if (written) {
        // The command names only the file made above: no user input reaches the shell.
        std::string command =
            std::string("rustfmt --edition 2021 --emit stdout --quiet ") + name + " 2>/dev/null";
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[4096];
            std::size_t n;
            while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) formatted.append(buffer, n);
            status = pclose(pipe);
        }
    }
    unlink(name);
    return status == 0 && !formatted.empty() ? formatted : code;
}

}  // namespace

int main(int argc, char** argv) {
    bool do_format = true;
    std::vector<std::uint32_t> derives;
    std::string file;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--no-format") {
            do_format = false;
        } else if (arg == "-h" || arg == "--help") {
            usage();
            return 0;
        } else if (std::uint32_t n = abaq::derive_number(arg)) {
            derives.push_back(n);
        } else if (i == argc - 1 && !derives.empty()) {
            file = arg;
        } else {
            std::cerr << "abaq-expand: unknown derive `" << arg << "`\n";
            return usage();
        }
    }
    if (derives.empty()) return usage();

    std::string source;
    if (file.empty() || file == "-") {
        source.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::cerr << "abaq-expand: cannot read " << file << '\n';
            return 2;
        }
        source.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string where = file.empty() || file == "-" ? "<stdin>" : file;

    abaq::LexResult lexed = abaq::lex(source, abaq::LexMode::Source);
    if (!lexed.ok) {
        std::cerr << where << ":" << line_col(source, lexed.offset) << ": error: " << lexed.error
                  << '\n';
        return 2;
    }
    abaq::ParseResult parsed = abaq::parse_derive_input(lexed.tokens);
    if (!parsed.item) {
        std::size_t offset =
            parsed.error.span == abaq::call_site || parsed.error.span > lexed.offsets.size()
                ? 0
                : lexed.offsets[parsed.error.span - 1];
        std::cerr << where << ":" << line_col(source, offset) << ": error: " << parsed.error.message
                  << '\n';
        return 2;
    }

    std::string code;
    for (std::uint32_t n : derives) {
        abaq::Expansion e = abaq::expand(n, lexed.tokens, abaq::Host(abaq::text_host()));
        if (e.aborted) {
            std::cerr << where << ": error: derive(" << abaq::derive_name(n) << "): " << e.message
                      << '\n';
            return 1;
        }
        code += abaq::to_source(e.tokens);
        code += '\n';
    }
    std::cout << (do_format ? format(code) : code);
    return 0;
}
