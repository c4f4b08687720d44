/*
 * Turns a finished BaselineReport into a plain text summary, an HTML page and a list of passed or
 * failed checks. Small helpers first make strings out of the report's figures: Figures converts
 * and rounds what has a unit, and the verdict functions put the results into sentences that the
 * text, the page and the checks share. For the page, pageContext gathers these strings and the
 * computed chart coordinates in a mstch map, renderPage adds the import and drawing parts when
 * they exist, and the templates are rendered with it. The text summary takes the same helpers
 * straight to an output stream. The functions keep no state between calls and read the report
 * through const references, so a changed wording or rounding in a helper shows in each output that
 * uses it.
 */
#include "report_render.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <fmt/ostream.h>
#include <mstch/mstch.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "rules/area_limits.h"
#include "rules/vocabulary.h"
#include "xml/number.h"

namespace qorbb::report {

// A const pointer at namespace scope has internal linkage unless it is declared extern, so the
// definitions of both templates must be extern too, or the link fails.
extern const char* const pageTemplate;
extern const char* const chartTemplate;

namespace {

// The climate zone's number and letter: "zone3a" gives 3 and 'A'; -1 for a
// text that is no zone.
struct ZoneName {
  // Zone 0 is a real zone, so callers test number < 0 for "no zone", not for zero.
  int number = -1;
  // Zero means that the zone was written without a letter.
  char letter = 0;
};

// Accepts exactly "zone", one digit from 0 to 8 and at most one lower-case letter from a to c.
// "zone3A", "zone9" and "zone10" all give number -1. The upper bound of 8 also keeps the number
// inside the regimes array that climateTableTitle indexes with it.
ZoneName zoneName(const std::string& zone) {
  // The length is tested first, because the later conditions read zone[4].
  if (zone.size() < 5 || zone.compare(0, 4, "zone") != 0 || zone[4] < '0' || zone[4] > '8') return {};
  ZoneName z{zone[4] - '0', 0};
  // A sixth character outside a to c fails this condition and then the length test of the else
  // branch, so "zone3d" is no zone at all rather than zone 3.
  if (zone.size() == 6 && zone[5] >= 'a' && zone[5] <= 'c') z.letter = static_cast<char>(zone[5] - 'a' + 'A');
  else if (zone.size() != 5) return {};
  return z;
}

// Looks at the edition as the report holds it, not at editionName, so an empty edition counts as
// not Appendix G.
bool appendixG(const BaselineReport& r) { return r.edition.find("Appendix G") != std::string::npos; }

// The climate zone in the words of the standard: "4", "3A".
std::string zoneText(const std::string& zone) {
  ZoneName z = zoneName(zone);
  // A text that is no zone is passed on as it stands, so the reader sees what the report holds
  // instead of a blank.
  if (z.number < 0) return zone;
  return z.letter ? fmt::format("{}{}", z.number, z.letter) : std::to_string(z.number);
}


// The table row a window copy was taken from, with its band when the table
// glazes by band.
std::string rowWithBand(const WindowCheck& w) {
  if (w.band.empty()) return w.row;
  return fmt::format("{} ({} {} %)", w.row, w.skylightBand ? "SRR" : "WWR", w.band);
}

// The g format drops trailing zeros, so a share of 0.4 gives "40 %" and 0.055 gives "5.5 %".
// Measured ratios go through percent instead, which keeps one decimal in each row.
std::string limitText(double share) { return fmt::format("{:g} %", share * 100); }

// An absent ratio becomes "-", which keeps it apart from a ratio of zero, printed as "0.0 %".
std::string percent(std::optional<double> ratio) {
  return ratio ? fmt::format("{:.1f} %", *ratio * 100) : std::string("-");
}

// Every figure with a unit, in the report's unit system.
struct Figures {
  // The figures passed to the methods are in SI whatever is chosen here; conversion happens only
  // while the text is made, so nothing converted flows back into the report.
  UnitSystem units = UnitSystem::si;

  bool si() const { return units == UnitSystem::si; }

  std::string area(double m2) const {
    return si() ? fmt::format("{:.1f}", m2) : fmt::format("{:.0f}", inUnits(Quantity::area, m2, units));
  }

  std::string thickness(const OpaqueCheck& c) const {
    // No thickness is shown as the word "removed", not as a zero or a dash. The optional has to be
    // tested before either format below reads it.
    if (!c.insulationThickness) return "removed";
    return si() ? fmt::format("{:.3f}", *c.insulationThickness)
                : fmt::format("{:.2f}", inUnits(Quantity::thickness, *c.insulationThickness, units));
  }

  // Decides both the conversion and the I-P rounding of a check, so computed and table must both
  // go through it to stay comparable in one row.
  static Quantity quantityOf(const OpaqueCheck& c) { return c.fFactor ? Quantity::fFactor : Quantity::uFactor; }

  // The requirement: in SI as the settings write it, in I-P as the 90.1
  // tables print it.
  std::string table(const OpaqueCheck& c) const {
    if (c.tableText.empty()) return "-";
    // In SI the text is returned untouched, with no parsing and printing again that could change
    // its digits. Only the I-P branch needs it as a number.
    return si() ? c.tableText : ipTableFigure(modelNumber(c.tableText), quantityOf(c), TablePrint::opaque);
  }

  std::string computed(const OpaqueCheck& c) const {
    // Four significant digits, the same precision that opaqueVerdict names, so a difference that
    // fails the check can be seen beside the table value.
    return c.computed ? fmt::format("{:.4g}", inUnits(quantityOf(c), *c.computed, units)) : std::string("-");
  }

  // A window's U-factor text of a material file; in I-P printed as the
  // table row prints it (doors with three decimals, glazing with two).
  std::string windowU(const std::string& text, const std::string& row) const {
    if (text.empty()) return "-";
    if (si()) return text;
    // The row decides the number of decimals, so the caller has to pass the bare row name. The
    // text of rowWithBand would match neither door class once a band is added to it.
    bool door = row == className(ashrae::doorSwinging) || row == className(ashrae::doorNonSwinging);
    return ipTableFigure(modelNumber(text), Quantity::uFactor, door ? TablePrint::opaque : TablePrint::fenestration);
  }

  // Serves the proposed and the baseline value of the same row; the quantity comes from p, so both
  // are converted alike.
  std::string proposedValue(const ProposedOpaque& p, const std::optional<double>& value) const {
    return value ? fmt::format("{:.4g}", inUnits(p.fFactor ? Quantity::fFactor : Quantity::uFactor, *value, units))
                 : std::string("-");
  }

  std::string tableOf(const ProposedOpaque& p) const {
    if (p.tableText.empty()) return "-";
    return si() ? p.tableText
                : ipTableFigure(modelNumber(p.tableText), p.fFactor ? Quantity::fFactor : Quantity::uFactor,
                                TablePrint::opaque);
  }

  const char* areaUnit() const { return unitName(Quantity::area, units); }
  const char* thicknessUnit() const { return unitName(Quantity::thickness, units); }
  const char* uUnit() const { return unitName(Quantity::uFactor, units); }
  const char* fUnit() const { return unitName(Quantity::fFactor, units); }

