// mivo_bench_table: reads Google Benchmark JSON output files and prints one table of the paths
// measured as pairs: for each path the project's and the floor's wall-clock time and CPU time, each
// as the minimum and the median of the repetitions, and the ratio (project / floor) of each.
//
// A pair is BM_<Path>_Project and BM_<Path>_Floor, each optionally followed by /<arg>...; its key
// is the name without the suffix, arguments kept (BM_GridScroll/10000). The run's own marks
// (real_time, process_time, iterations:N, ...) are not part of the key. A benchmark outside a pair
// gets a line of its own. Nothing here names a benchmark: a new pair joins the table by its names.
//
// The figures are computed here from the single repetitions in the file (a run with
// --benchmark_repetitions=N; its own aggregates are ignored), so the minimum, which a busy machine
// disturbs least, stands beside the median. A benchmark that reports the counter `resident_bytes`
// is a memory figure: its bytes take the place of the wall-clock time, and it has no CPU time.
//
//   mivo_bench_table RESULTS.json...
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The repetitions of one benchmark: seconds (or bytes) of each.
struct Samples {
    std::vector<double> wall;
    std::vector<double> cpu;
    bool bytes = false;  // wall holds resident bytes
    std::string error;
};

struct Row {
    std::pair<long, long> order;  // (family, instance) of its first benchmark as registered
    std::string path;
    std::optional<Samples> project;
    std::optional<Samples> floor;
};

bool isRunMark(std::string_view part) {
    for (std::string_view mark : {"real_time", "process_time", "manual_time"}) {
        if (part == mark) return true;
    }
    for (std::string_view prefix : {"iterations:", "repeats:", "min_time:", "min_warmup_time:", "threads:"}) {
        if (part.starts_with(prefix)) return true;
    }
    return false;
}

// The pair key and the side ("Project", "Floor" or "" outside a pair) of a benchmark's name.
std::pair<std::string, std::string> keyOf(const std::string& name) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const auto slash = name.find('/', start);
        parts.push_back(name.substr(start, slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    std::string head = parts.front();
    if (head.starts_with("BM_")) head.erase(0, 3);
    std::string side;
    for (std::string_view suffix : {"_Project", "_Floor"}) {
        if (head.size() > suffix.size() && head.ends_with(suffix)) {
            side = std::string(suffix.substr(1));
            head.resize(head.size() - suffix.size());
        }
    }
    std::string key = head;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (!isRunMark(parts[i])) key += "/" + parts[i];
    }
    return {key, side};
}

double seconds(double value, const std::string& unit) {
    if (unit == "ns") return value * 1e-9;
    if (unit == "us") return value * 1e-6;
    if (unit == "ms") return value * 1e-3;
    return value;
}

double minimum(std::vector<double> v) { return *std::min_element(v.begin(), v.end()); }

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string format(double value, bool bytes) {
    const char* unit = "s";
    if (bytes) {
        value /= 1024.0 * 1024.0;
        unit = "MiB";
    } else if (value < 1e-6) {
        value *= 1e9;
        unit = "ns";
    } else if (value < 1e-3) {
        value *= 1e6;
        unit = "µs";
    } else if (value < 1) {
        value *= 1e3;
        unit = "ms";
    }
    char text[64];
    std::snprintf(text, sizeof text, value >= 100 ? "%.0f %s" : value >= 10 ? "%.1f %s" : "%.2f %s", value, unit);
    return text;
}

std::string ratio(double project, double floor) {
    if (!(floor > 0)) return "";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f×", project / floor);
    return text;
}

// "min / median" of one side's wall (or bytes) or CPU figures.
std::string cell(const std::optional<Samples>& s, bool cpu) {
    if (!s) return "";
    if (!s->error.empty()) return "error: " + s->error;
    if (cpu && s->bytes) return "";
    const auto& v = cpu ? s->cpu : s->wall;
    return format(minimum(v), s->bytes) + " / " + format(median(v), s->bytes);
}

