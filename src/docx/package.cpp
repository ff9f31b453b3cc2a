/*
 * Reads a zip package into named parts held in memory, hands out parsed XML for the parts a caller
 * wants to change, and writes everything back as a new zip. from_bytes checks entry names and
 * expanded sizes while it fills the part list, where parts start as raw bytes. The first call of
 * xml for a part turns its bytes into a tree, which from then on is the content. Relationship and
 * content type lookups go through the same xml call, so they see unsaved edits. to_bytes
 * serialises the trees and copies untouched parts, still compressed, from the kept template bytes.
 */
#include "docx/package.h"

#include <zip.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "automation/error.h"
#include "automation/strings.h"
#include "base/file_contents.h"

namespace docx {

namespace {

using automation::from_utf8;

constexpr const char* kContentTypes = "/[Content_Types].xml";
constexpr const char* kRelationshipsNs = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr const char* kRelationshipsType = "application/vnd.openxmlformats-package.relationships+xml";

[[noreturn]] void not_a_package(const std::u16string& label, const std::u16string& why) {
    automation::raise(automation::err::InvalidCall,
                      u"'" + label + u"' is not a word-processor document (" + why + u")");
}

bool same_name(std::string_view a, std::string_view b) {
    return automation::ascii_equals_ignore_case(from_utf8(a), from_utf8(b));
}

// pugixml's output appended to a string (a stream would copy it once more).
struct StringWriter final : pugi::xml_writer {
    std::string& out;
    explicit StringWriter(std::string& text) : out(text) {}
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

// Closes what libzip opened, whichever way the function leaves.
struct ZipCloser {
    zip_t* archive;
    // zip_discard closes without writing anything, which suits archives that are just read. A null
    // archive is allowed, since to_bytes has one when the template's archive did not open.
    ~ZipCloser() {
        if (archive) zip_discard(archive);
    }
};

// "/word/document.xml" + "../media/a.png" -> "/media/a.png"
std::string resolve_target(const std::string& source, const std::string& target) {
    // An absolute target drops the source's folder. For the package itself the source is "/",
    // whose folder is empty, so "word/document.xml" becomes "/word/document.xml".
    std::string base = target.starts_with('/') ? "" : source.substr(0, source.rfind('/'));
    std::vector<std::string> segments;
    std::istringstream in(base + "/" + target);
    for (std::string segment; std::getline(in, segment, '/');) {
        if (segment.empty() || segment == ".") continue;
        if (segment == "..") {
            if (!segments.empty()) segments.pop_back();
        } else {
            segments.push_back(segment);
        }
    }
    std::string name;
    for (const auto& s : segments) name += "/" + s;
    return name;
}

// A zip entry name that is a part name below the package root: segments separated by "/", none
// empty, "." or "..", and no backslash (which some tools write for "/"). Folder entries end in "/".
bool is_part_name(std::string_view name) {
    if (name.empty() || name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos)
        return false;
    // Just one slash is taken off, so "word/" passes as "word", while "word//" still ends in an
    // empty segment and fails, as does "/" alone.
    if (name.ends_with('/')) name.remove_suffix(1);
    for (size_t start = 0;;) {
        size_t slash = name.find('/', start);
        std::string_view segment = name.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

// Reads an entry in pieces, refusing it as soon as it expands past the part's or the package's
// limit; total counts what the entries read so far expanded to.
std::string read_entry(zip_t* archive, zip_int64_t index, const std::string& name, const ReadLimits& limits,
                       uint64_t& total, const std::u16string& label) {
    zip_file_t* entry = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
    if (!entry) not_a_package(label, u"cannot read the entry " + from_utf8(name));
    std::string content;
    char piece[64 * 1024];
    for (;;) {
        zip_int64_t read = zip_fread(entry, piece, sizeof piece);
        if (read < 0) {
            zip_fclose(entry);
            not_a_package(label, u"cannot read the entry " + from_utf8(name));
        }
        if (read == 0) break;
        const uint64_t n = static_cast<uint64_t>(read);
        // The check comes before the append, so content cannot grow past a limit; reaching it
        // exactly is allowed. With the default limits, two entries of 60 MiB leave 8 MiB of the
        // 128 MiB total, so a third is refused once it passes 8 MiB, although one part may hold 64
        // MiB.
        if (content.size() + n > limits.part_bytes || total + n > limits.total_bytes) {
            zip_fclose(entry);
            const bool part = content.size() + n > limits.part_bytes;
            not_a_package(label,
                          u"the entry " + from_utf8(name) + u" expands past the limit of " +
                              automation::decimal(static_cast<int64_t>(part ? limits.part_bytes : limits.total_bytes)) +
                              (part ? u" bytes for one part" : u" bytes for the whole package"));
        }
        content.append(piece, static_cast<size_t>(n));
        total += n;
    }
    zip_fclose(entry);
    return content;
}

std::string extension_of(const std::string& name) {
    // A dot before the last slash belongs to a folder: "/a.b/c" has no extension, while
    // "/_rels/.rels" has "rels".
    size_t slash = name.rfind('/'), dot = name.rfind('.');
    return dot == std::string::npos || (slash != std::string::npos && dot < slash) ? "" : name.substr(dot + 1);
}

}  // namespace

Package Package::open(const std::filesystem::path& file, const ReadLimits& limits) {
    std::u16string label = from_utf8(file.string());
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        automation::raise(automation::err::FileNotFound, u"the template '" + label + u"' does not exist");
    auto bytes = base::read_file_contents(file);
    if (!bytes) automation::raise(automation::err::PathFileAccess, u"cannot read '" + label + u"'");
    return from_bytes(*bytes, label, limits);
}

Package Package::from_bytes(const std::string& bytes, const std::u16string& label, const ReadLimits& limits) {
    Package package;
    package.label_ = label;
    zip_error_t error;
    zip_error_init(&error);
    // The zero tells libzip not to take over the buffer, so bytes must stay alive until closer
    // discards the archive at the end of this function.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (!archive) {
        // libzip takes over the source when the open succeeds; after a failure it must be freed
        // here.
        if (source) zip_source_free(source);
        std::u16string why = from_utf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        not_a_package(label, why);
    }
    zip_error_fini(&error);
    ZipCloser closer{archive};
    zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0 || static_cast<uint64_t>(count) > limits.entries)
        not_a_package(label, u"more than " + automation::decimal(static_cast<int64_t>(limits.entries)) + u" entries");
    uint64_t total = 0;
    std::set<std::u16string> names;  // folded: part names compare without regard to case
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME))
            continue;
        std::string name = stat.name;
        if (!is_part_name(name)) not_a_package(label, u"the entry name '" + from_utf8(name) + u"' is no part name");
        // Folder entries do not become parts, so to_bytes does not write them back.
        if (name.ends_with('/')) continue;  // folder entries
        // Folding makes "word/Document.xml" and "word/document.xml" one name. find would reach
        // just the first of them, so the second is refused.
        if (!names.insert(automation::fold_case(from_utf8(name))).second)
            not_a_package(label, u"two entries are named " + from_utf8(name));
        std::string content = read_entry(archive, i, name, limits, total, label);
        package.parts_.push_back({"/" + name, std::move(content), nullptr, i});
    }
    package.source_ = std::make_shared<const std::string>(bytes);
    if (!package.has_part(kContentTypes)) not_a_package(label, u"no [Content_Types].xml");
    // Finding the main part parses /_rels/.rels, so a package with malformed XML there is refused
    // now and not at a later call. Without that part the name comes back empty.
    std::string main = package.related_part("/", rel::office_document);
    if (main.empty() || !package.has_part(main)) not_a_package(label, u"no main document part");
    return package;
}

