// XScreenSaver's settings-panel file and the man page against the option table: both must name
// every option with the table's range and default, and every state the panel can be in must
// hand the saver an explicit value for every setting, the one the panel shows.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/x11/options.h"
#include "platform/x11/settings_file.h"

namespace gw {
namespace {

// A file that cannot be opened gives an empty string and no error, so the tests of the real files
// assert that the text is not empty before they look for problems in it.
std::string ReadSourceFile(const std::string& relative) {
    std::ifstream file(std::string(GRIDWITCH_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Splits at any run of white space and knows no quotes: "--zoom 2" gives two words, and an empty
// or blank text gives none, which is how a control that passes nothing is recognised.
std::vector<std::string> SplitWords(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// For messages only: an argument that holds a space is not quoted, so the result cannot be split
// back into the same words.
std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
    return text;
}

// ---- just enough XML for a settings-panel file: elements, attributes, comments, entities ----

struct XmlElement {
    // The root that ReadXml makes up is called "#document"; its children are the top-level
    // elements of the text.
    std::string Name;
    std::map<std::string, std::string> Attributes;
    std::vector<XmlElement> Children;
};

// Decodes in one pass from left to right and does not look at its own output again, so "&amp;lt;"
// becomes "&lt;" and not "<". An entity outside the table is copied as it stands.
std::string DecodeEntities(const std::string& text) {
    static const std::pair<const char*, char> entities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const auto& [entity, c] : entities) {
            std::size_t length = std::char_traits<char>::length(entity);
            // compare() stops at the end of the text, so a cut-off "&am" at the very end simply
            // does not match and is copied character by character.
            if (text.compare(i, length, entity) == 0) {
                out += c;
                i += length;
                replaced = true;
                break;
            }
        }
        if (!replaced) out += text[i++];
    }
    return out;
}

// The cast matters: isalnum is undefined for a negative char, which a byte of UTF-8 text can be.
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ':' || c == '.'; }

// Reads one start tag from text[at] ('<' already seen); at ends past '>'.
bool ReadStartTag(const std::string& text, std::size_t& at, XmlElement& element, bool& closed, std::string& error) {
    std::size_t i = at + 1;
    while (i < text.size() && IsNameChar(text[i])) element.Name += text[i++];
    // One attribute a turn. The two ways to end a tag return from inside the loop; every break
    // falls through to the "malformed tag" error below it.
    for (;;) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i >= text.size()) break;
        if (text.compare(i, 2, "/>") == 0) { closed = true; at = i + 2; return true; }
        if (text[i] == '>') { closed = false; at = i + 1; return true; }
        std::string name;
        while (i < text.size() && IsNameChar(text[i])) name += text[i++];
        // The equals sign and the opening quote must follow the name directly, without spaces. The
        // length is tested before text[i + 1] is read, so a text that ends inside a tag is
        // reported and not overrun.
        if (name.empty() || i + 1 >= text.size() || text[i] != '=' || (text[i + 1] != '"' && text[i + 1] != '\'')) break;
        char quote = text[i + 1];
        std::size_t end = text.find(quote, i + 2);
        if (end == std::string::npos) break;
        // XML forbids a repeated attribute, and the map could hold only one of the two values, so
        // the check comes before the assignment.
        if (element.Attributes.count(name)) { error = "attribute '" + name + "' twice in <" + element.Name + ">"; return false; }
        element.Attributes[name] = DecodeEntities(text.substr(i + 2, end - i - 2));
        i = end + 1;
    }
    error = "a malformed tag <" + element.Name + ">";
    return false;
}

