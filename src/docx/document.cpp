/*
 * Reads and edits a WordprocessingML document held as XML trees in its package. Bookmark lookups
 * go through the stories, a cached list of the body, headers and footers, where each entry carries
 * the element names of its own part. Insertion points, text width and tables concern the body
 * alone. Edits change the trees in place, and producing the bytes first completes the tables and
 * turns a template type into a document type.
 */
#include "docx/document.h"

#include <algorithm>
#include <functional>

#include "automation/error.h"
#include "automation/strings.h"
#include "docx/atomic_file.h"
#include "docx/runs.h"
#include "docx/xml_nodes.h"

namespace docx {

namespace {

using automation::from_utf8;

// The fallback covers a missing attribute; pugixml reads text that does not start with a number as
// 0.
int int_attribute(pugi::xml_node node, const std::string& name, int fallback) {
    pugi::xml_attribute a = node.attribute(name.c_str());
    return a ? a.as_int(fallback) : fallback;
}

}  // namespace

Document::Document(std::unique_ptr<Package> package) : package_(std::move(package)) {
    main_part_ = package_->related_part("/", rel::office_document);
    pugi::xml_node root = package_->xml(main_part_).document_element();
    // The element names come from the root, so they must be set before the body can be looked up
    // by name.
    wml_ = std::make_unique<Wml>(Wml::of(root));
    body_ = root.child(wml_->body.c_str());
    if (!body_) automation::raise(automation::err::InvalidCall, u"the main document part has no body");
}

Document Document::open(const std::filesystem::path& template_file, const ReadLimits& limits) {
    return Document(std::make_unique<Package>(Package::open(template_file, limits)));
}

Document Document::from_bytes(const std::string& bytes, const std::u16string& label, const ReadLimits& limits) {
    return Document(std::make_unique<Package>(Package::from_bytes(bytes, label, limits)));
}

const std::vector<Document::Story>& Document::stories() {
    if (!stories_.empty()) return stories_;
    // The body must stay the first entry: find_bookmark prefers it and ends a body_only search
    // after it.
    stories_.push_back({main_part_, body_, *wml_});
    for (const char* type : {rel::header, rel::footer})
        for (const std::string& part : package_->related_parts(main_part_, type)) {
            // A relationship may name a part that the package does not hold; such a header or
            // footer is left out.
            if (!package_->has_part(part)) continue;
            pugi::xml_node root = package_->xml(part).document_element();
            stories_.push_back({part, root, Wml::of(root)});
        }
    return stories_;
}

std::vector<std::u16string> Document::bookmark_names() {
    std::vector<std::u16string> names;
    // A name that occurs in several stories is listed once for each occurrence.
    for (const Story& story : stories())
        for (auto n : story.within.select_nodes((".//" + story.wml.bookmarkStart).c_str()))
            names.push_back(from_utf8(n.node().attribute(story.wml.nameAttr.c_str()).value()));
    return names;
}

std::optional<Document::Bookmark> Document::find_bookmark(std::u16string_view name, bool body_only) {
    for (const Story& story : stories()) {
        const Wml& w = story.wml;
        const pugi::xml_node within = story.within;
        // The first match in document order wins, and case is ignored.
        pugi::xml_node start = within.find_node([&](pugi::xml_node n) {
            return w.is(n, w.bookmarkStart) &&
                   automation::equals_ignore_case(from_utf8(n.attribute(w.nameAttr.c_str()).value()), name);
        });
        if (!start) {
            // The first story is the body, so a miss there settles a body-only search.
            if (body_only) return std::nullopt;
            continue;
        }
        std::string id = start.attribute(w.id.c_str()).value();
        // The end follows the start in document order.
        pugi::xml_node end;
        // Walks in document order without recursion: first child, else next sibling, else up to
        // the nearest ancestor that has one, stopping at the story's root. The id decides the
        // match, because ends of other bookmarks may come first.
        for (pugi::xml_node n = start; n && !end;) {
            if (w.is(n, w.bookmarkEnd) && id == n.attribute(w.id.c_str()).value())
                end = n;
            else if (n.first_child())
                n = n.first_child();
            else {
                while (n && !n.next_sibling() && n != within) n = n.parent();
                n = (n && n != within) ? n.next_sibling() : pugi::xml_node();
            }
        }
        if (!end) {
            // A start without an end marks a point: give it an end right after it.
            end = start.parent().insert_child_after(w.bookmarkEnd.c_str(), start);
            // With the same id, the next lookup finds this end instead of inserting another.
            end.append_attribute(w.id.c_str()) = id.c_str();
        }
        // The bookmark points into stories_, so that vector must not be changed while a bookmark
        // is in use.
        return Bookmark{start, end, &story};
    }
    return std::nullopt;
}

// The lookup may insert a missing end marker, so even this query can change the tree.
bool Document::has_bookmark(std::u16string_view name) {
    return find_bookmark(name).has_value();
}

std::optional<std::u16string> Document::bookmark_text(std::u16string_view name) {
    auto bookmark = find_bookmark(name);
    if (!bookmark) return std::nullopt;
    const Wml& w = bookmark->story->wml;
    std::u16string text;
    bool inside = false, done = false;
    bool paragraph_open = false;
    std::function<void(pugi::xml_node)> visit = [&](pugi::xml_node container) {
        for (pugi::xml_node c = container.first_child(); c && !done; c = c.next_sibling()) {
            if (c == bookmark->start) {
                inside = true;
            } else if (c == bookmark->end) {
                // done stops the loops of all the enclosing visits too, not just this one.
                done = true;
            } else if (inside && w.is(c, w.r)) {
                // A run is taken whole through text_of and not entered.
                text += text_of(w, c);
            } else if (c.type() == pugi::node_element) {
                bool is_p = w.is(c, w.p);
                // The break goes between paragraphs, not after them: a bookmark from "one" in one
                // paragraph to "two" in the next gives "one", a line break, "two".
                if (inside && is_p && paragraph_open) text += u"\n";
                visit(c);
                // inside is tested again after the visit, because the bookmark may have started
                // within this paragraph; the next one then needs a break.
                if (inside && is_p) paragraph_open = true;
            }
        }
    };
    visit(package_->xml(bookmark->story->part));
    return text;
}

Insertion Document::insertion_at_bookmark(std::u16string_view name) {
    // Only the body is searched, so a bookmark that exists just in a header raises the error
    // below, and the body's element names fit whatever is found.
    auto bookmark = find_bookmark(name, true);
    if (!bookmark)
        automation::raise(automation::err::InvalidCall,
                          u"the document has no bookmark '" + std::u16string(name) + u"'");
    const Wml& w = *wml_;
    pugi::xml_node p = ancestor_named(bookmark->start, w.p);
    if (!p) return Insertion(*this, bookmark->start);
    // A new paragraph at the bookmark splits its paragraph there: what follows the bookmark moves
    // to a paragraph of its own below the new blocks. (A bookmark reaching into later paragraphs
    // leaves its paragraph whole.)
    if (!is_ancestor(p, bookmark->end)) return Insertion(*this, p);
    // The end marker may sit deeper than the paragraph's direct children. Climbing to the child
    // that holds it gives a point whose following siblings can be moved.
    pugi::xml_node point = bookmark->end;
    while (point.parent() != p) point = point.parent();
    // Only runs count as text. Without this test, trailing markers alone would leave an empty
    // paragraph below the inserted blocks.
    bool text_follows = false;
    for (pugi::xml_node c = point.next_sibling(); c && !text_follows; c = c.next_sibling())
        text_follows = w.is(c, w.r) || c.find_node([&](pugi::xml_node x) { return w.is(x, w.r); });
    if (text_follows) {
        pugi::xml_node rest = p.parent().insert_child_after(w.p.c_str(), p);
        // The second half keeps the paragraph's look, and ends its section where it did.
        if (pugi::xml_node properties = p.child(w.pPr.c_str())) {
            // The properties are copied before any content is moved, so they come first in the new
            // paragraph, where the format requires them.
            rest.append_copy(properties);
            properties.remove_child(w.sectPr.c_str());
        }
        while (pugi::xml_node c = point.next_sibling()) rest.append_move(c);
    }
    return Insertion(*this, p);
}

int Document::text_width() const {
    const Wml& w = *wml_;
    // This is the section that ends the body; earlier sections keep their properties inside
    // paragraphs and are not consulted.
    pugi::xml_node section = body_.child(w.sectPr.c_str());
    int page = int_attribute(section.child(w.pgSz.c_str()), w.w, 11906);
    pugi::xml_node margins = section.child(w.pgMar.c_str());
    int width = page - int_attribute(margins, w.name("left"), 1440) - int_attribute(margins, w.name("right"), 1440);
    // With no section properties the width is 11906 - 1440 - 1440 = 9026, the same value that
    // replaces a result of 720 or less. A page of 3000 with default margins leaves 120 and so
    // yields 9026.
    return width > 720 ? width : 9026;
}

// A table must be followed by a paragraph in a cell, and the body's last block before its section
// properties is a paragraph too.
void Document::close_tables() {
    const Wml& w = *wml_;
    // The tables are collected before the loop inserts anything, and nested ones are included. A
    // second save adds nothing, since the paragraph is then already there.
    for (auto found : body_.select_nodes((".//" + w.tbl).c_str())) {
        pugi::xml_node table = found.node();
        pugi::xml_node next = table.next_sibling();
        while (next && next.type() != pugi::node_element) next = next.next_sibling();
        if (!next || w.is(next, w.sectPr)) table.parent().insert_child_after(w.p.c_str(), table);
    }
}

void Document::save(const std::filesystem::path& file) {
    // The bytes are complete before the file is touched, so a failure while building them leaves
    // the target alone.
    write_file_atomically(file, to_bytes());
}

std::string Document::to_bytes() {
    close_tables();
    // The type is read once, before any change, so at most one of the two replacements applies;
    // other types stay as they are.
    std::string type = package_->content_type(main_part_);
    if (type == content::template_document) package_->set_content_type(main_part_, content::document);
    if (type == content::macro_template) package_->set_content_type(main_part_, content::macro_document);
    return package_->to_bytes();
}

std::u16string Document::text() {
    return text_of(*wml_, body_);
}

std::vector<TableContent> Document::tables() {
    const Wml& w = *wml_;
    std::vector<TableContent> result;
    // A nested table gets an entry of its own; its rows do not mix with the outer ones, because
    // rows and cells are read as direct children.
    for (auto found : body_.select_nodes((".//" + w.tbl).c_str())) {
        pugi::xml_node table = found.node();
        TableContent content;
        pugi::xml_node pr = table.child(w.tblPr.c_str());
        content.style = pr.child(w.tblStyle.c_str()).attribute(w.val.c_str()).value();
        if (pugi::xml_node look = pr.child(w.tblLook.c_str())) {
            for (const char* flag : {"firstRow", "lastRow", "firstColumn", "lastColumn"}) {
                if (!content.look.empty()) content.look += " ";
                // Builds text such as "firstRow=1 lastRow=0 firstColumn=1 lastColumn=0"; a missing
                // flag leaves nothing after its equals sign.
                content.look += std::string(flag) + "=" + look.attribute(w.name(flag).c_str()).value();
            }
        }
        for (auto row : table.children(w.tr.c_str())) {
            std::vector<CellContent> cells;
            for (auto cell : row.children(w.tc.c_str())) {
                CellContent c{text_of(w, cell), false};
                bool any = false, all = true;
                for (auto r : cell.select_nodes((".//" + w.r).c_str())) {
                    // Runs without a text element have no say in whether the cell is bold.
                    if (!r.node().child(w.t.c_str())) continue;
                    any = true;
                    all = all && run_is_bold(w, r.node());
                }
                // One plain text run makes the cell not bold, and so does having no text runs,
                // where all would still be true.
                c.bold = any && all;
                cells.push_back(std::move(c));
            }
            content.rows.push_back(std::move(cells));
        }
        result.push_back(std::move(content));
    }
    return result;
}

}  // namespace docx
