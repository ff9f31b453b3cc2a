// Filling a bookmark with text: its old content goes, the text takes its place in the look of the
// first run it replaced.
#include <algorithm>
#include <functional>
#include <vector>

#include "docx/document.h"
#include "docx/runs.h"
#include "docx/xml_nodes.h"

namespace docx {

namespace {

// What lies between a bookmark's start and end in document order: whole nodes where a node lies
// entirely inside; the containers that hold the end are entered instead. Cells are entered too (a
// table's shape does not change).
struct Span {
    std::vector<pugi::xml_node> doomed;
    std::vector<pugi::xml_node> touched_cells;
};

Span span_between(const Wml& w, pugi::xml_node root, pugi::xml_node start, pugi::xml_node end) {
    Span span;
    bool inside = false, done = false;
    std::function<void(pugi::xml_node)> visit = [&](pugi::xml_node container) {
        for (pugi::xml_node c = container.first_child(); c && !done; c = c.next_sibling()) {
            if (c == start) {
                inside = true;
            } else if (c == end) {
                done = true;
            } else if (!inside) {
                if (is_ancestor(c, start)) visit(c);
            } else if (is_ancestor(c, end) || w.is(c, w.tc)) {
                if (w.is(c, w.tc)) span.touched_cells.push_back(c);
                visit(c);
            } else if (!is_properties(c)) {
                span.doomed.push_back(c);
            }
        }
    };
    visit(root);
    return span;
}

// A copy (in scratch) of the properties of the first run the span replaces, without the placeholder
// look of a content control, which does not carry over to the value; none when no run has any.
pugi::xml_node first_run_properties(const Wml& w, const Span& span, pugi::xml_document& scratch) {
    pugi::xml_node properties;
    for (auto n : span.doomed) {
        pugi::xml_node run = w.is(n, w.r) ? n : n.find_node([&](pugi::xml_node x) { return w.is(x, w.r); });
        if (run) properties = run.child(w.rPr.c_str());
        if (properties) break;
    }
    if (!properties) return {};
    pugi::xml_node kept = scratch.append_copy(properties);
    for (pugi::xml_node s = kept.child(w.rStyle.c_str()); s; s = s.next_sibling(w.rStyle.c_str()))
        if (std::string_view(s.attribute(w.val.c_str()).value()) == "PlaceholderText") {
            kept.remove_child(s);
            break;
        }
    return kept;
}

// Removes the span, keeping the markers of other bookmarks (moved after start) and a paragraph in
// every cell it emptied.
void remove_span(const Wml& w, pugi::xml_node start, const Span& span) {
    std::vector<pugi::xml_node> markers;
    for (auto n : span.doomed) {
        if (w.is(n, w.bookmarkStart) || w.is(n, w.bookmarkEnd))
            markers.push_back(n);
        else
            for (auto m : n.select_nodes((".//" + w.bookmarkStart + "|.//" + w.bookmarkEnd).c_str()))
                markers.push_back(m.node());
    }
    pugi::xml_node after = start;
    for (auto m : markers) after = start.parent().insert_move_after(m, after);
    for (auto n : span.doomed)
        if (std::find(markers.begin(), markers.end(), n) == markers.end()) n.parent().remove_child(n);
    for (auto cell : span.touched_cells)
        if (!cell.child(w.p.c_str())) cell.append_child(w.p.c_str());
}

// A bookmark over several paragraphs leaves one: the end's paragraph joins the start's. Returns the
// paragraphs of the start and of the end afterwards (none for a marker outside a paragraph).
std::pair<pugi::xml_node, pugi::xml_node> join_paragraphs(const Wml& w, pugi::xml_node start, pugi::xml_node end) {
    pugi::xml_node start_p = ancestor_named(start, w.p), end_p = ancestor_named(end, w.p);
    if (start_p && end_p && start_p != end_p && start_p.parent() == end_p.parent()) {
        for (pugi::xml_node c = end_p.first_child(); c;) {
            pugi::xml_node next = c.next_sibling();
            if (!w.is(c, w.pPr)) start_p.append_move(c);
            c = next;
        }
        end_p.parent().remove_child(end_p);
        end_p = start_p;
    }
    return {start_p, end_p};
}

// A content control that held the bookmark now shows a value, not its placeholder; a plain-text
// control takes the value's line breaks only when it allows several lines.
void show_value_in_controls(const Wml& w, pugi::xml_node start, pugi::xml_node end, std::u16string_view text) {
    const bool several_lines = text.find_first_of(u"\r\n\v") != std::u16string_view::npos;
    for (auto marker : {start, end})
        for (pugi::xml_node sdt = ancestor_named(marker, w.sdt); sdt; sdt = ancestor_named(sdt, w.sdt)) {
            pugi::xml_node properties = sdt.child(w.sdtPr.c_str());
            properties.remove_child(w.showingPlcHdr.c_str());
            pugi::xml_node plain_text = properties.child(w.name("text").c_str());
            if (several_lines && plain_text) {
                const std::string multi_line = w.name("multiLine");
                plain_text.remove_attribute(multi_line.c_str());
                plain_text.append_attribute(multi_line.c_str()) = "1";
            }
        }
}

}  // namespace

bool Document::set_bookmark_text(std::u16string_view name, std::u16string_view text) {
    auto bookmark = find_bookmark(name);
    if (!bookmark) return false;
    const Wml& w = bookmark->story->wml;
    const pugi::xml_node start = bookmark->start, end = bookmark->end;

    const Span span = span_between(w, package_->xml(bookmark->story->part), start, end);
    pugi::xml_document scratch;  // the first run's properties outlive the removal
    const pugi::xml_node kept_properties = first_run_properties(w, span, scratch);
    remove_span(w, start, span);
    const auto [start_p, end_p] = join_paragraphs(w, start, end);
    show_value_in_controls(w, start, end, text);

    if (text.empty()) return true;
    if (start_p) {
        append_runs(w, start.parent(), text, kept_properties, start.next_sibling());
    } else if (end_p) {
        append_runs(w, end.parent(), text, kept_properties, end);
    } else {
        pugi::xml_node p = start.parent().insert_child_after(w.p.c_str(), start);
        append_runs(w, p, text, kept_properties);
    }
    return true;
}

}  // namespace docx