// Walks from one '<' to the next and keeps the chain of open elements as a stack. Text between
// tags is skipped and not stored. On false, error says why and document holds only what was read
// up to there.
bool ReadXml(const std::string& text, XmlElement& document, std::string& error) {
    document = XmlElement{"#document", {}, {}};
    std::vector<XmlElement*> open = {&document};
    for (std::size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at)) {
        if (text.compare(at, 4, "<!--") == 0 || text.compare(at, 2, "<?") == 0) {
            // Comments and processing instructions share this branch; the character after '<'
            // decides which terminator to look for. Both are skipped whole, so a tag inside a
            // comment is not read.
            const char* close = text[at + 1] == '!' ? "-->" : "?>";
            std::size_t end = text.find(close, at + 2);
            if (end == std::string::npos) { error = "an unclosed comment"; return false; }
            at = end + std::char_traits<char>::length(close);
        } else if (text.compare(at, 2, "</") == 0) {
            std::size_t end = text.find('>', at);
            std::string name = text.substr(at + 2, end == std::string::npos ? 0 : end - at - 2);
            // The document itself is always on the stack, so fewer than two entries means that
            // there is nothing to close. Otherwise the name must be that of the innermost open
            // element, which catches wrong nesting.
            if (end == std::string::npos || open.size() < 2 || open.back()->Name != name) {
                error = "</" + name + "> closes nothing open";
                return false;
            }
            open.pop_back();
            at = end + 1;
        } else {
            XmlElement element;
            bool closed = false;
            if (!ReadStartTag(text, at, element, closed, error)) return false;
            open.back()->Children.push_back(element);
            // The stack points at the copy inside the parent's Children, not at the local element.
            // The pointer stays good because a parent gets its next child only after this one was
            // popped, so its vector cannot grow and move while the child is open.
            if (!closed) open.push_back(&open.back()->Children.back());
        }
    }
    // Only the document may be left; anything above it was opened and not closed.
    if (open.size() != 1) { error = "<" + open.back()->Name + "> is never closed"; return false; }
    return true;
}

// ---- the panel as the saver sees it: what each control adds to the command line ----

struct PanelState {
    // Already split into words, as they would stand in argv; empty when the control adds nothing
    // in this state.
    std::vector<std::string> Args;
    // Empty for the choices of a <select> until CheckControlAgainstTable fills it in from what the
    // choice's own arguments parse to.
    std::string Shows;  // the value the panel shows in this state, as the saver should take it
};

// A control, or a <command> (one state, always passed), in the order of the file.
struct PanelControl {
    std::string Label;  // for messages: <select id="speed">
    std::vector<PanelState> States;
    // An index into States: the first choice of a <select>, the middle state (the default) of a
    // <number>.
    std::size_t Shown;  // the state shown for a command line that names no value
    // Null for a <command>. For the other controls in a Panel it is set, as ReadControl drops
    // those that name no option; the later checks use it without a test.
    const OptionRecord* Option;
    bool Fixed;         // a <command>
};

struct Panel {
    std::vector<PanelControl> Controls;
};

// A setting's value after parsing args, or "" when the parse gave none; problem on a bad parse.
bool SettingAfter(const std::vector<std::string>& args, int slot, std::string& value, std::string& problem) {
    // The parser gets a program name in front, as a real argv has. The pointers refer to the
    // strings in args, which outlive the call.
    std::vector<const char*> argv = {"gridwitch"};
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    X11Options options;
    std::string error;
    if (!ParseOptions(static_cast<int>(argv.size()), argv.data(), nullptr, options, error)) {
        problem = "'" + Joined(args) + "' does not parse: " + error;
        return false;
    }
    value.clear();
    // A setting that the arguments do not give is no failure: value stays empty and the result is
    // true, so that each caller decides whether silence is allowed.
    if (slot < 0 || !SettingsOverrides.Given[slot]) return true;
    const DialogSettingsState& v = SettingsOverrides.Values;
    // Indexed by slot, so the order must be that of SettingSlot. Slot 4 is the tile-set name, a
    // string handled on the next line; its 0 only keeps the pixel size at index 5.
    const int32_t numbers[6] = {v.Speed, v.Zoom, v.Disaster, v.HideDesktop, 0, v.PixelSize};
    // The prefix tells "an empty name was given" from "nothing was given": the first yields
    // "file:", the second an empty string.
    value = slot == 4 ? std::string("file:") + v.TilesetName : std::to_string(numbers[slot]);
    return true;
}

// Looks at the first word only and drops its leading dashes: {"--speed", "2"} finds the option
// speed. Null when there are no words or the table has no such name.
const OptionRecord* OptionNamedBy(const std::vector<std::string>& args) {
    if (args.empty()) return nullptr;
    std::string name = args[0];
    name.erase(0, name.find_first_not_of('-'));
    return FindOption(name);
}

std::string LabelOf(const XmlElement& element) {
    auto id = element.Attributes.find("id");
    return "<" + element.Name + " id=\"" + (id == element.Attributes.end() ? "" : id->second) + "\">";
}

// An absent attribute and an empty one both give ""; a caller that must tell them apart passes
// present.
std::string Attribute(const XmlElement& element, const char* name, bool* present = nullptr) {
    auto found = element.Attributes.find(name);
    if (present) *present = found != element.Attributes.end();
    return found == element.Attributes.end() ? "" : found->second;
}

