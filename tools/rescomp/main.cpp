// rescomp: compiles resource sources into a C++ file for one module.
//   rescomp -o out.cpp [-d out.d] source.zrc...
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tools/rescomp/compiler.h"
#include "tools/rescomp/emit.h"
#include "tools/rescomp/lexer.h"

namespace {

std::string escape_make(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#' || c == '$')
            out.push_back('\\');
        out.push_back(c);
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    std::string output, depfile;
    std::vector<std::string> sources;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if ((a == "-o" || a == "-d") && i + 1 < argc)
            (a == "-o" ? output : depfile) = argv[++i];
        else
            sources.push_back(a);
    }
    if (output.empty() || sources.empty()) {
        std::fprintf(stderr, "usage: rescomp -o out.cpp [-d out.d] source.zrc...\n");
        return 2;
    }
    // All sources add to this one object, in command line order, and end up in a single output
    // file.
    rescomp::Compiled compiled;
    std::string origin;
    try {
        for (const auto& s : sources) {
            rescomp::compile_source(s, compiled);
            origin += (origin.empty() ? "" : ", ") + std::filesystem::path(s).filename().string();
        }
    } catch (const rescomp::SourceError& e) {
        // Nothing has been opened for writing yet, so a faulty source leaves an earlier output
        // file as it was.
        std::fprintf(stderr, "rescomp: %s\n", e.what());
        return 1;
    }
    std::string text = rescomp::generated_source(compiled, origin);
    {
        std::ofstream out(output, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) {
            std::fprintf(stderr, "rescomp: cannot write %s\n", output.c_str());
            return 1;
        }
    }
    // Writes one make rule with the output as target. Besides the sources it names the files they
    // pulled in, so a changed picture also triggers a rebuild.
    if (!depfile.empty()) {
        std::ofstream dep(depfile, std::ios::trunc);
        dep << escape_make(output) << ":";
        for (const auto& s : sources)
            dep << " " << escape_make(s);
        for (const auto& p : compiled.inputs)
            dep << " " << escape_make(p.string());
        dep << "\n";
    }
    return 0;
}