std::string ratioCell(const Row& row, bool cpu) {
    const auto& p = row.project;
    const auto& f = row.floor;
    if (!p || !f || !p->error.empty() || !f->error.empty() || p->bytes != f->bytes || (cpu && p->bytes)) return "";
    const auto& pv = cpu ? p->cpu : p->wall;
    const auto& fv = cpu ? f->cpu : f->wall;
    return ratio(minimum(pv), minimum(fv)) + " / " + ratio(median(pv), median(fv));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: mivo_bench_table RESULTS.json...\n";
        return 2;
    }
    std::vector<nlohmann::json> entries;
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i]);
        std::stringstream text;
        text << in.rdbuf();
        // Google Benchmark writes a counter it cannot compute (the spread of a counter that is always
        // 0) as a bare NaN, which is not JSON: it reads as null here, and no row uses it.
        static const std::regex notANumber(R"((:\s*)-?(NaN|nan|Infinity|inf)\b)");
        const auto results = nlohmann::json::parse(std::regex_replace(text.str(), notANumber, "$1null"), nullptr, false);
        if (!results.is_object() || !results.contains("benchmarks")) {
            std::cerr << "mivo_bench_table: " << argv[i] << " holds no benchmark results\n";
            return 1;
        }
        for (const auto& b : results["benchmarks"]) entries.push_back(b);
    }

    std::vector<Row> rows;
    std::map<std::string, std::size_t> index;
    std::size_t repetitions = 0;
    std::map<std::string, std::size_t> seen;
    for (const auto& b : entries) {
        if (b.value("run_type", "") == "aggregate") continue;
        const std::string name = b.value("run_name", b.value("name", ""));
        const auto [key, side] = keyOf(name);
        const std::pair<long, long> order{b.value("family_index", 0L), b.value("per_family_instance_index", 0L)};
        auto [it, added] = index.emplace(key, rows.size());
        if (added) rows.push_back({order, key, std::nullopt, std::nullopt});
        auto& row = rows[it->second];
        row.order = std::min(row.order, order);
        auto& samples = side == "Floor" ? row.floor : row.project;
        if (!samples) samples.emplace();
        repetitions = std::max(repetitions, ++seen[name]);
        if (b.value("error_occurred", false)) {
            samples->error = b.value("error_message", "failed");
        } else if (b.contains("resident_bytes")) {
            samples->bytes = true;
            samples->wall.push_back(b["resident_bytes"].get<double>());
        } else {
            const std::string unit = b.value("time_unit", "ns");
            samples->wall.push_back(seconds(b.value("real_time", 0.0), unit));
            samples->cpu.push_back(seconds(b.value("cpu_time", 0.0), unit));
        }
    }
    for (auto& row : rows) {
        for (auto* s : {&row.project, &row.floor}) {
            if (*s && (*s)->error.empty() && (*s)->wall.empty()) (*s)->error = "no figure";
        }
    }

    // In the order the benchmarks are registered (a run interleaved at random reports them mixed).
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.order < b.order; });
    constexpr std::size_t kColumns = 7;
    std::vector<std::array<std::string, kColumns>> lines{
        {"path", "project wall", "floor wall", "wall ratio", "project CPU", "floor CPU", "CPU ratio"}};
    for (const auto& row : rows) {
        lines.push_back({row.path, cell(row.project, false), cell(row.floor, false), ratioCell(row, false),
                         cell(row.project, true), cell(row.floor, true), ratioCell(row, true)});
    }
    // Column widths in characters (UTF-8 continuation bytes take no room).
    auto width = [](const std::string& s) {
        std::size_t n = 0;
        for (unsigned char c : s) n += (c & 0xC0) != 0x80;
        return n;
    };
    std::array<std::size_t, kColumns> widths{};
    for (const auto& line : lines) {
        for (std::size_t c = 0; c < kColumns; ++c) widths[c] = std::max(widths[c], width(line[c]));
    }
    for (std::size_t l = 0; l < lines.size(); ++l) {
        std::string out = "|";
        for (std::size_t c = 0; c < kColumns; ++c) {
            const auto pad = std::string(widths[c] - width(lines[l][c]), ' ');
            out += " " + (c == 0 ? lines[l][c] + pad : pad + lines[l][c]) + " |";
        }
        std::cout << out << "\n";
        if (l == 0) {
            std::string rule = "|";
            for (std::size_t c = 0; c < kColumns; ++c) rule += std::string(widths[c] + 2, '-') + "|";
            std::cout << rule << "\n";
        }
    }
    std::cout << "(each cell: min / median of " << repetitions << (repetitions == 1 ? " run" : " repetitions")
              << "; ratio = project / floor; CPU = the benchmark thread's, or the whole process's where the pair "
                 "measures process CPU time; memory rows give resident bytes in the wall columns)\n";
    return 0;
}