// The value stays one argument, whatever it holds.
std::vector<std::string> Substituted(const std::string& pattern, const std::string& value) {
    // The pattern is split first and the value put in afterwards. In the other order "/tmp/some
    // tiles.tsf" would fall apart at its space; this way "--tileset %" becomes exactly two
    // arguments.
    std::vector<std::string> words = SplitWords(pattern);
    for (std::string& word : words)
        if (std::size_t at = word.find('%'); at != std::string::npos) word.replace(at, 1, value);
    return words;
}

// Turns one element into a control with all the states to be tested, and flattens groups by
// calling itself, so controls keep the order of the file. That order matters later, when their
// arguments are joined into one command line. Problems are collected rather than ending the
// reading.
void ReadControl(const XmlElement& element, Panel& panel, std::vector<std::string>& problems) {
    // Shown starts at 0, which is right for a <select>: with no stored choice the panel shows its
    // first one.
    PanelControl control{LabelOf(element), {}, 0, nullptr, false};
    const std::string& kind = element.Name;
    if (kind == "command") {
        // A command has a single state, so it takes part in the combinations without multiplying
        // them.
        control.States = {{SplitWords(Attribute(element, "arg")), ""}};
        control.Fixed = true;
        panel.Controls.push_back(control);
        return;
    } else if (kind == "hgroup" || kind == "vgroup") {
        for (const XmlElement& child : element.Children) ReadControl(child, panel, problems);
        return;
    } else if (kind == "select") {
        for (const XmlElement& choice : element.Children) {
            bool present;
            std::string args = Attribute(choice, "arg-set", &present);
            // The panel adds nothing for such a choice: a value stored earlier would run under it.
            if (!present || SplitWords(args).empty())
                problems.push_back(control.Label + ": the choice " + LabelOf(choice) + " passes no argument");
            // Shows is left empty here: the file gives a label and arguments but no plain value,
            // so the value has to come from parsing.
            control.States.push_back({SplitWords(args), ""});
        }
    } else if (kind == "boolean") {
        // Every checkbox ends up with a problem, whichever attributes it has: with one of them a
        // state passes nothing, with both the first state is undefined. The states are still
        // built, so that the checks after this one can run on it too.
        bool set, unset;
        std::string on = Attribute(element, "arg-set", &set), off = Attribute(element, "arg-unset", &unset);
        if (!set || !unset)
            problems.push_back(control.Label + ": passes no argument when " + (set ? "unchecked" : "checked"));
        else  // with both, nothing says which state a command line without either shows
            problems.push_back(control.Label + ": a checkbox with arg-set and arg-unset has no defined first state; "
                               "use a two-choice <select> with the default first");
        control.States = {{SplitWords(off), ""}, {SplitWords(on), ""}};
        // The state that passes nothing is the one that a bare command line matches: unchecked
        // when there is an arg-set, else checked.
        control.Shown = set ? 0 : 1;
    } else if (kind == "number") {
        std::string pattern = Attribute(element, "arg");
        if (pattern.find('%') == std::string::npos) problems.push_back(control.Label + ": its arg has no %");
        // The two ends and the default stand for the whole slider. The order is relied on
        // elsewhere: Shown is 1, and the range check reads index 0 as low and index 2 as high.
        for (const char* which : {"low", "default", "high"}) {
            std::string value = Attribute(element, which);
            control.States.push_back({Substituted(pattern, value), value});
        }
        control.Shown = 1;
    } else if (kind == "file" || kind == "string") {
        std::string pattern = Attribute(element, "arg");
        if (pattern.find('%') == std::string::npos) problems.push_back(control.Label + ": its arg has no %");
        // An empty field adds nothing; what it shows is "no file".
        control.States = {{{}, "file:"}, {Substituted(pattern, "/tmp/some tiles.tsf"), "file:/tmp/some tiles.tsf"}};
    } else {
        return;  // the description and other text the panel only shows
    }
    for (const PanelState& state : control.States) {
        const OptionRecord* option = OptionNamedBy(state.Args);
        if (!option) continue;
        if (control.Option && control.Option != option)
            problems.push_back(control.Label + ": sets both --" + control.Option->Name + " and --" + option->Name);
        control.Option = option;
    }
    // Such a control is not added to the panel, which keeps a null Option away from the checks
    // that follow.
    if (!control.Option) {
        problems.push_back(control.Label + ": names no option of the program");
        return;
    }
    panel.Controls.push_back(control);
}

