/*
 * Turns UTF-16 text into the content of a Word run, reads text back from elements, and reads or
 * sets a run's own bold flag. append_runs makes the run, then hands each stretch of plain text to
 * add_text, which filters it through xml_safe_utf8, while breaks and tabs become elements between
 * those stretches. text_of goes the other way and gives one string for a whole subtree. Nothing is
 * remembered between calls.
 */
#include "docx/runs.h"

#include <cstring>

#include "automation/strings.h"

namespace docx {

namespace {

bool xml_char(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

pugi::xml_node new_run(const Wml& wml, pugi::xml_node parent, pugi::xml_node properties, pugi::xml_node before) {
    pugi::xml_node run =
        before ? parent.insert_child_before(wml.r.c_str(), before) : parent.append_child(wml.r.c_str());
    // Copied before any text goes in, because run properties must be the first child of a run.
    if (properties && properties.first_child()) run.append_copy(properties);
    return run;
}

void add_text(const Wml& wml, pugi::xml_node run, std::u16string_view text) {
    if (text.empty()) return;
    auto t = run.append_child(wml.t.c_str());
    std::string utf8 = xml_safe_utf8(text);
    // Without the attribute a reader may drop blanks at the ends. The empty check comes first
    // because filtering can leave nothing, and front() needs a character.
    if (!utf8.empty() && (utf8.front() == ' ' || utf8.back() == ' ' || utf8.find("  ") != std::string::npos))
        t.append_attribute("xml:space") = "preserve";
    t.text().set(utf8.c_str());
}

}  // namespace

std::string xml_safe_utf8(std::u16string_view text) {
    std::u16string kept;
    kept.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        // A valid pair stands for U+10000 or above, which XML allows, so both units are kept
        // without asking xml_char.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            kept += c;
            kept += text[++i];
        } else if (c < 0xD800 || c > 0xDFFF) {
            if (xml_char(c)) kept += c;
        }  // a lone surrogate is left out
    }
    return automation::to_utf8(kept);
}

void append_runs(const Wml& wml, pugi::xml_node parent, std::u16string_view text, pugi::xml_node properties,
                 pugi::xml_node before) {
    pugi::xml_node run = new_run(wml, parent, properties, before);
    size_t start = 0;
    // Goes one step past the end so that the last stretch is written too: "a\tb" gives text "a", a
    // tab and text "b", all in one run. Empty text still leaves an empty run.
    for (size_t i = 0; i <= text.size(); ++i) {
        char16_t c = i < text.size() ? text[i] : u'\0';
        bool line_break = c == u'\r' || c == u'\n' || c == u'\v';
        if (i < text.size() && !line_break && c != u'\t') continue;
        add_text(wml, run, text.substr(start, i - start));
        if (c == u'\t') run.append_child(wml.tab.c_str());
        if (line_break) {
            run.append_child(wml.br.c_str());
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        }
        start = i + 1;
    }
}

bool run_is_bold(const Wml& wml, pugi::xml_node run) {
    pugi::xml_node b = run.child(wml.rPr.c_str()).child(wml.b.c_str());
    if (!b) return false;
    std::string_view v = b.attribute(wml.val.c_str()).value();
    return v != "0" && v != "false" && v != "off";
}

void make_run_bold(const Wml& wml, pugi::xml_node run) {
    pugi::xml_node rpr = run.child(wml.rPr.c_str());
    if (!rpr) rpr = run.prepend_child(wml.rPr.c_str());
    pugi::xml_node b = rpr.child(wml.b.c_str());
    if (b) {
        // An element without the value means true, so this also makes a run bold that had bold
        // switched off with "0".
        b.remove_attribute(wml.val.c_str());
        return;
    }
    // w:rStyle comes before w:b in run properties.
    pugi::xml_node style = rpr.child(wml.rStyle.c_str());
    if (style)
        rpr.insert_child_after(wml.b.c_str(), style);
    else
        rpr.prepend_child(wml.b.c_str());
}

std::u16string text_of(const Wml& wml, pugi::xml_node node) {
    std::string out;
    struct Walker : pugi::xml_tree_walker {
        const Wml& wml;
        std::string& out;
        Walker(const Wml& w, std::string& o) : wml(w), out(o) {}
        // A tab counts only directly under a run, since paragraph properties use the same element
        // name for tab stops.
        bool for_each(pugi::xml_node& n) override {
            if (n.type() != pugi::node_element) return true;
            if (wml.is(n, wml.t))
                out += n.text().get();
            else if (wml.is(n, wml.br) || wml.is(n, wml.cr))
                out += "\n";
            else if (wml.is(n, wml.tab) && wml.is(n.parent(), wml.r))
                out += "\t";
            else if (wml.is(n, wml.p) && !out.empty())
                out += "\n";
            return true;
        }
    } walker(wml, out);
    // traverse visits descendants but not the node itself, so a text element passed in is read
    // here.
    if (wml.is(node, wml.t)) return automation::from_utf8(node.text().get());
    node.traverse(walker);
    return automation::from_utf8(out);
}

}  // namespace docx