  // Built from the same unit functions as the table headings, so the line follows the chosen unit
  // system without a list of its own.
  std::string unitsLine() const {
    return fmt::format("Units: {} (areas {}, U-factors {}, F-factors {}, insulation thickness {})",
                       si() ? "SI" : "I-P", areaUnit(), uUnit(), fUnit(), thicknessUnit());
  }
};

std::string orDash(const std::string& text) { return text.empty() ? std::string("-") : text; }

// The transmission is a percentage and SHGC a fraction: "25" becomes "0.25". An empty text must be
// caught first, as there is no number in it to parse.
std::string shgcOf(const std::string& totalTransmission) {
  return totalTransmission.empty() ? std::string("-")
                                   : fmt::format("{:.2f}", parseNumber(totalTransmission) / 100);
}

// A pair of solar transmissions, total/direct, each with one decimal.
std::string transmissions(const std::string& total, const std::string& direct) {
  // Each half gets its own dash, so a total of "39" without a direct value gives "39.0/-".
  auto one = [](const std::string& text) {
    return text.empty() ? std::string("-") : fmt::format("{:.1f}", parseNumber(text));
  };
  return one(total) + "/" + one(direct);
}

// A construction by its id, and the name the modeller knows beside it.
std::string withDescription(const std::string& name, const std::string& description) {
  // The condition groups as (empty or equal) ? name : both, so a description that only repeats the
  // name is not printed twice.
  return description.empty() || description == name ? name : fmt::format("{} ({})", name, description);
}

std::string factorText(std::optional<double> factor) {
  return factor ? fmt::format("{:.3f}", *factor) : std::string("-");
}

// Baseline over proposed area of one sector's glazing or walls.
std::optional<double> sectorFactor(double proposed, double baseline) {
  // Written as a negated comparison so that a NaN area also ends here, together with areas below
  // noArea that would make the quotient huge or infinite. Otherwise 50 proposed and 40 baseline
  // give 0.8, printed as "0.800".
  if (!(proposed >= noArea)) return std::nullopt;
  return baseline / proposed;
}

std::string checkWord(bool matches) { return matches ? "ok" : "DIFFERS"; }

// Shared by opaqueVerdict, reportChecks and the page's opaqueAllOk flag, so the sentence and the
// pass mark rest on the same count.
size_t differing(const BaselineReport& r) {
  return std::count_if(r.opaque.begin(), r.opaque.end(), [](const OpaqueCheck& c) { return !c.matches; });
}

std::string opaqueVerdict(const BaselineReport& r) {
  size_t bad = differing(r);
  // Has to come before the test for zero differences: an empty list has none either and would read
  // "All 0 constructions give their table value".
  if (r.opaque.empty()) return "No baseline opaque construction was found in the baseline material files.";
  if (bad == 0)
    return fmt::format("All {} baseline opaque constructions give their table value to four significant digits.",
                       r.opaque.size());
  return fmt::format("{} of {} baseline opaque constructions do not give their table value to four significant "
                     "digits.",
                     bad, r.opaque.size());
}

std::string namesVerdict(const BaselineReport& r) {
  const check::NameCheck& n = r.names;
  if (n.passed())
    return fmt::format("All {} part and border names of the written geometry and zone files name a construction "
                       "of their material file.",
                       n.namesChecked);
  std::string verdict = fmt::format("{} of {} part and border names of the written geometry and zone files name no "
                                    "construction of their material file.",
                                    n.unresolved.size(), n.namesChecked);
  // Joined to the failing sentence only, as the passing case has returned above. The "s" is left
  // off for exactly one file.
  if (!n.unreadableFiles.empty())
    verdict += fmt::format(" {} file{} of the written model cannot be read.", n.unreadableFiles.size(),
                           n.unreadableFiles.size() == 1 ? "" : "s");
  return verdict;
}

std::string missingFrom(const check::UnresolvedName& n) {
  // Keeps the "not in" column filled when the element's file names no material file to look in.
  return n.materialFile.empty() ? std::string("(no material file named)") : n.materialFile;
}

std::string joined(const std::vector<std::string>& texts) {
  std::string out;
  // The separator depends on whether out is still empty, not on the position, so leading empty
  // texts vanish without a comma. Callers with gaps in their list put in "-" first, as
  // variantVerdict does for rotations.
  for (const std::string& t : texts) out += (out.empty() ? "" : ", ") + t;
  return out;
}

// What the comparison of the written variants found, in one sentence.
std::string variantVerdict(const BaselineReport& r) {
  // With one variant there is nothing to compare. The sentence starts in lower case, because both
  // the text summary and reportChecks put "Variants: " before it.
  if (r.variants.size() <= 1) return fmt::format("one variant was written ({}).", r.variantSuffix);
  std::vector<std::string> suffixes, rotations;
  for (const VariantCheck& v : r.variants) {
    suffixes.push_back(v.suffix);
    // The dash keeps a place for a variant without a rotation, so the joined rotations line up one
    // to one with the joined suffixes.
    rotations.push_back(v.rotation.empty() ? "-" : v.rotation);
  }
  size_t differing = std::count_if(r.variants.begin(), r.variants.end(), [](const VariantCheck& v) { return !v.same(); });
  if (differing == 0)
    return fmt::format("all {} written variants ({}) have the same areas, ratios and constructions; they differ only "
                       "by the building's rotation ({} degrees).",
                       r.variants.size(), joined(suffixes), joined(rotations));
  // The first variant is the reference the others are named against. Reading front() is fine here
  // because the early return has left at least two variants.
  return fmt::format("{} of {} written variants differ from {} in more than the building's rotation.", differing,
                     r.variants.size(), r.variants.front().suffix);
}

// One line per variant that is not the same as the first one, and its figures.
std::vector<std::string> variantDetails(const BaselineReport& r) {
  std::vector<std::string> lines;
  for (const VariantCheck& v : r.variants) {
    // An unreadable variant has no figures to compare, so its reason takes the place of the
    // differences and the loop moves on.
    if (!v.unreadable.empty()) {
      lines.push_back(fmt::format("{}: {}", v.suffix, v.unreadable));
      continue;
    }
    if (v.differenceCount == 0) continue;
    for (const VariantDifference& d : v.differences)
      lines.push_back(fmt::format("{}: {} is {}, in {} {}", v.suffix, d.figure, d.found.empty() ? "empty" : d.found,
                                  r.variants.front().suffix, d.first.empty() ? "empty" : d.first));
    // differenceCount may be larger than the list of differences kept. With 12 counted and 10
    // kept, the last line says "and 2 more". The comparison also guards the subtraction, which is
    // unsigned and would wrap.
    if (v.differenceCount > v.differences.size())
      lines.push_back(fmt::format("{}: and {} more", v.suffix, v.differenceCount - v.differences.size()));
  }
  return lines;
}

std::string windowNote(const WindowCheck& w) {
  if (w.matches) return {};
  // An empty tableShgc means the table sets no SHGC. Such a window is held to keeping its proposed
  // transmission, so the note names a different failure.
  return w.tableShgc.empty() ? "table U or proposed transmission not kept" : "table U or SHGC not carried";
}

std::string unknownNote(const OpaqueCheck& c) {
  if (c.unknownMaterials.empty()) return {};
  std::string names;
  for (const std::string& m : c.unknownMaterials) names += (names.empty() ? "" : ", ") + m;
  return "no conductivity for " + names;
}

// ---- text ----------------------------------------------------------------

void printTable(std::ostream& out, const std::vector<std::vector<std::string>>& rows) {
  // Grows while the rows are read, so rows may differ in length and the heading needs no more
  // cells than the rows below it. Widths count bytes, so a name with non-ASCII letters makes its
  // column wider than it looks.
  std::vector<size_t> width;
  for (const auto& row : rows)
    for (size_t i = 0; i < row.size(); ++i) {
      // One new entry is enough, since i rises by one and the earlier columns of this row are
      // already there.
      if (width.size() <= i) width.push_back(0);
      width[i] = std::max(width[i], row[i].size());
    }
  for (const auto& row : rows) {
    std::string line;
    // Every cell but the last of its row is padded to the column width. If the last cells are
    // empty, the padding before them would end the line, so the blanks are then stripped.
    for (size_t i = 0; i < row.size(); ++i)
      line += fmt::format("  {:<{}}", row[i], i + 1 == row.size() ? 0 : width[i]);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out << line << '\n';
  }
}

// ---- page ----------------------------------------------------------------

struct Bar {
  std::string label;
  // An absent ratio draws no bar, while a ratio of zero draws one without height and with its
  // value.
  std::optional<double> proposed, baseline;
};

// A line the baseline is held to: a limit (the lesser of proposed and it) or
// a target (the baseline takes it, more or less than proposed), across the
// groups first to last of a chart.
struct Target {
  double ratio = 0;
  std::string label;
  // Group indexes, both inclusive. The defaults span the whole chart whatever its number of
  // groups, as chart cuts last down to the final group.
  size_t first = 0, last = SIZE_MAX;
};

// A bar chart of ratios, proposed beside baseline per group, with its
// targets drawn across. All coordinates are computed here; the template only
// places them.
mstch::map chart(const std::string& title, const std::vector<Bar>& groups, const std::vector<Target>& targets,
                 double groupWidth, double plotHeight) {
  const double left = 48, top = 16, bottom = 44;
  // Room on the right for the labels of the lines drawn across the whole chart.
  size_t longest = 0;
  // The same test as "across" further down, and the two must agree: a label drawn to the right of
  // the plot without room reserved here would run out of the picture. With no groups, size() - 1
  // wraps around, but areaTypeChart, which can pass no groups, then passes no targets either and
  // neither loop over them runs.
  for (const Target& t : targets)
    if (t.first == 0 && t.last >= groups.size() - 1) longest = std::max(longest, t.label.size());
  // A width estimate of 6.2 units per byte of the label plus 12 for the gap and margin. "limit 40
  // %" has 10 bytes and gets 74; a chart without such labels keeps 24.
  const double right = std::max(24.0, 12 + 6.2 * longest);
  double highest = 0;
  // Targets count as well as bars, so a limit above all bars still lies inside the scale.
  for (const Target& t : targets) highest = std::max(highest, t.ratio);
  for (const Bar& g : groups) highest = std::max({highest, g.proposed.value_or(0), g.baseline.value_or(0)});
  // The scale: the first of these steps that covers the bars in at most ten.
  double step = 0.1, scaleTop = 1;
  // For a highest ratio of 0.43, ten percent of headroom makes 0.473. Steps of 0.01 and 0.02 both
  // need a top of 0.48, which is 48 and 24 steps. A step of 0.05 gives 0.5 in ten steps and is
  // taken. The last step of 0.1 needs at most ten because the top is capped at 1, so the loop ends
  // with a usable scale in any case.
  for (double s : {0.01, 0.02, 0.05, 0.1}) {
    step = s;
    // The small subtraction stops a quotient that is whole but for rounding from being lifted to
    // the next step. The max keeps the top at one step or more, so an empty chart does not divide
    // by zero in y, and the min holds the scale at 100 %.
    scaleTop = std::min(1.0, std::max(s, std::ceil(highest * 1.1 / s - 1e-9) * s));
    // Half a step above ten, so that rounding in the division does not reject a scale of exactly
    // ten steps.
    if (scaleTop / s <= 10.5) break;
  }
  // SVG counts y downwards, so ratio 0 lies at top + plotHeight and scaleTop at top. With a plot
  // 190 high and a scale up to 0.5, a ratio of 0.4 lies at 16 + 190 * 0.2 = 54.
  auto y = [&](double ratio) { return top + plotHeight * (1 - ratio / scaleTop); };
  double plotRight = left + groupWidth * groups.size();

  mstch::array grid;
  // Each line is i * step rather than a running sum, so rounding does not build up, and the
  // tolerance keeps the topmost line from being lost. Labels sit 4 lower than their line, because
  // an SVG text is placed by its baseline.
  for (int i = 0; i * step <= scaleTop + 1e-9; ++i)
    grid.push_back(mstch::map{{"y", fmt::format("{:.1f}", y(i * step))},
                              {"labelY", fmt::format("{:.1f}", y(i * step) + 4)},
                              {"label", fmt::format("{:g} %", i * step * 100)}});
  mstch::array bars, labels;
  // The share of the group width leaves room between groups. The widths used on the page, 96, 200
  // and 220, all reach the cap of 34.
  const double barWidth = std::min(34.0, groupWidth * 0.36);
  for (size_t g = 0; g < groups.size(); ++g) {
    double gx = left + groupWidth * g;
    labels.push_back(mstch::map{{"x", fmt::format("{:.1f}", gx + groupWidth / 2)},
                                {"y", fmt::format("{:.1f}", top + plotHeight + 18)},
                                {"label", groups[g].label}});
    // The first text serves as the bar's class and as a word in its tooltip, so renaming it
    // changes the styling hook too.
    const std::pair<const char*, std::optional<double>> sides[] = {{"proposed", groups[g].proposed},
                                                                   {"baseline", groups[g].baseline}};
    for (int side = 0; side < 2; ++side) {
      // Skipping leaves a gap: the other bar keeps its own side, since x depends on the side and
      // not on how many bars were drawn.
      if (!sides[side].second) continue;
      double ratio = *sides[side].second;
      // The pair is centred with a gap of 4. In the first group of a chart with groups 96 wide the
      // centre is 96: proposed covers 60 to 94, baseline 98 to 132.
      double x = gx + groupWidth / 2 - barWidth - 2 + side * (barWidth + 4);
      // A ratio above 100 % is drawn only up to the top of the scale, while its tooltip and value
      // still print the true figure.
      double barTop = y(std::min(ratio, scaleTop));
      bars.push_back(mstch::map{
          {"x", fmt::format("{:.1f}", x)},
          {"y", fmt::format("{:.1f}", barTop)},
          {"w", fmt::format("{:.1f}", barWidth)},
          {"h", fmt::format("{:.1f}", top + plotHeight - barTop)},
          {"cls", std::string(sides[side].first)},
          {"tip", fmt::format("{} {}: {}", groups[g].label, sides[side].first, percent(ratio))},
          {"valueX", fmt::format("{:.1f}", x + barWidth / 2)},
          {"valueY", fmt::format("{:.1f}", barTop - 4)},
          {"value", fmt::format("{:.1f}", ratio * 100)}});
    }
  }
  // Labels of lines across the chart move down where they would overlap.
  mstch::array lines;
  // Far above the picture, so the first label stays where its line is.
  double lastLabelY = -1e9;
  std::vector<const Target*> byHeight;
  for (const Target& t : targets) byHeight.push_back(&t);
  // From the highest ratio down means from the top of the picture down, which is what lets each
  // label be pushed only downwards. Pointers are sorted because the targets are const, and the
  // stable sort keeps equal ratios in the caller's order.
  std::stable_sort(byHeight.begin(), byHeight.end(), [](const Target* a, const Target* b) { return a->ratio > b->ratio; });
  for (const Target* t : byHeight) {
    // Turns the open end SIZE_MAX into the last group; without it, last + 1 would wrap to zero in
    // x2.
    size_t last = std::min(t->last, groups.size() - 1);
    // In a chart with a single group, a target for that group counts as across too, so its label
    // goes to the right of the plot.
    bool across = t->first == 0 && last == groups.size() - 1;
    double x1 = left + groupWidth * t->first, x2 = left + groupWidth * (last + 1);
    double labelY = y(t->ratio) + 4;
    if (across) {
      // Labels stay at least 13 apart. With the scale up to 0.5 and a height of 190, targets of
      // 0.40 and 0.38 have lines at 54 and 61.6; their labels would be at 58 and 65.6, and the
      // second moves to 71. The line itself does not move.
      labelY = std::max(labelY, lastLabelY + 13);
      lastLabelY = labelY;
    } else {
      // A line over some groups only carries its label just above itself, starting inside its own
      // group, and takes no part in the spacing.
      labelY = y(t->ratio) - 4;
    }
    lines.push_back(mstch::map{{"x1", fmt::format("{:.1f}", x1)},
                               {"x2", fmt::format("{:.1f}", across ? plotRight : x2)},
                               {"y", fmt::format("{:.1f}", y(t->ratio))},
                               {"labelX", fmt::format("{:.1f}", across ? plotRight + 6 : x1 + 4)},
                               {"labelY", fmt::format("{:.1f}", labelY)},
                               {"label", t->label}});
  }
  return mstch::map{{"title", title},
                    {"width", fmt::format("{:.0f}", plotRight + right)},
                    {"height", fmt::format("{:.0f}", top + plotHeight + bottom)},
                    {"left", fmt::format("{:.0f}", left)},
                    {"right", fmt::format("{:.0f}", plotRight)},
                    {"axisY", fmt::format("{:.1f}", top + plotHeight)},
                    {"grid", grid},
                    {"bars", bars},
                    {"labels", labels},
                    {"targets", lines}};
}

std::string limitLabel(double share) { return fmt::format("limit {:g} %", share * 100); }

// What the window-to-wall ratio of each sector is held to: the 40 % where
// blocks without a building area type are cut to it, and the ratio of each
// type that its blocks are brought to.
std::vector<Target> windowTargets(const BaselineReport& r) {
  std::vector<Target> targets;
  // The common limit is drawn only if some blocks are held to it: all of them without area types,
  // or those left untyped beside the typed ones.
  if (r.areaTypes.empty() || r.untypedBlocks) targets.push_back({windowShare, limitLabel(windowShare)});
  for (const AreaTypeLimit& t : r.areaTypes)
    targets.push_back({t.ratio, fmt::format("target {} ({})", limitText(t.ratio), t.name)});
  return targets;
}

// One group per building area type, and the other blocks, each with its own line.
mstch::map areaTypeChart(const BaselineReport& r) {
  std::vector<Bar> groups;
  std::vector<Target> targets;
  for (const AreaTypeLimit& t : r.areaTypes) {
    // groups.size() is the index of the group pushed on the next line, so the target has to be
    // added before its group. The other way round, each line would lie one group too far to the
    // right.
    targets.push_back({t.ratio, fmt::format("target {}", limitText(t.ratio)), groups.size(), groups.size()});
    groups.push_back({t.name, t.proposed, t.baseline});
  }
  if (r.untypedBlocks) {
    targets.push_back({windowShare, limitLabel(windowShare), groups.size(), groups.size()});
    groups.push_back({"other blocks", r.untypedProposed, r.untypedBaseline});
  }
  return chart("Window-to-wall ratio by building area type", groups, targets, 220, 200);
}

// Text inside a CSS string of the page's style sheet: everything but plain
// letters, digits, spaces and a few signs as a CSS escape, so that no quote,
// backslash, line break or "</style>" of a file name leaves the string.
std::string cssString(const std::string& text) {
  std::string out;
  // Taken as unsigned char because a signed char makes the bytes of UTF-8 letters negative, and
  // they would pass the c < 0x80 test below and be escaped byte by byte.
  for (unsigned char c : text) {
    // The escape written below ends in a blank, which CSS swallows as its terminator. For "(a" the
    // result is "\28 a"; without the blank, the letter would be read as a further hex digit of the
    // escape.
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '.' ||
        c == '_' || c == '-' || c == '/')
      out += static_cast<char>(c);
    else if (c < 0x80)
      out += fmt::format("\\{:x} ", c);
    else
      out += static_cast<char>(c);  // UTF-8 continues as it is: the page is UTF-8
  }
  return out;
}

// Lines of the first page; a tab parts a line from a figure that stays on one line.
mstch::array lines(const std::vector<std::string>& texts) {
  mstch::array out;
  for (const std::string& t : texts) {
    size_t tab = t.find('\t');
    // Without a tab, tab is npos and substr(0, npos) is the whole text, so only the figure needs
    // the test.
    out.push_back(mstch::map{{"line", t.substr(0, tab)},
                             {"figure", tab == std::string::npos ? std::string() : t.substr(tab + 1)}});
  }
  return out;
}

// The rules that apply, in the standard's words, for the first page.
std::vector<std::string> appliesLines(const BaselineReport& r, const Figures& f) {
  std::vector<std::string> out;
  // Both branches name the edition through editionName, which fills in a default, while the choice
  // between them depends on the edition as stored.
  out.push_back(appendixG(r) ? fmt::format("ASHRAE {}: the stable baseline building envelope.", editionName(r))
                             : fmt::format("ASHRAE {}, Appendix G: the baseline building envelope from the Section 5 "
                                           "tables.",
                                           editionName(r)));
  // The title is empty for an unknown climate zone, and the line is then left out rather than
  // printed with a gap.
  if (!climateTableTitle(r).empty())
    out.push_back(fmt::format("Climate zone {}: {}.", zoneText(r.climateZone), climateTableTitle(r)));
  // Used for the whole building when there are no area types, and otherwise only for the blocks
  // without one. The 40 % is written out in the text here and does not follow windowShare.
  std::string cut = "the lesser of proposed and 40 % of the gross above-grade wall";
  if (r.areaTypes.empty())
    out.push_back(fmt::format("Vertical fenestration: {}.", cut));
  else {
    for (const AreaTypeLimit& t : r.areaTypes)
      out.push_back(fmt::format("Building area type {}: vertical fenestration {} of its blocks' gross wall, more or "
                                "less than proposed{}.",
                                t.name, limitText(t.ratio), appendixG(r) ? " (Table G3.1.1-1)" : ""));
    if (r.untypedBlocks) out.push_back(fmt::format("Blocks without a building area type: {}.", cut));
  }
  out.push_back(fmt::format("Skylights: the lesser of proposed and {} of the gross roof.", limitText(r.skylightLimit)));
  out.push_back(fmt::format("Opaque constructions, doors, windows and skylights: the U-, C- and F-factors and SHGC "
                            "of {}, by occupancy.",
                            orDash(climateTableNumber(r))));
  (void)f;
  return out;
}

// What the baseline changed, in a few lines.
std::vector<std::string> changeLines(const BaselineReport& r, const Figures& f) {
  std::vector<std::string> out;
  const char* unit = f.areaUnit();
  // The ratios kept on one line: "43.0 % → 40.0 %".
  out.push_back(fmt::format("Vertical glazing {} → {} {}: window-to-wall ratio\t{} → {}", f.area(r.proposed.glazing),
                            f.area(r.baseline.glazing), unit, percent(windowWallRatio(r.proposed)),
                            percent(windowWallRatio(r.baseline))));
  out.push_back(fmt::format("Skylights {} → {} {}: skylight-to-roof ratio\t{} → {}", f.area(r.proposed.skylight),
                            f.area(r.baseline.skylight), unit, percent(skylightRoofRatio(r.proposed)),
                            percent(skylightRoofRatio(r.baseline))));
  out.push_back(fmt::format("Gross above-grade wall {} → {} {}, gross roof {} → {} {}: the walls and roofs take up "
                            "what the openings lose or gain.",
                            f.area(r.proposed.grossWall()), f.area(r.baseline.grossWall()), unit,
                            f.area(r.proposed.grossRoof()), f.area(r.baseline.grossRoof()), unit));
  // Compares the areas exactly, with no tolerance. pageContext sets each row's "changed" flag by
  // the same test, so this count agrees with the rows marked there.
  size_t changedParts = std::count_if(r.openings.begin(), r.openings.end(),
                                      [](const OpeningChange& o) { return o.proposedArea != o.baselineArea; });
  out.push_back(fmt::format("{} of {} window, door and skylight parts change in area.", changedParts, r.openings.size()));
  out.push_back(fmt::format("{} proposed opaque construction uses take {} baseline constructions, insulated to the "
                            "table.",
                            r.proposedOpaque.size(), r.opaque.size()));
  out.push_back(fmt::format("{} baseline window, door and skylight constructions take the table's U-factor and SHGC.",
                            r.windows.size()));
  if (r.variants.size() > 1) {
    std::vector<std::string> rotations;
    for (const VariantCheck& v : r.variants) rotations.push_back(v.rotation.empty() ? "-" : v.rotation);
    out.push_back(fmt::format("{} variants written, the building turned by {} degrees.", r.variants.size(),
                              joined(rotations)));
  }
  return out;
}

std::string windowVerdict(const BaselineReport& r) {
  size_t bad = std::count_if(r.windows.begin(), r.windows.end(), [](const WindowCheck& w) { return !w.matches; });
  // The empty list is answered first, as it would otherwise be reported as "All 0" constructions.
  if (r.windows.empty()) return "No baseline window, door or skylight construction was found.";
  if (bad == 0)
    return fmt::format("All {} baseline window, door and skylight constructions carry the table's U-factor and SHGC "
                       "(or keep the proposed transmissions where the table sets none).",
                       r.windows.size());
  return fmt::format("{} of {} baseline window, door and skylight constructions do not carry the table's U-factor "
                     "and SHGC.",
                     bad, r.windows.size());
}

// Every check of the report, passed or failed.
mstch::array checkLines(const BaselineReport& r) {
  mstch::array out;
  // Takes its lines from reportChecks, so a check added there appears on the page without a change
  // here.
  for (const ReportCheck& c : reportChecks(r)) out.push_back(mstch::map{{"line", c.text}, {"ok", c.passed}});
  return out;
}

// The first page shows this many events; pageContext counts the others for "moreEvents". Eight
// events give "3", and five or fewer give an empty text.
constexpr size_t firstPageEvents = 5;

mstch::array staleLines(const BaselineReport& r) {
  mstch::array lines;
  for (const std::string& line : r.staleReasons) lines.push_back(mstch::map{{"line", line}});
  return lines;
}

mstch::array variantDetailsOf(const BaselineReport& r) {
  mstch::array lines;
  for (const std::string& line : variantDetails(r)) lines.push_back(mstch::map{{"line", line}});
  return lines;
}

mstch::array areaTypeRows(const BaselineReport& r) {
  mstch::array rows;
  for (const AreaTypeLimit& t : r.areaTypes)
    rows.push_back(mstch::map{{"name", t.name},
                              {"ratio", limitText(t.ratio)},
                              {"proposed", percent(t.proposed)},
                              {"baseline", percent(t.baseline)}});
  return rows;
}

// Builds the rows of the tables first and then the one map that holds them with the single
// figures. The keys are the names the page template looks up. Mustache renders an unknown name as
// nothing, so a key renamed on one side only makes its figure disappear without an error.
mstch::map pageContext(const BaselineReport& r, const EventText& eventText, const Figures& f) {
  std::vector<Bar> sectors;
  mstch::array sectorRows;
  for (int s = 0; s < sectorCount; ++s) {
    sectors.push_back({sectorName(s), windowWallRatio(r.proposed, s), windowWallRatio(r.baseline, s)});
    // Texts from const char* are wrapped in std::string, here and below, because a pointer
    // converts to bool more readily than to std::string and the node could hold true instead of
    // the name.
    sectorRows.push_back(mstch::map{
        {"sector", std::string(sectorName(s))},
        {"pWall", f.area(r.proposed.wallBySector[s])},
        {"pGlazing", f.area(r.proposed.glazingBySector[s])},
        {"pRatio", percent(windowWallRatio(r.proposed, s))},
        {"bWall", f.area(r.baseline.wallBySector[s])},
        {"bGlazing", f.area(r.baseline.glazingBySector[s])},
        {"bRatio", percent(windowWallRatio(r.baseline, s))},
        {"windowFactor", factorText(sectorFactor(r.proposed.glazingBySector[s], r.baseline.glazingBySector[s]))},
        {"wallFactor", factorText(sectorFactor(r.proposed.wallBySector[s], r.baseline.wallBySector[s]))}});
  }
  // Added after the loop, so the chart gets one more group than the table has sector rows.
  sectors.push_back({"total", windowWallRatio(r.proposed), windowWallRatio(r.baseline)});

  // Rows carry their material file only where a new file begins.
  auto fileHeader = [](const std::string& file, const std::string& previous) {
    return file == previous ? std::string() : file;
  };
  mstch::array opaque;
  std::string previousFile;
  // std::exchange hands the previous file to fileHeader and stores the current one in the same
  // step, so the comparison always sees the row before.
  for (const OpaqueCheck& c : r.opaque)
    opaque.push_back(mstch::map{{"file", fileHeader(c.materialFile, std::exchange(previousFile, c.materialFile))},
                                {"name", c.name},
                                {"className", c.className},
                                {"occupancy", c.occupancy},
                                {"kind", std::string(1, requirementLetter(c))},
                                {"table", f.table(c)},
                                {"computed", f.computed(c)},
                                {"thickness", f.thickness(c)},
                                {"ok", c.matches},
                                {"note", unknownNote(c)}});
  mstch::array proposedOpaque;
  // Without this reset, a table whose first file equals the last file of the table above would
  // start without a file heading.
  previousFile.clear();
  for (const ProposedOpaque& p : r.proposedOpaque) {
    // The F-factor is tested first, then the class of below-grade walls, and U is what remains.
    // writeTextSummary makes the same choice for its own rows, so a change here belongs there as
    // well.
    char letter = p.fFactor ? 'F' : p.className == className(ashrae::belowGradeWall) ? 'C' : 'U';
    proposedOpaque.push_back(
        mstch::map{{"file", fileHeader(p.materialFile, std::exchange(previousFile, p.materialFile))},
                   {"name", p.name},
                   {"description", p.description == p.name ? std::string() : p.description},
                   {"className", p.className},
                   {"occupancy", p.occupancy},
                   {"kind", std::string(1, letter)},
                   {"proposed", f.proposedValue(p, p.proposed) + (p.givenU ? " (given)" : "")},
                   {"table", f.tableOf(p)},
                   {"baselineName", p.baselineName},
                   {"baseline", f.proposedValue(p, p.baseline)}});
  }
  mstch::array openings;
  for (const OpeningChange& o : r.openings)
    openings.push_back(mstch::map{{"block", o.block},
                                  {"name", o.name},
                                  {"sourceId", o.sourceId},
                                  {"baselineName", o.baselineName},
                                  {"kind", o.kind},
                                  {"className", o.className},
                                  {"orientation", o.orientation},
                                  {"proposed", f.area(o.proposedArea)},
                                  {"baseline", f.area(o.baselineArea)},
                                  {"factor", factorText(o.factor())},
                                  {"changed", o.proposedArea != o.baselineArea}});
  mstch::array windows;
  previousFile.clear();
  for (const WindowCheck& w : r.windows)
    windows.push_back(mstch::map{{"file", fileHeader(w.materialFile, std::exchange(previousFile, w.materialFile))},
                                 {"name", w.name},
                                 {"proposedName", w.proposedName},
                                 {"description", w.proposedDescription == w.proposedName ? std::string() : w.proposedDescription},
                                 {"row", rowWithBand(w)},
                                 {"occupancy", w.occupancy},
                                 {"pU", f.windowU(w.proposedU, w.row)},
                                 {"bU", f.windowU(w.baselineU, w.row)},
                                 {"pShgc", shgcOf(w.proposedTotal)},
                                 {"bShgc", w.tableShgc.empty() ? std::string("not required") : w.tableShgc},
                                 {"pTrans", transmissions(w.proposedTotal, w.proposedDirect)},
                                 {"bTrans", transmissions(w.baselineTotal, w.baselineDirect)},
                                 {"ok", w.matches},
                                 {"note", windowNote(w)}});
  mstch::array unresolved;
  // Positions are counted from zero in the check and from one for the reader, so position 0 is
  // shown as "1".
  for (const check::UnresolvedName& n : r.names.unresolved)
    unresolved.push_back(mstch::map{{"file", n.file},
                                    {"kind", n.kind},
                                    {"position", std::to_string(n.position + 1)},
                                    {"block", n.block},
                                    {"name", n.name},
                                    {"materialFile", missingFrom(n)}});
  mstch::array unreadable;
  // Inside this loop f is a file name and hides the Figures parameter of the same name.
  for (const std::string& f : r.names.unreadableFiles) unreadable.push_back(mstch::map{{"file", f}});
  mstch::array events;
  for (const LogEvent& e : r.events)
    events.push_back(mstch::map{{"code", std::to_string(e.code)}, {"text", eventText(e)}});

  mstch::array firstEvents;
  // Calls eventText a second time for the events that the full list above already holds, so the
  // function has to give the same text each time.
  for (size_t i = 0; i < r.events.size() && i < firstPageEvents; ++i)
    firstEvents.push_back(mstch::map{{"code", std::to_string(r.events[i].code)}, {"text", eventText(r.events[i])}});

  // Flags such as "hasOpenings" stand beside their arrays because a mustache section over an array
  // repeats for each element, and something shown once needs a value of its own. "rowBand" is
  // "_0to2" only for a known row ratio of at most 0.02; an unknown ratio falls to "_2to5".
  // "hasSkylights" looks at the proposed area alone.
  return mstch::map{
      {"job", r.jobPath},
      {"cssJob", cssString(r.jobPath)},
      {"applies", lines(appliesLines(r, f))},
      {"changes", lines(changeLines(r, f))},
      {"checks", checkLines(r)},
      {"firstEvents", firstEvents},
      {"moreEvents", r.events.size() > firstPageEvents ? std::to_string(r.events.size() - firstPageEvents)
                                                       : std::string()},
      {"climateZone", zoneText(r.climateZone)},
      {"climateTable", orDash(r.climateTable)},
      {"tableNumber", orDash(climateTableNumber(r))},
      {"tableTitle", orDash(climateTableTitle(r))},
      {"editionName", editionName(r)},
      {"stale", !r.staleReasons.empty()},
      {"staleReasons", staleLines(r)},
      {"variant", r.variantSuffix},
      {"unitsLine", f.unitsLine()},
      {"variantVerdict", variantVerdict(r)},
      {"variantsSame", variantsSame(r)},
      {"variantDetails", variantDetailsOf(r)},
      {"areaUnit", std::string(f.areaUnit())},
      {"thicknessUnit", std::string(f.thicknessUnit())},
      {"uUnit", std::string(f.uUnit())},
      {"fUnit", std::string(f.fUnit())},
      {"pGrossWall", f.area(r.proposed.grossWall())},
      {"bGrossWall", f.area(r.baseline.grossWall())},
      {"pGlazing", f.area(r.proposed.glazing)},
      {"bGlazing", f.area(r.baseline.glazing)},
      {"pWwr", percent(windowWallRatio(r.proposed))},
      {"bWwr", percent(windowWallRatio(r.baseline))},
      {"pGrossRoof", f.area(r.proposed.grossRoof())},
      {"bGrossRoof", f.area(r.baseline.grossRoof())},
      {"pSkylight", f.area(r.proposed.skylight)},
      {"bSkylight", f.area(r.baseline.skylight)},
      {"pSrr", percent(skylightRoofRatio(r.proposed))},
      {"bSrr", percent(skylightRoofRatio(r.baseline))},
      {"hasSkylights", r.proposed.skylight >= noArea},
      {"rowRatio", r.skylightRowRatio ? fmt::format("{:.3f}", *r.skylightRowRatio) : std::string("-")},
      {"rowBand", std::string(!r.skylightRowRatio || *r.skylightRowRatio > 0.02 ? "_2to5" : "_0to2")},
      {"sectors", sectorRows},
      {"wwrChart", chart("Window-to-wall ratio by compass sector", sectors, windowTargets(r), 96, 190)},
      {"areaTypeChart", areaTypeChart(r)},
      {"srrChart", chart("Skylight-to-roof ratio",
                         {{"skylights", skylightRoofRatio(r.proposed), skylightRoofRatio(r.baseline)}},
                         {{r.skylightLimit, limitLabel(r.skylightLimit)}}, 200, 110)},
      {"edition", r.edition},
      {"stableBaselineRules", [&] {
         // Built by a lambda called on the spot, since the initializer list takes an expression
         // and not a loop.
         mstch::array rules;
         for (const std::string& rule : r.stableBaselineRules) rules.push_back(mstch::map{{"rule", rule}});
         return rules;
       }()},
      {"hasStableBaselineRules", !r.stableBaselineRules.empty()},
      {"stableBaselineRuleCount", std::to_string(r.stableBaselineRules.size())},
      {"skylightLimit", limitText(r.skylightLimit)},
      {"skylightBands", std::any_of(r.windows.begin(), r.windows.end(), [](const WindowCheck& w) { return w.skylightBand; })},
      {"hasAreaTypes", !r.areaTypes.empty()},
      {"untypedBlocks", r.untypedBlocks},
      {"areaTypes", areaTypeRows(r)},
      {"opaqueVerdict", opaqueVerdict(r)},
      {"opaqueAllOk", differing(r) == 0 && !r.opaque.empty()},
      {"opaque", opaque},
      {"proposedOpaque", proposedOpaque},
      {"hasProposedOpaque", !r.proposedOpaque.empty()},
      {"openings", openings},
      {"hasOpenings", !r.openings.empty()},
      {"hasSourceIds", std::any_of(r.openings.begin(), r.openings.end(), [](const OpeningChange& o) { return !o.sourceId.empty(); })},
      {"openingCount", std::to_string(r.openings.size())},
      {"windowFactor", factorText(sectorFactor(r.proposed.glazing, r.baseline.glazing))},
      {"wallFactor", factorText(sectorFactor(r.proposed.wall, r.baseline.wall))},
      {"windows", windows},
      {"hasWindows", !r.windows.empty()},
      {"namesVerdict", namesVerdict(r)},
      {"namesOk", r.names.passed()},
      {"unresolved", unresolved},
      {"hasUnresolved", !unresolved.empty()},
      {"unreadable", unreadable},
      {"logPath", orDash(r.logPath)},
      {"logFound", r.logFound},
      {"events", events},
      {"hasEvents", !r.events.empty()}};
}

// The page's Import section: what the import record says the import did.
// Skipped parts come one row per kind, type and reason, with every id and
// the area of them all: a building skips hundreds of interior walls.
mstch::map importContext(const ImportSummary& s, const Figures& f) {
  mstch::array read, reclassified, skipped, standIns, conversions, warnings;
  // Any group other than "surfaces" is shown as an opening.
  for (const ImportSummary::Read& r : s.read)
    read.push_back(mstch::map{{"group", r.group == "surfaces" ? std::string("surface") : std::string("opening")},
                              {"type", r.type},
                              {"count", std::to_string(r.count)},
                              {"area", f.area(r.area)}});
  for (const ImportSummary::Reclassified& r : s.reclassified)
    reclassified.push_back(mstch::map{{"id", r.id}, {"type", r.type}, {"as", r.as}, {"rule", r.rule}});
  struct SkippedGroup {
    // Points into the summary's own list, which stays unchanged while the groups exist. It stands
    // for the kind, type and reason that all members share.
    const ImportSummary::Skipped* first;
    std::vector<std::string> ids;
    double area = 0;
    // One skipped part without an area turns this off for its whole group, because a sum that
    // leaves parts out would look complete. Areas of 12, unknown and 8 show "-" and not 20.
    bool areaKnown = true;
  };
  std::vector<SkippedGroup> groups;
  for (const ImportSummary::Skipped& k : s.skipped) {
    auto same = [&](const SkippedGroup& g) {
      return g.first->kind == k.kind && g.first->type == k.type && g.first->why == k.why;
    };
    // A linear search keeps the groups in the order in which they first appear, and the number of
    // groups stays far below the number of parts when many share a reason.
    auto g = std::find_if(groups.begin(), groups.end(), same);
    // insert may move the vector's storage and make the old iterator invalid, so g is taken anew
    // from its result before it is used below.
    if (g == groups.end()) g = groups.insert(groups.end(), SkippedGroup{&k, {}, 0, true});
    g->ids.push_back(k.id);
    g->area += k.area.value_or(0);
    g->areaKnown = g->areaKnown && k.area.has_value();
  }
  for (const SkippedGroup& g : groups)
    skipped.push_back(mstch::map{{"kind", g.first->kind},
                                 {"type", g.first->type},
                                 {"count", std::to_string(g.ids.size())},
                                 {"ids", joined(g.ids)},
                                 {"area", g.areaKnown ? f.area(g.area) : std::string("-")},
                                 {"why", g.first->why}});
  for (const std::string& line : s.standIns) standIns.push_back(mstch::map{{"line", line}});
  for (const std::string& line : s.conversions) conversions.push_back(mstch::map{{"line", line}});
  for (const ImportSummary::Warning& w : s.warnings) warnings.push_back(mstch::map{{"id", w.id}, {"text", w.text}});
  // Each flag is read from the finished array, so it has to be computed after the loops above.
  return mstch::map{{"source", s.source},
                    {"hasRead", !read.empty()},
                    {"read", read},
                    {"hasReclassified", !reclassified.empty()},
                    {"reclassified", reclassified},
                    {"hasSkipped", !skipped.empty()},
                    {"skipped", skipped},
                    {"hasStandIns", !standIns.empty()},
                    {"standIns", standIns},
                    {"hasConversions", !conversions.empty()},
                    {"conversions", conversions},
                    {"hasWarnings", !warnings.empty()},
                    {"warnings", warnings}};
}

}  // namespace