// The table's range and default, and that each state alone gives the value it shows.
void CheckControlAgainstTable(PanelControl& control, std::vector<std::string>& problems) {
    const OptionRecord& option = *control.Option;
    // A negative slot marks an option that is not a stored setting; a control for it would have no
    // value to show.
    int slot = SettingSlot(option.Field);
    if (slot < 0) {
        problems.push_back(control.Label + ": --" + option.Name + " is not a setting");
        return;
    }
    std::set<std::string> values;
    bool silent = false;  // a state that passes nothing, already told
    for (PanelState& state : control.States) {
        // A choice without arguments has both empty. The empty file field does not count as
        // silent, because it shows "file:".
        silent |= state.Args.empty() && state.Shows.empty();
        std::string value, problem;
        if (!SettingAfter(state.Args, slot, value, problem)) {
            problems.push_back(control.Label + ": " + problem);
            continue;
        }
        // A choice takes its value from its own arguments, so for it the comparison below cannot
        // fail. Whether that value survives the rest of the command line is left to
        // CheckEveryPanelState.
        if (state.Shows.empty()) state.Shows = value;
        // No value is accepted here: an empty file field passes nothing by itself and depends on a
        // <command> to give "file:". The full command line is where that is demanded.
        if (!value.empty() && value != state.Shows)
            problems.push_back(control.Label + ": '" + Joined(state.Args) + "' gives " + value + ", not " + state.Shows);
        values.insert(state.Shows);
    }
    // Only numbers have a range to compare. After a silent state the set of values is incomplete,
    // and the checks below would report the same mistake a second time.
    if (option.Argument != OptionArgument::Number || silent) return;
    // Both ends belong to the range, as text to match Shows: 0..3 gives "0", "1", "2" and "3".
    std::set<std::string> range;
    for (int32_t n = option.Low; n <= option.High; ++n) range.insert(std::to_string(n));
    // What the panel shows at first must be what the program does without arguments. With "No
    // Disasters" moved to the front, the first state shows 0 while the table's default is 1.
    const std::string shown = control.States.empty() ? "" : control.States[control.Shown].Shows;
    if (shown != std::to_string(option.Default))
        problems.push_back(control.Label + ": first shows " + shown + ", the default of --" + option.Name + " is " +
                           std::to_string(option.Default));
    if (control.Label.rfind("<number", 0) == 0) {
        if (control.States[0].Shows != std::to_string(option.Low) ||
            control.States[2].Shows != std::to_string(option.High))
            problems.push_back(control.Label + ": its range is not " + OptionValueText(option));
    } else if (values != range || values.size() != control.States.size()) {
        // Comparing the sets finds a value left out or one too many; comparing the counts finds a
        // repeat that sets hide. Choices 0, 1, 2, 3, 1 make the right set of four, but there are
        // five states.
        problems.push_back(control.Label + ": its choices are not each of " + OptionValueText(option) + " once");
    }
}

// Every state of every control, all combinations: the full command line gives each setting the
// value its control shows.
void CheckEveryPanelState(const Panel& panel, std::vector<std::string>& problems) {
    // One state index for each control, counted like the digits of an odometer with the first
    // control turning fastest.
    std::vector<std::size_t> at(panel.Controls.size(), 0);
    for (;;) {
        // Arguments are joined in file order, commands included, so a later argument can override
        // an earlier one exactly as it would in a real run.
        std::vector<std::string> args;
        for (std::size_t c = 0; c < at.size(); ++c)
            for (const std::string& arg : panel.Controls[c].States[at[c]].Args) args.push_back(arg);
        for (std::size_t c = 0; c < at.size(); ++c) {
            const PanelControl& control = panel.Controls[c];
            if (control.Fixed) continue;
            std::string value, problem;
            if (!SettingAfter(args, SettingSlot(control.Option->Field), value, problem)) {
                // Stops at the first bad combination, here and below; the same mistake would
                // otherwise be told again for a large part of the combinations.
                problems.push_back(problem);
                return;
            }
            const std::string& shows = control.States[at[c]].Shows;
            // A <command> with "--speed 2" at the end of the panel passes the first combination,
            // where the speed choice is 2 as well. In the second the choice shows 0 but the
            // command line still gives 2, and that is reported.
            if (value != shows) {
                problems.push_back(control.Label + " shows " + shows + " but '" + Joined(args) + "' gives " +
                                   (value.empty() ? "no value, so a stored one runs" : value));
                return;
            }
        }
        // Advances the odometer: a digit that reaches its number of states goes back to 0 and
        // carries to the next; when the last one carries, all combinations are done. It needs at
        // least one state in each control. GoodPanel makes 4 x 3 x 2 x 2 x 5 x 2 = 480 rounds.
        std::size_t c = 0;
        while (c < at.size() && ++at[c] == panel.Controls[c].States.size()) at[c++] = 0;
        if (c == at.size()) return;
    }
}

