/*
 * Implements the zones subcommand, which places each analysis of a dataset on the triangle of a
 * ternary definition file and prints the zone and group each one falls in. The definition is
 * passed to ternary_setup through the diagram input's "ternary" option, and the dataset it returns
 * is laid out with the Piper geometry at a scale where a logical unit is one pixel. Each placed
 * cation point is matched against the definition's zone lines, and the zone text and group are
 * printed. Analyses that could not be placed are counted on stderr, and exceptions from the setup
 * or the zone lookup give exit 1.
 */
#include <ostream>

#include "cli/cli.h"
#include "cli/compute_io.h"
#include "cli/dataset_io.h"
#include "core/chem/ion_table.h"
#include "core/diagrams/diagram_registry.h"
#include "core/diagrams/piper/piper_drawing.h"
#include "core/diagrams/ternary/ternary_zones.h"
#include "core/i18n/message_catalogue.h"
#include "core/table/analysis_table.h"
#include "core/text/strings.h"

namespace hydrales::cli {

Subcommand zones_command() {
    return {
        "zones", "the zone of every analysis in a ternary definition",
        "usage: hydrales-cli zones IN --ternary FILE\n\n"
        "Places every analysis of IN on the triangle of the definition FILE (*.ternaire.txt)\n"
        "and prints a tab-separated table with the header line: row, name, zone, group; one\n"
        "line per analysis that can be placed (a zero sum or a negative quantity cannot). The\n"
        "zone is the text of the zone the point falls in, the group its group; a point outside\n"
        "every listed surface gets group 30 and an empty zone. Messages go to stderr.\n",
        [](Context& ctx) {
            std::string in, def;
            for (std::size_t i = 0; i < ctx.args.size(); ++i) {
                const std::string& a = ctx.args[i];
                // --ternary takes the next argument as the definition file; a repeated --ternary
                // keeps the last value.
                if (a == "--ternary") {
                    if (i + 1 >= ctx.args.size()) {
                        ctx.err << "zones: --ternary needs a file\n";
                        return kBadUsage;
                    }
                    def = ctx.args[++i];
                } else if (a.starts_with("-") && a.size() > 1) {
                    ctx.err << "zones: unknown option '" << a << "'\n";
                    return kBadUsage;
                } else if (in.empty()) {
                    in = a;
                } else {
                    ctx.err << "zones: one input file only ('" << a << "')\n";
                    return kBadUsage;
                }
            }
            if (in.empty() || def.empty()) {
                ctx.err << "zones: usage: hydrales-cli zones IN --ternary FILE\n";
                return kBadUsage;
            }
            // The language is loaded before the dataset is read, so texts the setup writes come
            // out in the chosen language.
            load_language(chosen_language_file(ctx));
            Dataset doc = fresh_dataset();
            if (!read_and_compute_quietly(in, doc, ctx.err)) return kBadInput;
            std::vector<std::string> notices;
            // The definition file goes in as the "ternary" diagram option, the same key
            // ternary_setup reads.
            const DiagramInput input{doc, {}, {{"ternary", def}}, &notices};
            try {
                const TernarySetup t = ternary_setup(input);
                // Notices from the setup are printed before the table is written.
                for (const auto& n : notices) ctx.err << "zones: " << n << '\n';
                const std::vector<ZoneLine> lines = zone_lines(*t.definition);
                // At a width of 1000 pixels a pixel is one logical unit.
                const DiagramScale scale(1000, 1000);
                const IonTable ions;
                // The layout uses the setup's dataset and geometry, so the points match those of
                // the ternary diagram.
                const PiperLayout layout =
                    piper_layout(t.dataset.table, ions, scale, t.options.geometry);
                const AnalysisTable& table = t.dataset.table;
                // A table with no "Nom" column gives -1, and the name field is then left empty.
                const int name_col = table.find_column("Nom");
                ctx.out << "row\tname\tzone\tgroup\n";
                for (const PiperPlacement& p : layout.placements) {
                    // Only the cation point is used; placements without one are skipped and get no
                    // row.
                    if (!p.cation) continue;
                    // With a mirrored definition, x is reflected in the 1000-wide frame; for
                    // example, x=300 becomes 700 before the lookup.
                    const int x = t.definition->mirror ? 1000 - p.cation->x : p.cation->x;
                    // point_signature tests the point against each zone line, and zone_of maps
                    // that signature to a zone text and a group.
                    const ZoneOf z = zone_of(*t.definition, point_signature(lines, x, p.cation->y));
                    ctx.out << p.row << '\t'
                            << (name_col >= 0 ? trim(table.cell(p.row, name_col)) : "") << '\t'
                            << trim(z.text) << '\t' << z.group << '\n';
                }
                // The count joins zero-sum and negative analyses and is printed only when it is
                // above zero.
                if (layout.zero_sum_count + layout.negative_count > 0)
                    ctx.err << "zones: " << layout.zero_sum_count + layout.negative_count
                            << " analyse(s) non placée(s) (somme nulle ou valeur négative)\n";
            } catch (const std::invalid_argument& e) {
                // Errors from the setup and from the coordinate checks both exit with kBadInput.
                ctx.err << "zones: " << e.what() << '\n';
                return kBadInput;
            } catch (const ZoneCoordinateError& e) {
                ctx.err << "zones: " << e.what() << '\n';
                return kBadInput;
            }
            return kOk;
        }};
}

}  // namespace hydrales::cli