std::vector<ReportCheck> reportChecks(const BaselineReport& r) {
  std::vector<ReportCheck> out;
  auto add = [&out](const std::string& text, bool passed) { out.push_back({text, passed}); };
  // Only the first reason goes into the sentence, to keep the check on one line; the text summary
  // and the page list them all. The conditional guards front(), which must not be called on an
  // empty list.
  add(r.staleReasons.empty() ? "The written baseline is newer than every input of the run."
                             : "The written baseline is stale: " + r.staleReasons.front(),
      r.staleReasons.empty());
  add("Variants: " + variantVerdict(r), variantsSame(r));
  // No opaque construction at all fails this check, although nothing differs then.
  add(opaqueVerdict(r), differing(r) == 0 && !r.opaque.empty());
  // all_of is true for an empty list, so unlike the opaque check this one passes when the model
  // has no windows, doors or skylights.
  add(windowVerdict(r), std::all_of(r.windows.begin(), r.windows.end(), [](const WindowCheck& w) { return w.matches; }));
  add(namesVerdict(r), r.names.passed());
  add(r.logFound ? fmt::format("The run's log {} was read.", r.logPath)
                 : fmt::format("The run's log {} was not found.", orDash(r.logPath)),
      r.logFound);
  return out;
}

std::string editionName(const BaselineReport& r) { return r.edition.empty() ? std::string("90.1-2007") : r.edition; }

