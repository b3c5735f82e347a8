// mivo_bench_table: reads Google Benchmark JSON output files and prints one table of the paths
// measured as pairs: path, project, floor, ratio (project / floor).
//
// A pair is BM_<Path>_Project and BM_<Path>_Floor, each optionally followed by /<arg>...; its key
// is the name without the suffix, arguments kept (BM_GridScroll/10000). The run's own marks
// (real_time, iterations:N, ...) are not part of the key. The figure of a benchmark is the median
// of its repetitions when the run has them (else its single run): its real time, or the counter
// `resident_bytes` when it reports one. A benchmark outside a pair gets a line of its own.
//
//   mivo_bench_table RESULTS.json...
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Figure {
    double value = 0;
    std::string unit;  // "ns", "us", "ms", "s" or "bytes"
    std::string error;
};

struct Row {
    std::pair<long, long> order;  // (family, instance) of its first benchmark as registered
    std::string path;
    std::optional<Figure> project;
    std::optional<Figure> floor;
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

// Seconds (or bytes) of a figure, to divide two of them.
double base(const Figure& f) {
    if (f.unit == "ns") return f.value * 1e-9;
    if (f.unit == "us") return f.value * 1e-6;
    if (f.unit == "ms") return f.value * 1e-3;
    return f.value;
}

std::string format(const Figure& f) {
    if (!f.error.empty()) return "error: " + f.error;
    double value = base(f);
    const char* unit = "s";
    if (f.unit == "bytes") {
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

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: mivo_bench_table RESULTS.json...\n";
        return 2;
    }
    std::vector<nlohmann::json> entries;
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i]);
        const auto results = nlohmann::json::parse(in, nullptr, false);
        if (!results.is_object() || !results.contains("benchmarks")) {
            std::cerr << "mivo_bench_table: " << argv[i] << " holds no benchmark results\n";
            return 1;
        }
        for (const auto& b : results["benchmarks"]) entries.push_back(b);
    }
    // Medians when the run repeated its benchmarks, else the single runs.
    bool medians = false;
    for (const auto& b : entries) medians = medians || b.value("aggregate_name", "") == "median";

    std::vector<Row> rows;
    std::map<std::string, std::size_t> index;
    for (const auto& b : entries) {
        const bool aggregate = b.value("run_type", "") == "aggregate";
        if (medians ? !(aggregate && b.value("aggregate_name", "") == "median") : aggregate) continue;
        Figure figure;
        if (b.value("error_occurred", false)) {
            figure.error = b.value("error_message", "failed");
        } else if (b.contains("resident_bytes")) {
            figure.value = b["resident_bytes"].get<double>();
            figure.unit = "bytes";
        } else {
            figure.value = b.value("real_time", 0.0);
            figure.unit = b.value("time_unit", "ns");
        }
        const auto [key, side] = keyOf(b.value("run_name", b.value("name", "")));
        const std::pair<long, long> order{b.value("family_index", 0L), b.value("per_family_instance_index", 0L)};
        auto [it, added] = index.emplace(key, rows.size());
        if (added) rows.push_back({order, key, std::nullopt, std::nullopt});
        auto& row = rows[it->second];
        row.order = std::min(row.order, order);
        (side == "Floor" ? row.floor : row.project) = figure;
    }

    // In the order the benchmarks are registered (a run interleaved at random reports them mixed).
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.order < b.order; });
    std::vector<std::array<std::string, 4>> lines{{"path", "project", "floor", "ratio"}};
    for (const auto& row : rows) {
        std::string ratio = "";
        if (row.project && row.floor && row.project->error.empty() && row.floor->error.empty() &&
            base(*row.floor) > 0) {
            char text[32];
            std::snprintf(text, sizeof text, "%.2f×", base(*row.project) / base(*row.floor));
            ratio = text;
        }
        lines.push_back({row.path, row.project ? format(*row.project) : "", row.floor ? format(*row.floor) : "", ratio});
    }
    // Column widths in characters (UTF-8 continuation bytes take no room).
    auto width = [](const std::string& s) {
        std::size_t n = 0;
        for (unsigned char c : s) n += (c & 0xC0) != 0x80;
        return n;
    };
    std::array<std::size_t, 4> widths{};
    for (const auto& line : lines) {
        for (std::size_t c = 0; c < 4; ++c) widths[c] = std::max(widths[c], width(line[c]));
    }
    for (std::size_t l = 0; l < lines.size(); ++l) {
        std::string out = "|";
        for (std::size_t c = 0; c < 4; ++c) {
            const auto pad = std::string(widths[c] - width(lines[l][c]), ' ');
            out += " " + (c == 0 ? lines[l][c] + pad : pad + lines[l][c]) + " |";
        }
        std::cout << out << "\n";
        if (l == 0) {
            std::string rule = "|";
            for (std::size_t c = 0; c < 4; ++c) rule += std::string(widths[c] + 2, '-') + "|";
            std::cout << rule << "\n";
        }
    }
    std::cout << (medians ? "(medians of the repetitions; " : "(single runs; ")
              << "ratio = project / floor, times are wall-clock)\n";
    return 0;
}