// Checks in stages: the XML, each control against the table, the table against the panel, then all
// combinations. An empty result means that the panel is right.
std::vector<std::string> PanelProblems(const std::string& text) {
    XmlElement document;
    std::string error;
    if (!ReadXml(text, document, error)) return {"not XML: " + error};
    if (document.Children.size() != 1 || document.Children[0].Name != "screensaver") return {"no <screensaver>"};
    Panel panel;
    std::vector<std::string> problems;
    for (const XmlElement& element : document.Children[0].Children) ReadControl(element, panel, problems);
    // By reference, because the check writes the parsed values into Shows, and the combinations
    // compare against them.
    for (PanelControl& control : panel.Controls)
        if (!control.Fixed) CheckControlAgainstTable(control, problems);
    // The later stages build on controls that are right by themselves, so a problem found up to
    // here ends the check.
    if (!problems.empty()) return problems;

    std::set<const OptionRecord*> named;
    std::set<int> slots;
    for (const PanelControl& control : panel.Controls) {
        if (control.Fixed) {
            // Each word of a command is looked up by itself, so one command may pass several
            // options.
            for (const std::string& arg : control.States[0].Args)
                if (const OptionRecord* option = OptionNamedBy({arg})) named.insert(option);
            continue;
        }
        named.insert(control.Option);
        slots.insert(SettingSlot(control.Option->Field));
    }
    // Compared in both directions: an option marked InPanel must be passed by a control or a
    // command, and any other must not. Options are told apart by address, which works because
    // FindOption gives pointers into this same table.
    for (const OptionRecord& option : OptionTable) {
        if (option.InPanel && !named.count(&option)) problems.push_back("--" + std::string(option.Name) + " is not in the panel");
        if (!option.InPanel && named.count(&option)) problems.push_back("the panel passes --" + std::string(option.Name));
    }
    for (int slot = 0; slot < 5; ++slot)
        if (!slots.count(slot)) problems.push_back("setting " + std::to_string(slot) + " has no control");
    CheckEveryPanelState(panel, problems);
    return problems;
}

// ---- the man page: each option an entry ".TP / .B[I|R] \-\-name [" VALUE"]" under OPTIONS ----

struct ManEntry {
    // In the order of the page, which counts: the comparison wants the long name first and its
    // alias second.
    std::vector<std::string> Names;  // without dashes
    std::string Value;
    // The text below the header in plain form, its lines joined by spaces, so a phrase that wraps
    // in the source can still be found.
    std::string Body;
};

// Font changes vanish and an escaped hyphen loses only its backslash: "\fB\-\-speed\fP" becomes
// "--speed".
std::string PlainRoff(std::string text) {
    for (const char* font : {"\\fB", "\\fI", "\\fR", "\\fP"})
        for (std::size_t at; (at = text.find(font)) != std::string::npos;) text.erase(at, 3);
    for (std::size_t at; (at = text.find("\\-")) != std::string::npos;) text.erase(at, 1);
    return text;
}

// Takes a header apart the way roff reads macro arguments. From .BI \-\-speed " 0..3" come the
// parts "--speed" and " 0..3", and from those the name speed and the value 0..3.
ManEntry ReadManHeader(const std::string& line) {
    ManEntry entry;
    std::string rest = PlainRoff(line.substr(line.find(' ') + 1));
    std::vector<std::string> parts;  // roff arguments: words, or "quoted text"
    for (std::size_t i = 0; i < rest.size();) {
        if (rest[i] == ' ') { ++i; continue; }
        // A quoted part runs to its closing quote and keeps its spaces, a bare one to the next
        // space. Without a closing quote it takes the rest of the line.
        std::size_t end = rest[i] == '"' ? rest.find('"', i + 1) : rest.find(' ', i);
        if (end == std::string::npos) end = rest.size();
        parts.push_back(rest[i] == '"' ? rest.substr(i + 1, end - i - 1) : rest.substr(i, end - i));
        i = end + 1;
    }
    for (std::string part : parts) {
        // Separators are written as parts of their own or stuck to the next one. In .BR \-\-help
        // ", " \-h the middle part is stripped to nothing and skipped, which leaves the names help
        // and h.
        part.erase(0, part.find_first_not_of(" ,"));
        if (part.empty()) continue;
        if (part[0] == '-') entry.Names.push_back(part.substr(part.find_first_not_of('-')));
        else if (part != "or") entry.Value = part;
    }
    return entry;
}