std::string climateTableNumber(const BaselineReport& r) {
  ZoneName z = zoneName(r.climateZone);
  if (z.number < 0) return {};
  // The Appendix G tables number the zones from 1, zone 0 sharing the first.
  if (appendixG(r)) return fmt::format("Table G3.4-{}", std::max(z.number, 1));
  return fmt::format("Table 5.5-{}", z.number);
}

std::string climateTableTitle(const BaselineReport& r) {
  ZoneName z = zoneName(r.climateZone);
  if (z.number < 0) return {};
  // The moisture regimes each zone's table covers.
  static const char* const regimes[] = {" (A, B)", " (A, B)", " (A, B)", " (A, B, C)", " (A, B, C)",
                                        " (A, B, C)", " (A, B)", "", ""};
  // The shared title is needed only under Appendix G, where zones 0 and 1 have one table. For
  // "zone3a" in the other editions the result is "Table 5.5-3 Building Envelope Requirements for
  // Climate Zone 3 (A, B, C)".
  std::string zones = appendixG(r) && z.number <= 1 ? std::string("Climate Zones 0 and 1 (A, B)")
                                                    : fmt::format("Climate Zone {}{}", z.number, regimes[z.number]);
  return fmt::format("{} {}Building Envelope Requirements for {}", climateTableNumber(r),
                     appendixG(r) ? "Performance Rating Method " : "", zones);
}

