// An Open Packaging Conventions package (the zip container of a .docx): its parts by name, the XML
// of the parts being changed, content types and relationships. Parts nobody parsed are written back
// byte for byte.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace docx {

// What a package's entries may expand to when read; a template past a limit is refused (error 5)
// before more is inflated. The sizes the zip directory claims are not trusted: entries are read in
// pieces and counted as they expand.
struct ReadLimits {
    uint64_t part_bytes = uint64_t{64} << 20;    // one entry
    uint64_t total_bytes = uint64_t{128} << 20;  // all entries together
    size_t entries = 10000;
};

class Package {
public:
    // Error 53 when the file is missing, 5 when it is not a zip package with a main document part,
    // when it holds two entries of one name (part names compare without regard to case), an entry
    // whose name is no part name (an empty, "." or ".." segment, a leading "/", a backslash), or
    // more than the limits allow.
    static Package open(const std::filesystem::path& file, const ReadLimits& limits = {});
    static Package from_bytes(const std::string& bytes, const std::u16string& label, const ReadLimits& limits = {});

    // Part names are absolute ("/word/document.xml").
    bool has_part(const std::string& name) const;
    // The parsed XML of a part, parsed on first use and written back on save; error 5 when the part
    // is not well-formed XML.
    pugi::xml_document& xml(const std::string& name);
    // Adds a new XML part with its content type (an Override in [Content_Types].xml).
    pugi::xml_document& add_xml_part(const std::string& name, const std::string& content_type);

    // The part a relationship of the given type points to from source ("/" for the package itself),
    // or "" when there is none.
    std::string related_part(const std::string& source, const std::string& type);
    // Every part relationships of the given type point to from source, in their order.
    std::vector<std::string> related_parts(const std::string& source, const std::string& type);
    // Adds a relationship from source to target (an absolute part name).
    void add_relationship(const std::string& source, const std::string& type, const std::string& target);

    // The content type of a part ("" when none applies).
    std::string content_type(const std::string& name);
    // Sets the Override content type of a part.
    void set_content_type(const std::string& name, const std::string& content_type);

    // The whole package as zip bytes.
    std::string to_bytes();

private:
    struct Part {
        std::string name;
        std::string bytes;
        std::unique_ptr<pugi::xml_document> xml;  // set once parsed; then it is the content
        int64_t source_index = -1;                // its entry in the template's archive; -1 for a new part
    };
    Part* find(const std::string& name);
    const Part* find(const std::string& name) const;
    std::string rels_name(const std::string& source) const;

    std::vector<Part> parts_;  // in the archive's order
    std::u16string label_;     // the file, for error messages
    // The template's zip bytes: the parts nobody parsed are copied from them still compressed.
    std::shared_ptr<const std::string> source_;
};

// Relationship types and content types of the word-processor parts.
namespace rel {
inline constexpr const char* office_document =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
inline constexpr const char* styles = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
inline constexpr const char* settings = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings";
inline constexpr const char* header = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/header";
inline constexpr const char* footer = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer";
}  // namespace rel

namespace content {
inline constexpr const char* document =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
inline constexpr const char* template_document =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml";
inline constexpr const char* macro_document = "application/vnd.ms-word.document.macroEnabled.main+xml";
inline constexpr const char* macro_template = "application/vnd.ms-word.template.macroEnabledTemplate.main+xml";
inline constexpr const char* styles = "application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml";
inline constexpr const char* settings = "application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml";
}  // namespace content

}  // namespace docx