// "--name" as a whole word: "--desktop" is not in "--hide-desktop".
bool MentionsOption(const std::string& text, const std::string& name) {
    const std::string written = "--" + name;
    for (std::size_t at = text.find(written); at != std::string::npos; at = text.find(written, at + 1)) {
        // The end of the text counts as a space, so a name that stands last is found. A letter,
        // digit or hyphen after it means a longer option, and the search goes on: "--pixel" is not
        // in "--pixel-size".
        char next = at + written.size() < text.size() ? text[at + written.size()] : ' ';
        if (!std::isalnum(static_cast<unsigned char>(next)) && next != '-') return true;
    }
    return false;
}

// Reads the page line by line into a synopsis and a list of entries, then compares both ways: each
// option of the table must be documented, and each documented name must exist.
std::vector<std::string> ManPageProblems(const std::string& text) {
    std::istringstream in(text);
    std::vector<ManEntry> entries;
    std::string synopsis, line;
    enum { Other, Synopsis, Options } section = Other;
    bool header = false;
    while (std::getline(in, line)) {
        if (line.rfind(".SH", 0) == 0) {
            section = line.find("SYNOPSIS") != std::string::npos ? Synopsis
                      : line.find("OPTIONS") != std::string::npos ? Options
                                                                  : Other;
            continue;
        }
        // The space keeps the last word of one line and the first of the next apart; joined, they
        // could hide an option from MentionsOption.
        if (section == Synopsis) synopsis += PlainRoff(line) + " ";
        if (section != Options) continue;
        // A .TP makes the very next line a header. The continue skips the reset at the end of the
        // loop, so the flag lives for exactly that one line.
        if (line == ".TP") { header = true; continue; }
        // Other lines belong to the latest entry; text between the section title and the first .TP
        // has none and is dropped.
        if (header) entries.push_back(ReadManHeader(line));
        else if (!entries.empty()) entries.back().Body += PlainRoff(line) + " ";
        header = false;
    }
    std::vector<std::string> problems;
    for (const OptionRecord& option : OptionTable) {
        const std::string name = option.Name;
        if (!MentionsOption(synopsis, name)) problems.push_back("the synopsis lacks --" + name);
        const ManEntry* found = nullptr;
        for (const ManEntry& entry : entries)
            for (const std::string& written : entry.Names)
                if (written == name) found = &entry;
        if (!found) {
            problems.push_back("no entry for --" + name);
            continue;
        }
        std::vector<std::string> names = {name};
        if (option.Alias) names.push_back(option.Alias);
        // Names and order must match exactly, so both a forgotten alias and a name too many are
        // found.
        if (found->Names != names) problems.push_back("the entry for --" + name + " names " + Joined(found->Names));
        if (found->Value != OptionValueText(option))
            problems.push_back("--" + name + " takes '" + found->Value + "', not '" + OptionValueText(option) + "'");
        // The wording is fixed: the body must contain, for a default of 2, literally "(default
        // 2)".
        const std::string defaultText = "(default " + std::to_string(option.Default) + ")";
        if (option.Argument == OptionArgument::Number && found->Body.find(defaultText) == std::string::npos)
            problems.push_back("the entry for --" + name + " does not say " + defaultText);
    }
    // The other direction, for an entry left behind after its option was renamed or removed.
    for (const ManEntry& entry : entries)
        for (const std::string& written : entry.Names)
            if (!FindOption(written)) problems.push_back("an entry for -" + written + ", which the program lacks");
    return problems;
}

std::string Listed(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& problem : problems) text += "\n  " + problem;
    return text;
}

TEST(OptionDocs, ThePanelFileAgreesWithTheTable) {
    const std::string text = ReadSourceFile("platform/x11/gridwitch.xml");
    ASSERT_FALSE(text.empty());
    std::vector<std::string> problems = PanelProblems(text);
    EXPECT_TRUE(problems.empty()) << Listed(problems);
}

TEST(OptionDocs, TheManPageAgreesWithTheTable) {
    const std::string text = ReadSourceFile("platform/x11/gridwitch.6");
    ASSERT_FALSE(text.empty());
    std::vector<std::string> problems = ManPageProblems(text);
    EXPECT_TRUE(problems.empty()) << Listed(problems);
}

