// Build-time tool: writes a C++ source that holds the given files as byte
// arrays plus a sorted table for lookup by relative path.
// Usage: embed_tool OUT.cpp BASE_DIR REL_PATH...
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s out.cpp base_dir files...\n", argv[0]);
        return 2;
    }
    std::string out_path = argv[1];
    std::string base = argv[2];
    std::string tmp_path = out_path + ".tmp";
    std::FILE* out = std::fopen(tmp_path.c_str(), "wb");
    if (!out) {
        std::perror(tmp_path.c_str());
        return 1;
    }
    std::fputs("// Generated at build time; do not edit.\n#include <cstddef>\n#include \"resources_table.h\"\n\n", out);
    std::vector<std::string> names;
    for (int i = 3; i < argc; ++i) {
        std::string rel = argv[i];
        std::ifstream in(base + "/" + rel, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot read %s/%s\n", base.c_str(), rel.c_str());
            std::fclose(out);
            return 1;
        }
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::fprintf(out, "static const unsigned char res_%d[] = {", i);
        for (std::size_t k = 0; k < bytes.size(); ++k) {
            if (k % 24 == 0) std::fputs("\n", out);
            std::fprintf(out, "%u,", static_cast<unsigned char>(bytes[k]));
        }
        // A trailing zero makes text resources usable as C strings; it is not counted.
        std::fprintf(out, "0};\nstatic const std::size_t res_%d_size = %zu;\n", i, bytes.size());
        names.push_back(rel);
    }
    std::fputs("\nnamespace tidewell::resources::detail {\nconst Entry kEntries[] = {\n", out);
    for (int i = 3; i < argc; ++i) {
        std::fprintf(out, "  {\"%s\", res_%d, res_%d_size},\n", argv[i], i, i);
    }
    std::fprintf(out, "  {nullptr, nullptr, 0}\n};\nconst std::size_t kEntryCount = %d;\n}\n", argc - 3);
    std::fclose(out);
    std::remove(out_path.c_str());
    if (std::rename(tmp_path.c_str(), out_path.c_str()) != 0) {
        std::perror(out_path.c_str());
        return 1;
    }
    return 0;
}