// The pointer aims into parts_ and goes stale when add_xml_part grows the vector. The XML
// documents sit behind unique_ptr, so references handed out by xml stay valid.
Package::Part* Package::find(const std::string& name) {
    auto it = std::find_if(parts_.begin(), parts_.end(), [&](const Part& p) { return same_name(p.name, name); });
    return it == parts_.end() ? nullptr : &*it;
}

const Package::Part* Package::find(const std::string& name) const {
    return const_cast<Package*>(this)->find(name);
}

bool Package::has_part(const std::string& name) const {
    return find(name) != nullptr;
}

pugi::xml_document& Package::xml(const std::string& name) {
    Part* part = find(name);
    if (!part) automation::raise(automation::err::InvalidCall, u"'" + label_ + u"' has no part " + from_utf8(name));
    if (!part->xml) {
        // The tree is stored after a successful parse, so a failed one leaves the part's bytes as
        // they were. parse_declaration keeps the part's own XML declaration in the tree, to be
        // written back with it.
        auto document = std::make_unique<pugi::xml_document>();
        // Blank text must survive: a run's text may be a single space.
        auto parsed = document->load_buffer(part->bytes.data(), part->bytes.size(),
                                            pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_declaration,
                                            pugi::encoding_auto);
        if (!parsed)
            not_a_package(label_, u"the part " + from_utf8(name) + u" is not well-formed XML: " +
                                      from_utf8(parsed.description()));
        part->xml = std::move(document);
        // load_buffer works on its own copy, so the bytes can go; to_bytes fills them again for
        // the time of the write.
        part->bytes.clear();
    }
    return *part->xml;
}