std::string plainEventText(const LogEvent& event) {
  std::string text = fmt::format("event {}", event.code);
  // The colon comes only with the first argument, so an event without arguments is just "event
  // 12", and one with two reads "event 12: a, b".
  for (size_t i = 0; i < event.args.size(); ++i) text += (i == 0 ? ": " : ", ") + event.args[i];
  return text;
}

void writeTextSummary(std::ostream& out, const BaselineReport& r, const EventText& eventText, UnitSystem units) {
  const Figures f{units};
  fmt::print(out, "Baseline report of {} (climate zone {}, {}; baseline variant {})\n", r.jobPath,
             zoneText(r.climateZone), orDash(climateTableNumber(r)), r.variantSuffix);
  // Stands directly under the heading line, before any figure, so the reader meets it before
  // numbers that may be out of date.
  for (const std::string& reason : r.staleReasons) fmt::print(out, "STALE BASELINE: {}\n", reason);
  fmt::print(out, "Rated against ASHRAE {}\n", editionName(r));
  if (!climateTableTitle(r).empty())
    fmt::print(out, "Envelope requirements: {} (settings table {})\n", climateTableTitle(r), r.climateTable);
  if (!r.stableBaselineRules.empty()) fmt::print(out, "Read as the Appendix G stable baseline:\n");
  for (const std::string& rule : r.stableBaselineRules) fmt::print(out, "  - {}\n", rule);
  fmt::print(out, "{}\n", f.unitsLine());
  fmt::print(out, "Variants: {}\n", variantVerdict(r));
  for (const std::string& line : variantDetails(r)) fmt::print(out, "  {}\n", line);
  if (!r.exportedFiles.empty()) fmt::print(out, "Exported as gbXML: {}\n", fmt::join(r.exportedFiles, ", "));
  if (r.importSummary) fmt::print(out, "Imported: {}\n", importSummaryLine(*r.importSummary));
  fmt::print(out, "\n");

  // The first row holds the headings and goes through printTable like the others, so the headings
  // count towards the column widths.
  std::vector<std::vector<std::string>> areas = {{fmt::format("area in {}", f.areaUnit()), "proposed", "baseline"}};
  areas.push_back({"gross above-grade wall", f.area(r.proposed.grossWall()), f.area(r.baseline.grossWall())});
  areas.push_back({"vertical glazing", f.area(r.proposed.glazing), f.area(r.baseline.glazing)});
  for (int s = 0; s < sectorCount; ++s)
    areas.push_back({fmt::format("  WWR {}", sectorName(s)), percent(windowWallRatio(r.proposed, s)),
                     percent(windowWallRatio(r.baseline, s))});
  if (r.areaTypes.empty()) {
    areas.push_back({"WWR total (limit 40 %)", percent(windowWallRatio(r.proposed)), percent(windowWallRatio(r.baseline))});
  } else {
    // Each building area type has its own ratio; the other blocks keep the
    // lesser of proposed and 40 %.
    areas.push_back({"WWR total", percent(windowWallRatio(r.proposed)), percent(windowWallRatio(r.baseline))});
    for (const AreaTypeLimit& t : r.areaTypes)
      areas.push_back({fmt::format("  {} (ratio {})", t.name, limitText(t.ratio)), percent(t.proposed), percent(t.baseline)});
    if (r.untypedBlocks)
      areas.push_back({"  other blocks (limit 40 %)", percent(r.untypedProposed), percent(r.untypedBaseline)});
  }
  areas.push_back({"gross roof", f.area(r.proposed.grossRoof()), f.area(r.baseline.grossRoof())});
  areas.push_back({"skylights", f.area(r.proposed.skylight), f.area(r.baseline.skylight)});
  areas.push_back({fmt::format("SRR (limit {})", limitText(r.skylightLimit)), percent(skylightRoofRatio(r.proposed)),
                   percent(skylightRoofRatio(r.baseline))});
  printTable(out, areas);

  fmt::print(out, "\nOpaque constructions: {}\n", opaqueVerdict(r));
  // The verdict above already says that the list is empty; without this test, a table of headings
  // alone would follow.
  if (!r.opaque.empty()) {
    std::vector<std::vector<std::string>> rows = {
        {"construction", "class", "occupancy", "table", "from layers", "insulation", "check"}};
    // The requirement letter stands before both figures, so a cell reads like "U-0.064". Unknown
    // materials are added to the check column, since they explain a missing or differing value.
    for (const OpaqueCheck& c : r.opaque)
      rows.push_back({c.name, c.className, c.occupancy, fmt::format("{}-{}", requirementLetter(c), f.table(c)),
                      fmt::format("{}-{}", requirementLetter(c), f.computed(c)), f.thickness(c),
                      checkWord(c.matches) + (c.unknownMaterials.empty() ? "" : " (" + unknownNote(c) + ")")});
    printTable(out, rows);
  }

  if (!r.proposedOpaque.empty()) {
    fmt::print(out, "\nProposed opaque constructions beside the baseline:\n");
    std::vector<std::vector<std::string>> rows = {
        {"proposed", "class", "occupancy", "proposed", "table", "baseline", "baseline"}};
    for (const ProposedOpaque& p : r.proposedOpaque) {
      std::string letter = p.fFactor ? "F-" : p.className == className(ashrae::belowGradeWall) ? "C-" : "U-";
      rows.push_back({withDescription(p.name, p.description), p.className, p.occupancy,
                      letter + f.proposedValue(p, p.proposed) + (p.givenU ? " (given)" : ""), letter + f.tableOf(p),
                      p.baselineName, letter + f.proposedValue(p, p.baseline)});
    }
    printTable(out, rows);
  }

  // Gives only the number of parts here. The table below it sums them up by sector as baseline
  // over proposed area and is printed even if there are no parts, with dashes where the proposed
  // area is below noArea.
  fmt::print(out, "\nWindow, door and skylight parts: {} (each on the page, in the JSON and with --csv)\n",
             r.openings.size());
  {
    std::vector<std::vector<std::string>> rows = {{"sector", "window factor", "wall factor"}};
    for (int s = 0; s < sectorCount; ++s)
      rows.push_back({sectorName(s),
                      factorText(sectorFactor(r.proposed.glazingBySector[s], r.baseline.glazingBySector[s])),
                      factorText(sectorFactor(r.proposed.wallBySector[s], r.baseline.wallBySector[s]))});
    rows.push_back({"total", factorText(sectorFactor(r.proposed.glazing, r.baseline.glazing)),
                    factorText(sectorFactor(r.proposed.wall, r.baseline.wall))});
    printTable(out, rows);
  }

  fmt::print(out, "\nWindow, door and skylight constructions: {}\n", r.windows.size());
  if (!r.windows.empty()) {
    std::vector<std::vector<std::string>> rows = {
        {"construction", "row", "U", "SHGC", "solar transmission total/direct %", "check"}};
    // Each cell shows proposed -> baseline. Where the table sets no SHGC the baseline side says
    // "kept", while the page says "not required" for the same case.
    for (const WindowCheck& w : r.windows)
      rows.push_back({w.name, rowWithBand(w), fmt::format("{} -> {}", f.windowU(w.proposedU, w.row), f.windowU(w.baselineU, w.row)),
                      fmt::format("{} -> {}", shgcOf(w.proposedTotal), w.tableShgc.empty() ? "kept" : w.tableShgc),
                      fmt::format("{} -> {}", transmissions(w.proposedTotal, w.proposedDirect),
                                  transmissions(w.baselineTotal, w.baselineDirect)),
                      checkWord(w.matches)});
    printTable(out, rows);
  }

  fmt::print(out, "\nNames: {}\n", namesVerdict(r));
  if (!r.names.unresolved.empty()) {
    std::vector<std::vector<std::string>> rows = {{"file", "element", "block", "name", "not in", "check"}};
    for (const check::UnresolvedName& n : r.names.unresolved)
      rows.push_back({n.file, fmt::format("{} {}", n.kind, n.position + 1), n.block, n.name, missingFrom(n), "FAILED"});
    printTable(out, rows);
  }
  // Here too f is a file name and hides the Figures object for the length of the loop.
  for (const std::string& f : r.names.unreadableFiles) fmt::print(out, "  cannot read {}: FAILED\n", f);

  // A missing log is told apart from a log without events, because "none" would claim that the run
  // logged nothing.
  if (!r.logFound)
    fmt::print(out, "\nEvents: the log file {} was not found\n", orDash(r.logPath));
  else if (r.events.empty())
    fmt::print(out, "\nEvents: none\n");
  else {
    fmt::print(out, "\nEvents ({}):\n", r.events.size());
    for (const LogEvent& e : r.events) fmt::print(out, "  {:>4}  {}\n", e.code, eventText(e));
  }
}

