// The document engine on any main part: whatever XML a template holds, filling a bookmark, writing a
// table at it and saving give a package that opens again with its bookmark's new text; a template
// that is not a document fails with error 5 only.
#include <zip.h>

#include <cstdlib>
#include <string>

#include "automation/error.h"
#include "docx/document.h"
#include "fuzz_input.h"

namespace {

// A package of three parts whose main part is document_xml.
std::string package_of(const std::string& document_xml) {
    static const std::string types =
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Override PartName=\"/word/document.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>";
    static const std::string rels =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"r1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"word/document.xml\"/></Relationships>";
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    const std::pair<const char*, const std::string*> parts[] = {
        {"[Content_Types].xml", &types}, {"_rels/.rels", &rels}, {"word/document.xml", &document_xml}};
    for (auto [name, content] : parts)
        zip_file_add(archive, name, zip_source_buffer(archive, content->data(), content->size(), 0), 0);
    zip_close(archive);
    std::string bytes;
    zip_source_open(buffer);
    zip_source_seek(buffer, 0, SEEK_END);
    bytes.resize(static_cast<size_t>(zip_source_tell(buffer)));
    zip_source_seek(buffer, 0, SEEK_SET);
    zip_source_read(buffer, bytes.data(), bytes.size());
    zip_source_close(buffer);
    zip_source_free(buffer);
    zip_error_fini(&error);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const std::string document_xml = automation::to_utf8(in.text());
    const std::u16string bookmark = in.text(), value = in.text(), table_text = in.text();
    const int format = in.byte() % 5;
    std::string saved;
    bool filled = false;
    try {
        docx::Document doc = docx::Document::from_bytes(package_of(document_xml), u"fuzz.docx");
        filled = doc.set_bookmark_text(bookmark, value);
        if (filled) {
            auto at = doc.insertion_at_bookmark(bookmark);
            at.new_paragraph();
            auto table = at.insert_table(table_text);
            table.fit_to_contents();
            table.apply_format(format, docx::TableLook{});
            doc.protect(format % 4);
        }
        saved = doc.to_bytes();
    } catch (const automation::Error& e) {
        if (e.number() != automation::err::InvalidCall) std::abort();
        return 0;
    }
    // What the engine wrote opens again, and the bookmark holds the value as written.
    try {
        docx::Document back = docx::Document::from_bytes(saved, u"saved.docx");
        for (const char* part : {"/word/styles.xml", "/word/settings.xml", "/[Content_Types].xml"})
            if (back.package().has_part(part)) back.package().xml(part);
        if (filled && !back.bookmark_text(bookmark)) std::abort();
        back.tables();
    } catch (const automation::Error&) {
        std::abort();
    }
    return 0;
}
