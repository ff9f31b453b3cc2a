// Document protection as the settings part records it.
#include "automation/error.h"
#include "automation/strings.h"
#include "docx/document.h"
#include "docx/ordered_child.h"

namespace docx {

namespace {

// The elements of w:settings that follow w:documentProtection in their schema order.
#define TAMBERLO257_AFTER_PROTECTION                                                                                   \
    "autoFormatOverride", "styleLockTheme", "styleLockQFSet", "defaultTabStop", "autoHyphenation",                     \
        "consecutiveHyphenLimit", "hyphenationZone", "doNotHyphenateCaps", "showEnvelope", "summaryLength",            \
        "clickAndTypeStyle", "defaultTableStyle", "evenAndOddHeaders", "bookFoldRevPrinting", "bookFoldPrinting",      \
        "bookFoldPrintingSheets", "drawingGridHorizontalSpacing", "drawingGridVerticalSpacing",                        \
        "displayHorizontalDrawingGridEvery", "displayVerticalDrawingGridEvery", "doNotUseMarginsForDrawingGridOrigin", \
        "drawingGridHorizontalOrigin", "drawingGridVerticalOrigin", "doNotShadeFormData", "noPunctuationKerning",      \
        "characterSpacingControl", "printTwoOnOne", "strictFirstAndLastChars", "noLineBreaksAfter",                    \
        "noLineBreaksBefore", "savePreviewPicture", "doNotValidateAgainstSchema", "saveInvalidXml",                    \
        "ignoreMixedContent", "alwaysShowPlaceholderText", "doNotDemarcateInvalidXml", "saveXmlDataOnly",              \
        "useXSLTWhenSaving", "saveThroughXslt", "showXMLTags", "alwaysMergeEmptyNamespace", "updateFields",            \
        "hdrShapeDefaults", "footnotePr", "endnotePr", "compat", "docVars", "rsids", "mathPr", "attachedSchema",       \
        "themeFontLang", "clrSchemeMapping", "doNotIncludeSubdocsInStats", "doNotAutoCompressPictures",                \
        "forceUpgrade", "captions", "readModeInkLockDown", "smartTagType", "schemaLibrary", "shapeDefaults",           \
        "doNotEmbedSmartTags", "decimalSymbol", "listSeparator"

constexpr std::string_view kAfterProtection[] = {TAMBERLO257_AFTER_PROTECTION};
// w:trackRevisions comes earlier in the schema than w:documentProtection, so its list is the same
// tail with the protection element and two tracking elements in front.
constexpr std::string_view kAfterTracking[] = {"doNotTrackMoves", "doNotTrackFormatting", "documentProtection",
                                               TAMBERLO257_AFTER_PROTECTION};
#undef TAMBERLO257_AFTER_PROTECTION

// Indexed by the Protection value, from 0 for Revisions to 3 for ReadOnly, so the order must match
// the enum. None is -1 and must not be used as an index.
constexpr const char* kEdit[] = {"trackedChanges", "comments", "forms", "readOnly"};

// Returns the root of the settings part that the main part relates to. When there is none, a
// caller that reads or removes protection passes create as false and gets a null node, so nothing
// is added to the package.
pugi::xml_node settings_root(Document& document, bool create) {
    Package& package = document.package();
    std::string main = package.related_part("/", rel::office_document);
    std::string part = package.related_part(main, rel::settings);
    if (part.empty()) {
        if (!create) return {};
        // The new part goes beside the main part: "/word/document.xml" gives "/word/settings.xml",
        // which the relative target "settings.xml" below resolves to as well.
        part = main.substr(0, main.rfind('/')) + "/settings.xml";
        auto root = package.add_xml_part(part, content::settings).append_child("w:settings");
        root.append_attribute("xmlns:w") = kWordNamespace;
        package.add_relationship(main, rel::settings, "settings.xml");
    }
    return package.xml(part).document_element();
}

// A missing attribute has an empty value and so counts as off.
bool on(pugi::xml_attribute a) {
    std::string_view v = a.value();
    return v == "1" || v == "true" || v == "on";
}

}  // namespace

void Document::protect(int type) {
    if (type < static_cast<int>(Protection::None) || type > static_cast<int>(Protection::ReadOnly))
        automation::raise(automation::err::InvalidCall,
                          u"protection type " + automation::decimal(type) + u" is not one of -1 to 3");
    // Removing protection needs no settings part, so none is made for it.
    pugi::xml_node settings = settings_root(*this, type != static_cast<int>(Protection::None));
    if (!settings) return;
    Wml w = Wml::of(settings);
    // The old element goes first, whatever the new type. ordered_child would otherwise hand it
    // back with its old attributes, and the appends below would add a second edit and enforcement.
    settings.remove_child(w.name("documentProtection").c_str());
    if (type == static_cast<int>(Protection::None)) return;
    pugi::xml_node protection = ordered_child(w, settings, "documentProtection", kAfterProtection);
    // type is 0 to 3 here, after the range check and the return for None, so the index is valid; 3
    // writes "readOnly".
    protection.append_attribute(w.name("edit").c_str()) = kEdit[type];
    protection.append_attribute(w.name("enforcement").c_str()) = "1";
    // Changes are tracked while only revisions are allowed.
    if (type == static_cast<int>(Protection::Revisions)) ordered_child(w, settings, "trackRevisions", kAfterTracking);
}

Protection Document::protection() {
    // Asking does not create a settings part, but it parses an existing one, which to_bytes then
    // writes from its tree instead of copying.
    pugi::xml_node settings = settings_root(*this, false);
    if (!settings) return Protection::None;
    Wml w = Wml::of(settings);
    pugi::xml_node protection = settings.child(w.name("documentProtection").c_str());
    if (!protection || !on(protection.attribute(w.name("enforcement").c_str()))) return Protection::None;
    std::string_view edit = protection.attribute(w.name("edit").c_str()).value();
    // The inverse of protect: "forms" is found at i = 2 and returned as FormFields. A missing
    // value or one outside the table ends as None below.
    for (int i = 0; i < 4; ++i)
        if (edit == kEdit[i]) return static_cast<Protection>(i);
    return Protection::None;
}

}  // namespace docx