pugi::xml_document& Package::add_xml_part(const std::string& name, const std::string& content_type) {
    parts_.push_back({name, {}, std::make_unique<pugi::xml_document>()});
    pugi::xml_document& document = *parts_.back().xml;
    auto declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    declaration.append_attribute("standalone") = "yes";
    set_content_type(name, content_type);
    return *find(name)->xml;
}

std::string Package::rels_name(const std::string& source) const {
    if (source == "/") return "/_rels/.rels";
    size_t slash = source.rfind('/');
    // "/word/document.xml" gives "/word/_rels/document.xml.rels".
    return source.substr(0, slash) + "/_rels/" + source.substr(slash + 1) + ".rels";
}

std::string Package::related_part(const std::string& source, const std::string& type) {
    std::vector<std::string> parts = related_parts(source, type);
    return parts.empty() ? std::string() : parts.front();
}

std::vector<std::string> Package::related_parts(const std::string& source, const std::string& type) {
    std::vector<std::string> parts;
    std::string rels = rels_name(source);
    if (!has_part(rels)) return parts;
    for (auto r : xml(rels).document_element().children("Relationship")) {
        if (std::string_view(r.attribute("Type").value()) != type) continue;
        // An external target is an address outside the package, not a part name. The targets
        // returned are not looked up, so a caller must check has_part, as from_bytes does.
        if (same_name(r.attribute("TargetMode").value(), "External")) continue;
        parts.push_back(resolve_target(source, r.attribute("Target").value()));
    }
    return parts;
}

// The target is written as given. From "/word/document.xml" both "/word/settings.xml" and
// "settings.xml" work, because related_parts resolves a relative one against the source's folder.
void Package::add_relationship(const std::string& source, const std::string& type, const std::string& target) {
    std::string rels = rels_name(source);
    if (!has_part(rels)) {
        auto root = add_xml_part(rels, kRelationshipsType).append_child("Relationships");
        root.append_attribute("xmlns") = kRelationshipsNs;
    }
    auto root = xml(rels).document_element();
    std::set<std::string> ids;
    for (auto r : root.children("Relationship")) ids.insert(r.attribute("Id").value());
    std::string id;
    // An Id must be unique within its relationships part. The empty id forces the first round: n =
    // 1 tries "rId1t", and if that is taken n = 2 tries "rId2t".
    for (int n = 1; id.empty() || ids.count(id); ++n) id = "rId" + std::to_string(n) + "t";
    auto r = root.append_child("Relationship");
    r.append_attribute("Id") = id.c_str();
    r.append_attribute("Type") = type.c_str();
    r.append_attribute("Target") = target.c_str();
}

std::string Package::content_type(const std::string& name) {
    auto types = xml(kContentTypes).document_element();
    for (auto o : types.children("Override"))
        if (same_name(o.attribute("PartName").value(), name)) return o.attribute("ContentType").value();
    std::string extension = extension_of(name);
    for (auto d : types.children("Default"))
        if (same_name(d.attribute("Extension").value(), extension)) return d.attribute("ContentType").value();
    return {};
}

