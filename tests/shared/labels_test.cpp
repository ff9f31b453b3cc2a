/*
 * Checks how page wording is found and shown. A lookup tries the page's dictionary first, then the
 * web_text table, then the caller's default, and a marker in the wording can ask for blank output.
 * Label mode, switched on by rows in web_config, puts the key in front of the wording and adds
 * missing labels to the table. The dictionary, the text set and the visitor's address are shared
 * module state that the tests set before each lookup.
 */
#include "shared/labels.h"

#include <gtest/gtest.h>

#include "automation/convert.h"
#include "automation/dictionary.h"
#include "database/database.h"
#include "shared/module_state.h"
#include "support/test_database.h"

using automation::Variant;
using namespace shared;

namespace {

class WebText : public ::testing::Test {
protected:
    // One row for each kind of wording: plain, the blank marker, spaces only, the variable marker,
    // and a label with an apostrophe. All belong to text set 1, which is then made the current
    // one.
    void SetUp() override {
        db_.exec(
            u"INSERT INTO web_text (web_text_area, web_text_label, text_id, web_text) VALUES "
            u"('General', 'Name', 1, 'Your name'), ('General', 'Blank', 1, '[/BLANK]'), "
            u"('General', 'Spaces', 1, '   '), ('General', 'Var', 1, 'Hello [/VAR]'), "
            u"('Lookup', 'O''Neil', 1, 'Irish')");
        module_state().text_id = 1;
    }
    // Switches label mode on for everyone, or, given an address, for that address alone. The rows
    // stay for the rest of the test.
    void label_mode(const char16_t* only_ip = nullptr) {
        db_.exec(u"INSERT INTO web_config (global_config, setting) VALUES ('globalShowLabel', 'true')");
        if (only_ip) {
            db_.exec(u"INSERT INTO web_config (global_config, setting) VALUES ('globalLabelsMyIPOnly', 'true')");
            db_.exec(u"INSERT INTO web_config (global_config, setting) VALUES ('globalLablesIPAddress', '" +
                     std::u16string(only_ip) + u"')");
        }
    }
    // The label goes into the SQL as it stands, so a caller must double any apostrophe, as in
    // rows(u"It''s").
    int32_t rows(const char16_t* label) {
        return automation::CLng(
            db_.value(u"SELECT count(*) FROM web_text WHERE web_text_label = '" + std::u16string(label) + u"'"));
    }
    test_support::TestDatabase db_;
};

TEST_F(WebText, WordingDefaultsAndBlank) {
    EXPECT_EQ(GetWebText(u"General", u"Name", u"d"), Variant(u"Your name"));
    EXPECT_EQ(GetWebText(u"General", u"Blank", u"d"), Variant(u""));
    // Wording made only of spaces counts as none and gives the default, whereas the [/BLANK]
    // marker above is how a label is made to show nothing.
    EXPECT_EQ(GetWebText(u"General", u"Spaces", u"d"), Variant(u"d"));
    EXPECT_EQ(GetWebText(u"General", u"Missing", u"d"), Variant(u"d"));
    EXPECT_EQ(GetWebText(u"Lookup", u"O'Neil", u"d"), Variant(u"Irish"));  // key with an apostrophe
    // Outside label mode a missing label is not added to the table.
    EXPECT_EQ(rows(u"Missing"), 0);
}

TEST_F(WebText, DictionaryIsUsedBeforeTheTable) {
    auto dict = std::make_shared<automation::Dictionary>();
    // The key is the area, the label and the text set joined together: "General", "Name" and 1.
    dict->Add(Variant(u"GeneralName1"), Variant(u"From page"));
    dict->Add(Variant(u"GeneralNull1"), Variant::null());
    dict->Add(Variant(u"GeneralEmpty1"), Variant());
    module_state().show_text = dict;
    EXPECT_EQ(GetWebText(u"General", u"Name", u"d"), Variant(u"From page"));
    EXPECT_EQ(GetWebText(u"General", u"Null", u"d"), Variant(u"d"));
    EXPECT_EQ(GetWebText(u"General", u"Empty", u"d"), Variant(u"d"));
    EXPECT_EQ(GetWebText(u"General", u"Blank", u"d"), Variant(u""));  // not in it: read from the table
}

// A page's own dictionary object, reached only through its late-bound members.
class ScriptDictionary final : public automation::Dispatch {
public:
    automation::Dictionary items;
    std::u16string ClassName() const override { return u"ScriptDictionary"; }
    Variant Invoke(std::u16string_view member, automation::CallKind kind, std::span<Variant> args) override {
        return items.Invoke(member, kind, args);
    }
    automation::MemberFlags Member(std::u16string_view member) const override { return items.Member(member); }
};

TEST_F(WebText, DictionaryItemsOfEveryKindReadTheSameThroughEitherDictionary) {
    // Items need not be text. False and empty text both fall back to the default, while True and
    // 42 are shown as text.
    const struct {
        const char16_t* label;
        Variant item;
        const char16_t* shown;
    } cases[] = {
        {u"Text", Variant(u"From page"), u"From page"},
        {u"Blank", Variant(u"[/BLANK]"), u""},
        {u"None", Variant(u""), u"d"},
        {u"False", Variant(false), u"d"},
        {u"True", Variant(true), u"True"},
        {u"Number", Variant(int32_t{42}), u"42"},
    };
    auto platform = std::make_shared<automation::Dictionary>();
    auto script = std::make_shared<ScriptDictionary>();
    for (const auto& c : cases) {
        platform->Add(Variant(u"General" + std::u16string(c.label) + u"1"), c.item);
        script->items.Add(Variant(u"General" + std::u16string(c.label) + u"1"), c.item);
    }
    const std::pair<const char*, automation::Object> dictionaries[] = {{"platform", platform}, {"script", script}};
    for (const auto& [kind, dictionary] : dictionaries) {
        SCOPED_TRACE(kind);
        module_state().show_text = dictionary;
        for (size_t i = 0; i < std::size(cases); ++i)
            EXPECT_EQ(GetWebText(u"General", cases[i].label, u"d"), Variant(cases[i].shown)) << "case " << i;
        // A label the dictionary lacks is read from the table.
        EXPECT_EQ(GetWebText(u"General", u"Name", u"d"), Variant(u"Your name"));
    }
    // The module state is global and would otherwise keep the last dictionary after the test.
    module_state().show_text = nullptr;
}

// A list of labels reads each wording as a single label would, whichever dictionary the page
// gave, with none, and in label mode.
TEST_F(WebText, ListOfLabelsReadsEachAsASingleLabel) {
    // The labels cover a table row in one area only, a dictionary entry, the blank marker and a
    // missing label. "Name" comes twice, so a repeated label must read the same the second time.
    const char16_t* labels[] = {u"Name", u"O'Neil", u"FromPage", u"Blank", u"Missing", u"Name"};
    auto platform = std::make_shared<automation::Dictionary>();
    auto script = std::make_shared<ScriptDictionary>();
    for (const char16_t* key : {u"LookupFromPage1", u"GeneralFromPage1"}) {
        platform->Add(Variant(key), Variant(u"Page's"));
        script->items.Add(Variant(key), Variant(u"Page's"));
    }
    // This entry belongs to text set 2. It must not be used while set 1 is current, even though
    // area and label match.
    platform->Add(Variant(u"LookupName2"), Variant(u"Other text set"));
    const std::pair<const char*, automation::Object> dictionaries[] = {
        {"none", nullptr}, {"platform", platform}, {"script", script}};
    // The plain pass comes first because label_mode adds rows that are not removed again.
    for (bool labels_shown : {false, true}) {
        if (labels_shown) label_mode();
        for (const auto& [kind, dictionary] : dictionaries) {
            SCOPED_TRACE(std::string(kind) + (labels_shown ? " in label mode" : ""));
            module_state().show_text = dictionary;
            for (const char16_t* area : {u"General", u"Lookup"}) {
                // The text starts with "<" to show that append adds to what is there and does not
                // replace it.
                std::u16string expected, listed = u"<";
                // The single lookups run before the list, so in label mode the missing labels are
                // already registered by the time the list reads them.
                for (const char16_t* key : labels) expected += automation::CStr(GetWebText(area, key, u"d")) + u"|";
                WebTextList list(area);
                for (const char16_t* key : labels) {
                    list.append(listed, key, u"d");
                    listed += u"|";
                }
                EXPECT_EQ(listed, u"<" + expected);
            }
        }
    }
    module_state().show_text = nullptr;
}

TEST_F(WebText, LabelModeShowsKeysAndRegistersMissingLabelsOnce) {
    label_mode();
    EXPECT_EQ(GetWebText(u"General", u"Missing", u"d"), Variant(u"(General/Missing)d"));
    // The second call meets the row that the first one registered. It must show the same text and
    // add no further row.
    EXPECT_EQ(GetWebText(u"General", u"Missing", u"d"), Variant(u"(General/Missing)d"));
    EXPECT_EQ(rows(u"Missing"), 1);
    EXPECT_EQ(automation::CLng(db_.value(u"SELECT text_id FROM web_text WHERE web_text_label = 'Missing'")), 1);
    // The wording 'Hello [/VAR]' keeps its marker, but underlined and with notes around it, so
    // whoever edits labels can see where a value will go.
    EXPECT_EQ(GetWebText(u"General", u"Var", u"d"),
              Variant(u"(General/Var)Hello <i>(var)</i><u>[/VAR]</u><br><b><i> VAR available</i></b>"));
    EXPECT_EQ(GetWebText(u"Lookup", u"It's", u"d"), Variant(u"(Lookup/It's)d"));
    EXPECT_EQ(rows(u"It''s"), 1);
}

TEST_F(WebText, LabelModeOnlyForTheConfiguredAddress) {
    label_mode(u"10.0.0.1");
    module_state().remote_host_ip = u"10.0.0.2";
    EXPECT_EQ(GetWebText(u"General", u"Name", u"d"), Variant(u"Your name"));
    // The spaces show that the visitor's address is trimmed before it is compared.
    module_state().remote_host_ip = u" 10.0.0.1 ";
    EXPECT_EQ(GetWebText(u"General", u"Name", u"d"), Variant(u"(General/Name)Your name"));
}

TEST_F(WebText, LabelModeSettingsReadOncePerScope) {
    label_mode();
    // The counter only grows, so the difference between two readings is the number of statements
    // fn ran.
    auto statements_of = [](auto&& fn) {
        const uint64_t before = db::statements_run();
        fn();
        return db::statements_run() - before;
    };
    // Measured outside any scope, so it includes the two settings queries as well as those for the
    // wording.
    const uint64_t alone = statements_of([] { GetWebText(u"General", u"Name", u"d"); });
    uint64_t twice = 0;
    {
        // The braces matter: the single reading lasts as long as this object, and the check after
        // them needs it gone.
        LabelModeOnce once;
        twice = statements_of([] {
            EXPECT_EQ(GetWebText(u"General", u"Name", u"d"), Variant(u"(General/Name)Your name"));
            LabelModeOnce nested;  // an inner scope keeps the outer one's reading
            EXPECT_EQ(GetWebText(u"General", u"Name", u"d"), Variant(u"(General/Name)Your name"));
        });
    }
    // The second label ran no query for the two label-mode settings; both read their wording.
    EXPECT_EQ(twice, alone + (alone - 2));
    // Outside the scope the settings are read again: a changed setting counts at once.
    db_.exec(u"UPDATE web_config SET setting = 'false' WHERE global_config = 'globalShowLabel'");
    EXPECT_EQ(GetWebText(u"General", u"Name", u"d"), Variant(u"Your name"));
}

}  // namespace
