/*
 * Implements the render subcommand, which draws a registered diagram of a dataset to a picture
 * file or prints its plotted points, and can also list the diagrams or one diagram's own options.
 * The handler first gathers every argument, then settles the modes in a fixed order: --list, then
 * --help-options, then the normal draw. Unknown "--name VALUE" pairs are held until the diagram
 * entry is found and are then checked against that entry's options. The dataset is read and
 * computed only after every argument check has passed, and the diagram's exceptions are turned
 * into exit codes.
 */
#include <charconv>
#include <ostream>

#include "cli/cli.h"
#include "cli/compute_io.h"
#include "cli/dataset_io.h"
#include "core/diagrams/diagram_registry.h"
#include "core/i18n/message_catalogue.h"
#include "core/text/files.h"
#ifdef HYDRALES_HAVE_RENDER
#include "render/picture_export.h"
#endif

namespace hydrales::cli {

namespace {

// Largest picture side the command line draws, in pixels.
constexpr int kMaxSide = 20000;

// Splits at the first 'x' or 'X' and needs both sides to be whole numbers from 1 to kMaxSide with
// nothing left over; "800x600" gives w=800, h=600, while "800x600x2" fails because from_chars
// stops before the second 'x'. w can already be written when h fails, but the caller returns on
// false.
bool parse_size(const std::string& text, int& w, int& h) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    auto number = [](std::string_view s, int& out) {
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && end == s.data() + s.size() && out >= 1 && out <= kMaxSide;
    };
    // The width is parsed first, and && stops there if it fails, so a bad width leaves h
    // unchanged.
    return number(std::string_view(text).substr(0, x), w) &&
           number(std::string_view(text).substr(x + 1), h);
}

// Prints one line per option of the entry, with its name, value pattern and help, indented under a
// heading the caller writes.
void list_options(std::ostream& out, const DiagramEntry& e) {
    for (const auto& o : e.options)
        out << "    --" << o.name << ' ' << o.value << "   " << o.help << '\n';
}

// Prints each registry entry as name, tab, summary, in the registry's own order; this is the
// output of --list.
void list_diagrams(std::ostream& out) {
    for (const auto& e : diagram_registry().entries()) out << e.name << '\t' << e.summary << '\n';
}

// Used when the diagram name is unknown; an empty registry still gives a line on stderr, so the
// error message never ends in nothing.
void list_diagrams_for_error(std::ostream& err) {
    if (diagram_registry().entries().empty())
        err << "(none in this build)\n";
    else
        list_diagrams(err);
}

}  // namespace

