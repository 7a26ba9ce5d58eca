/*
 * Tests for CDialogTemplate, which reads a dialog from text: a header line "dialog id width height
 * caption" and then one line per control, "id kind x y width height caption flags…". Parse fills
 * m_nId, m_nWidth, m_nHeight, m_strCaption and m_controls in file order and counts the control
 * lines it rejects in SkippedLines. Find looks a control up by id. The cases cover comments, blank
 * lines, mixed line endings and caption escapes, broken lines skipped while good ones are kept,
 * refused headers, and the shipped template files under TEV_RES_DIR.
 */
#include "core/settings/DialogTemplate.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(DialogTemplate, ReadsHeaderControlsCaptionsAndFlags) {
    CDialogTemplate tpl;
    // The input mixes "\r\n" and "\n" endings, a '#' comment line and an empty line, and its last
    // line has no newline. SkippedLines stays 0, so none of these counts as a broken line.
    ASSERT_TRUE(tpl.Parse("# a comment\n"
                          "dialog 159 175 200 \"ANI CODE\"\r\n"
                          "1141 label 7 9 35 8 \"GROUP\"\n"
                          "\n"
                          "1143 edit 10 40 60 12 \"\" hidden readonly\n"
                          "1 button 118 26 50 14 \"say \\\"hi\\\"\\tnow \\\\ x\" default\n"
                          "-1 label 0 0 20 8 \"255\" right"));
    EXPECT_EQ(159, tpl.m_nId);
    EXPECT_EQ(175, tpl.m_nWidth);
    EXPECT_EQ(200, tpl.m_nHeight);
    EXPECT_EQ("ANI CODE", tpl.m_strCaption);
    EXPECT_EQ(0, tpl.SkippedLines());
    // Only the four control lines make controls, because the comment and blank lines produce none.
    ASSERT_EQ(4u, tpl.m_controls.size());

    const DialogControl* edit = tpl.Find(1143);
    ASSERT_NE(nullptr, edit);
    EXPECT_EQ(ControlKind::Edit, edit->kind);
    EXPECT_EQ(10, edit->x);
    EXPECT_EQ(40, edit->y);
    EXPECT_EQ(60, edit->width);
    EXPECT_EQ(12, edit->height);
    EXPECT_TRUE(edit->HasFlag("hidden"));
    EXPECT_TRUE(edit->HasFlag("readonly"));
    EXPECT_FALSE(edit->HasFlag("disabled"));

    // In the template text the parser sees \" , \t and \\, and it decodes them to a quote, a tab
    // and a backslash.
    EXPECT_EQ("say \"hi\"\tnow \\ x", tpl.Find(1)->caption);
    // A control with id -1 is still stored, here as the fourth control after the three before it.
    EXPECT_EQ(-1, tpl.m_controls[3].id);
    EXPECT_EQ(nullptr, tpl.Find(-1)); // controls without an id are not found by id
    EXPECT_EQ(nullptr, tpl.Find(4711));
}

TEST(DialogTemplate, SkipsBrokenLinesAndKeepsTheRest) {
    // Each line breaks one rule: unknown kind, four numbers missing one, unquoted caption, open
    // quote, non-numeric id, negative height, position far beyond the dialog, two captions, an id
    // too large for int, a second header, a lone quote, and an id with nothing after it.
    const char* broken[] = {
        "1200 slider 1 2 3 4 \"unknown kind\"",
        "1201 label 1 2 3 \"too few numbers\"",
        "1202 label 1 2 3 4 no-quotes",
        "1203 label 1 2 3 4 \"unterminated",
        "x1204 label 1 2 3 4 \"bad id\"",
        "1205 label 1 2 3 -4 \"negative size\"",
        "1206 label 99999 2 3 4 \"far outside\"",
        "1207 label 1 2 3 4 \"caption\" \"second caption\"",
        "99999999999999999999 label 1 2 3 4 \"overflowing id\"",
        "dialog 7 1 1 \"second header\"",
        "\"",
        "1208",
    };
    std::string text = "dialog 100 250 92 \"About\"\n1100 label 40 10 200 8 \"first\"\n";
    for (const char* line : broken)
        text += std::string(line) + "\n";
    text += "1101 label 40 22 200 8 \"last\"";

    CDialogTemplate tpl;
    // Parse still succeeds, and the second "dialog" line does not replace the header, because
    // m_nId stays 100.
    ASSERT_TRUE(tpl.Parse(text));
    EXPECT_EQ(100, tpl.m_nId);
    // Every one of the twelve broken lines is counted once.
    EXPECT_EQ(static_cast<int>(sizeof broken / sizeof broken[0]), tpl.SkippedLines());
    ASSERT_EQ(2u, tpl.m_controls.size());
    EXPECT_EQ("first", tpl.m_controls[0].caption);
    EXPECT_EQ("last", tpl.m_controls[1].caption);
}