// A small panel that is right, and changes to it that each make it wrong in one way.
const char* const GoodPanel = R"(<?xml version="1.0"?>
<screensaver name="gridwitch" _label="Gridwitch">
  <command arg="--root"/>
  <command arg="--builtin-tiles"/>
  <select id="speed">
    <option id="s2" _label="Cheetah" arg-set="--speed 2"/>
    <option id="s0" _label="Turtle" arg-set="--speed 0"/>
    <option id="s1" _label="Llama" arg-set="--speed 1"/>
    <option id="s3" _label="Swallow" arg-set="--speed 3"/>
  </select>
  <number id="zoom" type="slider" arg="--zoom %" low="0" high="2" default="2"/>
  <hgroup>
    <select id="disasters">
      <option id="d1" _label="Disasters" arg-set="--disasters 1"/>
      <option id="d0" _label="No Disasters" arg-set="--disasters 0"/>
    </select>
    <select id="hide">
      <option id="h0" _label="Over the Desktop" arg-set="--hide-desktop 0"/>
      <option id="h1" _label="Hide Desktop" arg-set="--hide-desktop 1"/>
    </select>
  </hgroup>
  <select id="pixels">
    <option id="p0" _label="Display's Scale" arg-set="--pixel-size 0"/>
    <option id="p1" _label="1" arg-set="--pixel-size 1"/>
    <option id="p2" _label="2" arg-set="--pixel-size 2"/>
    <option id="p3" _label="3" arg-set="--pixel-size 3"/>
    <option id="p4" _label="4" arg-set="--pixel-size 4"/>
  </select>
  <file id="tileset" _label="Tile-set file" arg="--tileset %"/>
  <_description>A city &amp; its desktop.</_description>
</screensaver>
)";

// The ground for the fault cases: as this panel has no problems, what they find comes from their
// one change.
TEST(OptionDocs, AGoodPanelHasNoProblems) {
    std::vector<std::string> problems = PanelProblems(GoodPanel);
    EXPECT_TRUE(problems.empty()) << Listed(problems);
}

// One change to GoodPanel. The first occurrence of from becomes to, or is cut out when to is
// empty, and some problem must then contain mentions.
struct PanelFault {
    // Becomes part of the test's name, so it must be unique in the suite and hold only letters,
    // digits and underscores.
    const char* name;
    const char* from;
    const char* to;
    const char* mentions;
};

class PanelFaultTest : public ::testing::TestWithParam<PanelFault> {};

TEST_P(PanelFaultTest, IsFound) {
    const PanelFault& c = GetParam();
    std::string text = GoodPanel;
    std::size_t at = text.find(c.from);
    // A case whose text no longer occurs in the panel must fail here; the replace below would
    // throw for that position.
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, std::strlen(c.from), c.to);
    std::vector<std::string> problems = PanelProblems(text);
    bool mentioned = false;
    // One matching problem is enough. A change often causes several, and their number and order
    // are not tested.
    for (const std::string& problem : problems) mentioned |= problem.find(c.mentions) != std::string::npos;
    EXPECT_TRUE(mentioned) << "wanted '" << c.mentions << "' in:" << Listed(problems);
}

