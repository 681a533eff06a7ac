/*
 * Chooses the words that tell the lines of several print-outs apart. name_lines first puts each
 * print-out's rows through single_pressure; when there are at least two print-outs, each at one
 * pressure and no two at the same one, pressure both names and orders the lines. Otherwise
 * shortest_distinct_parts names them from the ends of their paths, in the order given.
 * common_folders works separately, on the folders the paths share. No state is kept between calls.
 */
#include "report/line_names.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <numeric>
#include <set>

#include "report/quantities.hpp"

namespace tornevix {

namespace {

// The names' parts between / and \, in order.
std::vector<std::string_view> parts_of(std::string_view name) {
  std::vector<std::string_view> parts;
  for (;;) {
    // A name with n separators gives n + 1 parts, empty ones included, so "/a" counts as two.
    const std::size_t cut = name.find_first_of("/\\");
    parts.push_back(name.substr(0, cut));
    if (cut == std::string_view::npos) return parts;
    name.remove_prefix(cut + 1);
  }
}

// The last `count` parts of `name`, as written.
std::string_view last_parts(std::string_view name, std::size_t count) {
  std::size_t start = name.size();
  for (std::size_t found = 0; found < count && start > 0; ++found) {
    // Searching from start - 1 steps over the separator found last: for "a/b/c.txt" and a count of
    // 2 the cuts are at 3 and then 1, which leaves "b/c.txt".
    const std::size_t cut = name.find_last_of("/\\", start - 1);
    if (cut == std::string_view::npos) return name;
    start = cut;
    if (found + 1 == count) return name.substr(cut + 1);
  }
  return name;
}

// The extension of the file name that ends `part` (".txt"); none for a name that begins with its
// only dot.
std::string_view extension_of(std::string_view part) {
  const std::size_t slash = part.find_last_of("/\\");
  const std::size_t name_start = slash == std::string_view::npos ? 0 : slash + 1;
  const std::size_t dot = part.rfind('.');
  // A dot at or before the start of the file name belongs to a folder or opens the name, so
  // "a.b/c" and ".txt" have no extension.
  return dot == std::string_view::npos || dot <= name_start ? std::string_view() : part.substr(dot);
}

}  // namespace

std::optional<chamber_pressure_of> single_pressure(const std::vector<const case_row*>& rows) {
  if (rows.empty()) return std::nullopt;
  const float atm = rows.front()->values[chamber_pressure.column];
  const float psi = rows.front()->values[fixed_column("P(PSI)CHAMBER")];
  // Bit patterns are compared, so that a NaN matches an identical NaN, which == would refuse.
  for (const case_row* row : rows)
    if (std::bit_cast<std::uint32_t>(row->values[chamber_pressure.column]) != std::bit_cast<std::uint32_t>(atm) ||
        std::bit_cast<std::uint32_t>(row->values[fixed_column("P(PSI)CHAMBER")]) !=
            std::bit_cast<std::uint32_t>(psi))
      return std::nullopt;
  return chamber_pressure_of{atm, psi};
}

std::string pressure_name(const chamber_pressure_of& pressure, const number_style& style) {
  return report_number(pressure.atm, style)
      .append(" atm (")
      .append(report_number(pressure.psi, style))
      .append(" psi)");
}

// Tries one trailing part of each name, then two, and so on, with the same count for all names,
// until no two are alike. Identical names never become distinct, so the full names then stand.
std::vector<std::string> shortest_distinct_parts(const std::vector<std::string_view>& names) {
  std::size_t most_parts = 1;
  for (const std::string_view name : names) most_parts = std::max(most_parts, parts_of(name).size());
  std::vector<std::string> parts(names.begin(), names.end());
  for (std::size_t count = 1; count <= most_parts; ++count) {
    std::set<std::string_view> seen;
    bool distinct = true;
    for (const std::string_view name : names) distinct = distinct && seen.insert(last_parts(name, count)).second;
    if (!distinct) continue;
    for (std::size_t i = 0; i < names.size(); ++i) parts[i] = last_parts(names[i], count);
    break;
  }
  // An extension every name has (.txt) tells nothing.
  if (parts.empty()) return parts;
  // This is a view into parts.front(), so `parts` must stay unchanged while it is used; the
  // stripping below works on a copy, which also keeps the unstripped names to fall back on.
  const std::string_view extension = extension_of(parts.front());
  const bool shared = !extension.empty() && std::all_of(parts.begin(), parts.end(), [&](const std::string& part) {
    return extension_of(part) == extension;
  });
  if (!shared) return parts;
  std::vector<std::string> without = parts;
  std::set<std::string> seen;
  for (std::string& part : without) {
    part.resize(part.size() - extension.size());
    if (part.empty() || !seen.insert(part).second) return parts;
  }
  return without;
}

std::string common_folders(const std::vector<std::string_view>& names) {
  if (names.empty()) return {};
  std::size_t common = names.front().size();
  for (const std::string_view name : names) {
    std::size_t same = 0;
    while (same < common && same < name.size() && name[same] == names.front()[same]) ++same;
    common = same;
  }
  // The common text may end inside a name, so it is cut back to its last separator: "runs/a1.txt"
  // and "runs/a2.txt" share "runs/a", which gives "runs/".
  const std::size_t cut = names.front().find_last_of("/\\", common == 0 ? 0 : common - 1);
  if (common == 0 || cut == std::string_view::npos) return {};
  return std::string(names.front().substr(0, cut + 1));
}

line_naming name_lines(const std::vector<std::vector<const case_row*>>& rows_of,
                       const std::vector<std::string_view>& sources, const number_style& style) {
  line_naming naming;
  naming.order.resize(sources.size());
  std::iota(naming.order.begin(), naming.order.end(), std::size_t{0});
  std::vector<chamber_pressure_of> pressures;
  std::set<std::uint32_t> distinct;
  for (const std::vector<const case_row*>& rows : rows_of) {
    const std::optional<chamber_pressure_of> pressure = single_pressure(rows);
    // Stopping early leaves fewer pressures than sources, and that makes the size test below
    // choose naming by path.
    if (!pressure || !distinct.insert(std::bit_cast<std::uint32_t>(pressure->atm)).second) break;
    pressures.push_back(*pressure);
  }
  naming.by_pressure = sources.size() > 1 && pressures.size() == sources.size();
  if (naming.by_pressure) {
    for (const chamber_pressure_of& pressure : pressures) {
      naming.names.push_back(pressure_name(pressure, style));
      naming.briefs.push_back(report_number(pressure.atm, style).append(" atm"));
    }
    // Only the indices are sorted; names and briefs stay in the order of `sources`. Pressures of
    // 68, 34 and 136 give the order 1, 0, 2.
    std::stable_sort(naming.order.begin(), naming.order.end(),
                     [&](std::size_t a, std::size_t b) { return pressures[a].atm < pressures[b].atm; });
    return naming;
  }
  naming.names = shortest_distinct_parts(sources);
  naming.briefs = naming.names;
  return naming;
}

}  // namespace tornevix