// Returns the render subcommand's name, summary, usage text and handler; the handler exits with
// kOk, kBadUsage for argument or option errors, or kBadInput when reading, a setting or the file
// write fails.
Subcommand render_command() {
    return {
        "render", "draw a diagram of a dataset to a picture file, or list its plotted points",
        "Usage: hydrales-cli render DIAGRAM IN -o OUT [--size WxH]\n"
        "       hydrales-cli render DIAGRAM IN --points [--size WxH]\n"
        "       hydrales-cli render --list\n\n"
        "Draws DIAGRAM with the groups, styles and settings of the dataset IN and writes\n"
        "OUT in the format of its extension: .svg, .pdf, .png, .bmp, .jpg (quality 100),\n"
        ".emf or .wmf. The picture is 1502 x 1502 pixels unless the diagram has its own\n"
        "proportions or --size gives W x H pixels (1 to 20000 a side).\n\n"
        "  --points   print the plotted analyses instead of drawing: a tab-separated\n"
        "             table with the header row, name, group, part, x, y; x and y in\n"
        "             logical units (thousandths of the drawing width), two decimals\n"
        "  --list     print the diagrams available, one per line: name, tab, summary\n"
        "  --NAME VALUE  an option of the diagram itself; `render DIAGRAM --help-options`\n"
        "             lists them (piper: --mode global|cations|anions, --cations ca-mg|\n"
        "             nak-mg|nak-ca, --anions cl-so4|cl-hco3|so4-hco3, --circles on|off, ...)\n\n"
        "An unknown diagram name exits with 2 and the list. A diagram setting that is not\n"
        "an integer where one is needed stops the drawing with its message, exit 1, and\n"
        "writes nothing; a file that cannot be written leaves any old OUT untouched.\n",
        [](Context& ctx) {
            std::string name, in, out, size_text;
            bool points = false, list = false, help_options = false;
            // "--name VALUE" pairs the diagram itself may take, checked once it is known.
            std::vector<std::pair<std::string, std::string>> own_options;
            for (std::size_t i = 0; i < ctx.args.size(); ++i) {
                const std::string& a = ctx.args[i];
                // -o, --output and --size each take the next argument; a repeated option keeps its
                // last value.
                if (a == "-o" || a == "--output" || a == "--size") {
                    if (i + 1 >= ctx.args.size()) {
                        ctx.err << "render: " << a << " needs a value\n";
                        return kBadUsage;
                    }
                    (a == "--size" ? size_text : out) = ctx.args[++i];
                } else if (a == "--points") {
                    points = true;
                } else if (a == "--list") {
                    list = true;
                } else if (a == "--help-options") {
                    help_options = true;
                } else if (a.starts_with("--") && a.size() > 2) {
                    // Any other "--word" takes the next argument as its value, whatever that looks
                    // like, so a trailing "--word" with nothing after it is reported as unknown.
                    if (i + 1 >= ctx.args.size()) {
                        ctx.err << "render: unknown option '" << a << "'\n";
                        return kBadUsage;
                    }
                    // The leading "--" is removed here, so the key matches the option names of the
                    // diagram entry.
                    own_options.emplace_back(a.substr(2), ctx.args[++i]);
                } else if (a.starts_with("-") && a.size() > 1) {
                    // A lone "-" is one character long and is not refused here; it is taken as the
                    // diagram name or the input.
                    ctx.err << "render: unknown option '" << a << "'\n";
                    return kBadUsage;
                } else if (name.empty()) {
                    name = a;
                } else if (in.empty()) {
                    in = a;
                } else {
                    ctx.err << "render: one diagram and one input file only ('" << a << "')\n";
                    return kBadUsage;
                }
            }
            // --list is answered before anything else; it refuses a diagram name, --points, -o and
            // diagram options.
            if (list) {
                if (!name.empty() || points || !out.empty() || !own_options.empty()) {
                    ctx.err << "render: --list takes no other argument\n";
                    return kBadUsage;
                }
                list_diagrams(ctx.out);
                return kOk;
            }
            if (help_options) {
                // --help-options needs only a diagram name that is in the registry; no input file
                // is read.
                const DiagramEntry* e = name.empty() ? nullptr : diagram_registry().find(name);
                if (!e) {
                    ctx.err << "render: --help-options needs a known diagram name\n";
                    return kBadUsage;
                }
                // The option list follows the message, but it prints nothing when the entry has no
                // options.
                if (e->options.empty()) ctx.out << "The " << name << " diagram takes no option.\n";
                list_options(ctx.out, *e);
                return kOk;
            }
            // Exactly one of -o and --points is needed: with both, false == false, and with
            // neither, true == true; either case is a usage error.
            if (name.empty() || in.empty() || (out.empty() == !points)) {
                ctx.err << "render: usage: hydrales-cli render DIAGRAM IN -o OUT [--size WxH] | "
                           "--points\n";
                return kBadUsage;
            }
            const DiagramEntry* entry = diagram_registry().find(name);
            if (!entry) {
                ctx.err << "render: unknown diagram '" << name << "'; the diagrams are:\n";
                // The diagram names go to stderr as well, after the error line.
                list_diagrams_for_error(ctx.err);
                return kBadUsage;
            }
            DiagramOptionValues option_values;
            for (const auto& [key, value] : own_options) {
                bool known = false;
                // Each key is checked against every option of the entry; when the same key is
                // given twice, the last value wins in option_values.
                for (const auto& option : entry->options) known = known || option.name == key;
                if (!known) {
                    ctx.err << "render: unknown option '--" << key << "' for the " << name
                            << " diagram";
                    if (!entry->options.empty()) {
                        ctx.err << "; it takes:\n";
                        list_options(ctx.err, *entry);
                    } else {
                        ctx.err << '\n';
                    }
                    return kBadUsage;
                }
                option_values[key] = value;
            }
            // The entry's default pixel size is used unless --size replaces both sides.
            int w = entry->default_width_px, h = entry->default_height_px;
            if (!size_text.empty() && !parse_size(size_text, w, h)) {
                ctx.err << "render: --size must be WxH in pixels, 1 to " << kMaxSide << " a side ('"
                        << size_text << "')\n";
                return kBadUsage;
            }
#ifdef HYDRALES_HAVE_RENDER
            // The extension is checked before the dataset is read, so a bad OUT fails quickly and
            // writes nothing.
            if (!points && !picture_format_of(out)) {
                ctx.err << "render: cannot write '" << out
                        << "': the extension must be .svg, .pdf, .png, .bmp, .jpg, .emf or .wmf\n";
                return kBadUsage;
            }
#else
            // Without the render library only --points can run.
            if (!points) {
                ctx.err
                    << "render: this build draws no pictures (built without Qt); use --points\n";
                return kBadUsage;
            }
#endif
            // Diagrams write numbered texts (facies names, titles) in the chosen language.
            load_language(chosen_language_file(ctx));
            Dataset doc = fresh_dataset();
            // The file is read and computed with the summary kept quiet; only read failures stop
            // the command here.
            if (!read_and_compute_quietly(in, doc, ctx.err)) return kBadInput;
            std::vector<std::string> notices;
            // The notices vector collects the diagram's remarks while it draws; they are printed
            // only after the picture has been written.
            const DiagramInput input{doc, {}, std::move(option_values), &notices};
            try {
                if (points) {
                    if (!entry->points) {
                        ctx.err << "render: the " << name << " diagram lists no points\n";
                        return kBadUsage;
                    }
                    // The points are computed at the same w and h that a picture would use, so
                    // --size also affects the logical coordinates.
                    write_points_table(ctx.out, entry->points(input, DiagramScale(w, h)));
                    return kOk;
                }
#ifdef HYDRALES_HAVE_RENDER
                // The drawing callback builds its scale from the final w and h and draws in file
                // mode.
                write_picture(out, w, h, name, [&](PlotSurface& s) {
                    DiagramScale scale(w, h);
                    entry->draw(input, s, scale, RenderMode::File);
                });
                for (const std::string& n : notices) ctx.err << "render: " << n << '\n';
#endif
            } catch (const std::invalid_argument& e) {
                // invalid_argument, such as a bad option value, counts as a usage error and exits
                // with kBadUsage.
                ctx.err << "render: " << e.what() << '\n';
                return kBadUsage;
            } catch (const IntegerSettingError& e) {
                // A non-integer diagram setting stops the drawing and exits with kBadInput.
                ctx.err << "render: " << e.what() << '\n';
                return kBadInput;
            } catch (const FileError& e) {
                ctx.err << "render: " << e.what() << '\n';
                return kBadInput;
#ifdef HYDRALES_HAVE_RENDER
            } catch (const PictureError& e) {
                // A picture that could not be written also gives kBadInput.
                ctx.err << "render: " << e.what() << '\n';
                return kBadInput;
#endif
            }
            return kOk;
        }};
}

}  // namespace hydrales::cli