// Parse returns false when the text has no valid header: empty text, a control line first, a zero
// width, or a missing height.
TEST(DialogTemplate, TextWithoutHeaderIsRefused) {
    CDialogTemplate tpl;
    EXPECT_FALSE(tpl.Parse(""));
    EXPECT_FALSE(tpl.Parse("1100 label 40 10 200 8 \"no header\""));
    EXPECT_FALSE(tpl.Parse("dialog 100 0 92 \"zero width\""));
    EXPECT_FALSE(tpl.Parse("dialog 100 250 \"missing height\""));
}

// Every template the program ships reads without a skipped line, its ids are
// unique and every control lies inside the dialog.
class ShippedTemplate : public ::testing::TestWithParam<int> {};

// The parameter is both the file name (id.dlg) and the header id the file must declare.
TEST_P(ShippedTemplate, ReadsCleanlyAndFitsItsDialog) {
    const int id = GetParam();
    const std::string path = std::string(TEV_RES_DIR) + "/templates/" + std::to_string(id) + ".dlg";
    const std::string text = testsupport::ReadText(path);
    ASSERT_FALSE(text.empty()) << path;

    CDialogTemplate tpl;
    ASSERT_TRUE(tpl.Parse(text));
    EXPECT_EQ(id, tpl.m_nId);
    EXPECT_EQ(0, tpl.SkippedLines());
    EXPECT_FALSE(tpl.m_controls.empty());

    std::set<int> ids;
    for (const DialogControl& c : tpl.m_controls) {
        // Negative ids mark unnamed controls, which may repeat, so only ids of 0 and above must be
        // unique.
        if (c.id >= 0) {
            EXPECT_TRUE(ids.insert(c.id).second) << "duplicate id " << c.id;
        }
        // A control fits when its far edge is at or inside the dialog edge. For example, x 118
        // with width 50 needs a dialog width of at least 168.
        EXPECT_LE(c.x + c.width, tpl.m_nWidth) << "control " << c.id;
        EXPECT_LE(c.y + c.height, tpl.m_nHeight) << "control " << c.id;
        EXPECT_GT(c.width, 0) << "control " << c.id;
        EXPECT_GT(c.height, 0) << "control " << c.id;
    }
}

INSTANTIATE_TEST_SUITE_P(AllDialogs, ShippedTemplate,
                         ::testing::Values(100, 101, 150, 155, 157, 159, 164, 166, 176, 1601));

// Template 101 must hold every id in the list below, with 1703 as a grid and three controls
// starting hidden.
TEST(DialogTemplate, FormHoldsEveryControlTheViewReaches) {
    CDialogTemplate tpl;
    ASSERT_TRUE(tpl.Parse(testsupport::ReadText(std::string(TEV_RES_DIR) + "/templates/101.dlg")));
    EXPECT_EQ(676, tpl.m_nWidth);
    EXPECT_EQ(364, tpl.m_nHeight);
    const int ids[] = {1554, 1555, 1563, 1564, 1566, 1567, 1820, 1821, 1831, 1833, 1823, 1825, 1827,
                       1829, 1841, 1839, 1843, 1835, 1845, 1837, 1847, 1474, 1323, 1476, 1325, 1465,
                       1493, 1495, 1511, 1491, 1466, 1470, 1471, 1481, 1480, 1479, 1472, 1340, 1338,
                       1341, 1336, 1332, 1334, 1478, 1253, 1255, 1315, 1313, 1703};
    for (int id : ids)
        EXPECT_NE(nullptr, tpl.Find(id)) << id;
    // This check makes the test stop before Find(1703) is dereferenced.
    ASSERT_NE(nullptr, tpl.Find(1703));
    EXPECT_EQ(ControlKind::Grid, tpl.Find(1703)->kind);
    EXPECT_TRUE(tpl.Find(1833)->HasFlag("hidden"));
    EXPECT_TRUE(tpl.Find(1555)->HasFlag("hidden"));
    EXPECT_TRUE(tpl.Find(1472)->HasFlag("hidden"));
}

} // namespace