void Package::set_content_type(const std::string& name, const std::string& content_type) {
    auto types = xml(kContentTypes).document_element();
    for (auto o : types.children("Override")) {
        if (same_name(o.attribute("PartName").value(), name)) {
            o.attribute("ContentType").set_value(content_type.c_str());
            return;
        }
    }
    // Adding an Override leaves the Default for the extension alone, so other parts that share the
    // extension keep their type.
    auto o = types.append_child("Override");
    o.append_attribute("PartName") = name.c_str();
    o.append_attribute("ContentType") = content_type.c_str();
}

std::string Package::to_bytes() {
    // XML parts are written out first, so their buffers live until the archive is closed.
    for (auto& part : parts_) {
        if (!part.xml) continue;
        StringWriter out{part.bytes};
        part.bytes.clear();
        // format_raw adds no indentation or line breaks, which would turn into text on the next
        // parse, since xml keeps whitespace.
        part.xml->save(out, "", pugi::format_raw, pugi::encoding_utf8);
    }
    zip_error_t error;
    zip_error_init(&error);
    // The template's archive, for the parts that are copied as they are compressed in it.
    zip_t* source = nullptr;
    if (source_) {
        zip_source_t* bytes = zip_source_buffer_create(source_->data(), source_->size(), 0, &error);
        source = bytes ? zip_open_from_source(bytes, ZIP_RDONLY, &error) : nullptr;
        if (!source && bytes) zip_source_free(bytes);
    }
    // Entries added with zip_source_zip are read from this archive as late as zip_close, so it
    // must stay open until then; the closer runs when the function ends.
    ZipCloser source_closer{source};
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    // zip_close releases the archive's own reference to the buffer; this extra one keeps the
    // finished bytes readable afterwards.
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    // Callers pass the message already built, since zip_strerror reads from the archive that is
    // discarded here.
    auto fail = [&](const std::u16string& why) {
        if (archive) zip_discard(archive);
        zip_source_free(buffer);
        zip_error_fini(&error);
        automation::raise(automation::err::PathFileAccess, u"cannot write the package of '" + label_ + u"': " + why);
    };
    if (!archive) fail(from_utf8(zip_error_strerror(&error)));
    for (auto& part : parts_) {
        // An unparsed part still holds its bytes, so if the template's archive could not be
        // reopened, the part is compressed from them instead.
        const bool as_stored = !part.xml && part.source_index >= 0 && source;
        zip_source_t* data = as_stored ? zip_source_zip(archive, source, static_cast<zip_uint64_t>(part.source_index),
                                                        ZIP_FL_COMPRESSED, 0, -1)
                                       : zip_source_buffer(archive, part.bytes.data(), part.bytes.size(), 0);
        // Zip entry names have no leading slash, so one character is skipped: "/word/document.xml"
        // is stored as "word/document.xml". Buffers are not copied when added, so part.bytes must
        // not change until zip_close.
        const zip_int64_t index = data ? zip_file_add(archive, part.name.c_str() + 1, data, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // A successful add hands data to the archive; after a failed one it has to be freed
            // here.
            if (data) zip_source_free(data);
            fail(from_utf8(zip_strerror(archive)));
        }
        // What is compressed here is compressed fast: a larger file, in a fraction of the time.
        if (!as_stored && zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1) != 0)
            fail(from_utf8(zip_strerror(archive)));
    }
    if (zip_close(archive) != 0) fail(from_utf8(zip_strerror(archive)));
    // zip_close has freed the archive, so clearing the pointer stops a later fail from discarding
    // it again.
    archive = nullptr;
    std::string bytes;
    if (zip_source_open(buffer) == 0) {
        zip_source_seek(buffer, 0, SEEK_END);
        bytes.resize(static_cast<size_t>(zip_source_tell(buffer)));
        zip_source_seek(buffer, 0, SEEK_SET);
        zip_int64_t read = zip_source_read(buffer, bytes.data(), bytes.size());
        zip_source_close(buffer);
        if (read != static_cast<zip_int64_t>(bytes.size())) fail(u"short read of the archive");
    } else {
        fail(u"cannot read the archive back");
    }
    zip_source_free(buffer);
    zip_error_fini(&error);
    // The serialised text is no longer needed while the XML is the content.
    for (auto& part : parts_)
        if (part.xml) std::string().swap(part.bytes);
    return bytes;
}

}  // namespace docx
