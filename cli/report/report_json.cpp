/*
 * Turns a filled BaselineReport into two texts: an indented JSON document and a CSV table of the
 * openings. Small builders each map one struct to an ordered JSON value, and renderJson gathers
 * their results into one object that is dumped once at the end. The CSV is flattened from the same
 * opening rows that go into the JSON, so a field added there appears in both outputs. The
 * functions keep no state between calls and save nothing; the caller writes the text out. The
 * report must be complete by then, including the stale reasons, which runReportCommand fills in
 * after readBaselineReport returns.
 */
#include "report_json.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <optional>

#include "report_render.h"
#include "rules/area_limits.h"
#include "events/event_catalogue.h"

namespace qorbb::report {

namespace {

using Json = nlohmann::ordered_json;

// A figure, or null when there is none; never a non-finite number.
Json figure(std::optional<double> value) {
  // The finite test matters to the CSV too: csvField leaves a field empty only for a real null,
  // while a NaN held as a number would be dumped there as the word null.
  return value && std::isfinite(*value) ? Json(*value) : Json(nullptr);
}

// A number the model file writes as text; null when the attribute is absent.
Json figure(const std::string& text) {
  // The empty test comes first, so an absent attribute stays null whatever number modelNumber
  // would read from empty text.
  return text.empty() ? Json(nullptr) : figure(modelNumber(text));
}

Json areas(const AreaSums& a) {
  Json sectors = Json::array();
  // A sector's gross wall is wall plus glazing, without doors, the same sum windowWallRatio
  // divides by. With wall 60 and glazing 40 the gross is 100 and the ratio 0.4; a sector whose
  // gross is below noArea gets a null ratio but keeps its areas.
  for (int s = 0; s < sectorCount; ++s)
    sectors.push_back({{"sector", sectorName(s)},
                       {"wall", figure(a.wallBySector[s])},
                       {"glazing", figure(a.glazingBySector[s])},
                       {"gross_wall", figure(a.wallBySector[s] + a.glazingBySector[s])},
                       {"window_wall_ratio", figure(windowWallRatio(a, s))}});
  return {{"wall", figure(a.wall)},
          {"glazing", figure(a.glazing)},
          {"door", figure(a.door)},
          {"gross_wall", figure(a.grossWall())},
          {"window_wall_ratio", figure(windowWallRatio(a))},
          {"roof", figure(a.roof)},
          {"skylight", figure(a.skylight)},
          {"gross_roof", figure(a.grossRoof())},
          {"skylight_roof_ratio", figure(skylightRoofRatio(a))},
          {"sectors", sectors}};
}

Json opaque(const OpaqueCheck& c) {
  // The requirement letter is a char, which the JSON library would store as a number (85 for U),
  // so it is wrapped in a one-character string. The table value is parsed from text, while the
  // value from the layers is already a number and is null when none could be computed.
  return {{"material_file", c.materialFile},
          {"name", c.name},
          {"class", c.className},
          {"occupancy", c.occupancy},
          {"requirement", std::string(1, requirementLetter(c))},
          {"table_value", figure(c.tableText)},
          {"from_layers", figure(c.computed)},
          {"insulation_thickness", figure(c.insulationThickness)},
          {"unknown_materials", c.unknownMaterials},
          {"matches", c.matches}};
}

Json window(const WindowCheck& w) {
  // The model files give solar transmission in percent, and the SHGC is a fraction, so a total of
  // 39 becomes 0.39. The empty test is repeated here because the division needs a number, and the
  // text overload of figure is bypassed.
  auto shgc = [](const std::string& total) {
    return total.empty() ? Json(nullptr) : figure(modelNumber(total) / 100);
  };
  // The band percentage is a share of the gross roof when checkWindow took it from the skylight
  // column, otherwise of the gross wall; a row with neither band gives null.
  return {{"material_file", w.materialFile},
          {"name", w.name},
          {"proposed_name", w.proposedName},
          {"proposed_description", w.proposedDescription.empty() ? Json(nullptr) : Json(w.proposedDescription)},
          {"row", w.row},
          {"band", w.band.empty() ? Json(nullptr) : Json({{"of", w.skylightBand ? "gross_roof" : "gross_wall"},
                                                          {"percent", w.band}})},
          {"occupancy", w.occupancy},
          {"proposed",
           {{"u_factor", figure(w.proposedU)},
            {"shgc", shgc(w.proposedTotal)},
            {"transmission_total", figure(w.proposedTotal)},
            {"transmission_direct", figure(w.proposedDirect)}}},
          {"baseline",
           {{"u_factor", figure(w.baselineU)},
            {"shgc", shgc(w.baselineTotal)},
            {"transmission_total", figure(w.baselineTotal)},
            {"transmission_direct", figure(w.baselineDirect)}}},
          {"table", {{"u_factor", figure(w.tableU)}, {"shgc", figure(w.tableShgc)}}},
          {"matches", w.matches}};
}

Json proposedOpaque(const ProposedOpaque& p) {
  // The letter is chosen as requirementLetter does, which takes an OpaqueCheck and so cannot be
  // called with this row: F for a slab, C for a wall below grade, U for the rest. The baseline
  // figure is null when no checked construction has the baseline name.
  return {{"material_file", p.materialFile},
          {"name", p.name},
          {"description", p.description.empty() ? Json(nullptr) : Json(p.description)},
          {"class", p.className},
          {"occupancy", p.occupancy},
          {"requirement", p.fFactor ? "F" : p.className == "walls_below_grade" ? "C" : "U"},
          {"proposed", figure(p.proposed)},
          {"given_u_factor", p.givenU},
          {"table_value", figure(p.tableText)},
          {"baseline_name", p.baselineName},
          {"baseline", figure(p.baseline)}};
}

// One window, door or skylight part; the CSV has the same fields in the same order.
Json opening(const OpeningChange& o) {
  // The order of the keys here is the order of the CSV columns, so moving or inserting one shifts
  // the columns for readers that go by position.
  return {{"block", o.block},
          {"name", o.name},
          {"description", o.description.empty() ? Json(nullptr) : Json(o.description)},
          {"gbxml_id", o.sourceId.empty() ? Json(nullptr) : Json(o.sourceId)},
          {"baseline_name", o.baselineName},
          {"kind", o.kind},
          {"class", o.className},
          {"orientation", o.orientation},
          {"proposed_area", figure(o.proposedArea)},
          {"baseline_area", figure(o.baselineArea)},
          {"factor", figure(o.factor())}};
}

std::optional<double> areaFactor(double proposed, double baseline) {
  // Written as a negated comparison so that a NaN area also gives no factor, since every
  // comparison with NaN is false. The same test guards OpeningChange::factor.
  if (!(proposed >= noArea)) return std::nullopt;
  // A proposed area of 50 against a baseline of 40 gives 0.8, the number to multiply the proposed
  // area by. A baseline of zero gives 0, not null.
  return baseline / proposed;
}

Json sectorFactors(const BaselineReport& r) {
  Json rows = Json::array();
  for (int s = 0; s < sectorCount; ++s)
    rows.push_back({{"sector", sectorName(s)},
                    {"window_factor", figure(areaFactor(r.proposed.glazingBySector[s], r.baseline.glazingBySector[s]))},
                    {"wall_factor", figure(areaFactor(r.proposed.wallBySector[s], r.baseline.wallBySector[s]))}});
  // The total row is computed from the whole-building sums; the sector factors are ratios and
  // cannot be added or averaged into it.
  rows.push_back({{"sector", "total"},
                  {"window_factor", figure(areaFactor(r.proposed.glazing, r.baseline.glazing))},
                  {"wall_factor", figure(areaFactor(r.proposed.wall, r.baseline.wall))}});
  return rows;
}

// A CSV field: quoted when it holds a separator, a quote or a line break.
std::string csvField(const Json& value) {
  std::string text;
  // Null and an empty string both end as an empty field, so the CSV does not tell them apart as
  // the JSON does.
  if (value.is_null()) return text;
  // Strings are taken raw because dump would add JSON quotes and backslash escapes; numbers have
  // neither and are dumped as they are.
  if (value.is_string()) text = value.get<std::string>();
  else text = value.dump();
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  // Inner quotes are doubled, so the text 3" pane is written as "3"" pane".
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

Json variant(const VariantCheck& v) {
  Json differences = Json::array();
  // The list stops growing at maxVariantDifferences while the count goes on, so difference_count
  // can be larger than the number of rows listed here.
  for (const VariantDifference& d : v.differences)
    differences.push_back({{"figure", d.figure}, {"first", d.first}, {"found", d.found}});
  return {{"suffix", v.suffix},
          {"rotation", figure(v.rotation)},
          {"same", v.same()},
          {"unreadable", v.unreadable.empty() ? Json(nullptr) : Json(v.unreadable)},
          {"difference_count", v.differenceCount},
          {"differences", differences}};
}

// The limits that applied: 40 % of the gross wall for blocks without a
// building area type, the type's ratio for the others, the skylight share.
Json limits(const BaselineReport& r) {
  Json types = Json::array();
  for (const AreaTypeLimit& t : r.areaTypes)
    types.push_back({{"name", t.name},
                     {"window_wall_ratio", figure(t.ratio)},
                     {"proposed_window_wall_ratio", figure(t.proposed)},
                     {"baseline_window_wall_ratio", figure(t.baseline)}});
  // The general window limit is null when every block belongs to a building area type, since it
  // then applies to none of them.
  return {{"window_wall", r.untypedBlocks ? figure(windowShare) : Json(nullptr)},
          {"skylight_roof", figure(r.skylightLimit)},
          {"building_area_types", types}};
}

}  // namespace

std::string renderOpeningsCsv(const BaselineReport& r) {
  std::string out;
  // Writes one line from either the keys or the values of a row. The ordered JSON type keeps
  // insertion order, so header and values line up.
  auto line = [&out](const Json& row, bool keys) {
    bool first = true;
    for (const auto& item : row.items()) {
      out += first ? "" : ",";
      out += keys ? csvField(item.key()) : csvField(item.value());
      first = false;
    }
    out += "\r\n";
  };
  // The header takes its keys from a default OpeningChange, so it is written even when the report
  // has no openings.
  line(opening(OpeningChange{}), true);
  for (const OpeningChange& o : r.openings) line(opening(o), false);
  return out;
}

EventFacts catalogueEventFacts(const LogEvent& event) {
  // The number of arguments is passed along with the code because the name lookup takes both.
  return {std::string(eventName(event.code, event.args.size())), std::string(severityName(severityOf(event.code))),
          eventWords(event.code, event.args)};
}

std::string renderJson(const BaselineReport& r, const EventDescriber& describe, const BuildingDrawings* drawings) {
  Json opaqueRows = Json::array(), windowRows = Json::array(), events = Json::array(), variants = Json::array();
  for (const VariantCheck& v : r.variants) variants.push_back(variant(v));
  for (const OpaqueCheck& c : r.opaque) opaqueRows.push_back(opaque(c));
  for (const WindowCheck& w : r.windows) windowRows.push_back(window(w));
  Json proposedRows = Json::array(), openingRows = Json::array();
  for (const ProposedOpaque& p : r.proposedOpaque) proposedRows.push_back(proposedOpaque(p));
  for (const OpeningChange& o : r.openings) openingRows.push_back(opening(o));
  for (const LogEvent& e : r.events) {
    EventFacts facts = describe(e);
    events.push_back({{"code", e.code},
                      {"name", facts.name.empty() ? Json(nullptr) : Json(facts.name)},
                      {"severity", facts.severity},
                      {"arguments", e.args},
                      {"text", facts.text}});
  }
  Json checks = Json::array();
  for (const ReportCheck& c : reportChecks(r)) checks.push_back({{"check", c.text}, {"passed", c.passed}});
  Json drawing = nullptr;
  if (drawings) {
    Json list = Json::array();
    auto add = [&list](const Drawing& d, const char* role) {
      list.push_back({{"role", role},
                      {"label", d.label},
                      {"variant", d.suffix.empty() ? Json(nullptr) : Json(d.suffix)},
                      {"turn", figure(d.turn)},
                      {"windows", d.windows},
                      {"skylights", d.skylights}});
    };
    // The role is read from the position alone: the first main drawing is the proposed building
    // and later ones are baseline, so the order in which the drawings were filled matters.
    for (size_t i = 0; i < drawings->main.size(); ++i) add(drawings->main[i], i == 0 ? "proposed" : "baseline");
    for (const Drawing& d : drawings->variants) add(d, "variant");
    drawing = {{"from_geometry", drawings->fromGeometry}, {"drawings", list}};
  }
  Json unresolved = Json::array();
  // Positions are held from zero and written from one, so position 0 appears as 1.
  for (const check::UnresolvedName& n : r.names.unresolved)
    unresolved.push_back({{"file", n.file},
                          {"element", n.kind},
                          {"position", n.position + 1},
                          {"block", n.block},
                          {"name", n.name},
                          {"material_file", n.materialFile}});
  // The stale flag is derived from the list of reasons, so a report rendered before that list is
  // filled says it is not stale. The import summary is parsed so that it nests as JSON and not as
  // one quoted string. The top-level edition is the setting as given, or null, while the one under
  // standard comes from editionName.
  Json doc = {
      {"schema_version", reportSchemaVersion},
      {"units",
       {{"area", "m2"},
        {"thickness", "m"},
        {"u_factor", "W/(m2.K)"},
        {"f_factor", "W/(m.K)"},
        {"ratio", "1"},
        {"shgc", "1"},
        {"solar_transmission", "%"}}},
      {"job", r.jobPath},
      {"climate_zone", r.climateZone},
      {"climate_table", r.climateTable},
      {"variant", r.variantSuffix},
      {"variants_same", variantsSame(r)},
      {"variants", variants},
      {"exported_gbxml", r.exportedFiles},
      {"import_summary", r.importSummary ? Json::parse(r.importSummary->json, nullptr, false) : Json(nullptr)},
      {"edition", r.edition.empty() ? Json(nullptr) : Json(r.edition)},
      {"standard",
       {{"edition", editionName(r)},
        {"climate_zone", r.climateZone},
        {"table", climateTableNumber(r)},
        {"table_title", climateTableTitle(r)}}},
      {"stale", {{"stale", !r.staleReasons.empty()}, {"reasons", r.staleReasons}}},
      {"checks", checks},
      {"drawing", drawing},
      {"stable_baseline_rules", r.stableBaselineRules.empty() ? Json(nullptr) : Json(r.stableBaselineRules)},
      {"limits", limits(r)},
      {"proposed", areas(r.proposed)},
      {"baseline", areas(r.baseline)},
      {"skylight_row_ratio", figure(r.skylightRowRatio)},
      {"opaque_constructions", opaqueRows},
      {"proposed_opaque_constructions", proposedRows},
      {"window_constructions", windowRows},
      {"openings", openingRows},
      {"sector_factors", sectorFactors(r)},
      {"names",
       {{"checked", r.names.namesChecked},
        {"passed", r.names.passed()},
        {"unresolved", unresolved},
        {"unreadable_files", r.names.unreadableFiles}}},
      {"log", {{"path", r.logPath}, {"found", r.logFound}}},
      {"events", events}};
  // Texts from the model files may hold any bytes: invalid UTF-8 is replaced,
  // never written as it is.
  return doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace qorbb::report