// Cases of the later stages must leave each remaining control right by itself, or PanelProblems
// returns before it gets to them. "Unclosed" cuts the first </select>: the speed element stays
// open until </screensaver> arrives, which does not match it.
INSTANTIATE_TEST_SUITE_P(
    Cases, PanelFaultTest,
    ::testing::Values(
        PanelFault{"DefaultChoiceWithoutArgument", R"(_label="Cheetah" arg-set="--speed 2")", R"(_label="Cheetah")",
                   "choice <option id=\"s2\"> passes no argument"},
        PanelFault{"DefaultNotFirst", R"(<option id="d1" _label="Disasters" arg-set="--disasters 1"/>
      <option id="d0" _label="No Disasters" arg-set="--disasters 0"/>)",
                   R"(<option id="d0" _label="No Disasters" arg-set="--disasters 0"/>
      <option id="d1" _label="Disasters" arg-set="--disasters 1"/>)",
                   "first shows 0"},
        PanelFault{"ChoiceMissing", R"(<option id="s3" _label="Swallow" arg-set="--speed 3"/>)", "",
                   "not each of 0..3"},
        PanelFault{"ChoiceTwice", R"(arg-set="--speed 3")", R"(arg-set="--speed 1")", "not each of 0..3"},
        PanelFault{"ValueOutOfRange", R"(arg-set="--speed 3")", R"(arg-set="--speed 4")", "does not parse"},
        PanelFault{"CheckboxPassingOneState",
                   R"(<select id="hide">
      <option id="h0" _label="Over the Desktop" arg-set="--hide-desktop 0"/>
      <option id="h1" _label="Hide Desktop" arg-set="--hide-desktop 1"/>
    </select>)",
                   R"(<boolean id="hide" _label="Hide Desktop" arg-set="--hide-desktop 1"/>)",
                   "passes no argument when unchecked"},
        PanelFault{"CheckboxWithBothStates",
                   R"(<select id="hide">
      <option id="h0" _label="Over the Desktop" arg-set="--hide-desktop 0"/>
      <option id="h1" _label="Hide Desktop" arg-set="--hide-desktop 1"/>
    </select>)",
                   R"(<boolean id="hide" _label="Hide Desktop" arg-set="--hide-desktop 1" arg-unset="--hide-desktop 0"/>)",
                   "no defined first state"},
        PanelFault{"SliderDefaultOff", R"(high="2" default="2")", R"(high="2" default="1")", "the default of --zoom is 2"},
        PanelFault{"SliderRangeShort", R"(low="0" high="2")", R"(low="0" high="1")", "range is not 0..2"},
        PanelFault{"EmptyFileFieldLeavesTheStoredOne", R"(<command arg="--builtin-tiles"/>)", "",
                   "no value, so a stored one runs"},
        PanelFault{"CommandOverridesAControl", "<_description>", R"(<command arg="--speed 2"/><_description>)",
                   "shows 0 but"},
        PanelFault{"SettingWithoutControl", R"(<number id="zoom" type="slider" arg="--zoom %" low="0" high="2" default="2"/>)",
                   "", "setting 1 has no control"},
        PanelFault{"ModeTheSaverMustNotGet", R"(<command arg="--root"/>)", R"(<command arg="--fullscreen"/>)",
                   "the panel passes --fullscreen"},
        PanelFault{"UnknownOption", R"(arg="--tileset %")", R"(arg="--tiles %")", "names no option"},
        PanelFault{"Unclosed", "</select>", "", "not XML"}),
    [](const ::testing::TestParamInfo<PanelFault>& info) { return info.param.name; });

// As PanelFault, but from is text of the real man page: rewording the page there means changing
// the case with it.
struct ManFault {
    const char* name;
    const char* from;
    const char* to;
    const char* mentions;
};

class ManFaultTest : public ::testing::TestWithParam<ManFault> {};

TEST_P(ManFaultTest, IsFound) {
    const ManFault& c = GetParam();
    std::string text = ReadSourceFile("platform/x11/gridwitch.6");
    // An unreadable page is empty, so it too ends at the assertion below.
    std::size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, std::strlen(c.from), c.to);
    std::vector<std::string> problems = ManPageProblems(text);
    bool mentioned = false;
    for (const std::string& problem : problems) mentioned |= problem.find(c.mentions) != std::string::npos;
    EXPECT_TRUE(mentioned) << "wanted '" << c.mentions << "' in:" << Listed(problems);
}

// "EntryMissing" keeps the .TP, so the description below it is read as a header and zoom has no
// entry. "OptionGone" renames save, which leaves an entry for a name that the table does not have;
// that is the problem it looks for.
INSTANTIATE_TEST_SUITE_P(
    Cases, ManFaultTest,
    ::testing::Values(
        ManFault{"EntryMissing", ".TP\n.BI \\-\\-zoom \" 0..2\"\n", ".TP\n", "no entry for --zoom"},
        ManFault{"RangeStale", ".BI \\-\\-speed \" 0..3\"", ".BI \\-\\-speed \" N\"", "takes 'N', not '0..3'"},
        ManFault{"DefaultStale", "instead of the desktop (default 0)", "instead of the desktop (default 1)",
                 "does not say (default 0)"},
        ManFault{"AliasMissing", ".BR \\-\\-help \", \" \\-h", ".B \\-\\-help", "names help"},
        ManFault{"OptionGone", ".B \\-\\-save\n", ".B \\-\\-store\n", "an entry for -store"},
        ManFault{"SynopsisStale", "[\\-\\-display \\fINAME\\fP]", "", "synopsis lacks --display"}),
    [](const ::testing::TestParamInfo<ManFault>& info) { return info.param.name; });

}  // namespace
}  // namespace gw