std::string renderPage(const BaselineReport& report, const EventText& eventText, UnitSystem units,
                       const BuildingDrawings* drawings) {
  // The temporary Figures lives until the call has returned, which is enough because the context
  // holds finished strings and no reference to it.
  mstch::map context = pageContext(report, eventText, Figures{units});
  // emplace does not replace a key that is already there, so the names added here and below must
  // not be used by pageContext. Without an import summary the key stays absent, and a mustache
  // section on an absent key is skipped.
  if (report.importSummary) context.emplace("import", importContext(*report.importSummary, Figures{units}));
  // drawings may be null; the keys are then missing from the context rather than empty.
  if (drawings) {
    auto svgs = [](const std::vector<Drawing>& list) {
      mstch::array out;
      // The SVG goes in as markup. A double-brace tag escapes HTML, so the template has to use an
      // unescaped tag for it to appear as a drawing.
      for (const Drawing& d : list) out.push_back(mstch::map{{"svg", d.svg}});
      return out;
    };
    context.emplace("hasDrawings", true);
    context.emplace("fromGeometry", drawings->fromGeometry);
    context.emplace("mainDrawings", svgs(drawings->main));
    context.emplace("variantDrawings", svgs(drawings->variants));
    context.emplace("drawingWhy", drawings->why);
  }
  // The chart template is handed over as the partial named "chart", so that one piece of markup
  // can draw each of the chart maps in the context. The page template has to call it by exactly
  // this name.
  return mstch::render(pageTemplate, context, {{"chart", chartTemplate}});
}

}  // namespace qorbb::report
